// formula/parser.cpp: PARSER.  The working text is rewritten in place until
// it is one token: numbers become constant tokens, every bracketed group
// (innermost first) is compiled to postfix and replaced by a sub-expression
// token, and functions and IF are first rewritten into bracketed groups
// followed by an internal code, which is folded into the group's token once
// the group has been reduced.  At the end the sub-expression tokens are
// expanded and the constants put in front.
//
// Internal codes that the rewriting leaves behind (and that a typed entry
// therefore may not contain): the function codes 1..12, ROUND 129, the
// financial codes 150..153 and the IF codes 20, 21, 22.
#include "formula/parser.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/error.h"
#include "formula/compiled_form.h"
#include "machine/pc.h"
#include "sheet/token.h"
#include "ui/error_routine.h"
#include "ui/message_numbers.h"

namespace plix {
namespace {

using namespace fml;

constexpr size_t npos = std::string::npos;
constexpr int kMaxSubExpressions = 40;
constexpr int kSubExpressionBase = 1000;
constexpr int kMaxRow = 9999;

// A refused formula: the translation ends with formulaError and this message.
struct Refused {
  int msgNo;
};
// A number too large for the decimal form: the translation ends with
// refOutOfRange.
struct NumberTooLarge {};

[[noreturn]] void refuse(int msgNo) { throw Refused{msgNo}; }

uint8_t at(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

bool startsWith(const std::string& s, size_t i, std::string_view word) {
  return i <= s.size() && s.size() - i >= word.size() && (word.empty() || s[i] == word[0]) &&
         s.compare(i, word.size(), word) == 0;
}

bool isTokenAt(const std::string& s, size_t i) {
  return i < s.size() && at(s, i) == kRefMark && s.size() - i >= kTokenBytes;
}

bool isSingleToken(const std::string& s) { return s.size() == kTokenBytes && at(s, 0) == kRefMark; }

// Scanning steps over tokens as 4-byte units, so that a column or row byte is
// never taken for a character.  Tokens in the working text are always whole.
size_t nextUnit(const std::string& s, size_t i) {
  return at(s, i) == kRefMark ? i + kTokenBytes : i + 1;
}

int tokenColumn(const std::string& s, size_t i) { return at(s, i + 1); }
int tokenRow(const std::string& s, size_t i) {
  return static_cast<int16_t>(static_cast<uint16_t>(at(s, i + 2) | (at(s, i + 3) << 8)));
}
int tokenIndex(const std::string& s, size_t i) { return at(s, i + 2) | (at(s, i + 3) << 8); }

// The sub-expression entry a token names, or 0 when it is no such token.
int subExpressionOf(const std::string& s, size_t i) {
  if (!isTokenAt(s, i) || tokenColumn(s, i) != 0 || tokenIndex(s, i) < kSubExpressionBase) return 0;
  return tokenIndex(s, i) - kSubExpressionBase;
}

bool isArithmetic(uint8_t c) { return c == '+' || c == '*' || c == '-' || c == '/' || c == '^'; }

// MOD, AND, OR, NOT and the combined comparisons, as their codes.
bool isWordOrPairCode(uint8_t c) {
  return c == kMod || c == kAnd || c == kOr || c == kNot || c == kNotEqual || c == kLessEqual ||
         c == kGreaterEqual;
}

// The internal codes folded into the group token(s) before them, and how many
// tokens each packs into one.
int packCount(uint8_t c) {
  if ((c >= kAbs && c <= kRandom) || c == kIfCondition) return 1;
  if (c == kIfThen || c == kIfElse || c == kRound) return 2;
  if (c >= kRate && c <= kPayment) return 3;
  return 0;
}

struct Corner {
  int col, row;
};

// The range "token (':' or '.') token" at i, both tokens references.
bool rangeAt(const std::string& s, size_t i, Corner* first, Corner* last) {
  if (!isTokenAt(s, i) || i + 4 >= s.size() || (s[i + 4] != ':' && s[i + 4] != '.') ||
      !isTokenAt(s, i + 5))
    return false;
  *first = {tokenColumn(s, i), tokenRow(s, i)};
  *last = {tokenColumn(s, i + 5), tokenRow(s, i + 5)};
  return first->col > 0 && last->col > 0;
}

// From i, just inside an opening bracket, the position of the bracket that
// closes it (npos when none does); the commas on its own level go to commas.
size_t closeOfGroup(const std::string& s, size_t i, std::vector<size_t>* commas) {
  int depth = 0;
  for (size_t j = i; j < s.size(); j = nextUnit(s, j)) {
    const uint8_t c = at(s, j);
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth == 0) return j;
      --depth;
    } else if (c == ',' && depth == 0 && commas) {
      commas->push_back(j);
    }
  }
  return npos;
}

// "IF(" may stand for "IF " inside a bracket of its own (IF(c,a,b)), or the
// bracket may open the condition (IF(c) THEN a).  It is the IF's own when a
// "," or " THEN " stands on its level, or when it is never closed.
bool ifOwnsBracket(const std::string& s, size_t open) {
  int depth = 0;
  for (size_t j = open + 1; j < s.size(); j = nextUnit(s, j)) {
    const uint8_t c = at(s, j);
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth == 0) return false;
      --depth;
    } else if (depth == 0 && (c == ',' || startsWith(s, j, " THEN "))) {
      return true;
    }
  }
  return true;
}

// The parts of an IF, in the order they are written, and the separators
// that end them.
enum IfPart { kCondition, kThenPart, kElsePart };
enum IfSeparator { kThenWord, kElseWord, kComma };

// Where the outermost IF's THEN and ELSE separators stand and how long each
// is; elseAt is npos when ELSE is left out.
struct IfSeparators {
  size_t thenAt = npos, thenLength = 0, elseAt = npos, elseLength = 0;
};

// Gives the separator at i to the innermost open IF that can take it,
// closing the complete IFs that cannot; records it when the outermost IF
// takes it.
void takeIfSeparator(std::vector<IfPart>* ifs, IfSeparator sep, size_t i, size_t length,
                     IfSeparators* found) {
  for (;;) {
    if (ifs->empty()) refuse(msg::kInvalidFormula);
    IfPart& part = ifs->back();
    const bool takes = (sep == kThenWord && part == kCondition) ||
                       (sep == kElseWord && part == kThenPart) ||
                       (sep == kComma && part != kElsePart);
    if (takes) {
      if (ifs->size() == 1) {
        if (part == kCondition) {
          found->thenAt = i;
          found->thenLength = length;
        } else {
          found->elseAt = i;
          found->elseLength = length;
        }
      }
      part = static_cast<IfPart>(part + 1);
      return;
    }
    if (part == kCondition) refuse(msg::kInvalidFormula);
    ifs->pop_back();
  }
}

// Scans the IF's text s[b, e) outside brackets for the separators of the
// outermost IF, following the inner IFs; refuses an IF without THEN.
IfSeparators findIfSeparators(const std::string& s, size_t b, size_t e) {
  IfSeparators found;
  std::vector<IfPart> ifs{kCondition};  // the IFs open at this point, outermost first
  int depth = 0;
  for (size_t i = b; i < e;) {
    const uint8_t c = at(s, i);
    if (c == kRefMark) {
      i += kTokenBytes;
      continue;
    }
    if (c == '(' || c == ')') {
      depth += c == '(' ? 1 : -1;
      ++i;
      continue;
    }
    if (depth > 0) {
      ++i;
      continue;
    }
    IfSeparator sep;
    size_t length;
    if (startsWith(s, i, " THEN ")) {
      sep = kThenWord;
      length = 6;
    } else if (startsWith(s, i, " ELSE ")) {
      sep = kElseWord;
      length = 6;
    } else if (c == ',') {
      sep = kComma;
      length = 1;
    } else {
      if (startsWith(s, i, "IF") && i + 2 < e && (s[i + 2] == ' ' || s[i + 2] == '(') &&
          (i == b || !isUpperLetter(at(s, i - 1)))) {
        // An inner IF; one in a bracket of its own is whole inside it.
        if (!(s[i + 2] == '(' && ifOwnsBracket(s, i + 2))) ifs.push_back(kCondition);
        i += 2;
      } else {
        ++i;
      }
      continue;
    }
    takeIfSeparator(&ifs, sep, i, length, &found);
    i += length;
  }
  for (IfPart part : ifs)
    if (part == kCondition) refuse(msg::kInvalidFormula);
  if (found.thenAt == npos) refuse(msg::kInvalidFormula);
  return found;
}

// The compiled form of the IF whose text is s[b, e): "(" c ")" 20 "(" a ")"
// 21 "(" b ")" 22, inside one more bracket when the IF owns its bracket; an
// empty or missing value becomes 0.
std::string ifInCompiledOrder(const std::string& s, bool own, size_t b, size_t e,
                              const IfSeparators& found) {
  const size_t thenFrom = found.thenAt + found.thenLength;
  const size_t thenTo = found.elseAt == npos ? e : found.elseAt;
  auto valueOrZero = [](std::string v) {
    return v.find_first_not_of(' ') == npos ? std::string("0") : v;
  };
  const std::string condition = s.substr(b, found.thenAt - b);
  const std::string thenValue = valueOrZero(s.substr(thenFrom, thenTo - thenFrom));
  std::string elseValue = "0";
  if (found.elseAt != npos) {
    const size_t elseFrom = found.elseAt + found.elseLength;
    elseValue = valueOrZero(s.substr(elseFrom, e - elseFrom));
  }
  std::string out = own ? "(" : "";
  out += "(" + condition + ")" + static_cast<char>(kIfCondition);
  out += "(" + thenValue + ")" + static_cast<char>(kIfThen);
  out += "(" + elseValue + ")" + static_cast<char>(kIfElse);
  return out;
}

// The marker of a deleted reference, ERR, standing alone at i (no letter or
// digit after it).
constexpr std::string_view kDeletedMark = "ERR";
bool isDeletedMarkAt(const std::string& s, size_t i) {
  if (!startsWith(s, i, kDeletedMark)) return false;
  const size_t next = i + kDeletedMark.size();
  return next >= s.size() || !(isUpperLetter(at(s, next)) || isDigit(at(s, next)));
}
// ERR in place of a range, followed by one of the characters of `then`.
bool deletedRangeAt(const std::string& s, size_t i, std::string_view then) {
  const size_t next = i + kDeletedMark.size();
  return startsWith(s, i, kDeletedMark) && next < s.size() && then.find(s[next]) != npos;
}

struct NamedCode {
  std::string_view name;
  uint8_t code;
};

constexpr NamedCode kRangeFunctions[] = {{"MIN(", kMin},         {"MAX(", kMax},
                                         {"SUM(", kSum},         {"COUNT(", kCount},
                                         {"AVERAGE(", kAverage}, {"STDEV(", kStdev}};
constexpr NamedCode kSingleFunctions[] = {
    {"ABS", kAbs}, {"ATN", kAtn}, {"COS", kCos}, {"EXP", kExp}, {"FIX", kFix}, {"INT", kInt},
    {"LOG", kLog}, {"SGN", kSgn}, {"SIN", kSin}, {"SQR", kSqr}, {"TAN", kTan}};
constexpr NamedCode kFinancialFunctions[] = {
    {"RATE(", kRate}, {"INTEREST(", kRate}, {"PRINCIPAL(", kPrincipal}, {"PRINCIPLE(", kPrincipal},
    {"TERM(", kTerm}, {"PERIODS(", kTerm},  {"PAYMENT(", kPayment}};

// One translation: the working text and the two tables.
class Translator {
 public:
  Translator(Workspace& ws, std::string text) : ws_(ws), w_(std::move(text)) {}

  // The compiled form into *form, or Refused / NumberTooLarge.
  void run(Text* form) {
    checkInput();
    size_t open = npos;  // the innermost "(" met since the last reduction
    size_t pos = scanStart();
    while (pos < w_.size()) {
      const uint8_t c = at(w_, pos);
      if (c == kRefMark) {
        pos += kTokenBytes;
      } else if (isArithmetic(c)) {
        notConstant();
        ++pos;
      } else if (isDigit(c) || c == '.') {
        pos = readNumber(w_, pos);
      } else if (c == '(') {
        open = pos;
        notConstant();
        ++pos;
      } else if (c == ')') {
        if (open == npos) refuse(msg::kBracketsDoNotMatch);
        reduceGroup(open, pos);
        open = npos;
        pos = scanStart();
      } else if (isWordOrPairCode(c)) {
        notConstant();
        ++pos;
      } else if (c == '=' || c == '<' || c == '>') {
        combineComparison(w_, pos);
        notConstant();
        ++pos;
      } else if (packCount(c) > 0) {
        fold(pos);
        open = npos;
        pos = scanStart();
      } else if (c == '%') {
        w_.replace(pos, 1, "*100/");
      } else if (c == ' ') {
        blankRule(w_, pos);
      } else if (isUpperLetter(c)) {
        if (wordRule(pos)) {
          open = npos;
          pos = scanStart();
        }
      } else {
        refuse(msg::kInvalidFormula);
      }
    }
    if (open != npos) refuse(msg::kBracketsDoNotMatch);
    if (!isSingleToken(w_)) w_ = compileFragment(std::move(w_));
    assemble(form);
  }

 private:
  // Every refMark of the entry must begin a whole reference token (ENCODE
  // makes no other); keyword tokens and the internal codes have no place in
  // a formula.
  void checkInput() {
    for (size_t i = 0; i < w_.size();) {
      const uint8_t c = at(w_, i);
      if (c == kRefMark) {
        if (w_.size() - i < kTokenBytes) refuse(msg::kInvalidFormula);
        const int row = tokenRow(w_, i);
        if (tokenColumn(w_, i) < 1 || row < 1 || row > kMaxRow) refuse(msg::kInvalidFormula);
        i += kTokenBytes;
      } else {
        if (packCount(c) > 0) refuse(msg::kInvalidFormula);
        ++i;
      }
    }
  }

  // A leading "+" or "-" is stepped over; the compile step gives it its 0.
  size_t scanStart() const { return !w_.empty() && (w_[0] == '+' || w_[0] == '-') ? 1 : 0; }

  void notConstant() { ws_.encIsConst = ws_.falseValue; }

  int addConstant(const Decimal& v) {
    if (constants_ == kMaxConstants) refuse(msg::kInvalidFormula);
    ++constants_;
    v.toBytes(&ws_.recBuf[kConstantBytes * (constants_ - 1)]);
    return constants_;
  }

  std::string addSubExpression(std::string fragment) {
    if (subCount() == kMaxSubExpressions) refuse(msg::kInvalidFormula);
    sub_.push_back(std::move(fragment));
    return referenceToken(0, kSubExpressionBase + subCount());
  }

  // Reads the number at i of s and puts its constant token in its place;
  // returns the position behind the token.
  size_t readNumber(std::string& s, size_t i) {
    size_t j = i;
    while (j < s.size() && (isDigit(at(s, j)) || s[j] == '.')) ++j;
    if (j < s.size() && s[j] == 'E') {
      if (j + 1 == s.size()) refuse(msg::kInvalidFormula);
      ++j;
      if (s[j] == '-' || s[j] == '+') ++j;
      while (j < s.size() && isDigit(at(s, j))) ++j;
    }
    // The value is the longest valid decimal prefix (1.2.3 reads as 1.2).
    Decimal value;
    if (!Decimal::tryParse(std::string_view(s).substr(i, j - i), &value)) throw NumberTooLarge{};
    const std::string token = constantToken(addConstant(value));
    if (j - i == kTokenBytes) {
      std::memcpy(&s[i], token.data(), kTokenBytes);  // a number of 4 characters
    } else {
      s.replace(i, j - i, token);
    }
    return i + kTokenBytes;
  }

  // "<" or ">" next to "=" in either order, and "<" next to ">", become one
  // comparison code.
  static void combineComparison(std::string& s, size_t i) {
    if (i + 1 >= s.size()) refuse(msg::kInvalidFormula);
    const uint8_t a = at(s, i), b = at(s, i + 1);
    uint8_t code = 0;
    if ((a == '<' && b == '=') || (a == '=' && b == '<')) code = kLessEqual;
    if ((a == '>' && b == '=') || (a == '=' && b == '>')) code = kGreaterEqual;
    if ((a == '<' && b == '>') || (a == '>' && b == '<')) code = kNotEqual;
    if (code) s.replace(i, 2, 1, static_cast<char>(code));
  }

  // A blank before "OR ", "AND ", "NOT " or "MOD " makes the word's code;
  // any other blank goes.
  static void blankRule(std::string& s, size_t i) {
    if (startsWith(s, i, " OR ")) {
      s.replace(i, 4, 1, static_cast<char>(kOr));
    } else if (startsWith(s, i, " AND ")) {
      s.replace(i, 5, 1, static_cast<char>(kAnd));
    } else if (startsWith(s, i, " NOT ")) {
      s.replace(i, 5, 1, static_cast<char>(kNot));
    } else if (startsWith(s, i, " MOD ")) {
      s.replace(i, 5, 1, static_cast<char>(kMod));
    } else {
      s.erase(i, 1);
    }
  }

  // The group from the "(" at open to the ")" at close becomes one
  // sub-expression token.
  void reduceGroup(size_t open, size_t close) {
    std::string inner = w_.substr(open + 1, close - open - 1);
    if (!isSingleToken(inner)) inner = compileFragment(std::move(inner));
    w_.replace(open, close - open + 1, addSubExpression(std::move(inner)));
  }

  // The internal code at q follows the token(s) of the groups it belongs to:
  // one for the single-argument functions, RANDOM and the IF condition; two
  // for ROUND and the THEN and ELSE parts (the part joins the IF node before
  // it); three for the financial functions.  They become one token.
  void fold(size_t q) {
    const uint8_t code = at(w_, q);
    const size_t k = static_cast<size_t>(packCount(code));
    std::vector<size_t> units;
    for (size_t i = 0; i < q; i = nextUnit(w_, i)) units.push_back(i);
    if (units.size() < k) refuse(msg::kInvalidFormula);
    const size_t first = units[units.size() - k];
    if (q - first != kTokenBytes * k) refuse(msg::kInvalidFormula);  // not k tokens
    const std::string tokens = w_.substr(first, kTokenBytes * k);
    std::string replacement;
    if (const int m = subExpressionOf(tokens, 0); m > 0) {
      if (m > subCount())
        refuse(msg::kBracketsDoNotMatch);  // never: such tokens are made only here
      sub(m) += tokens.substr(kTokenBytes);
      sub(m) += static_cast<char>(code);
      replacement = tokens.substr(0, kTokenBytes);
    } else {
      replacement = addSubExpression(tokens + static_cast<char>(code));
    }
    w_.replace(first, kTokenBytes * k + 1, replacement);
    notConstant();
  }

  // Word rules at the capital letter at p.  Returns true when the text was
  // rewritten so that the scan starts again, false when the scan goes on at
  // p (where a token or a code now stands).
  bool wordRule(size_t p) {
    if (isDeletedMarkAt(w_, p)) {
      w_.replace(p, kDeletedMark.size(), errorToken());
      notConstant();
      return false;
    }
    if (startsWith(w_, p, "NOT ")) {
      w_.replace(p, 4, 1, static_cast<char>(kNot));
      return false;
    }
    for (const NamedCode& f : kRangeFunctions) {
      if (startsWith(w_, p, f.name)) {
        rangeFunction(p, f);
        return false;
      }
    }
    if (startsWith(w_, p, "NPV(")) {
      npv(p);
      return false;
    }
    if (p + 3 < w_.size() && w_[p + 3] == '(') {
      for (const NamedCode& f : kSingleFunctions) {
        if (startsWith(w_, p, f.name)) {
          singleFunction(p, f.code);
          return true;
        }
      }
    }
    if (startsWith(w_, p, "LOOKUP(")) {
      lookup(p);
      return false;
    }
    for (const NamedCode& f : kFinancialFunctions) {
      if (startsWith(w_, p, f.name)) {
        argumentGroups(p, f.name.size(), 3, f.code);
        return true;
      }
    }
    if (startsWith(w_, p, "IF") && p + 2 < w_.size() && (w_[p + 2] == ' ' || w_[p + 2] == '(')) {
      rewriteIf(p);
      return true;
    }
    if (startsWith(w_, p, "RANDOM")) {
      w_.replace(p, 6, std::string("(0)") + static_cast<char>(kRandom));
      notConstant();
      return true;
    }
    if (startsWith(w_, p, "ROUND(")) {
      argumentGroups(p, 6, 2, kRound);
      return true;
    }
    refuse(msg::kInvalidFormula);
  }

  // MIN(a:b) ...: the whole call becomes one node.
  void rangeFunction(size_t p, const NamedCode& f) {
    const size_t a = p + f.name.size();
    // A call whose bracket is never closed lacks that, whatever it holds.
    if (closeOfGroup(w_, a, nullptr) == npos) refuse(msg::kBracketsDoNotMatch);
    if (deletedRangeAt(w_, a, ")")) {  // SUM(ERR): the range was deleted
      w_.replace(p, a + kDeletedMark.size() + 1 - p, addSubExpression(errorToken()));
      notConstant();
      return;
    }
    Corner first{}, last{};
    if (!rangeAt(w_, a, &first, &last) || a + 9 >= w_.size() || w_[a + 9] != ')')
      refuse(msg::kRangeFunctionNeedsRange);
    if (first.col > last.col || first.row > last.row) refuse(msg::kRangeCornersOrder);
    std::string node;
    node.append(w_, a, 4);
    node.append(w_, a + 5, 4);
    node += static_cast<char>(f.code);
    w_.replace(p, a + 10 - p, addSubExpression(std::move(node)));
    notConstant();
  }

  // NPV(rate, a:b): first corner, last corner, rate, code.
  void npv(size_t p) {
    const size_t a = p + 4;
    std::vector<size_t> commas;
    if (closeOfGroup(w_, a, &commas) == npos) refuse(msg::kBracketsDoNotMatch);
    if (commas.empty()) refuse(msg::kNpvLookupRangeShape);
    const size_t r = commas[0] + 1;
    if (deletedRangeAt(w_, r, ")")) {
      replaceCallByError(p, a);
      return;
    }
    Corner first{}, last{};
    if (!rangeAt(w_, r, &first, &last) || r + 9 >= w_.size() || w_[r + 9] != ')')
      refuse(msg::kNpvLookupRangeShape);
    if (first.col > last.col || first.row > last.row) refuse(msg::kRangeCornersOrder);
    const std::string rate = compileAlone(w_.substr(a, commas[0] - a));
    std::string node = w_.substr(r, 4) + w_.substr(r + 5, 4) + rate + static_cast<char>(kNpv);
    w_.replace(p, r + 10 - p, addSubExpression(std::move(node)));
    notConstant();
  }

  // LOOKUP(x, a:b) or LOOKUP(x, a:b, n): n, first corner, last corner, x,
  // code; n is 1 when left out.
  void lookup(size_t p) {
    const size_t a = p + 7;
    std::vector<size_t> commas;
    closeOfGroup(w_, a, &commas);
    if (commas.empty()) refuse(msg::kNpvLookupRangeShape);
    const size_t r = commas[0] + 1;
    if (deletedRangeAt(w_, r, "),")) {
      replaceCallByError(p, a);
      return;
    }
    Corner first{}, last{};
    if (!rangeAt(w_, r, &first, &last) || r + 9 >= w_.size() ||
        (w_[r + 9] != ')' && w_[r + 9] != ','))
      refuse(msg::kNpvLookupRangeShape);
    std::string nText = "1";
    size_t end = r + 9;
    if (w_[r + 9] == ',') {
      end = closeOfGroup(w_, r + 10, nullptr);
      if (end == npos) refuse(msg::kBracketsDoNotMatch);
      nText = w_.substr(r + 10, end - (r + 10));
    }
    const bool oneColumn = first.col == last.col && first.row <= last.row;
    const bool oneRow = first.row == last.row && first.col <= last.col;
    if (!oneColumn && !oneRow) refuse(msg::kRangeCornersOrder);
    const std::string x = compileAlone(w_.substr(a, commas[0] - a));
    const std::string n = compileAlone(nText);
    std::string node = n + w_.substr(r, 4) + w_.substr(r + 5, 4) + x + static_cast<char>(kLookup);
    w_.replace(p, end + 1 - p, addSubExpression(std::move(node)));
    notConstant();
  }

  // NPV or LOOKUP over a deleted range (ERR): the whole call, from p to the
  // bracket closing the one at a - 1, is the error operand.
  void replaceCallByError(size_t p, size_t a) {
    const size_t close = closeOfGroup(w_, a, nullptr);
    if (close == npos) refuse(msg::kBracketsDoNotMatch);
    w_.replace(p, close + 1 - p, addSubExpression(errorToken()));
    notConstant();
  }

  // ABS(x) ...: "(" x ")" code.
  void singleFunction(size_t p, uint8_t code) {
    const size_t close = closeOfGroup(w_, p + 4, nullptr);
    if (close == npos) refuse(msg::kBracketsDoNotMatch);
    std::string group = w_.substr(p + 3, close - p - 2);
    group += static_cast<char>(code);
    w_.replace(p, close + 1 - p, group);
    notConstant();
  }

  // ROUND and the financial functions: exactly count arguments, rewritten as
  // "(" a ")(" b ")" ... code.
  void argumentGroups(size_t p, size_t nameLength, size_t count, uint8_t code) {
    const size_t a = p + nameLength;
    std::vector<size_t> commas;
    const size_t close = closeOfGroup(w_, a, &commas);
    if (close == npos || commas.size() != count - 1) refuse(msg::kInvalidFormula);
    commas.push_back(close);
    std::string out;
    size_t from = a;
    for (size_t c : commas) {
      out += '(';
      out.append(w_, from, c - from);
      out += ')';
      from = c + 1;
    }
    out += static_cast<char>(code);
    w_.replace(p, close + 1 - p, out);
    notConstant();
  }

  // IF rewriting: "IF" c " THEN " a " ELSE " b, reaching to the end of the
  // text or to the closing bracket of its group (which stays), becomes
  // "(" c ")" 20 "(" a ")" 21 "(" b ")" 22.  "," may stand for THEN and ELSE;
  // ELSE may be left out; an empty value is 0; an inner IF takes the first
  // ELSE that follows it.
  void rewriteIf(size_t p) {
    notConstant();
    const bool own = w_[p + 2] == '(' && ifOwnsBracket(w_, p + 2);
    const size_t b = (w_[p + 2] == ' ' || own) ? p + 3 : p + 2;
    size_t e = closeOfGroup(w_, b, nullptr);
    if (e == npos) e = w_.size();
    const IfSeparators found = findIfSeparators(w_, b, e);
    w_.replace(p, e - p, ifInCompiledOrder(w_, own, b, e, found));
  }

  // The rate of NPV and the first and third argument of LOOKUP are compiled
  // on their own: numbers, references, operators (words, "%" and blanks
  // included) and comparisons; brackets and functions are refused.
  std::string compileAlone(std::string s) {
    for (size_t i = 0; i < s.size();) {
      const uint8_t c = at(s, i);
      if (c == kRefMark) {
        i += kTokenBytes;
      } else if (isArithmetic(c) || isWordOrPairCode(c)) {
        ++i;
      } else if (isDigit(c) || c == '.') {
        i = readNumber(s, i);
      } else if (c == '=' || c == '<' || c == '>') {
        combineComparison(s, i);
        ++i;
      } else if (c == '%') {
        s.replace(i, 1, "*100/");
      } else if (c == ' ') {
        blankRule(s, i);
      } else if (startsWith(s, i, "NOT ")) {
        s.replace(i, 4, 1, static_cast<char>(kNot));
      } else if (isDeletedMarkAt(s, i)) {
        s.replace(i, kDeletedMark.size(), errorToken());
        i += kTokenBytes;
      } else {
        refuse(msg::kInvalidFormula);
      }
    }
    return compileFragment(std::move(s));
  }

  // A flat fragment of operand tokens and operator codes, rewritten as
  // postfix under the priorities, equal priorities grouping to the left.
  std::string compileFragment(std::string f) {
    if (isSingleToken(f)) return f;
    if (f.empty()) refuse(msg::kInvalidFormula);
    if (at(f, 0) != kRefMark) {
      // A leading sign or NOT becomes an operation with 0 on the left.
      const uint8_t c = at(f, 0);
      if (c != '+' && c != '-' && c != kNot) refuse(msg::kInvalidFormula);
      f.insert(0, constantToken(addConstant(Decimal())));
    }
    if (f.size() > 4 && at(f, 4) == kRefMark) refuse(msg::kInvalidFormula);  // two operands
    // The postfix form has the fragment's length: it is built on the stack (a
    // fragment is short) and copied back into the fragment's own storage.
    std::string longOut;  // for a fragment too long for the stack
    char onStack[512];
    char* out = onStack;
    if (f.size() > sizeof onStack) {
      longOut.resize(f.size());
      out = longOut.data();
    }
    size_t used = 0;
    // The operators waiting for their right operand.  Each one pushed first
    // takes off all of the same or a tighter priority, so the priorities on
    // the stack all differ: it never holds more than the 8 levels.
    uint8_t pending[16];
    size_t waiting = 0;
    bool wantOperand = true;
    for (size_t i = 0; i < f.size();) {
      const uint8_t c = at(f, i);
      if (c == kRefMark) {
        if (!wantOperand || !isTokenAt(f, i)) refuse(msg::kInvalidFormula);
        std::memcpy(out + used, f.data() + i, kTokenBytes);
        used += kTokenBytes;
        i += kTokenBytes;
        wantOperand = false;
      } else {
        const int priority = operatorPriority(c);
        if (priority == 0 || wantOperand) refuse(msg::kInvalidFormula);
        while (waiting > 0 && operatorPriority(pending[waiting - 1]) <= priority) {
          out[used++] = static_cast<char>(pending[waiting - 1]);
          --waiting;
        }
        pending[waiting++] = c;
        ++i;
        wantOperand = true;
      }
    }
    if (wantOperand) refuse(msg::kInvalidFormula);  // ends with an operator
    while (waiting > 0) out[used++] = static_cast<char>(pending[--waiting]);
    f.assign(out, used);  // as long as f: no new storage
    return f;
  }

  // Expands the sub-expression tokens, each entry exactly once, and puts the
  // constants in front.
  void assemble(Text* form) {
    std::string program = std::move(w_);  // the last use of the working text
    bool expanded[kMaxSubExpressions + 1] = {};
    int remaining = subCount();
    for (;;) {
      size_t i = 0;
      while (i < program.size() && subExpressionOf(program, i) == 0) i = nextUnit(program, i);
      if (i >= program.size()) break;
      const int m = subExpressionOf(program, i);
      if (m > subCount() || expanded[m]) refuse(msg::kBracketsDoNotMatch);
      expanded[m] = true;
      --remaining;
      program.replace(i, kTokenBytes, sub(m));
    }
    if (remaining != 0) refuse(msg::kBracketsDoNotMatch);
    // A form that does not fit a text cannot be stored: refused like the
    // table limits.
    const size_t table = constants_ > 0 ? 1 + static_cast<size_t>(kConstantBytes * constants_) : 0;
    if (table + program.size() > static_cast<size_t>(Text::kMax)) refuse(msg::kInvalidFormula);
    form->clear();
    if (constants_ > 0) {
      form->append(static_cast<char>(constants_));
      form->append(std::string_view(reinterpret_cast<const char*>(ws_.recBuf),
                                    static_cast<size_t>(kConstantBytes * constants_)));
    }
    form->append(program);
  }

  Workspace& ws_;
  std::string w_;  // the working text
  int constants_ = 0;
  std::vector<std::string> sub_;  // entry m (1..subCount()) is sub_[m - 1]

  std::string& sub(int m) { return sub_[static_cast<size_t>(m - 1)]; }
  int subCount() const { return static_cast<int>(sub_.size()); }
};

// With keepCompiled false and encIsConst still true, the entry counts as a
// plain constant only if its first constant equals the magnitude of the
// number read from the whole entry text (so a signed number stays one).
void constantCheck(Workspace& ws, const Text& text, const Text& compiled) {
  if (isTrue(ws, ws.keepCompiled) || !isTrue(ws, ws.encIsConst)) return;
  const std::string_view form = compiled.view();
  if (fml::constantCount(form) == 0 || form.size() < 1 + kConstantBytes) {
    ws.encIsConst = ws.falseValue;
    return;
  }
  const Decimal first = Decimal::fromBytes(compiled.bytes + 1);
  Decimal entry;
  if (!Decimal::tryParse(text.view(), &entry)) {
    ws.encIsConst = ws.falseValue;
    return;
  }
  if (entry.isNegative()) entry = -entry;
  if (!(first == entry)) ws.encIsConst = ws.falseValue;
}

// An entry of digits and points only (most value cells) is one number and
// nothing else: its form is that constant alone, which is what the
// translator's steps give it (the number read as readNumber reads it and put
// in the table as addConstant puts it), made without the rewriting.  False
// for any other entry.
bool plainNumberForm(Workspace& ws, const Text& text, Text* form) {
  for (const char c : text.view())
    if (!isDigit(static_cast<uint8_t>(c)) && c != '.') return false;
  Decimal value;
  if (!Decimal::tryParse(text.view(), &value)) throw NumberTooLarge{};
  value.toBytes(&ws.recBuf[0]);
  form->clear();
  form->append(static_cast<char>(1));
  form->append(std::string_view(reinterpret_cast<const char*>(ws.recBuf), kConstantBytes));
  form->append(constantToken(1));
  return true;
}

}  // namespace

void PARSER(Pc& pc, const Text& text, Text& compiled) {
  Workspace& ws = pc.ws;
  trap(pc, [&] {
    if (text.empty()) return;
    if (!compiled.empty()) {
      constantCheck(ws, text, compiled);
      return;
    }
    ws.formulaError = ws.falseValue;
    ws.refOutOfRange = ws.falseValue;
    Text form;
    try {
      if (!plainNumberForm(ws, text, &form)) {
        Translator translator(ws, text.str());
        translator.run(&form);
      }
    } catch (const Refused& r) {
      ws.formulaError = ws.trueValue;
      ws.msgNo = static_cast<int16_t>(r.msgNo);
      return;
    } catch (const NumberTooLarge&) {
      ws.refOutOfRange = ws.trueValue;
      return;
    }
    compiled = form.view();
    constantCheck(ws, text, compiled);
  });
}

void PARSER(Pc& pc) {
  pc.ws.compiled.clear();
  PARSER(pc, pc.ws.fmlText, pc.ws.compiled);
}

}  // namespace plix
