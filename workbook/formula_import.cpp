// workbook/formula_import.cpp: the workbook formula read into a tree, then
// written in the language (see formula_import.h).
#include "workbook/formula_import.h"

#include <map>
#include <memory>
#include <vector>

#include "base/decimal.h"
#include "sheet/coord_text.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

// Translates one workbook formula into an entry of this system's language, or refuses it.
// importFormula runs Parser over the text to build a tree of Node, whose shape carries the
// workbook's operator priorities; Emitter then walks the tree and writes it again with the
// brackets the language needs. While writing, it adds the shifts of ImportShift to the references
// and recognises a few shapes that have a word of their own in the language. Both halves give up
// by throwing Refused, which importFormula turns into false, so *entry is set only when the whole
// translation succeeded.
struct Refused {};
[[noreturn]] void refuse() { throw Refused{}; }

// Bounds of the workbook's own grid, not of this system's sheet: a reference may pass here and
// still be refused in Emitter once it is moved.
constexpr int kWorkbookCols = 16384;
constexpr int kWorkbookRows = 1048576;
// Counts nested comparison() and unary() calls together, which bounds the recursion. A bracket
// costs two levels and the outermost expression two, so 19 nested brackets reach 40 and a
// twentieth is refused.
constexpr int kMaxDepth = 40;

// Columns and rows count from 1. The flags record the $ marks, which decide only whether the
// shared-formula shift applies; moveCols and moveRows apply either way.
struct Ref {
  int col = 0, row = 0;
  bool absCol = false, absRow = false;
};

// args holds the operands in written order: two for kBinary, one for kNeg, kPlusSign and kPercent,
// the argument list for kCall. Brackets leave no node, since the tree's shape already says what
// they grouped.
struct Node {
  enum Kind { kNumber, kRef, kRange, kCall, kNeg, kPlusSign, kPercent, kBinary } kind = kNumber;
  std::string text;  // the number's digits, the function's name, the operator
  Ref a, b;          // kRef (a), kRange (a:b)
  std::vector<std::unique_ptr<Node>> args;
};
using NodePtr = std::unique_ptr<Node>;

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigitChar(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Takes the whole of s or fails. Column letters are a base-26 number without a zero: "AB" gives
// 1*26+2 = 28. On failure the $ flags may already be set, so a caller must drop the Ref.
bool readRefText(std::string_view s, Ref* r) {
  size_t i = 0;
  if (i < s.size() && s[i] == '$') {
    r->absCol = true;
    ++i;
  }
  int col = 0;
  size_t letters = 0;
  while (i < s.size() && isLetter(s[i])) {
    col = col * 26 + (upper(s[i]) - 'A' + 1);
    if (++letters > 3) return false;
    ++i;
  }
  if (letters == 0) return false;
  if (i < s.size() && s[i] == '$') {
    r->absRow = true;
    ++i;
  }
  if (i >= s.size() || s[i] == '0') return false;
  long row = 0;
  for (; i < s.size(); ++i) {
    if (!isDigitChar(s[i])) return false;
    row = row * 10 + (s[i] - '0');
    // Tested at each digit, so row cannot overflow however long the text is.
    if (row > kWorkbookRows) return false;
  }
  if (col > kWorkbookCols) return false;
  r->col = col;
  r->row = static_cast<int>(row);
  return true;
}

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  // The text must be used up: "A1 B1" yields A1 and is then refused for the rest, instead of being
  // cut short.
  NodePtr parseAll() {
    NodePtr n = comparison();
    skipBlanks();
    if (i_ != s_.size()) refuse();
    return n;
  }

 private:
  void skipBlanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
      ++i_;
  }
  bool take(std::string_view op) {
    skipBlanks();
    if (s_.substr(i_, op.size()) != op) return false;
    i_ += op.size();
    return true;
  }
  char peek() {
    skipBlanks();
    return i_ < s_.size() ? s_[i_] : '\0';
  }
  void enter() {
    if (++depth_ > kMaxDepth) refuse();
  }

  static NodePtr binary(std::string op, NodePtr a, NodePtr b) {
    auto n = std::make_unique<Node>();
    n->kind = Node::kBinary;
    n->text = std::move(op);
    n->args.push_back(std::move(a));
    n->args.push_back(std::move(b));
    return n;
  }

  NodePtr comparison() {
    enter();
    NodePtr a = additive();
    for (;;) {
      std::string op;
      // The two-character operators come first, for "<" would match the front of "<=" or "<>" and
      // leave the rest to be read as an operand.
      if (take("<="))
        op = "<=";
      else if (take(">="))
        op = ">=";
      else if (take("<>"))
        op = "<>";
      else if (take("<"))
        op = "<";
      else if (take(">"))
        op = ">";
      else if (take("="))
        op = "=";
      else
        break;
      a = binary(op, std::move(a), additive());
    }
    if (peek() == '&') refuse();  // texts joined
    --depth_;
    return a;
  }

  // Equal operators group from the left: A1-B1-C1 becomes (A1-B1)-C1.
  NodePtr additive() {
    NodePtr a = multiplicative();
    for (;;) {
      if (take("+"))
        a = binary("+", std::move(a), multiplicative());
      else if (take("-"))
        a = binary("-", std::move(a), multiplicative());
      else
        return a;
    }
  }

  NodePtr multiplicative() {
    NodePtr a = power();
    for (;;) {
      if (take("*"))
        a = binary("*", std::move(a), power());
      else if (take("/"))
        a = binary("/", std::move(a), power());
      else
        return a;
    }
  }

  // Powers group from the left as well, as the workbook reads them: 2^3^2 is (2^3)^2 = 64. The
  // operands come through unary(), so a sign binds tighter than the power and -2^2 is (-2)^2 = 4.
  NodePtr power() {
    NodePtr a = percent();
    while (take("^")) a = binary("^", std::move(a), percent());
    return a;
  }

  NodePtr percent() {
    NodePtr a = unary();
    while (take("%")) {
      auto n = std::make_unique<Node>();
      n->kind = Node::kPercent;
      n->args.push_back(std::move(a));
      a = std::move(n);
    }
    return a;
  }

  // Counts depth on its own because a run of signs such as "----1" recurses here without passing
  // through comparison().
  NodePtr unary() {
    enter();
    NodePtr n;
    if (take("-")) {
      n = std::make_unique<Node>();
      n->kind = Node::kNeg;
      n->args.push_back(unary());
    } else if (take("+")) {
      n = std::make_unique<Node>();
      n->kind = Node::kPlusSign;
      n->args.push_back(unary());
    } else {
      n = primary();
    }
    --depth_;
    return n;
  }

  NodePtr primary() {
    const char c = peek();
    if (c == '(') {
      ++i_;
      NodePtr n = comparison();
      if (!take(")")) refuse();
      return n;
    }
    if (isDigitChar(c) || c == '.') return number();
    if (isLetter(c) || c == '$' || c == '_') return word();
    refuse();  // a text, an error, an array, another sheet ...
  }

  // The exponent's letter is made upper case because numberText looks for 'E'. An exponent without
  // digits or a second decimal point is refused.
  NodePtr number() {
    const size_t from = i_;
    while (i_ < s_.size() && (isDigitChar(s_[i_]) || s_[i_] == '.')) ++i_;
    if (i_ < s_.size() && (s_[i_] == 'E' || s_[i_] == 'e')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (i_ >= s_.size() || !isDigitChar(s_[i_])) refuse();
      while (i_ < s_.size() && isDigitChar(s_[i_])) ++i_;
    }
    auto n = std::make_unique<Node>();
    n->kind = Node::kNumber;
    for (size_t k = from; k < i_; ++k) n->text += upper(s_[k]);
    if (n->text.find('.') != n->text.rfind('.')) refuse();
    return n;
  }

  // Reads the whole name before deciding what it is. The test for a bracket comes before the one
  // for a reference, so a function whose name looks like a cell, such as LOG10, is not read as
  // one.
  NodePtr word() {
    const size_t from = i_;
    while (i_ < s_.size() && (isLetter(s_[i_]) || isDigitChar(s_[i_]) || s_[i_] == '$' ||
                              s_[i_] == '_' || s_[i_] == '.'))
      ++i_;
    const std::string_view w = s_.substr(from, i_ - from);
    if (i_ < s_.size() && (s_[i_] == '!' || s_[i_] == '[')) refuse();  // another sheet or book
    std::string name;
    for (char ch : w) name += upper(ch);
    if (peek() == '(') {
      ++i_;
      auto n = std::make_unique<Node>();
      n->kind = Node::kCall;
      // Workbook files put this prefix before newer functions; without its 6 characters
      // "_XLFN.STDEV.P" is found as "STDEV.P".
      n->text = name.rfind("_XLFN.", 0) == 0 ? name.substr(6) : name;
      // RAND() gives an empty list, but an omitted argument as in IF(A1,,2) is refused, since
      // comparison() finds no operand at the comma.
      if (!take(")")) {
        do {
          if (n->args.size() >= 30) refuse();
          n->args.push_back(comparison());
        } while (take(","));
        if (!take(")")) refuse();
      }
      return n;
    }
    if (name == "TRUE" || name == "FALSE") {
      auto n = std::make_unique<Node>();
      n->kind = Node::kNumber;
      n->text = name == "TRUE" ? "1" : "0";
      return n;
    }
    Ref a;
    if (!readRefText(w, &a)) refuse();  // a name
    auto n = std::make_unique<Node>();
    n->a = a;
    n->kind = Node::kRef;
    if (take(":")) {
      skipBlanks();
      const size_t f2 = i_;
      while (i_ < s_.size() && (isLetter(s_[i_]) || isDigitChar(s_[i_]) || s_[i_] == '$')) ++i_;
      Ref b;
      if (!readRefText(s_.substr(f2, i_ - f2), &b)) refuse();
      n->kind = Node::kRange;
      n->b = b;
    }
    return n;
  }

  std::string_view s_;
  size_t i_ = 0;
  int depth_ = 0;
};

// --- writing the language ------------------------------------------------------

// A number as written, or rounded to the 14 digits a constant holds where it
// has more (some programs write 0.01 as 0.0099999999999999999998).
std::string numberText(const std::string& text) {
  const size_t e = text.find('E');
  const std::string mantissa = text.substr(0, e);
  // Digits count from the first that is not zero, so 0.01 has one and stays as typed. A number of
  // zeros alone finds no such digit and counts none.
  const size_t first = mantissa.find_first_not_of("0.");
  size_t digits = 0;
  for (size_t i = first == std::string::npos ? mantissa.size() : first; i < mantissa.size(); ++i)
    if (isDigitChar(mantissa[i])) ++digits;
  if (digits <= 14) return text;
  Decimal v;
  if (!Decimal::tryParse(text, &v)) refuse();
  std::string out = v.toPlainText();
  for (char& c : out)
    if (c == 'D') c = 'E';
  return out[0] == '.' ? "0" + out : out;
}

// Priorities of the language: 1 binds tightest; 0 an operand.
enum Priority {
  kOperand = 0,
  kPow = 1,
  kProd = 2,
  kModulo = 3,
  kSumLevel = 4,
  kCompareLevel = 5,
  kNotLevel = 6,
  kAndLevel = 7,
  kOrLevel = 8
};

// A written fragment with the priority of its loosest operator outside brackets; that is what the
// surrounding fragment needs to decide whether to bracket it.
struct Lang {
  std::string text;
  int priority = kOperand;
};

std::string bracketed(const Lang& x, int limit) {  // limit: the loosest priority kept bare
  return x.priority <= limit ? x.text : "(" + x.text + ")";
}

// Serves one formula: memo_ is keyed by node address, so the tree must stay alive and unchanged
// while the emitter works, and the shift is held by reference.
class Emitter {
 public:
  explicit Emitter(const ImportShift& shift) : shift_(shift) {}

  // Each node is written once (the shapes below look at a node's text more
  // than once); a text far longer than any entry ends the translation.
  Lang emit(const Node& n) {
    auto it = memo_.find(&n);
    if (it != memo_.end()) return it->second;
    Lang l = write(n);
    // Tested while the text grows, not only at the end: MOD writes both its arguments twice, so
    // nested MODs multiply the text at each level.
    if (l.text.size() > 10 * kMaxImportedEntry) refuse();
    memo_.emplace(&n, l);
    return l;
  }

 private:
  Lang write(const Node& n) {
    switch (n.kind) {
      case Node::kNumber: return {numberText(n.text), kOperand};
      case Node::kRef: return {cellName(n.a), kOperand};
      case Node::kRange: refuse();  // a range where a number is wanted
      case Node::kPlusSign: return emit(*n.args[0]);
      case Node::kNeg: return negative(*n.args[0]);
      case Node::kPercent: return {bracketed(emit(*n.args[0]), kProd) + "/100", kProd};
      case Node::kBinary: return binary(n);
      case Node::kCall: return call(n);
    }
    refuse();
  }

  // The limits are tested after both shifts. In a shared copy two columns right and one row down
  // of its master, $A1 keeps its column and becomes A2.
  std::string cellName(const Ref& r) {
    const int col = r.col + shift_.moveCols + (r.absCol ? 0 : shift_.sharedCols);
    const int row = r.row + shift_.moveRows + (r.absRow ? 0 : shift_.sharedRows);
    if (col < 1 || col > kMaxColsLimit || row < 1 || row > kMaxRowsLimit) refuse();
    return coordinateText(col, row);
  }

  std::string rangeOf(const Node& n) {
    if (n.kind == Node::kRef) return cellName(n.a) + ":" + cellName(n.a);
    if (n.kind != Node::kRange) refuse();
    return cellName(n.a) + ":" + cellName(n.b);
  }

  // The corners of a range node, moved.
  void corners(const Node& n, int* c1, int* r1, int* c2, int* r2) {
    if (n.kind != Node::kRange && n.kind != Node::kRef) refuse();
    const Ref& a = n.a;
    const Ref& b = n.kind == Node::kRange ? n.b : n.a;
    *c1 = a.col + shift_.moveCols + (a.absCol ? 0 : shift_.sharedCols);
    *r1 = a.row + shift_.moveRows + (a.absRow ? 0 : shift_.sharedRows);
    *c2 = b.col + shift_.moveCols + (b.absCol ? 0 : shift_.sharedCols);
    *r2 = b.row + shift_.moveRows + (b.absRow ? 0 : shift_.sharedRows);
    // "B9:A1" names the same cells as "A1:B9"; with the corners in order, the lookups can compare
    // and subtract them.
    if (*c1 > *c2) std::swap(*c1, *c2);
    if (*r1 > *r2) std::swap(*r1, *r2);
  }

  std::string rangeText(int c1, int r1, int c2, int r2) {
    if (c1 < 1 || c2 > kMaxColsLimit || r1 < 1 || r2 > kMaxRowsLimit) refuse();
    return coordinateText(c1, r1) + ":" + coordinateText(c2, r2);
  }

  // -x: a group whose leading sign takes the whole of x.
  Lang negative(const Node& x) {
    // PMT and PV have the opposite sign of PAYMENT and PRINCIPAL, so the minus is absorbed:
    // -PMT(r,n,p) becomes PAYMENT(p,r,n). With another number of arguments, emit() below reaches
    // call(), which refuses it.
    if (x.kind == Node::kCall && x.args.size() == 3 && (x.text == "PMT" || x.text == "PV")) {
      return {(x.text == "PMT" ? "PAYMENT(" : "PRINCIPAL(") + emit(*x.args[2]).text + "," +
                  emit(*x.args[0]).text + "," + emit(*x.args[1]).text + ")",
              kOperand};
    }
    const Lang v = emit(x);
    // The outer brackets stop the sign from taking what follows: the workbook's -2^2 is written
    // (-2)^2 and stays 4, where a bare -2^2 would be -4 in the language.
    return {"(-" + bracketed(v, kModulo) + ")", kOperand};
  }

  // The value of -x as an argument of the language's own.
  std::string negatedText(const Node& x) {
    // A payment written -A1 comes out as A1, and one written A1 as -A1. No outer brackets are
    // needed, as a comma ends the argument.
    if (x.kind == Node::kNeg) return emit(*x.args[0]).text;
    return "-" + bracketed(emit(x), kModulo);
  }

  Lang binary(const Node& n) {
    const std::string& op = n.text;
    const Node& a = *n.args[0];
    const Node& b = *n.args[1];
    if (op == "-") {
      // a-b*TRUNC(a/b): this system's MOD.
      if (b.kind == Node::kBinary && b.text == "*" && b.args[1]->kind == Node::kCall &&
          b.args[1]->text == "TRUNC" && b.args[1]->args.size() == 1) {
        const Node& q = *b.args[1]->args[0];
        if (q.kind == Node::kBinary && q.text == "/") {
          // Both operands occur twice in this shape; comparing their emitted texts shows whether
          // they agree, so A1-B1*TRUNC(A1/C1) stays a plain subtraction.
          const Lang la = emit(a), lb = emit(*b.args[0]);
          if (emit(*q.args[0]).text == la.text && emit(*q.args[1]).text == lb.text)
            return {bracketed(la, kProd) + " MOD " + bracketed(lb, kPow), kModulo};
        }
      }
    }
    int p = kCompareLevel;
    std::string text = op;
    if (op == "^")
      p = kPow;
    else if (op == "*" || op == "/")
      p = kProd;
    else if (op == "+" || op == "-")
      p = kSumLevel;
    // The right side has the tighter limit: A1-(B1-C1) keeps its brackets, while (A1-B1)-C1 loses
    // them without changing the value.
    const Lang la = emit(a), lb = emit(b);
    return {bracketed(la, p) + text + bracketed(lb, p - 1), p};
  }

  void arity(const Node& n, size_t lo, size_t hi) {
    if (n.args.size() < lo || n.args.size() > hi) refuse();
  }

  // A comparison, AND, OR or NOT: 1 or 0 in the language already.
  static bool isTest(const Node& n) {
    if (n.kind == Node::kBinary)
      return n.text == "=" || n.text == "<" || n.text == ">" || n.text == "<>" || n.text == "<=" ||
             n.text == ">=";
    return n.kind == Node::kCall && (n.text == "AND" || n.text == "OR" || n.text == "NOT");
  }

  bool isNumberText(const Node& n, const char* digits) {
    return n.kind == Node::kNumber && n.text == digits;
  }

  // A test as a truth for AND, OR, NOT.
  Lang logical(const Node& n, const char* word, int priority) {
    std::string text;
    for (size_t k = 0; k < n.args.size(); ++k) {
      if (k) text += word;
      // One level tighter than the word itself: an AND inside an OR stays bare, an OR inside an
      // AND gets brackets.
      text += bracketed(emit(*n.args[k]), priority - 1);
    }
    if (n.args.size() == 1) {  // AND(x), OR(x): x taken as a truth
      return {"(" + bracketed(emit(*n.args[0]), kCompareLevel) + "<>0)", kOperand};
    }
    return {text, priority};
  }

  Lang call(const Node& n) {
    const std::string& f = n.text;
    struct Single {
      const char* workbook;
      const char* language;
    };
    // One-argument functions that need only another name. The workbook's LN is LOG here; its own
    // LOG is not in the table and is refused at the end of call().
    static const Single kSingles[] = {
        {"ABS", "ABS"}, {"ATAN", "ATN"}, {"COS", "COS"}, {"EXP", "EXP"},  {"INT", "INT"},
        {"LN", "LOG"},  {"SIGN", "SGN"}, {"SIN", "SIN"}, {"SQRT", "SQR"}, {"TAN", "TAN"}};
    for (const Single& s : kSingles) {
      if (f == s.workbook) {
        arity(n, 1, 1);
        return {std::string(s.language) + "(" + emit(*n.args[0]).text + ")", kOperand};
      }
    }
    if (f == "TRUNC") {
      arity(n, 1, 2);
      // A digit count would cut at a decimal place, which FIX cannot express; only a written 0
      // means the same as none.
      if (n.args.size() == 2 && !isNumberText(*n.args[1], "0")) refuse();
      return {"FIX(" + emit(*n.args[0]).text + ")", kOperand};
    }
    static const Single kRanges[] = {
        {"SUM", "SUM"},         {"MIN", "MIN"},      {"MAX", "MAX"},      {"COUNT", "COUNT"},
        {"AVERAGE", "AVERAGE"}, {"STDEVP", "STDEV"}, {"STDEV.P", "STDEV"}};
    for (const Single& s : kRanges) {
      if (f == s.workbook) {
        arity(n, 1, 1);
        return {std::string(s.language) + "(" + rangeOf(*n.args[0]) + ")", kOperand};
      }
    }
    if (f == "STDEV" || f == "STDEV.S") {  // the sample form from the population form
      arity(n, 1, 1);
      const std::string r = rangeOf(*n.args[0]);
      // The population form times the root of n/(n-1); for two numbers the factor is SQR(2/1). As
      // a product it carries kProd, so a power around it adds brackets.
      return {"STDEV(" + r + ")*SQR(COUNT(" + r + ")/(COUNT(" + r + ")-1))", kProd};
    }
    if (f == "RAND") {
      arity(n, 0, 0);
      return {"RANDOM", kOperand};
    }
    if (f == "PI") {
      arity(n, 0, 0);
      // Written with 14 digits, as many as a constant holds.
      return {"3.1415926535898", kOperand};
    }
    if (f == "ROUND") {
      arity(n, 2, 2);
      return {"ROUND(" + emit(*n.args[0]).text + "," + emit(*n.args[1]).text + ")", kOperand};
    }
    if (f == "N") {
      arity(n, 1, 1);
      return emit(*n.args[0]);
    }
    if (f == "IF") {
      arity(n, 1, 3);
      const Lang c = emit(*n.args[0]);
      // Only a real test is 1 or 0 already. IF(A1,1,0) with 5 in A1 gives 1, while A1 alone would
      // give 5, so that one stays an IF.
      if (n.args.size() == 3 && isNumberText(*n.args[1], "1") && isNumberText(*n.args[2], "0") &&
          isTest(*n.args[0]))
        return c;  // a test written as a number
      std::string text = "IF(" + c.text + "," + (n.args.size() > 1 ? emit(*n.args[1]).text : "0");
      if (n.args.size() == 3) text += "," + emit(*n.args[2]).text;
      return {text + ")", kOperand};
    }
    if (f == "AND") {
      arity(n, 1, 30);
      return logical(n, " AND ", kAndLevel);
    }
    if (f == "OR") {
      arity(n, 1, 30);
      return logical(n, " OR ", kOrLevel);
    }
    if (f == "NOT") {
      arity(n, 1, 1);
      return {"(NOT " + bracketed(emit(*n.args[0]), kCompareLevel) + ")", kOperand};
    }
    if (f == "MOD") {  // the sign of the divisor: a - b * INT(a / b)
      arity(n, 2, 2);
      // With a = -7 and b = 3, INT(-7/3) is -3 and the result -7+9 = 2. The language's own MOD
      // cuts toward zero and would give -1.
      const Lang a = emit(*n.args[0]), b = emit(*n.args[1]);
      return {bracketed(a, kSumLevel - 1) + "-" + bracketed(b, kProd) + "*INT(" +
                  bracketed(a, kProd) + "/" + bracketed(b, kPow) + ")",
              kSumLevel};
    }
    if (f == "PMT" || f == "PV") {
      arity(n, 3, 3);
      // negative() writes PAYMENT or PRINCIPAL for this same node and the sign outside turns it
      // back: PMT(r,n,p) becomes (-PAYMENT(p,r,n)).
      return {"(-" + negative(n).text + ")", kOperand};
    }
    if (f == "NPER") {
      arity(n, 3, 3);
      return {"TERM(" + emit(*n.args[2]).text + "," + negatedText(*n.args[1]) + "," +
                  emit(*n.args[0]).text + ")",
              kOperand};
    }
    if (f == "RATE") {
      arity(n, 3, 3);
      return {"RATE(" + emit(*n.args[2]).text + "," + negatedText(*n.args[1]) + "," +
                  emit(*n.args[0]).text + ")",
              kOperand};
    }
    if (f == "NPV") {
      arity(n, 2, 2);
      return {"NPV(" + emit(*n.args[0]).text + "," + rangeOf(*n.args[1]) + ")", kOperand};
    }
    if (f == "LOOKUP") return lookup(n);
    if (f == "VLOOKUP" || f == "HLOOKUP") return tableLookup(n, f == "VLOOKUP");
    refuse();
  }

  Lang lookup(const Node& n) {
    arity(n, 2, 3);
    int c1, r1, c2, r2;
    corners(*n.args[1], &c1, &r1, &c2, &r2);
    // A one-column table is searched downwards, and a single cell counts as one. A block of
    // several rows and columns is refused.
    const bool down = c1 == c2;
    if (!down && r1 != r2) refuse();
    const std::string x = emit(*n.args[0]).text;
    const std::string table = rangeText(c1, r1, c2, r2);
    if (n.args.size() == 2) return {"LOOKUP(" + x + "," + table + ",0)", kOperand};
    const Node& result = *n.args[2];
    if (result.kind == Node::kCall && result.text == "OFFSET" && result.args.size() == 3) {
      int o1, p1, o2, p2;
      corners(*result.args[0], &o1, &p1, &o2, &p2);
      // OFFSET must start from the table itself and move by a written 0 along it; the move across
      // it becomes LOOKUP's third argument and may be a formula.
      if (o1 != c1 || p1 != r1 || o2 != c2 || p2 != r2) refuse();
      const Node& along = down ? *result.args[1] : *result.args[2];
      if (!isNumberText(along, "0")) refuse();
      const std::string k = emit(down ? *result.args[2] : *result.args[1]).text;
      return {"LOOKUP(" + x + "," + table + "," + k + ")", kOperand};
    }
    int d1, s1, d2, s2;
    corners(result, &d1, &s1, &d2, &s2);
    // The result range must have the table's shape and start level with it; the distance between
    // them is the third argument. Table A1:A5 with results in C1:C5 gives 2.
    if (d2 - d1 != c2 - c1 || s2 - s1 != r2 - r1) refuse();
    if (down ? s1 != r1 : d1 != c1) refuse();
    const int k = down ? d1 - c1 : s1 - r1;
    return {"LOOKUP(" + x + "," + table + "," + std::to_string(k) + ")", kOperand};
  }

  // VLOOKUP(x, table, k) of an ascending table: the k-th column of the match.
  Lang tableLookup(const Node& n, bool vertical) {
    arity(n, 3, 4);
    // TRUE was read as 1, so both spellings pass; 0 or FALSE asks for an exact match and is
    // refused.
    if (n.args.size() == 4 && !isNumberText(*n.args[3], "1")) refuse();
    const Node& k = *n.args[2];
    // The number must be written out, because the bounds test below needs its value now. At most 3
    // digits also keeps stoi within its range.
    if (k.kind != Node::kNumber || k.text.find_first_not_of("0123456789") != std::string::npos ||
        k.text.size() > 3)
      refuse();
    const int offset = std::stoi(k.text) - 1;
    int c1, r1, c2, r2;
    corners(*n.args[1], &c1, &r1, &c2, &r2);
    if (offset < 0 || offset > (vertical ? c2 - c1 : r2 - r1)) refuse();
    // Only the first column or row is searched: VLOOKUP(x,A1:C9,3) becomes LOOKUP(x,A1:A9,2).
    const std::string table = vertical ? rangeText(c1, r1, c1, r2) : rangeText(c1, r1, c2, r1);
    return {"LOOKUP(" + emit(*n.args[0]).text + "," + table + "," + std::to_string(offset) + ")",
            kOperand};
  }

  const ImportShift& shift_;
  std::map<const Node*, Lang> memo_;
};

}  // namespace

bool readWorkbookCellName(std::string_view name, int* col, int* row) {
  Ref r;
  if (!readRefText(name, &r)) return false;
  *col = r.col;
  *row = r.row;
  return true;
}

bool importFormula(std::string_view formula, const ImportShift& shift, std::string* entry) {
  if (!formula.empty() && formula[0] == '=') formula.remove_prefix(1);
  if (formula.size() > 8192) return false;
  try {
    const NodePtr tree = Parser(formula).parseAll();
    const Node* top = tree.get();
    // With roundedTo 2, ROUND(A1/B1,2) comes in as A1/B1. Only a ROUND around the whole formula is
    // dropped; the one in ROUND(A1,2)+B1 affects the sum and stays.
    if (shift.roundedTo >= 0 && top->kind == Node::kCall && top->text == "ROUND" &&
        top->args.size() == 2 && top->args[1]->kind == Node::kNumber &&
        top->args[1]->text == std::to_string(shift.roundedTo))
      top = top->args[0].get();
    std::string text = Emitter(shift).emit(*top).text;
    // ENCODE would not keep a longer entry whole, so it is refused rather than cut.
    if (text.size() > kMaxImportedEntry) return false;
    *entry = std::move(text);
    return true;
  } catch (const Refused&) {
    return false;
  }
}

}  // namespace plix
