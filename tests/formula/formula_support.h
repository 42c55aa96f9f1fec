// tests/formula/formula_support.h: test-only readers of the compiled form,
// shared by the formula tests and the parser fuzz target:
//   - dumpCompiled: a compiled form as readable text, e.g. "[2 3 4] #1 #2 #3 * +"
//     (constants in brackets, #k a constant token, cells by coordinate,
//     operators by their characters, <> <= >= MOD NOT AND OR, functions by
//     name, IF THEN ELSE for the codes 20 21 22);
//   - checkCompiled: why a compiled form is not well formed ("" when it is):
//     the layout, every token, the stack effect of every code and the IF
//     nesting;
//   - evaluateOperators: runs a program of tokens and two-operand operators
//     with Decimal numbers (the test's own meaning of each operator).
// Header-only and free of GoogleTest so that the fuzz target can use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/error.h"
#include "formula/compiled_form.h"
#include "sheet/token.h"

namespace plix::testing {

inline std::string columnLetters(int col) {
  std::string s;
  if (col > 26) s += static_cast<char>('A' + (col - 1) / 26 - 1);
  s += static_cast<char>('A' + (col - 1) % 26);
  return s;
}

inline const char* codeName(uint8_t c) {
  using namespace fml;
  switch (c) {
    case kPower: return "^";
    case kTimes: return "*";
    case kDivide: return "/";
    case kMod: return "MOD";
    case kPlus: return "+";
    case kMinus: return "-";
    case kEqual: return "=";
    case kLess: return "<";
    case kGreater: return ">";
    case kNotEqual: return "<>";
    case kLessEqual: return "<=";
    case kGreaterEqual: return ">=";
    case kNot: return "NOT";
    case kAnd: return "AND";
    case kOr: return "OR";
    case kAbs: return "ABS";
    case kAtn: return "ATN";
    case kCos: return "COS";
    case kExp: return "EXP";
    case kFix: return "FIX";
    case kInt: return "INT";
    case kLog: return "LOG";
    case kSgn: return "SGN";
    case kSin: return "SIN";
    case kSqr: return "SQR";
    case kTan: return "TAN";
    case kRandom: return "RANDOM";
    case kIfCondition: return "IF";
    case kIfThen: return "THEN";
    case kIfElse: return "ELSE";
    case kRound: return "ROUND";
    case kMin: return "MIN";
    case kMax: return "MAX";
    case kSum: return "SUM";
    case kCount: return "COUNT";
    case kAverage: return "AVERAGE";
    case kStdev: return "STDEV";
    case kNpv: return "NPV";
    case kLookup: return "LOOKUP";
    case kRate: return "RATE";
    case kPrincipal: return "PRINCIPAL";
    case kTerm: return "TERM";
    case kPayment: return "PAYMENT";
    default: return nullptr;
  }
}

inline std::string dumpCompiled(std::string_view form) {
  std::string out;
  const int n = fml::constantCount(form);
  if (n > 0) {
    out += '[';
    for (int k = 0; k < n && 1 + 8 * (k + 1) <= static_cast<int>(form.size()); ++k) {
      if (k) out += ' ';
      out += Decimal::fromBytes(reinterpret_cast<const uint8_t*>(form.data()) + 1 + 8 * k)
                 .toPlainText();
    }
    out += ']';
  }
  for (size_t i = fml::programOffset(form); i < form.size();) {
    if (!out.empty()) out += ' ';
    int col = 0, row = 0;
    if (readToken(form.substr(i), &col, &row)) {
      if (col == 0 && row == 0) {
        out += "ERR";
      } else if (col == 0) {
        out += "#" + std::to_string(static_cast<uint16_t>(row));
      } else {
        out += columnLetters(col) + std::to_string(row);
      }
      i += 4;
      continue;
    }
    const auto c = static_cast<uint8_t>(form[i]);
    const char* name = codeName(c);
    out += name ? std::string(name) : "?" + std::to_string(c);
    ++i;
  }
  return out;
}

inline std::string checkCompiled(std::string_view form) {
  using namespace fml;
  if (form.empty()) return "empty form";
  if (form.size() > 255) return "longer than a text";
  const int n = constantCount(form);
  const size_t start = programOffset(form);
  if (n > kMaxConstants) return "more than 25 constants";
  if (start >= form.size()) return "no program";
  if (static_cast<uint8_t>(form[start]) != kRefMark) return "program does not start with a token";
  // The stack holds one entry per value; a corner entry is a reference token
  // that a range node may use as a corner.
  struct Entry {
    bool reference;
  };
  std::vector<Entry> stack;
  std::vector<size_t> ifDepth;  // stack height below each open IF node
  std::vector<int> ifStage;     // 1 after code 20, 2 after code 21
  for (size_t i = start; i < form.size();) {
    const auto c = static_cast<uint8_t>(form[i]);
    if (c == kRefMark) {
      int col = 0, row = 0;
      if (!readToken(form.substr(i), &col, &row)) return "cut token";
      if (col == 0) {
        const int k = static_cast<uint16_t>(row);
        // Constant 0 is the error operand (fml::errorToken).
        if (k > n) return "constant token out of the table";
      } else if (row < 1 || row > 9999) {
        return "reference with a bad row";
      }
      stack.push_back({col != 0});
      i += 4;
      continue;
    }
    ++i;
    auto pop = [&](size_t count) -> bool {
      if (stack.size() < count) return false;
      if (!ifDepth.empty() && stack.size() - count < ifDepth.back() + ifStage.back()) return false;
      stack.resize(stack.size() - count);
      return true;
    };
    if (operatorPriority(c) > 0) {
      if (!pop(2)) return "operator without two operands";
      stack.push_back({false});
    } else if (c >= kAbs && c <= kRandom) {
      if (!pop(1)) return "function without operand";
      stack.push_back({false});
    } else if (c == kRound) {
      if (!pop(2)) return "ROUND without two operands";
      stack.push_back({false});
    } else if (c >= kMin && c <= kStdev) {
      if (stack.size() < 2 || !stack[stack.size() - 1].reference ||
          !stack[stack.size() - 2].reference)
        return "range node without two corners";
      if (!pop(2)) return "range node crosses an IF";
      stack.push_back({false});
    } else if (c == kNpv) {
      if (stack.size() < 3 || !stack[stack.size() - 2].reference ||
          !stack[stack.size() - 3].reference)
        return "NPV without corners";
      if (!pop(3)) return "NPV crosses an IF";
      stack.push_back({false});
    } else if (c == kLookup) {
      if (stack.size() < 4 || !stack[stack.size() - 2].reference ||
          !stack[stack.size() - 3].reference)
        return "LOOKUP without corners";
      if (!pop(4)) return "LOOKUP crosses an IF";
      stack.push_back({false});
    } else if (c >= kRate && c <= kPayment) {
      if (!pop(3)) return "financial function without three operands";
      stack.push_back({false});
    } else if (c == kIfCondition) {
      if (!pop(1)) return "IF without condition";
      stack.push_back({false});
      ifDepth.push_back(stack.size() - 1);
      ifStage.push_back(1);
    } else if (c == kIfThen) {
      if (ifDepth.empty() || ifStage.back() != 1 || stack.size() != ifDepth.back() + 2)
        return "THEN out of place";
      ifStage.back() = 2;
    } else if (c == kIfElse) {
      if (ifDepth.empty() || ifStage.back() != 2 || stack.size() != ifDepth.back() + 3)
        return "ELSE out of place";
      const size_t base = ifDepth.back();
      ifDepth.pop_back();
      ifStage.pop_back();
      stack.resize(base);
      stack.push_back({false});
    } else {
      return "unknown code " + std::to_string(c);
    }
  }
  if (!ifDepth.empty()) return "IF node not closed";
  if (stack.size() != 1) return "program leaves " + std::to_string(stack.size()) + " values";
  return "";
}

// The test's meaning of the two-operand operators: true is 1, false 0; a
// power takes the whole part of its exponent modulo 4 (so numbers stay in
// range); division by zero and overflow fail with their error numbers.
inline Decimal applyOperator(uint8_t op, const Decimal& a, const Decimal& b) {
  using namespace fml;
  const Decimal one = Decimal::fromInt(1), zero;
  auto flag = [&](bool v) { return v ? one : zero; };
  switch (op) {
    case kPlus: return a + b;
    case kMinus: return a - b;
    case kTimes: return a * b;
    case kDivide: return a / b;
    case kPower: {
      const long long e = b.intPart().toInt() % 4;
      Decimal r = one;
      for (long long k = 0; k < (e < 0 ? -e : e); ++k) r = r * a;
      return e < 0 ? one / r : r;
    }
    case kMod: {
      const Decimal q = (a / b).intPart();
      return a - q * b;
    }
    case kEqual: return flag(a == b);
    case kLess: return flag(a < b);
    case kGreater: return flag(a > b);
    case kNotEqual: return flag(!(a == b));
    case kLessEqual: return flag(a <= b);
    case kGreaterEqual: return flag(a >= b);
    case kNot: return flag(b.isZero());
    case kAnd: return flag(!a.isZero() && !b.isZero());
    case kOr: return flag(!a.isZero() || !b.isZero());
    default: raise(err::kIllegalFunction);
  }
}

// The value a reference stands for in the evaluators of the tests.
inline Decimal cellValueFor(int col, int row) { return Decimal::fromInt(col * 10 + row); }

// The outcome of an evaluation: the value, or the error number that ended it.
struct Outcome {
  bool ok = false;
  Decimal value;
  int error = 0;
  friend bool operator==(const Outcome& x, const Outcome& y) {
    return x.ok == y.ok && (x.ok ? x.value == y.value : x.error == y.error);
  }
};

// Runs a compiled form made of tokens and two-operand operators only.
inline Outcome evaluateOperators(std::string_view form) {
  Outcome out;
  std::vector<Decimal> stack;
  try {
    const size_t start = fml::programOffset(form);
    const int n = fml::constantCount(form);
    for (size_t i = start; i < form.size();) {
      int col = 0, row = 0;
      if (readToken(form.substr(i), &col, &row)) {
        if (col == 0) {
          const int k = static_cast<uint16_t>(row);
          if (k < 1 || k > n) raise(err::kSubscript);
          stack.push_back(
              Decimal::fromBytes(reinterpret_cast<const uint8_t*>(form.data()) + 1 + 8 * (k - 1)));
        } else {
          stack.push_back(cellValueFor(col, row));
        }
        i += 4;
        continue;
      }
      if (stack.size() < 2) raise(err::kSubscript);
      const Decimal b = stack.back();
      stack.pop_back();
      const Decimal a = stack.back();
      stack.back() = applyOperator(static_cast<uint8_t>(form[i]), a, b);
      ++i;
    }
    if (stack.size() != 1) raise(err::kSubscript);
    out.ok = true;
    out.value = stack.back();
  } catch (const PlixError& e) {
    out.error = e.code;
  }
  return out;
}

}  // namespace plix::testing
