// workbook/formula_export.cpp: the compiled form as a tree, then the tree
// written in the workbook syntax (see formula_export.h).
#include "workbook/formula_export.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/decimal.h"
#include "formula/compiled_form.h"
#include "sheet/coord_text.h"
#include "sheet/token.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

using namespace fml;

// One node of the formula's tree.
struct Node {
  // The kind decides which fields below count. kBinary and kRound use a and b; kIf has its
  // condition in a and its branches in b and c; kNpv has the rate in a; kLookup has the value
  // sought in a and the offset in b; kFinancial uses all three. kKeyword and kRandom use none.
  enum Kind {
    kRef,
    kConst,
    kKeyword,
    kBinary,
    kFunction,
    kRandom,
    kIf,
    kRound,
    kRange,
    kNpv,
    kLookup,
    kFinancial
  } kind = kConst;
  uint8_t code = 0;
  int col = 0, row = 0;                        // kRef
  Decimal value;                               // kConst
  // Indices rather than pointers, because the node vector moves its elements as it grows. -1 means
  // not set, which build relies on to notice an IF without its THEN part.
  int a = -1, b = -1, c = -1;                  // operands (indices)
  int col1 = 0, row1 = 0, col2 = 0, row2 = 0;  // the range of kRange, kNpv, kLookup
};

// Thrown anywhere in TreeBuilder and caught in exportFormula, which turns it into a false result.
struct Malformed {};

// Runs the postfix program with a stack of node indices in place of values: an operand pushes its
// node, an operator pops its operands and pushes itself. A1 2 * makes nodes 0 and 1, then node 2
// with a = 0 and b = 1. The form is held as a view, so its bytes must outlive the builder.
class TreeBuilder {
 public:
  explicit TreeBuilder(std::string_view form) : form_(form) {}

  // The root's index; throws Malformed.
  int build(std::vector<Node>* nodes) {
    nodes_ = nodes;
    const int n = constantCount(form_);
    const size_t offset = programOffset(form_);
    if (offset >= form_.size()) throw Malformed{};
    const std::string_view program = form_.substr(offset);
    std::vector<int> stack;
    std::vector<int> ifs;  // open IF nodes
    auto pop = [&] {
      if (stack.empty()) throw Malformed{};
      const int v = stack.back();
      stack.pop_back();
      return v;
    };
    // A range needs coordinates, so each corner must be a plain cell reference; a constant or a
    // computed value there is malformed. Callers pop the second corner first, as it was pushed
    // last.
    auto popCorner = [&](int* col, int* row) {
      const int v = pop();
      if ((*nodes_)[static_cast<size_t>(v)].kind != Node::kRef) throw Malformed{};
      *col = (*nodes_)[static_cast<size_t>(v)].col;
      *row = (*nodes_)[static_cast<size_t>(v)].row;
    };
    for (size_t i = 0; i < program.size();) {
      const uint8_t c = static_cast<uint8_t>(program[i]);
      if (c == kRefMark) {
        int col = 0, row = 0;
        if (!readToken(program.substr(i), &col, &row)) throw Malformed{};
        i += kTokenBytes;
        Node node;
        // A token with column 0 is not a cell: a negative row marks a keyword, any other row is
        // the 1-based number of a constant. The constants lie one after another from byte 1 of the
        // form, so number 2 starts at 1 + kConstantBytes.
        if (col != 0) {
          node.kind = Node::kRef;
          node.col = col;
          node.row = row;
        } else if (row < 0) {
          node.kind = Node::kKeyword;
        } else {
          // Checked against the stored count before the row is used to index the form.
          if (row < 1 || row > n) throw Malformed{};
          uint8_t bytes[kConstantBytes];
          for (int k = 0; k < kConstantBytes; ++k)
            bytes[k] = static_cast<uint8_t>(
                form_[1 + static_cast<size_t>((row - 1) * kConstantBytes + k)]);
          node.value = Decimal::fromBytes(bytes);
        }
        stack.push_back(add(node));
        continue;
      }
      ++i;
      Node node;
      node.code = c;
      if (operatorPriority(c) != 0) {
        node.kind = Node::kBinary;
        // The right operand was pushed last and comes off first: for 5 - 3, b is the 3 and a is
        // the 5.
        node.b = pop();
        node.a = pop();
      } else if (c >= kAbs && c <= kTan) {
        node.kind = Node::kFunction;
        node.a = pop();
      } else if (c == kRandom) {
        // The argument has no place in RAND(), but it must still leave the stack or the final
        // count would be wrong.
        pop();
        node.kind = Node::kRandom;
      } else if (c == kIfCondition) {
        // An IF is built in three steps. The condition opens a node that waits on ifs, not on the
        // stack; THEN fills b; ELSE fills c and only then pushes the node as a value. An inner IF
        // is closed before the outer one goes on, so the last entry of ifs is the one being
        // filled.
        node.kind = Node::kIf;
        node.a = pop();
        ifs.push_back(add(node));
        continue;
      } else if (c == kIfThen) {
        if (ifs.empty()) throw Malformed{};
        (*nodes_)[static_cast<size_t>(ifs.back())].b = pop();
        continue;
      } else if (c == kIfElse) {
        if (ifs.empty()) throw Malformed{};
        const int node_ = ifs.back();
        ifs.pop_back();
        // ELSE without a THEN before it would leave an operand of -1, which the writer would use
        // as an index.
        if ((*nodes_)[static_cast<size_t>(node_)].b < 0) throw Malformed{};
        (*nodes_)[static_cast<size_t>(node_)].c = pop();
        stack.push_back(node_);
        continue;
      } else if (c == kRound) {
        node.kind = Node::kRound;
        node.b = pop();
        node.a = pop();
      } else if (c >= kMin && c <= kStdev) {
        node.kind = Node::kRange;
        popCorner(&node.col2, &node.row2);
        popCorner(&node.col1, &node.row1);
      } else if (c == kNpv) {
        node.kind = Node::kNpv;
        node.a = pop();
        popCorner(&node.col2, &node.row2);
        popCorner(&node.col1, &node.row1);
      } else if (c == kLookup) {
        // The program pushes the offset, the two corners and the value sought, so they come off in
        // the reverse order.
        node.kind = Node::kLookup;
        node.a = pop();  // x
        popCorner(&node.col2, &node.row2);
        popCorner(&node.col1, &node.row1);
        node.b = pop();  // n
      } else if (c >= kRate && c <= kPayment) {
        node.kind = Node::kFinancial;
        node.c = pop();
        node.b = pop();
        node.a = pop();
      } else {
        throw Malformed{};
      }
      stack.push_back(add(node));
    }
    // A complete formula leaves exactly one value and no open IF; leftovers mean operands or
    // operators are missing.
    if (stack.size() != 1 || !ifs.empty()) throw Malformed{};
    return stack[0];
  }

 private:
  int add(const Node& n) {
    nodes_->push_back(n);
    return static_cast<int>(nodes_->size() - 1);
  }
  std::string_view form_;
  std::vector<Node>* nodes_ = nullptr;
};

// Binding strength of a written expression in the workbook syntax.
enum Strength {
  // Only the order of these numbers and the step of 1 between sum and product matter to atLeast.
  // Unary minus stands above the power, as in a workbook, where -2^2 is 4.
  kBindCompare = 3,
  kBindSum = 5,
  kBindProduct = 6,
  kBindPower = 7,
  kBindUnary = 9,
  kBindAtom = 10
};

// Text together with the strength of its outermost operator. Whoever embeds it decides about
// brackets through atLeast, so no text carries brackets it may not need.
struct Written {
  std::string text;
  int strength = kBindAtom;
};

bool isComparison(uint8_t c) {
  return c == kEqual || c == kLess || c == kGreater || c == kNotEqual || c == kLessEqual ||
         c == kGreaterEqual;
}
bool isLogical(uint8_t c) { return c == kAnd || c == kOr || c == kNot; }

const char* comparisonText(uint8_t c) {
  switch (c) {
    case kEqual: return "=";
    case kLess: return "<";
    case kGreater: return ">";
    case kNotEqual: return "<>";
    case kLessEqual: return "<=";
    default: return ">=";
  }
}

const char* functionName(uint8_t c) {
  switch (c) {
    case kAbs: return "ABS";
    case kAtn: return "ATAN";
    case kCos: return "COS";
    case kExp: return "EXP";
    case kFix: return "TRUNC";
    case kInt: return "INT";
    case kLog: return "LN";
    case kSgn: return "SIGN";
    case kSin: return "SIN";
    case kSqr: return "SQRT";
    default: return "TAN";
  }
}

const char* rangeName(uint8_t c) {
  switch (c) {
    case kMin: return "MIN";
    case kMax: return "MAX";
    case kSum: return "SUM";
    case kCount: return "COUNT";
    case kAverage: return "AVERAGE";
    default: return "STDEVP";
  }
}

// Makes the decimal text acceptable to a workbook: "1.5D+20" becomes "1.5E+20", ".5" becomes "0.5"
// and "-.5" becomes "-0.5".
std::string numberText(const Decimal& v) {
  std::string s = v.toPlainText();
  std::replace(s.begin(), s.end(), 'D', 'E');
  if (!s.empty() && s[0] == '.') s.insert(0, "0");
  if (s.size() > 1 && s[0] == '-' && s[1] == '.') s.insert(1, "0");
  return s;
}

std::string rangeText(int c1, int r1, int c2, int r2) {
  return workbookCellName(c1, r1) + ":" + workbookCellName(c2, r2);
}

// Writes the tree from the root down; each node returns its text with its strength, and the parent
// adds brackets where needed. truthWanted tells a comparison or logical node whether it may stay a
// truth or must become 1 or 0. Nodes and kinds are held by reference and must outlive the writer.
class Writer {
 public:
  Writer(const std::vector<Node>& nodes, const ExportCellKinds& kinds)
      : nodes_(nodes), kinds_(kinds) {}

  // A number is wanted.
  Written number(int i) { return write(i, false); }
  // A truth is wanted (a number is one too).
  Written truth(int i) { return write(i, true); }

  const Node& node(int i) const { return nodes_[static_cast<size_t>(i)]; }

  // The text of e, in brackets when it binds less than `need`.
  static std::string atLeast(const Written& e, int need) {
    // "A1+B1" has strength 5: as a factor, where 6 is needed, it becomes "(A1+B1)"; as the left
    // side of a sum it stays bare.
    return e.strength >= need ? e.text : "(" + e.text + ")";
  }

 private:
  ExportCellKind kindOf(int col, int row) const {
    // Without a kinds function every cell counts as a number, so N() is not written.
    return kinds_ ? kinds_(col, row) : ExportCellKind::kNumber;
  }

  bool isZeroConstant(int i) const {
    return node(i).kind == Node::kConst && node(i).value.isZero();
  }

  Written write(int i, bool truthWanted) {
    const Node& n = node(i);
    switch (n.kind) {
      case Node::kRef: {
        const std::string name = workbookCellName(n.col, n.row);
        // Arithmetic on a text cell gives an error in a workbook, while N() of a text gives 0.
        if (kindOf(n.col, n.row) == ExportCellKind::kText) return {"N(" + name + ")", kBindAtom};
        return {name, kBindAtom};
      }
      case Node::kConst: return {numberText(n.value), kBindAtom};
      // A keyword inside a larger formula counts as 0; a formula that is only a keyword is dealt
      // with in exportFormula.
      case Node::kKeyword: return {"0", kBindAtom};
      case Node::kBinary: return binary(n, truthWanted);
      case Node::kFunction:
        return {std::string(functionName(n.code)) + "(" + number(n.a).text + ")", kBindAtom};
      case Node::kRandom: return {"RAND()", kBindAtom};
      case Node::kIf:
        // The condition may stay a truth, but the branches are values, so a comparison there is
        // turned into 1 or 0.
        return {"IF(" + truth(n.a).text + "," + number(n.b).text + "," + number(n.c).text + ")",
                kBindAtom};
      case Node::kRound:
        return {"ROUND(" + number(n.a).text + "," + number(n.b).text + ")", kBindAtom};
      case Node::kRange:
        return {
            std::string(rangeName(n.code)) + "(" + rangeText(n.col1, n.row1, n.col2, n.row2) + ")",
            kBindAtom};
      case Node::kNpv: return npv(n);
      case Node::kLookup: return lookup(n);
      case Node::kFinancial: return financial(n);
    }
    return {"0", kBindAtom};
  }

  // a op b for the arithmetic operators, equal strengths grouping to the left.
  Written arithmetic(const Written& a, const char* op, const Written& b, int strength) {
    // The right side needs one step more: a-(b-c) keeps its brackets because b-c has 5 and 6 is
    // needed, while (a-b)-c loses them.
    return {atLeast(a, strength) + op + atLeast(b, strength + 1), strength};
  }

  static Written negated(const Written& x) { return {"-" + atLeast(x, kBindUnary), kBindUnary}; }

  Written binary(const Node& n, bool truthWanted) {
    const uint8_t c = n.code;
    if (isComparison(c)) {
      Written w{atLeast(number(n.a), kBindCompare + 1) + comparisonText(c) +
                    atLeast(number(n.b), kBindCompare + 1),
                kBindCompare};
      // (A1>B1)*3 becomes IF(A1>B1,1,0)*3, while the same comparison as an IF condition is written
      // bare.
      return truthWanted ? w : asNumber(w);
    }
    if (isLogical(c)) {
      Written w;
      if (c == kNot) {
        // The left operand is the 0 put in front; another one is not used.
        w = {"NOT(" + truth(n.b).text + ")", kBindAtom};
      } else {
        std::vector<std::string> args;
        gatherLogical(n, c, &args);
        std::string text = c == kAnd ? "AND(" : "OR(";
        for (size_t k = 0; k < args.size(); ++k) text += (k ? "," : "") + args[k];
        w = {text + ")", kBindAtom};
      }
      return truthWanted ? w : asNumber(w);
    }
    switch (c) {
      case kPower:  // brackets on the left too: not every program groups "^" to the left
        return {atLeast(number(n.a), kBindPower + 1) + "^" + atLeast(number(n.b), kBindPower + 1),
                kBindPower};
      case kTimes: return arithmetic(number(n.a), "*", number(n.b), kBindProduct);
      case kDivide: return arithmetic(number(n.a), "/", number(n.b), kBindProduct);
      case kPlus: return arithmetic(number(n.a), "+", number(n.b), kBindSum);
      case kMinus:
        // 0 - x is written as a sign: 0-(A1+B1) becomes -(A1+B1).
        if (isZeroConstant(n.a)) return negated(number(n.b));
        return arithmetic(number(n.a), "-", number(n.b), kBindSum);
      default: {  // MOD: a - b * TRUNC(a / b), the sign of a
        // For -7 and 3: TRUNC(-7/3) is -2, and -7 - 3*(-2) is -1. The workbook's own MOD takes the
        // sign of the divisor and would give 2.
        const Written a = number(n.a), b = number(n.b);
        const std::string quotient = atLeast(a, kBindProduct) + "/" + atLeast(b, kBindProduct + 1);
        return {atLeast(a, kBindSum) + "-" + atLeast(b, kBindProduct) + "*TRUNC(" + quotient + ")",
                kBindSum};
      }
    }
  }

  // AND(a, b, c) for a AND b AND c.
  void gatherLogical(const Node& n, uint8_t code, std::vector<std::string>* args) {
    // Only a nested node with the same operator is merged: A1 AND (B1 OR C1) becomes
    // AND(A1,OR(B1,C1)).
    for (int side : {n.a, n.b}) {
      const Node& s = node(side);
      if (s.kind == Node::kBinary && s.code == code)
        gatherLogical(s, code, args);
      else
        args->push_back(truth(side).text);
    }
  }

  static Written asNumber(const Written& truthText) {
    return {"IF(" + truthText.text + ",1,0)", kBindAtom};
  }

  Written npv(const Node& n) {
    const Written rate = number(n.a);
    // NPV skips the empty and text cells of a range, which would move later amounts to an earlier
    // period: in 100, empty, 300 it discounts the 300 by two periods, not three. So NPV is used
    // for a single row or column of numbers, and otherwise only above 64 cells, where the
    // written-out sum would grow too long.
    bool allNumbers = true;
    for (int r = n.row1; r <= n.row2; ++r)
      for (int c = n.col1; c <= n.col2; ++c)
        if (kindOf(c, r) != ExportCellKind::kNumber) allNumbers = false;
    const bool line = n.col1 == n.col2 || n.row1 == n.row2;
    const long cells = static_cast<long>(n.col2 - n.col1 + 1) * (n.row2 - n.row1 + 1);
    if ((allNumbers && line) || cells > 64)
      return {"NPV(" + rate.text + "," + rangeText(n.col1, n.row1, n.col2, n.row2) + ")",
              kBindAtom};
    // Every cell, row by row, discounted one period more than the one before.
    const std::string growth = "(1+" + atLeast(rate, kBindSum + 1) + ")";
    std::string text;
    int k = 0;
    for (int r = n.row1; r <= n.row2; ++r) {
      for (int c = n.col1; c <= n.col2; ++c) {
        // Counts every cell, empty ones and texts too, so each keeps its own period.
        ++k;
        if (!text.empty()) text += "+";
        // N() only for a text: some programs make an error of N() of an empty cell.
        const std::string name = workbookCellName(c, r);
        text += (kindOf(c, r) == ExportCellKind::kText ? "N(" + name + ")" : name) + "/" + growth +
                "^" + std::to_string(k);
      }
    }
    // The text is a sum, so a caller that multiplies or negates it adds brackets.
    return {text, kBindSum};
  }

  Written lookup(const Node& n) {
    const Written x = number(n.a);
    // A one-column table is searched downwards and the offset counts columns; any other table is
    // taken as a row and the offset counts rows.
    const bool down = n.col1 == n.col2;  // a one-column table
    const std::string table = rangeText(n.col1, n.row1, n.col2, n.row2);
    const Node& offset = node(n.b);
    std::string result;
    // A whole constant offset gives a plain range: table A1:A5 with offset 2 has its results in
    // C1:C5. A fraction, or a range that would leave the sheet, stays empty here and falls through
    // to OFFSET.
    if (offset.kind == Node::kConst && offset.value == offset.value.intPart()) {
      bool ok = false;
      const long long k = offset.value.toInt(&ok);
      const long long c1 = n.col1 + (down ? k : 0), c2 = n.col2 + (down ? k : 0);
      const long long r1 = n.row1 + (down ? 0 : k), r2 = n.row2 + (down ? 0 : k);
      if (ok && k == 0) {
        // With offset 0 the results are the table itself, which LOOKUP returns when it has no
        // third argument.
        result = "";
      } else if (ok && c1 >= 1 && c2 <= kMaxColsLimit && r1 >= 1 && r2 <= kMaxRowsLimit) {
        result = rangeText(static_cast<int>(c1), static_cast<int>(r1), static_cast<int>(c2),
                           static_cast<int>(r2));
      }
    }
    if (result.empty() && !(offset.kind == Node::kConst && offset.value.isZero())) {
      const std::string k = number(n.b).text;
      // OFFSET takes rows before columns, so the offset goes last for a column table and first for
      // a row table.
      result = down ? "OFFSET(" + table + ",0," + k + ")" : "OFFSET(" + table + "," + k + ",0)";
    }
    std::string text = "LOOKUP(" + x.text + "," + table;
    if (!result.empty()) text += "," + result;
    text += ")";
    // The cell found counts as a number: N() where the result cells hold a text.
    bool texts = false;
    for (int r = n.row1; r <= n.row2 + (down ? 0 : kMaxRowsLimit); ++r) {
      for (int c = n.col1; c <= n.col2 + (down ? kMaxColsLimit : 0); ++c) {
        // N() leaves a number as it is, so a single text among the scanned cells is enough to add
        // it.
        if (kindOf(c, r) == ExportCellKind::kText) texts = true;
        if (texts) break;
      }
      if (texts || r > kMaxRowsLimit) break;
    }
    return {texts ? "N(" + text + ")" : text, kBindAtom};
  }

  Written financial(const Node& n) {
    const Written a = number(n.a), b = number(n.b), c = number(n.c);
    switch (n.code) {
      case kPayment:
        // PMT and PV return the opposite sign of the amount given: PMT(0.01,12,1000) is about
        // -88.85. The leading minus makes the result positive. The operands are reordered too,
        // since the workbook functions want the rate first, then the periods, then the amount.
        return negated({"PMT(" + b.text + "," + c.text + "," + a.text + ")", kBindAtom});
      case kPrincipal:
        return negated({"PV(" + b.text + "," + c.text + "," + a.text + ")", kBindAtom});
      // NPER and RATE need the payment and the principal with opposite signs to find a solution,
      // so the payment is negated. The last operand is the rate for NPER and the number of periods
      // for RATE.
      case kTerm: return {"NPER(" + c.text + "," + negated(b).text + "," + a.text + ")", kBindAtom};
      default: return {"RATE(" + c.text + "," + negated(b).text + "," + a.text + ")", kBindAtom};
    }
  }

  const std::vector<Node>& nodes_;
  const ExportCellKinds& kinds_;
};

}  // namespace

std::string workbookCellName(int col, int row) { return columnLetters(col) + std::to_string(row); }

// Builds the tree, then writes it from the root, without a leading "=". A malformed form returns
// false and leaves *out untouched. A lone keyword returns true with empty text and the keyword
// flag set, so the caller must look at the flag before using the text.
bool exportFormula(std::string_view compiled, const ExportCellKinds& kinds, ExportedFormula* out) {
  std::vector<Node> nodes;
  int root = 0;
  try {
    root = TreeBuilder(compiled).build(&nodes);
  } catch (const Malformed&) {
    return false;
  }
  const Node& top = nodes[static_cast<size_t>(root)];
  out->keyword = top.kind == Node::kKeyword;
  out->reference = false;
  if (out->keyword) {
    out->text.clear();
    return true;
  }
  // Returned before the writer is used, which would put N() around a text cell and show 0 in place
  // of the text.
  if (top.kind == Node::kRef) {  // a lone reference shows what the cell holds, a text too
    out->text = workbookCellName(top.col, top.row);
    out->reference = true;
    return true;
  }
  Writer w(nodes, kinds);
  // The root is wanted as a number, so a formula that is just A1>B1 comes out as IF(A1>B1,1,0).
  out->text = w.number(root).text;
  return true;
}

}  // namespace plix
