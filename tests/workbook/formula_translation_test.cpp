// tests/workbook/formula_translation_test.cpp: every function and operator of
// the formula language written in the workbook syntax with its meaning, and
// read back; and the workbook formulas of other programs read in.
#include <gtest/gtest.h>

#include <string>

#include "formula/parser.h"
#include "machine/pc.h"
#include "sheet/encode.h"
#include "sheet/token.h"
#include "tests/support/test_pc.h"
#include "workbook/formula_export.h"
#include "workbook/formula_import.h"

namespace plix {
namespace {

// The compiled form of an entry, as the host makes it.
std::string compiledOf(TestPc& t, const std::string& entry) {
  Workspace& ws = t.ws;
  ws.fmlText = entry;
  ENCODE(t.pc);
  const Text encoded = ws.fmlText;
  Text compiled;
  PARSER(t.pc, encoded, compiled);
  EXPECT_FALSE(isTrue(ws, ws.formulaError)) << entry;
  return compiled.str();
}

// C1 holds a text; every other cell a number, but F1:F3 and row 9, empty.
ExportCellKind kindAt(int col, int row) {
  if (col == 3 && row == 1) return ExportCellKind::kText;
  if ((col == 6 && row <= 3) || row == 9) return ExportCellKind::kEmpty;
  return ExportCellKind::kNumber;
}

struct Case {
  const char* entry;     // the language
  const char* workbook;  // what the workbook is given
  const char* back;      // what it reads back as
};

const Case kCases[] = {
    // operators
    {"A1+B1", "A1+B1", "A1+B1"},
    {"A1-B1", "A1-B1", "A1-B1"},
    {"A1*B1", "A1*B1", "A1*B1"},
    {"A1/B1", "A1/B1", "A1/B1"},
    {"A1^2", "A1^2", "A1^2"},
    {"2^3^2", "(2^3)^2", "2^3^2"},  // left to right, said so for every reader
    {"-2^2", "-(2^2)", "(-2^2)"},   // the sign takes the whole fragment
    {"-A1+B1", "-A1+B1", "(-A1)+B1"},
    {"A1+B1*C2-D1/E1", "A1+B1*C2-D1/E1", "A1+B1*C2-D1/E1"},
    {"(A1+B1)*C2", "(A1+B1)*C2", "(A1+B1)*C2"},
    {"7 MOD 3", "7-3*TRUNC(7/3)", "7 MOD 3"},  // the sign of the dividend
    {"-7 MOD 3", "-(7-3*TRUNC(7/3))", "(-7 MOD 3)"},
    {"A1 MOD B1+1", "A1-B1*TRUNC(A1/B1)+1", "A1 MOD B1+1"},
    {"A1 % B1", "A1*100/B1", "A1*100/B1"},  // a*100/b
    {"A1=B1", "IF(A1=B1,1,0)", "A1=B1"},
    {"A1<B1", "IF(A1<B1,1,0)", "A1<B1"},
    {"A1>B1", "IF(A1>B1,1,0)", "A1>B1"},
    {"A1<>B1", "IF(A1<>B1,1,0)", "A1<>B1"},
    {"A1<=B1", "IF(A1<=B1,1,0)", "A1<=B1"},
    {"A1>=B1", "IF(A1>=B1,1,0)", "A1>=B1"},
    {"A1>1 AND B1>1", "IF(AND(A1>1,B1>1),1,0)", "A1>1 AND B1>1"},
    {"A1>1 OR B1>1", "IF(OR(A1>1,B1>1),1,0)", "A1>1 OR B1>1"},
    {"A1 AND B1 AND D1", "IF(AND(A1,B1,D1),1,0)", "A1 AND B1 AND D1"},
    {"NOT A1>1", "IF(NOT(A1>1),1,0)", "(NOT A1>1)"},
    {"A1+(B1>1)", "A1+IF(B1>1,1,0)", "A1+(B1>1)"},
    // IF in both forms, nested, without ELSE
    {"IF A1>1 THEN 2 ELSE 3", "IF(A1>1,2,3)", "IF(A1>1,2,3)"},
    {"IF(A1>1,2,3)", "IF(A1>1,2,3)", "IF(A1>1,2,3)"},
    {"IF A1 THEN 2", "IF(A1,2,0)", "IF(A1,2,0)"},
    {"1+IF(A1>1,B1,IF(B1>1,2,3))", "1+IF(A1>1,B1,IF(B1>1,2,3))", "1+IF(A1>1,B1,IF(B1>1,2,3))"},
    // texts count as 0; a reference alone shows the text
    {"C1+1", "N(C1)+1", "C1+1"},
    {"C1", "C1", "C1"},
    // the functions of one argument
    {"ABS(A1)", "ABS(A1)", "ABS(A1)"},
    {"ATN(A1)", "ATAN(A1)", "ATN(A1)"},
    {"COS(A1)", "COS(A1)", "COS(A1)"},
    {"EXP(A1)", "EXP(A1)", "EXP(A1)"},
    {"FIX(A1)", "TRUNC(A1)", "FIX(A1)"},
    {"INT(A1)", "INT(A1)", "INT(A1)"},
    {"LOG(A1)", "LN(A1)", "LOG(A1)"},
    {"SGN(A1)", "SIGN(A1)", "SGN(A1)"},
    {"SIN(A1)", "SIN(A1)", "SIN(A1)"},
    {"SQR(A1)", "SQRT(A1)", "SQR(A1)"},
    {"TAN(A1)", "TAN(A1)", "TAN(A1)"},
    {"RANDOM", "RAND()", "RANDOM"},
    {"ROUND(A1,2)", "ROUND(A1,2)", "ROUND(A1,2)"},
    // the range functions
    {"MIN(A1:B5)", "MIN(A1:B5)", "MIN(A1:B5)"},
    {"MAX(A1:B5)", "MAX(A1:B5)", "MAX(A1:B5)"},
    {"SUM(A1:B5)", "SUM(A1:B5)", "SUM(A1:B5)"},
    {"COUNT(A1:B5)", "COUNT(A1:B5)", "COUNT(A1:B5)"},
    {"AVERAGE(A1:B5)", "AVERAGE(A1:B5)", "AVERAGE(A1:B5)"},
    {"STDEV(A1:B5)", "STDEVP(A1:B5)", "STDEV(A1:B5)"},  // the population form
    // NPV: every cell counts, an empty or text one as 0
    {"NPV(0.1,A1:A3)", "NPV(0.1,A1:A3)", "NPV(0.1,A1:A3)"},
    {"NPV(0.1,F1:F3)", "F1/(1+0.1)^1+F2/(1+0.1)^2+F3/(1+0.1)^3",
     "F1/(1+0.1)^1+F2/(1+0.1)^2+F3/(1+0.1)^3"},
    {"NPV(A1,B1:D1)", "B1/(1+A1)^1+N(C1)/(1+A1)^2+D1/(1+A1)^3",
     "B1/(1+A1)^1+C1/(1+A1)^2+D1/(1+A1)^3"},
    // LOOKUP with its offset
    {"LOOKUP(A1,D1:D5)", "LOOKUP(A1,D1:D5,E1:E5)", "LOOKUP(A1,D1:D5,1)"},
    {"LOOKUP(A1,D1:D5,2)", "LOOKUP(A1,D1:D5,F1:F5)", "LOOKUP(A1,D1:D5,2)"},
    {"LOOKUP(A1,D1:D5,0)", "LOOKUP(A1,D1:D5)", "LOOKUP(A1,D1:D5,0)"},
    {"LOOKUP(A1,D2:F2,1)", "LOOKUP(A1,D2:F2,D3:F3)", "LOOKUP(A1,D2:F2,1)"},
    {"LOOKUP(A1,D1:D5,B1)", "LOOKUP(A1,D1:D5,OFFSET(D1:D5,0,B1))", "LOOKUP(A1,D1:D5,B1)"},
    {"LOOKUP(A1,B1:B5,1)", "N(LOOKUP(A1,B1:B5,C1:C5))", "LOOKUP(A1,B1:B5,1)"},  // C1 a text
    // the financial functions: their order and signs
    {"PAYMENT(A1,B1,D1)", "-PMT(B1,D1,A1)", "PAYMENT(A1,B1,D1)"},
    {"PRINCIPAL(A1,B1,D1)", "-PV(B1,D1,A1)", "PRINCIPAL(A1,B1,D1)"},
    {"PRINCIPLE(A1,B1,D1)", "-PV(B1,D1,A1)", "PRINCIPAL(A1,B1,D1)"},
    {"TERM(A1,B1,D1)", "NPER(D1,-B1,A1)", "TERM(A1,B1,D1)"},
    {"PERIODS(A1,B1,D1)", "NPER(D1,-B1,A1)", "TERM(A1,B1,D1)"},
    {"RATE(A1,B1,D1)", "RATE(D1,-B1,A1)", "RATE(A1,B1,D1)"},
    {"INTEREST(A1,B1,D1)", "RATE(D1,-B1,A1)", "RATE(A1,B1,D1)"},
    {"PAYMENT(A1,B1,D1)^2", "-PMT(B1,D1,A1)^2", "PAYMENT(A1,B1,D1)^2"},
    // numbers
    {"0.5*A1", "0.5*A1", "0.5*A1"},
    {"1E+20*A1", "1E+20*A1", "1E+20*A1"},
};

TEST(FormulaTranslation, EveryFunctionAndOperatorIsWrittenWithItsMeaningAndReadBack) {
  for (const Case& c : kCases) {
    TestPc t;
    ExportedFormula f;
    ASSERT_TRUE(exportFormula(compiledOf(t, c.entry), kindAt, &f)) << c.entry;
    EXPECT_EQ(f.text, c.workbook) << c.entry;
    std::string back;
    ASSERT_TRUE(importFormula(f.text, {}, &back)) << c.entry << " -> " << f.text;
    EXPECT_EQ(back, c.back) << c.entry << " -> " << f.text;
    // What comes back is an entry the language takes.
    compiledOf(t, back);
  }
}

TEST(FormulaTranslation, AKeywordAloneIsNoFormula) {
  ExportedFormula f;
  ASSERT_TRUE(exportFormula(keywordToken(keyword::kNoPrint, 0), kindAt, &f));
  EXPECT_TRUE(f.keyword);
}

TEST(FormulaTranslation, AMalformedCompiledFormIsRefused) {
  ExportedFormula f;
  EXPECT_FALSE(exportFormula("", kindAt, &f));
  EXPECT_FALSE(
      exportFormula(std::string("\xFF\x01\x01\x00+", 5), kindAt, &f));  // one operand for "+"
}

struct Foreign {
  const char* workbook;
  const char* entry;  // nullptr: refused
};

const Foreign kForeign[] = {
    {"=SUM(A1:A3)", "SUM(A1:A3)"},
    {"=sum($A$1:A3)", "SUM(A1:A3)"},
    {"SUM(A1)", "SUM(A1:A1)"},
    {"-A1^2", "(-A1)^2"},  // the workbook's sign binds first
    {"A1%", "A1/100"},
    {"MOD(A1,3)", "A1-3*INT(A1/3)"},  // the sign of the divisor
    {"STDEV(A1:A4)", "STDEV(A1:A4)*SQR(COUNT(A1:A4)/(COUNT(A1:A4)-1))"},
    {"PI()*2", "3.1415926535898*2"},
    {"TRUE+1", "1+1"},
    {"PMT(0.01,12,A1)", "(-PAYMENT(A1,0.01,12))"},
    {"PV(0.01,12,A1)", "(-PRINCIPAL(A1,0.01,12))"},
    {"NPER(0.01,A2,A1)", "TERM(A1,-A2,0.01)"},
    {"VLOOKUP(A1,D1:F9,3)", "LOOKUP(A1,D1:D9,2)"},
    {"HLOOKUP(A1,D1:F9,2,TRUE)", "LOOKUP(A1,D1:F1,1)"},
    {"_xlfn.STDEV.P(A1:A4)", "STDEV(A1:A4)"},
    {"AND(A1)", "(A1<>0)"},
    {"IF(A1>1,2)", "IF(A1>1,2)"},
    {"N(A1)+NOT(B1)", "A1+(NOT B1)"},
    {"A1 & B1", nullptr},  // texts joined
    {"\"x\"", nullptr},
    {"Sheet2!A1", nullptr},
    {"'My sheet'!A1", nullptr},
    {"SUM(A1,B1)", nullptr},
    {"VLOOKUP(A1,D1:F9,3,FALSE)", nullptr},  // an exact match
    {"MATCH(A1,B1:B9,0)", nullptr},
    {"A1:B2", nullptr},
    {"IU1+1", "IU1+1"},
    {"IV1+1", nullptr},  // past the sheet's columns
    {"A10000", nullptr},
    {"XFE1", nullptr},  // past the workbook's
    {"{1,2}", nullptr},
    {"#REF!", nullptr},
    {"SUM(A1:A3", nullptr},
    {"1..2", nullptr},
};

TEST(FormulaTranslation, WorkbookFormulasOfOtherProgramsComeInOrAreRefused) {
  for (const Foreign& f : kForeign) {
    std::string entry;
    const bool ok = importFormula(f.workbook, {}, &entry);
    if (f.entry == nullptr) {
      EXPECT_FALSE(ok) << f.workbook << " -> " << entry;
      continue;
    }
    ASSERT_TRUE(ok) << f.workbook;
    EXPECT_EQ(entry, f.entry) << f.workbook;
    TestPc t;
    compiledOf(t, entry);
  }
}

TEST(FormulaTranslation, ReferencesMoveWithTheStartingCellAndTheSharedFormula) {
  std::string entry;
  ASSERT_TRUE(importFormula("A1+$B$2", {2, 3, 0, 0, -1}, &entry));
  EXPECT_EQ(entry, "C4+D5");
  ASSERT_TRUE(importFormula("A1+$B$2+B$1", {0, 0, 1, 5, -1}, &entry));  // a shared formula's copy
  EXPECT_EQ(entry, "B6+B2+C1");
  EXPECT_FALSE(importFormula("A1", {-1, 0, 0, 0, -1}, &entry));          // moved off the sheet
  ASSERT_TRUE(importFormula("ROUND(A1*2,2)", {0, 0, 0, 0, 2}, &entry));  // the cell's decimals
  EXPECT_EQ(entry, "A1*2");
  ASSERT_TRUE(importFormula("ROUND(A1*2,3)", {0, 0, 0, 0, 2}, &entry));
  EXPECT_EQ(entry, "ROUND(A1*2,3)");
}

TEST(FormulaTranslation, DeepOrLongFormulasAreRefusedNotOverflowed) {
  std::string deep(100000, '(');
  std::string entry;
  EXPECT_FALSE(importFormula(deep + "1", {}, &entry));
  std::string wide = "A1";
  for (int i = 0; i < 60; ++i) wide += "+A1";
  EXPECT_FALSE(importFormula(wide, {}, &entry));  // longer than an entry
  // A long chain of subtractions: each node is written once (the fuzz target
  // found a translation that wrote them again and again, for ever).
  std::string chain = "A1";
  for (int i = 0; i < 200; ++i) chain += "--B1*TRUNC(A1/B1)";
  EXPECT_FALSE(importFormula(chain, {}, &entry));
  ASSERT_TRUE(
      importFormula("A1-B1-A1-B1-A1-B1-A1-B1-A1-B1-A1-B1-A1-B1-A1-B1-A1-B1-A1-B1", {}, &entry));
  EXPECT_EQ(entry, "A1-B1-A1-B1-A1-B1-A1-B1-A1-B1-A1-B1-A1-B1-A1-B1-A1-B1-A1-B1");
}

}  // namespace
}  // namespace plix
