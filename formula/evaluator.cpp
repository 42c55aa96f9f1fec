// formula/evaluator.cpp: the stack machine of the compiled form.
#include "formula/evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "formula/compiled_form.h"
#include "machine/pc.h"
#include "sheet/cell_store.h"
#include "sheet/coord_text.h"
#include "sheet/token.h"

namespace plix {
namespace {

// The evaluation of a formula failed: its value is the error marker.
struct Failed {};

[[noreturn]] void fail() { throw Failed{}; }

constexpr int kMaxStack = 64;  // a program of at most 200 bytes has fewer operands

// An operand on the stack: a number, or a reference not yet read.
struct Operand {
  Decimal value;
  int16_t col = 0, row = 0;
  bool isRef = false;
};

const Decimal kOne = Decimal::fromInt(1);

// --- Extended binary precision for the transcendental functions -------------

long double toReal(const Decimal& d) {
  if (d.isZero()) return 0.0L;
  const std::string s =
      std::string(d.isNegative() ? "-0." : "0.") + d.digits() + "e" + std::to_string(d.exponent());
  return std::strtold(s.c_str(), nullptr);
}

// 14 significant digits of x; a value beyond the decimal type fails.
Decimal fromReal(long double x) {
  if (!std::isfinite(x)) fail();
  if (x == 0.0L) return Decimal();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.13Le", x);
  return Decimal::parse(buf);  // raises kOverflow beyond the largest magnitude
}

Decimal truth(bool b) { return b ? kOne : Decimal(); }

// x to the power y: exact decimal products for a whole exponent, the
// extended precision otherwise.
Decimal power(const Decimal& x, const Decimal& y) {
  if (y.isZero()) return kOne;
  if (y == y.intPart()) {
    bool ok = false;
    const long long n = y.toInt(&ok);
    if (x == kOne) return kOne;
    if (ok && std::llabs(n) <= (1LL << 40)) {
      if (x.isZero()) {
        if (n < 0) fail();
        return Decimal();
      }
      // A negative power multiplies the reciprocal, so that a result too
      // small for the decimal type becomes 0 rather than an overflow.
      Decimal result = kOne, base = n < 0 ? kOne / x : x;
      for (unsigned long long e = static_cast<unsigned long long>(std::llabs(n)); e != 0;) {
        if (e & 1) result = result * base;
        e >>= 1;
        if (e != 0) base = base * base;
      }
      return result;
    }
  }
  if (x.isZero()) {
    if (y.isNegative()) fail();
    return Decimal();
  }
  if (x.isNegative()) fail();  // a negative number to a fractional power
  return fromReal(std::pow(toReal(x), toReal(y)));
}

Decimal squareRoot(const Decimal& x) {
  if (x.isNegative()) fail();
  return fromReal(std::sqrt(toReal(x)));
}

// Rounds x to n decimals, half away from zero; n above 14 leaves x alone and
// a negative n rounds to tens, hundreds, ...
Decimal roundTo(Pc& pc, Decimal x, const Decimal& places) {
  bool ok = false;
  long long n = places.intPart().toInt(&ok);
  if (!ok) n = places.isNegative() ? -1000 : 1000;
  if (n > 14) return x;
  if (n >= 0) {
    ROUND(pc, x, static_cast<int>(n));
    return x;
  }
  if (n < -63) return Decimal();
  const Decimal scale = Decimal::powerOfTen(static_cast<int>(-n));
  Decimal shrunk = x / scale;
  ROUND(pc, shrunk, 0);
  return shrunk * scale;
}

// --- The financial functions ---------------------------------------------------

long double discountFactor(long double rate, long double periods) {
  if (rate <= -1.0L) fail();
  return std::pow(1.0L + rate, -periods);
}

// PAYMENT(principal, rate, periods): the payment at the end of each period
// that pays the principal back.
Decimal payment(long double p, long double r, long double n) {
  if (r == 0.0L) {
    if (n == 0.0L) fail();
    return fromReal(p / n);
  }
  const long double d = 1.0L - discountFactor(r, n);
  if (d == 0.0L) fail();
  return fromReal(p * r / d);
}

// PRINCIPAL(payment, rate, periods): what that many payments are worth now.
Decimal principal(long double a, long double r, long double n) {
  if (r == 0.0L) return fromReal(a * n);
  return fromReal(a * (1.0L - discountFactor(r, n)) / r);
}

// TERM(principal, payment, rate): how many payments pay the principal back.
Decimal term(long double p, long double a, long double r) {
  if (a == 0.0L) fail();
  if (r == 0.0L) return fromReal(p / a);
  if (r <= -1.0L) fail();
  const long double q = 1.0L - p * r / a;
  if (q <= 0.0L) fail();  // the payment never covers the interest
  return fromReal(-std::log(q) / std::log1p(r));
}

// RATE(principal, payment, periods): the rate per period at which the
// payments pay the principal back, found by bisection (the present value of
// the payments falls as the rate rises).
Decimal rate(long double p, long double a, long double n) {
  if (n <= 0.0L || a == 0.0L) fail();
  if (a * n == p) return Decimal();
  const auto presentValue = [&](long double r) {
    if (r == 0.0L) return a * n;
    return a * (1.0L - std::pow(1.0L + r, -n)) / r;
  };
  long double lo = -0.999999L, hi = 1000.0L;
  const long double flo = presentValue(lo) - p, fhi = presentValue(hi) - p;
  if (!std::isfinite(flo) || !std::isfinite(fhi) || (flo > 0) == (fhi > 0)) fail();
  for (int i = 0; i < 200; ++i) {
    const long double mid = (lo + hi) / 2;
    const long double f = presentValue(mid) - p;
    if (!std::isfinite(f)) fail();
    if ((f > 0) == (flo > 0))
      lo = mid;
    else
      hi = mid;
  }
  return fromReal((lo + hi) / 2);
}

// The cells as the store holds them.
class StoreReader : public CellReader {
 public:
  explicit StoreReader(Pc& pc) : pc_(pc) {}
  CellKind read(int col, int row, Decimal* value) override {
    Workspace& ws = pc_.ws;
    const int16_t* entry = cellIndexEntry(ws, col, row);
    if (entry == nullptr || *entry == 0) return CellKind::kEmpty;
    quickRetrieve(pc_, col, row);
    if (ws.cellType == ws.typeText) return CellKind::kText;
    if (ws.cellType != ws.typeValue && ws.cellType != ws.typeFormula) return CellKind::kEmpty;
    *value = ws.cellValue;
    return CellKind::kNumber;
  }

 private:
  Pc& pc_;
};

// --- The machine -------------------------------------------------------------------

class Run {
 public:
  Run(Pc& pc, CellReader& reader, std::string_view program, std::string_view constants,
      int constantCount, std::function<Decimal()>* random)
      : pc_(pc),
        ws_(pc.ws),
        reader_(reader),
        program_(program),
        constants_(constants),
        constantCount_(constantCount),
        random_(random) {}

  Decimal result() {
    size_t i = 0;
    while (i < program_.size()) {
      const uint8_t c = static_cast<uint8_t>(program_[i]);
      if (c == kRefMark) {
        pushToken(i);
        i += kTokenBytes;
        continue;
      }
      ++i;
      if (c == fml::kIfCondition) {
        if (isTrueNumber(popValue())) continue;
        i = skipPast(i, fml::kIfThen);  // the ELSE part follows
      } else if (c == fml::kIfThen) {
        i = skipPast(i, fml::kIfElse);  // the THEN part stands
      } else if (c == fml::kIfElse) {
        // The end of an ELSE part that was run: its value stands.
      } else {
        apply(c);
      }
    }
    if (depth_ != 1) fail();
    return valueOf(stack_[0]);
  }

 private:
  static bool isTrueNumber(const Decimal& d) { return !d.isZero(); }

  void push(const Operand& o) {
    if (depth_ >= kMaxStack) fail();
    stack_[depth_++] = o;
  }
  Operand pop() {
    if (depth_ == 0) fail();
    return stack_[--depth_];
  }
  Decimal popValue() { return valueOf(pop()); }
  void pushValue(const Decimal& d) { push(Operand{d, 0, 0, false}); }
  // A range corner: a reference used as a cell address, not as a value.
  Operand popCorner() {
    const Operand o = pop();
    if (!o.isRef) fail();
    return o;
  }

  void pushToken(size_t at) {
    int col = 0, row = 0;
    if (!readToken(program_.substr(at), &col, &row)) fail();
    if (col != 0) {
      push(Operand{Decimal(), static_cast<int16_t>(col), static_cast<int16_t>(row), true});
      return;
    }
    if (row < 1 || row > constantCount_) fail();  // a keyword inside a formula, or no such constant
    uint8_t bytes[fml::kConstantBytes];
    for (int b = 0; b < fml::kConstantBytes; ++b)
      bytes[b] = static_cast<uint8_t>(
          constants_[static_cast<size_t>((row - 1) * fml::kConstantBytes + b)]);
    pushValue(Decimal::fromBytes(bytes));
  }

  // Steps over the program from i to just past the code `until` that closes
  // the part begun before i; an IF nested inside is stepped over whole.
  size_t skipPast(size_t i, uint8_t until) {
    int nested = 0;
    while (i < program_.size()) {
      const uint8_t c = static_cast<uint8_t>(program_[i]);
      if (c == kRefMark) {
        i += kTokenBytes;
        continue;
      }
      ++i;
      if (c == fml::kIfCondition) {
        ++nested;
      } else if (c == fml::kIfElse) {
        if (nested == 0 && until == fml::kIfElse) return i;
        if (nested > 0) --nested;
      } else if (c == fml::kIfThen && nested == 0 && until == fml::kIfThen) {
        return i;
      }
    }
    fail();  // an IF without its closing code
  }

  // The number of a cell used as a value: a text cell is 0, a cell in error
  // makes this formula fail too.
  Decimal cellNumber(int col, int row) {
    Decimal v;
    if (reader_.read(col, row, &v) != CellKind::kNumber) return Decimal();
    if (v.isErrorMarker()) fail();
    return v;
  }

  Decimal valueOf(const Operand& o) { return o.isRef ? cellNumber(o.col, o.row) : o.value; }

  // Calls each(value) for every cell of the range holding a number (value
  // and formula cells), row by row.
  template <class F>
  void eachNumber(const Operand& first, const Operand& last, F&& each) {
    const int c1 = std::min(first.col, last.col), c2 = std::max(first.col, last.col);
    const int r1 = std::min(first.row, last.row), r2 = std::max(first.row, last.row);
    Decimal v;
    for (int r = r1; r <= r2; ++r) {
      for (int c = c1; c <= c2; ++c) {
        if (reader_.read(c, r, &v) != CellKind::kNumber) continue;
        if (v.isErrorMarker()) fail();
        each(v);
      }
    }
  }

  Decimal rangeFunction(uint8_t code) {
    const Operand last = popCorner(), first = popCorner();
    int count = 0;
    DecimalSum sum;
    switch (code) {
      case fml::kSum:
        eachNumber(first, last, [&](const Decimal& v) { sum.add(v); });
        return sum.value();
      case fml::kCount:
        eachNumber(first, last, [&](const Decimal&) { ++count; });
        return Decimal::fromInt(count);
      case fml::kMin:
      case fml::kMax: {
        Decimal best;
        eachNumber(first, last, [&](const Decimal& v) {
          if (count++ == 0 || (code == fml::kMin ? v < best : v > best)) best = v;
        });
        return best;
      }
      case fml::kAverage:
        eachNumber(first, last, [&](const Decimal& v) {
          sum.add(v);
          ++count;
        });
        if (count == 0) fail();
        return sum.value() / Decimal::fromInt(count);
      default: {  // STDEV, the population form
        std::vector<Decimal> numbers;
        eachNumber(first, last, [&](const Decimal& v) {
          sum.add(v);
          numbers.push_back(v);
        });
        if (numbers.empty()) fail();
        const Decimal n = Decimal::fromInt(static_cast<long long>(numbers.size()));
        const Decimal mean = sum.value() / n;
        Decimal squares;
        for (const Decimal& v : numbers) squares = squares + (v - mean) * (v - mean);
        return squareRoot(squares / n);
      }
    }
  }

  Decimal npv() {
    const Decimal r = popValue();
    const Operand last = popCorner(), first = popCorner();
    const Decimal growth = kOne + r;
    if (growth.isZero()) fail();
    Decimal factor = kOne, total;
    const int c1 = std::min(first.col, last.col), c2 = std::max(first.col, last.col);
    const int r1 = std::min(first.row, last.row), r2 = std::max(first.row, last.row);
    for (int row = r1; row <= r2; ++row) {
      for (int col = c1; col <= c2; ++col) {
        factor = factor * growth;
        const Decimal v = cellNumber(col, row);
        if (!v.isZero()) total = total + v / factor;
      }
    }
    return total;
  }

  Decimal lookup() {
    const Decimal x = popValue();
    const Operand last = popCorner(), first = popCorner();
    const Decimal offset = popValue();
    bool ok = false;
    const long long n = offset.intPart().toInt(&ok);
    if (!ok || n < -kMaxColsLimit || n > kMaxRowsLimit) fail();
    const bool down = first.col == last.col;  // a one-column table
    const int from = down ? std::min(first.row, last.row) : std::min(first.col, last.col);
    const int to = down ? std::max(first.row, last.row) : std::max(first.col, last.col);
    int match = 0;
    Decimal v;
    for (int k = from; k <= to; ++k) {
      const int col = down ? first.col : k, row = down ? k : first.row;
      if (reader_.read(col, row, &v) != CellKind::kNumber) continue;
      if (v.isErrorMarker()) fail();
      if (v > x) break;
      match = k;
    }
    if (match == 0) fail();  // x lies below the table
    const long long col = down ? first.col + n : match;
    const long long row = down ? match : first.row + n;
    if (col < 1 || col > ws_.maxCols || row < 1 || row > ws_.maxRows) fail();
    return cellNumber(static_cast<int>(col), static_cast<int>(row));
  }

  Decimal financial(uint8_t code) {
    const long double c = toReal(popValue()), b = toReal(popValue()), a = toReal(popValue());
    switch (code) {
      case fml::kPayment: return payment(a, b, c);
      case fml::kPrincipal: return principal(a, b, c);
      case fml::kTerm: return term(a, b, c);
      default: return rate(a, b, c);
    }
  }

  Decimal oneArgument(uint8_t code, const Decimal& x) {
    switch (code) {
      case fml::kAbs: return x.isNegative() ? -x : x;
      case fml::kAtn: return fromReal(std::atan(toReal(x)));
      case fml::kCos: return fromReal(std::cos(toReal(x)));
      case fml::kExp: return fromReal(std::exp(toReal(x)));
      case fml::kFix: return x.intPart();
      case fml::kInt: return x.floorPart();
      case fml::kLog:
        if (x.isNegative() || x.isZero()) fail();
        return fromReal(std::log(toReal(x)));
      case fml::kSgn: return x.isZero() ? Decimal() : x.isNegative() ? -kOne : kOne;
      case fml::kSin: return fromReal(std::sin(toReal(x)));
      case fml::kSqr: return squareRoot(x);
      default: return fromReal(std::tan(toReal(x)));  // kTan
    }
  }

  Decimal twoOperands(uint8_t code, const Decimal& a, const Decimal& b) {
    switch (code) {
      case fml::kPower: return power(a, b);
      case fml::kTimes: return a * b;
      case fml::kDivide: return a / b;  // raises kDivisionByZero
      case fml::kMod:
        if (b.isZero()) fail();
        return a - b * (a / b).intPart();
      case fml::kPlus: return a + b;
      case fml::kMinus: return a - b;
      case fml::kEqual: return truth(a == b);
      case fml::kLess: return truth(a < b);
      case fml::kGreater: return truth(a > b);
      case fml::kNotEqual: return truth(a != b);
      case fml::kLessEqual: return truth(a <= b);
      case fml::kGreaterEqual: return truth(a >= b);
      case fml::kNot: return truth(b.isZero());  // a is the 0 put in front
      case fml::kAnd: return truth(!a.isZero() && !b.isZero());
      default: return truth(!a.isZero() || !b.isZero());  // kOr
    }
  }

  void apply(uint8_t code) {
    if (fml::operatorPriority(code) != 0) {
      const Decimal b = popValue();
      const Decimal a = popValue();
      pushValue(twoOperands(code, a, b));
      return;
    }
    if (code >= fml::kAbs && code <= fml::kTan) {
      pushValue(oneArgument(code, popValue()));
      return;
    }
    switch (code) {
      case fml::kRandom:
        popValue();
        pushValue((*random_)());
        return;
      case fml::kRound: {
        const Decimal places = popValue();
        pushValue(roundTo(pc_, popValue(), places));
        return;
      }
      case fml::kMin:
      case fml::kMax:
      case fml::kSum:
      case fml::kCount:
      case fml::kAverage:
      case fml::kStdev: pushValue(rangeFunction(code)); return;
      case fml::kNpv: pushValue(npv()); return;
      case fml::kLookup: pushValue(lookup()); return;
      case fml::kRate:
      case fml::kPrincipal:
      case fml::kTerm:
      case fml::kPayment: pushValue(financial(code)); return;
      default: fail();  // no code of the compiled form
    }
  }

  Pc& pc_;
  Workspace& ws_;
  CellReader& reader_;
  std::string_view program_, constants_;
  int constantCount_;
  std::function<Decimal()>* random_;
  // The stack's slots are written before they are read: no need to clear
  // them for every formula.
  union Stack {
    Stack() {}
    Operand items[kMaxStack];
  } storage_;
  Operand* stack_ = storage_.items;
  int depth_ = 0;
};

}  // namespace

FormulaEvaluator::FormulaEvaluator(Pc& pc, uint64_t seed)
    : pc_(pc), reader_(nullptr), randomState_(seed == 0 ? 1 : seed) {
  ownReader_ = std::make_unique<StoreReader>(pc);
  reader_ = ownReader_.get();
}

FormulaEvaluator::FormulaEvaluator(Pc& pc, CellReader& reader, uint64_t seed)
    : pc_(pc), reader_(&reader), randomState_(seed == 0 ? 1 : seed) {}

FormulaEvaluator::~FormulaEvaluator() = default;

Decimal FormulaEvaluator::nextRandom() {
  usedRandom_ = true;
  // xorshift64*: 14 digits of [0, 1).
  randomState_ ^= randomState_ >> 12;
  randomState_ ^= randomState_ << 25;
  randomState_ ^= randomState_ >> 27;
  const uint64_t r = randomState_ * 0x2545F4914F6CDD1Dull;
  constexpr uint64_t kScale = 100000000000000ull;  // 10^14
  return Decimal::fromInt(static_cast<long long>(r % kScale)) / Decimal::powerOfTen(14);
}

Decimal FormulaEvaluator::evaluate(std::string_view compiled) {
  usedRandom_ = false;
  const int n = fml::constantCount(compiled);
  const size_t offset = fml::programOffset(compiled);
  if (offset >= compiled.size()) return Decimal::errorMarker();
  const std::string_view program = compiled.substr(offset);
  const std::string_view constants = compiled.substr(1, offset > 0 ? offset - 1 : 0);
  int col = 0, row = 0;
  if (program.size() == static_cast<size_t>(kTokenBytes) && readToken(program, &col, &row)) {
    // A lone print keyword, or a lone reference to a text cell: the special
    // value that the formatter shows as the keyword or the text.
    if (col == 0 && row < 0) return Decimal::errorMarker();
    Decimal ignored;
    if (col != 0 && reader_->read(col, row, &ignored) == CellKind::kText)
      return Decimal::errorMarker();
  }
  std::function<Decimal()> random = [this] { return nextRandom(); };
  try {
    Run run(pc_, *reader_, program, constants, n, &random);
    return run.result();
  } catch (const Failed&) {
    return Decimal::errorMarker();
  } catch (const PlixError& e) {
    // The decimal type's overflow and division by zero make the formula's
    // value the error marker; any other error is the caller's to trap.
    if (e.code != err::kOverflow && e.code != err::kDivisionByZero) throw;
    return Decimal::errorMarker();
  }
}

}  // namespace plix
