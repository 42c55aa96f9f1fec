// A generative test of the translator's priorities and grouping: random
// well-formed expressions of numbers, references, brackets, the arithmetic,
// comparison and logical operators (leading signs and NOT included) are
// compiled; the postfix program, run by a small evaluator, must agree with a
// straightforward recursive evaluation of the same text.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "formula/compiled_form.h"
#include "formula/parser.h"
#include "sheet/encode.h"
#include "tests/formula/formula_support.h"
#include "tests/support/test_pc.h"
#include "ui/message_numbers.h"

namespace plix {
namespace {

using testing::applyOperator;
using testing::cellValueFor;
using testing::Outcome;

// --- The generator ------------------------------------------------------------

struct Spelling {
  const char* text;
  uint8_t code;
};

constexpr Spelling kOperators[] = {
    {"+", fml::kPlus},          {"-", fml::kMinus},      {"*", fml::kTimes},
    {"/", fml::kDivide},        {"^", fml::kPower},      {" MOD ", fml::kMod},
    {"\\", fml::kMod},          {"=", fml::kEqual},      {"<", fml::kLess},
    {">", fml::kGreater},       {"<>", fml::kNotEqual},  {"><", fml::kNotEqual},
    {"<=", fml::kLessEqual},    {"=<", fml::kLessEqual}, {">=", fml::kGreaterEqual},
    {"=>", fml::kGreaterEqual}, {" AND ", fml::kAnd},    {"&", fml::kAnd},
    {" OR ", fml::kOr},         {"|", fml::kOr},
};

class Generator {
 public:
  explicit Generator(uint32_t seed) : rng_(seed) {}

  // A new expression; counts what the translator will need for it.
  std::string next() {
    constants = groups = 0;
    return expression(0);
  }
  int constants = 0;  // number literals and leading-sign zeros
  int groups = 0;

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string expression(int depth) {
    std::string s;
    if (pick(5) == 0) {
      static const char* kLeading[] = {"-", "+", "NOT "};
      s += kLeading[pick(3)];
      ++constants;
    }
    s += operand(depth);
    const int more = pick(depth == 0 ? 5 : 3);
    for (int i = 0; i < more; ++i) {
      const Spelling& op = kOperators[pick(sizeof kOperators / sizeof kOperators[0])];
      const bool spaced = op.text[0] != ' ' && pick(4) == 0;
      s += spaced ? std::string(" ") + op.text + " " : std::string(op.text);
      s += operand(depth);
    }
    return s;
  }

  std::string operand(int depth) {
    const int kind = pick(depth < 3 ? 3 : 2);
    if (kind == 0) {
      ++constants;
      static const char* kFractions[] = {"0.5", "2.25", ".75", "1.5"};
      if (pick(5) == 0) return kFractions[pick(4)];
      return std::to_string(pick(20));
    }
    if (kind == 1)
      return std::string(1, static_cast<char>('A' + pick(3))) + std::to_string(1 + pick(9));
    ++groups;
    return "(" + expression(depth + 1) + ")";
  }

  std::mt19937 rng_;
};

// --- The recursive evaluator of the text ---------------------------------------

// The operator priorities of the formula language (1 binds tightest), kept apart
// from the translator's own table so that a fault there shows.
int documentedPriority(uint8_t op) {
  switch (op) {
    case '^': return 1;
    case '*':
    case '/': return 2;
    case '\\': return 3;
    case '+':
    case '-': return 4;
    case '=':
    case '<':
    case '>':
    case 29:
    case 30:
    case 31: return 5;
    case '~': return 6;
    case '&': return 7;
    case '|': return 8;
    default: return 0;
  }
}

struct Node {
  bool leaf = false;
  Decimal value;
  uint8_t op = 0;
  std::unique_ptr<Node> left, right;
};

class TextEvaluator {
 public:
  explicit TextEvaluator(std::string text) : s_(std::move(text)) {}

  Outcome run() {
    std::unique_ptr<Node> tree = group();
    EXPECT_EQ(i_, s_.size()) << s_;
    Outcome out;
    try {
      out.value = evaluate(*tree);
      out.ok = true;
    } catch (const PlixError& e) {
      out.error = e.code;
    }
    return out;
  }

 private:
  static Decimal evaluate(const Node& n) {
    if (n.leaf) return n.value;
    const Decimal a = evaluate(*n.left);
    const Decimal b = evaluate(*n.right);
    return applyOperator(n.op, a, b);
  }

  void blanks() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
  }

  // The operator at the reading position, or 0; *length its spelling's length.
  uint8_t peekOperator(size_t* length) {
    blanks();
    if (s_.compare(i_, 3, "NOT") == 0) {
      *length = 3;
      return fml::kNot;
    }
    for (const Spelling& op : kOperators) {
      std::string t = op.text;
      if (t.front() == ' ') t = t.substr(1, t.size() - 2);  // a word
      if (s_.compare(i_, t.size(), t) == 0) {
        // The longest spelling wins ("<>" before "<").
        size_t best = t.size();
        uint8_t code = op.code;
        for (const Spelling& other : kOperators) {
          const std::string u = other.text;
          if (u.front() != ' ' && u.size() > best && s_.compare(i_, u.size(), u) == 0) {
            best = u.size();
            code = other.code;
          }
        }
        *length = best;
        return code;
      }
    }
    return 0;
  }

  // A bracketed group or the whole text.  A leading sign or NOT is read as
  // an operator after an operand 0.
  std::unique_ptr<Node> group() {
    blanks();
    zeroPending_ =
        i_ < s_.size() && (s_[i_] == '-' || s_[i_] == '+' || s_.compare(i_, 4, "NOT ") == 0);
    return level(8);
  }

  // The operators of priority p and tighter (1 binds tightest), grouped to
  // the left.
  std::unique_ptr<Node> level(int p) {
    if (p == 0) return primary();
    std::unique_ptr<Node> left = level(p - 1);
    for (;;) {
      size_t length = 0;
      const uint8_t op = peekOperator(&length);
      if (op == 0 || documentedPriority(op) != p) return left;
      i_ += length;
      std::unique_ptr<Node> right = level(p - 1);
      left = combine(std::move(left), op, std::move(right));
    }
  }

  static std::unique_ptr<Node> combine(std::unique_ptr<Node> a, uint8_t op,
                                       std::unique_ptr<Node> b) {
    auto n = std::make_unique<Node>();
    n->op = op;
    n->left = std::move(a);
    n->right = std::move(b);
    return n;
  }

  std::unique_ptr<Node> primary() {
    blanks();
    auto n = std::make_unique<Node>();
    if (zeroPending_) {
      zeroPending_ = false;
      n->leaf = true;
      return n;
    }
    if (s_[i_] == '(') {
      ++i_;
      n = group();
      blanks();
      EXPECT_EQ(s_[i_], ')') << s_;
      ++i_;
      return n;
    }
    n->leaf = true;
    if (s_[i_] >= 'A' && s_[i_] <= 'Z') {
      const int col = s_[i_++] - 'A' + 1;
      size_t used = 0;
      const long long row = Decimal::parse(std::string_view(s_).substr(i_), &used).toInt();
      i_ += used;
      n->value = cellValueFor(col, static_cast<int>(row));
      return n;
    }
    size_t used = 0;
    n->value = Decimal::parse(std::string_view(s_).substr(i_), &used);
    EXPECT_GT(used, 0u) << s_ << " at " << i_;
    i_ += used;
    return n;
  }

  std::string s_;
  size_t i_ = 0;
  bool zeroPending_ = false;
};

// The recursive evaluator checked on its own, so that it is not merely
// trusted.
TEST(Generative, TheRecursiveEvaluatorItself) {
  struct Case {
    const char* text;
    long long value;
  };
  const Case cases[] = {{"2+3*4", 14}, {"2*3+4", 10},    {"10-4-3", 3},      {"-2^2", -4},
                        {"-2+5", 3},   {"2^3^2", 64},    {"(2+3)*4", 20},    {"NOT 0+1", 0},
                        {"1+2=3", 1},  {"7 MOD 4*1", 3}, {"1 OR 0 AND 0", 1}};
  for (const Case& c : cases) {
    const Outcome o = TextEvaluator(c.text).run();
    ASSERT_TRUE(o.ok) << c.text;
    EXPECT_EQ(o.value, Decimal::fromInt(c.value)) << c.text << " gave " << o.value.toText();
  }
}

TEST(Generative, PostfixAgreesWithRecursiveEvaluation) {
  Generator gen(20240607u);
  int checked = 0;
  for (int round = 0; round < 4000; ++round) {
    const std::string text = gen.next();
    if (text.size() > 100 || gen.constants > 25 || gen.groups > 40) continue;
    TestPc t;
    t.ws.fmlText = text;
    ENCODE(t.pc);
    ASSERT_EQ(t.ws.errCode, 0) << text;
    ASSERT_EQ(t.ws.refOutOfRange, 0) << text;
    PARSER(t.pc);
    ASSERT_EQ(t.ws.errCode, 0) << text;
    if (t.ws.formulaError && t.ws.msgNo == msg::kInvalidFormula &&
        gen.constants * 8 + text.size() * 4 > 255) {
      continue;  // may not fit a text of 255 bytes: refused, rightly
    }
    ASSERT_EQ(t.ws.formulaError, 0) << text << " msgNo " << t.ws.msgNo;
    ASSERT_EQ(t.ws.refOutOfRange, 0) << text;
    ASSERT_EQ(testing::checkCompiled(t.ws.compiled.view()), "") << text;
    const Outcome fromPostfix = testing::evaluateOperators(t.ws.compiled.view());
    const Outcome fromText = TextEvaluator(text).run();
    ASSERT_TRUE(fromPostfix == fromText)
        << text << "\n  postfix: " << testing::dumpCompiled(t.ws.compiled.view())
        << "\n  postfix gives " << (fromPostfix.ok ? fromPostfix.value.toText() : "error") << " "
        << fromPostfix.error << ", the text " << (fromText.ok ? fromText.value.toText() : "error")
        << " " << fromText.error;
    ++checked;
  }
  EXPECT_GT(checked, 2000);
}

}  // namespace
}  // namespace plix
