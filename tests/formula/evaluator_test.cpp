// Tests of the evaluator: formulas typed as at the host (ENCODE, PARSER) on a
// small sheet, with their values worked out by hand; errors and how they
// spread; the special values; compiled forms that are not well formed.
#include "formula/evaluator.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/decimal.h"
#include "formula/compiled_form.h"
#include "formula/parser.h"
#include "sheet/cell_store.h"
#include "sheet/encode.h"
#include "sheet/token.h"
#include "tests/support/cell_writers.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

using testsupport::putFormula;
using testsupport::putText;
using testsupport::putValue;

// The sheet the formulas read:
//   A1 10   A2 20   A3 30   A4 "abc"   A5, A6 empty
//   B1 100  B2 200  B3 300
//   C1..C4 1 2 3 4  D1..D4 10 20 30 40  (a one-column table)
//   C6..F6 1 2 3 4  C7..F7 5 6 7 8      (a one-row table)
//   E1 a formula in error (1/0)
class EvaluatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZAP(t.pc);
    putValue(t.pc, 1, 1, "10");
    putValue(t.pc, 1, 2, "20");
    putValue(t.pc, 1, 3, "30");
    putText(t.pc, 1, 4, "abc");
    putValue(t.pc, 2, 1, "100");
    putValue(t.pc, 2, 2, "200");
    putValue(t.pc, 2, 3, "300");
    // One pass fills both tables. For i = 2 it writes C2 = 2 and D2 = 20, then D6 = 2 and D7 = 6.
    for (int i = 1; i <= 4; ++i) {
      putValue(t.pc, 3, i, std::to_string(i));
      putValue(t.pc, 4, i, std::to_string(10 * i));
      putValue(t.pc, 2 + i, 6, std::to_string(i));
      putValue(t.pc, 2 + i, 7, std::to_string(4 + i));
    }
    putFormula(t.pc, 5, 1, "1/0");
    // The marker is put in the workspace by hand before UPDATE is called for E1, so formulas that
    // read E1 meet a stored error and not one of their own.
    t.ws.cellValue = Decimal::errorMarker();
    t.ws.cellAux = t.ws.cellCompiled;
    UPDATE(t.pc, 5, 1);
  }

  // ENCODE must run before PARSER, which leaves its result in the workspace. EXPECT is used
  // because a fatal ASSERT cannot stand in a function that returns a value, so a refused entry is
  // reported and the test goes on.
  std::string compile(std::string_view entry) {
    t.ws.fmlText = entry;
    ENCODE(t.pc);
    PARSER(t.pc);
    EXPECT_FALSE(isTrue(t.ws, t.ws.formulaError)) << entry;
    return t.ws.compiled.str();
  }

  // The value as its plain number text, or "ERROR" for the error marker.
  std::string value(std::string_view entry) {
    // A new evaluator for each entry keeps one case from affecting the next.
    FormulaEvaluator e(t.pc);
    const Decimal v = e.evaluate(compile(entry));
    return v.isErrorMarker() ? "ERROR" : v.toPlainText();
  }

  TestPc t;
};

// Results are compared as text, so the spelling counts too: a half is ".5", without a leading
// zero.
struct Case {
  const char* formula;
  const char* value;
};

TEST_F(EvaluatorTest, OperatorsByHand) {
  const Case cases[] = {
      {"2+3*4", "14"},
      {"(2+3)*4", "20"},
      {"2^3^2", "64"},
      {"A1-A2-A3", "-40"},
      {"10/4", "2.5"},
      {"2/3", ".66666666666667"},
      {"1/3", ".33333333333333"},
      {"7 MOD 3", "1"},
      {"7.5 MOD 2", "1.5"},
      {"-7 MOD 3", "-1"},
      {"(-7) MOD 3", "-1"},
      {"A1\\4", "2"},
      {"2^10", "1024"},
      {"2^(-1)", ".5"},
      {"2^(-300)", "0"},
      {"4^0.5", "2"},
      {"2^0.5", "1.4142135623731"},
      {"0^0", "1"},
      {"-A1", "-10"},
      {"A1=10", "1"},
      {"A1<>10", "0"},
      {"A1<5", "0"},
      {"A1>5", "1"},
      {"A1<=10", "1"},
      {"A1>=11", "0"},
      {"A1=<9", "0"},
      {"A1=>10", "1"},
      {"NOT 0", "1"},
      {"NOT A1", "0"},
      {"1 AND 0", "0"},
      {"A1>5 AND A2>5", "1"},
      {"0 OR 0", "0"},
      {"A1<5 OR A2>5", "1"},
      {"A1%A2", "50"},
      {"1+2=3", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(value(c.formula), c.value) << c.formula;
}

TEST_F(EvaluatorTest, FunctionsByHand) {
  const Case cases[] = {
      {"ABS(-5)", "5"},
      {"ABS(A1)", "10"},
      {"ATN(1)", ".78539816339745"},
      {"COS(0)", "1"},
      {"EXP(1)", "2.718281828459"},
      {"EXP(0)", "1"},
      {"FIX(-2.5)", "-2"},
      {"INT(-2.5)", "-3"},
      {"INT(2.5)", "2"},
      {"LOG(1)", "0"},
      {"LOG(EXP(2))", "2"},
      {"SGN(-3)", "-1"},
      {"SGN(0)", "0"},
      {"SGN(A1)", "1"},
      {"SIN(0)", "0"},
      {"SQR(16)", "4"},
      {"SQR(2)", "1.4142135623731"},
      {"TAN(0)", "0"},
      {"ROUND(2.345,2)", "2.35"},
      {"ROUND(-2.345,2)", "-2.35"},
      {"ROUND(2.5,0)", "3"},
      {"ROUND(1250,-2)", "1300"},
      {"ROUND(1/3,20)", ".33333333333333"},
      {"MIN(A1:A5)", "10"},
      {"MAX(A1:A5)", "30"},
      {"SUM(A1:A5)", "60"},
      {"COUNT(A1:A6)", "3"},
      {"AVERAGE(A1:A6)", "20"},
      {"STDEV(A1:A3)", "8.1649658092773"},
      {"SUM(A5:A6)", "0"},
      {"MIN(A5:A6)", "0"},
      {"COUNT(A4:A6)", "0"},
      {"SUM(A1.B3)", "660"},
      {"NPV(0.1,B1:B3)", "481.59278737791"},
      {"NPV(0.1,A5:B6)", "0"},
      {"LOOKUP(2.5,C1:C4)", "20"},
      {"LOOKUP(4,C1:C4)", "40"},
      {"LOOKUP(9,C1:C4)", "40"},
      {"LOOKUP(3,C1:C4,0)", "3"},
      {"LOOKUP(1,C1:C4,1)", "10"},
      {"LOOKUP(3.9,C6:F6)", "7"},
      {"PAYMENT(1000,0.01,12)", "88.848788678342"},
      {"PAYMENT(1000,0,4)", "250"},
      {"PRINCIPAL(100,0.01,12)", "1125.5077473485"},
      {"PRINCIPLE(100,0,3)", "300"},
      {"TERM(210,121,0.1)", "2"},
      {"PERIODS(1000,100,0)", "10"},
      {"RATE(210,121,2)", ".1"},
      {"INTEREST(300,100,3)", "0"},
      {"IF A1>5 THEN 1 ELSE 2", "1"},
      {"IF(A1<5,1,2)", "2"},
      {"IF A1<5 THEN 1", "0"},
      {"IF A1>5 THEN IF A2>25 THEN 1 ELSE 2 ELSE 3", "2"},
      {"IF A1<5 THEN IF A2>25 THEN 1 ELSE 2 ELSE 3", "3"},
      {"IF A1>5 THEN 1 ELSE 1/0", "1"},
      {"IF A1<5 THEN 1/0 ELSE 7", "7"},
      {"1+IF(A1>5,2,3)", "3"},
  };
  for (const Case& c : cases) EXPECT_EQ(value(c.formula), c.value) << c.formula;
}

TEST_F(EvaluatorTest, ErrorsGiveTheMarkerAndSpread) {
  const char* failing[] = {
      "1/0",
      "A1/(A2-20)",
      "10^70",
      "(-8)^(1/3)",
      "0^(-1)",
      "SQR(-1)",
      "LOG(0)",
      "LOG(-1)",
      "5 MOD 0",
      "EXP(1000)",
      "E1",
      "E1+1",
      "SUM(D1:E1)",
      "IF E1 THEN 1 ELSE 2",
      "AVERAGE(A5:A6)",
      "STDEV(A4:A6)",
      "LOOKUP(0.5,C1:C4)",
      "LOOKUP(2,C1:C4,-3)",
      "PAYMENT(1000,0,0)",
      "TERM(1000,5,0.01)",
      "NPV(-1,B1:B3)",
      "A1*10^62",
      // ERR, a deleted reference, is the error marker wherever it is used.
      "ERR",
      "ERR+1",
      "0*ERR",
      "SUM(ERR)",
      "MAX(ERR)+1",
      "IF ERR THEN 1 ELSE 2",
  };
  for (const char* f : failing) EXPECT_EQ(value(f), "ERROR") << f;
}

TEST_F(EvaluatorTest, TextCellsAndKeywords) {
  // A lone reference to a text cell and a lone print keyword give the
  // special value; a text cell used in a calculation counts as 0.
  EXPECT_EQ(value("A4"), "ERROR");
  // The keyword tokens are handed straight to the evaluator, without ENCODE or PARSER.
  FormulaEvaluator e(t.pc);
  EXPECT_TRUE(e.evaluate(keywordToken(keyword::kNoPrint, 0)).isErrorMarker());
  EXPECT_TRUE(e.evaluate(keywordToken(keyword::kPage, 3)).isErrorMarker());
  EXPECT_EQ(value("A4+1"), "1");
  // A lone reference to an empty cell gives 0, unlike one to a text cell.
  EXPECT_EQ(value("A5"), "0");
  EXPECT_EQ(value("A1"), "10");
}

TEST_F(EvaluatorTest, RandomIsInTheUnitRangeAndMoves) {
  FormulaEvaluator e(t.pc, 42);
  const std::string form = compile("RANDOM");
  // Both draws come from one evaluator and one compiled form, so they can differ only if the
  // generator moves on between calls.
  const Decimal a = e.evaluate(form), b = e.evaluate(form);
  EXPECT_TRUE(e.usedRandom());
  EXPECT_NE(a, b);
  for (const Decimal& v : {a, b}) {
    EXPECT_FALSE(v.isNegative());
    EXPECT_LT(v, Decimal::fromInt(1));
  }
  // The same seed must repeat the first draw, so the sequence depends on the seed alone.
  FormulaEvaluator again(t.pc, 42);
  EXPECT_EQ(again.evaluate(form), a);
  EXPECT_FALSE(FormulaEvaluator(t.pc).usedRandom());
}

TEST_F(EvaluatorTest, MalformedFormsAreErrorsNeverCrashes) {
  const std::string a1 = referenceToken(1, 1);
  const std::string a5 = referenceToken(1, 5);  // empty: a false condition
  const std::string k1 = fml::constantToken(1);
  const std::string k9 = fml::constantToken(9);
  std::string oneConstant(1, '\x01');
  oneConstant += std::string(8, '\0');  // the constant 0
  const std::string forms[] = {
      "",
      std::string(1, '+'),
      a1.substr(0, 3),
      a1 + "+",
      a1 + a1,
      oneConstant + k9,             // no constant 9
      oneConstant,                  // constants but no program
      std::string(1, '\x05') + k1,  // fewer constant bytes than the count
      a5 + a5 + std::string(1, static_cast<char>(fml::kIfCondition)),  // no THEN to skip to
      k1 + a1 + std::string(1, static_cast<char>(fml::kSum)),          // a number as a corner
      a1 + std::string(1, '\xF0'),                                     // no such code
  };
  for (const std::string& f : forms) {
    FormulaEvaluator e(t.pc);
    EXPECT_TRUE(e.evaluate(f).isErrorMarker()) << f.size();
  }
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += a1;
  EXPECT_TRUE(FormulaEvaluator(t.pc).evaluate(deep).isErrorMarker());
}

}  // namespace
}  // namespace plix
