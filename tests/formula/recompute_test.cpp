// Tests of recomputing the sheet: the order by rows and by columns on a
// sheet built so that they differ, iterations on a circular pair, fixed
// formats held rounded, errors written and cleared, the memory-saving mode.
#include "formula/recompute.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/decimal.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "tests/support/cell_writers.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

using testsupport::putFormula;
using testsupport::putValue;

class RecomputeTest : public ::testing::Test {
 protected:
  void SetUp() override { ZAP(t.pc); }

  std::string valueAt(int col, int row) {
    RETRIEVE(t.pc, col, row);
    return t.ws.cellValue.isErrorMarker() ? "ERROR" : t.ws.cellValue.toPlainText();
  }

  TestPc t;
};

// B1 reads A2, which comes after it by rows and before it by columns.
TEST_F(RecomputeTest, OrderByRowsAndByColumnsDiffer) {
  putValue(t.pc, 1, 1, "1");
  putFormula(t.pc, 2, 1, "A2+1");
  putFormula(t.pc, 1, 2, "A1+1");
  t.ws.calculationOrder = 1;  // by rows: B1 sees A2 still 0
  recomputeSheet(t.pc);
  EXPECT_EQ(valueAt(2, 1), "1");
  EXPECT_EQ(valueAt(1, 2), "2");

  putFormula(t.pc, 2, 1, "A2+1");
  putFormula(t.pc, 1, 2, "A1+1");
  t.ws.calculationOrder = 0;  // by columns: A2 first
  recomputeSheet(t.pc);
  EXPECT_EQ(valueAt(1, 2), "2");
  EXPECT_EQ(valueAt(2, 1), "3");
}

TEST_F(RecomputeTest, AStopLookEndsItWhereItIsAndTheNextTakesUpTheRest) {
  // 600 formulas: the look comes after every 256 computed.
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 200; ++r) putFormula(t.pc, c, r, "1+1");
  SheetRecomputer recomputer;
  int looks = 0;
  RecomputeResult r = recomputer.recompute(t.pc, 1, [&] { return ++looks == 2; });
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(looks, 2);
  EXPECT_TRUE(isTrue(t.ws, t.ws.recomputePending));
  int computed = 0;
  for (int c = 1; c <= 3; ++c)
    for (int row = 1; row <= 200; ++row) computed += valueAt(c, row) == "2";
  EXPECT_EQ(computed, 2 * kStopLookEvery - 1);  // the one at the second look was not computed

  r = recomputer.recompute(t.pc, 1, [] { return false; });
  EXPECT_FALSE(r.stopped);
  EXPECT_FALSE(isTrue(t.ws, t.ws.recomputePending));
  EXPECT_EQ(valueAt(3, 200), "2");
  EXPECT_EQ(r.written, 600 - computed);
}

TEST_F(RecomputeTest, CircularPairStopsAfterItsPasses) {
  putFormula(t.pc, 1, 1, "B1+1");
  putFormula(t.pc, 2, 1, "A1+1");
  t.ws.iterations = 1;
  RecomputeResult r = recomputeSheet(t.pc);
  EXPECT_EQ(r.passes, 1);
  EXPECT_EQ(valueAt(1, 1), "1");
  EXPECT_EQ(valueAt(2, 1), "2");
  t.ws.iterations = 3;  // three more passes from where the first left them
  r = recomputeSheet(t.pc);
  EXPECT_EQ(r.passes, 3);
  EXPECT_EQ(valueAt(1, 1), "7");
  EXPECT_EQ(valueAt(2, 1), "8");
}

TEST_F(RecomputeTest, ChainsSettleWithinPassesAndStopEarly) {
  // A chain written against the order: A3 <- A2 <- A1 read bottom up.
  putFormula(t.pc, 1, 1, "A2*2");
  putFormula(t.pc, 1, 2, "A3*2");
  putValue(t.pc, 1, 3, "5");
  t.ws.iterations = 10;
  const RecomputeResult r = recomputeSheet(t.pc);
  EXPECT_EQ(valueAt(1, 1), "20");
  EXPECT_EQ(r.passes, 3);  // two to settle, one that changed nothing
  EXPECT_EQ(r.formulas, 2);
}

TEST_F(RecomputeTest, FixedFormatsAreHeldRoundedFloatingKeepsDigits) {
  putFormula(t.pc, 1, 1, "2/3");  // the default: 2 decimals
  putFormula(t.pc, 1, 2, "2/3");
  RETRIEVE(t.pc, 1, 2);
  t.ws.cellDecimals = 14;  // floating
  packAttributes(t.ws);
  prepareRewrite(t.ws);
  UPDATE(t.pc, 1, 2);
  recomputeSheet(t.pc);
  EXPECT_EQ(valueAt(1, 1), ".67");
  EXPECT_EQ(valueAt(1, 2), ".66666666666667");
}

TEST_F(RecomputeTest, ErrorsAreWrittenSpreadAndClear) {
  putValue(t.pc, 1, 1, "0");
  putFormula(t.pc, 2, 1, "1/A1");
  putFormula(t.pc, 3, 1, "B1+1");
  recomputeSheet(t.pc);
  EXPECT_EQ(valueAt(2, 1), "ERROR");
  EXPECT_EQ(valueAt(3, 1), "ERROR");
  RETRIEVE(t.pc, 2, 1);
  EXPECT_FALSE(t.ws.cellCompiled.empty());  // kept beside the error value
  putValue(t.pc, 1, 1, "4");
  recomputeSheet(t.pc);
  EXPECT_EQ(valueAt(2, 1), ".25");
  EXPECT_EQ(valueAt(3, 1), "1.25");
}

TEST_F(RecomputeTest, LeavesTheChangedMarkAndClearsThePendingFlag) {
  putFormula(t.pc, 1, 1, "6*7");
  t.ws.sheetChanged = t.ws.falseValue;
  t.ws.recomputePending = t.ws.trueValue;
  recomputeSheet(t.pc);
  EXPECT_EQ(valueAt(1, 1), "42");
  EXPECT_FALSE(isTrue(t.ws, t.ws.sheetChanged));
  EXPECT_FALSE(isTrue(t.ws, t.ws.recomputePending));
}

TEST_F(RecomputeTest, FormulasWithoutCompiledFormAreTranslated) {
  t.ws.keepCompiled = t.ws.falseValue;  // the memory-saving mode
  putValue(t.pc, 1, 1, "3");
  putFormula(t.pc, 2, 1, "A1*A1");
  RETRIEVE(t.pc, 2, 1);
  EXPECT_TRUE(t.ws.cellCompiled.empty());
  recomputeSheet(t.pc);
  EXPECT_EQ(valueAt(2, 1), "9");
  putFormula(t.pc, 3, 1, "1/0");
  recomputeSheet(t.pc);
  EXPECT_EQ(valueAt(3, 1), "ERROR");
  putValue(t.pc, 1, 1, "5");  // an error formula keeps a stand-in form
  recomputeSheet(t.pc);
  EXPECT_EQ(valueAt(2, 1), "25");
  EXPECT_EQ(valueAt(3, 1), "ERROR");
}

}  // namespace
}  // namespace plix

namespace plix {
namespace {

// The host's recomputer keeps its copy of the sheet and skips formulas whose
// cells did not change: on a random sheet with random edits it must give
// exactly what a recomputation from the store gives, pass for pass.  Its copy
// covers only the rows up to the last cell and none while there is no
// formula, so cells written in later rows make it grow: on a tall grid the
// sheet starts with no formula and the cells a formula reads often lie below
// every cell written so far.
// The settings a comparison runs in: the passes, and how many edits come
// between two recomputations (more than one as with manual calculation,
// where only F9 recomputes).  The random formulas read one another, so
// circular chains are common.
struct Setting {
  int iterations;
  int editsPerRecompute;
  unsigned seed;
};

void agreeAfterRandomEdits(int rows, Setting setting = {2, 1, 7}) {
  SCOPED_TRACE("rows " + std::to_string(rows) + ", iterations " +
               std::to_string(setting.iterations) + ", edits per recomputation " +
               std::to_string(setting.editsPerRecompute));
  TestPc warm, cold;
  for (TestPc* t : {&warm, &cold}) {
    ZAP(t->pc);
    t->ws.iterations = static_cast<int16_t>(setting.iterations);
  }
  std::mt19937 random(setting.seed);
  const auto pick = [&](int n) {
    return static_cast<int>(random() % static_cast<unsigned>(n)) + 1;
  };
  const auto coord = [&](int col, int row) {
    return std::string(1, static_cast<char>('A' + col - 1)) + std::to_string(row);
  };
  const auto formula = [&]() {
    switch (pick(4)) {
      case 1: return coord(pick(6), pick(rows)) + "+" + coord(pick(6), pick(rows));
      case 2:
        return "SUM(A" + std::to_string(pick(3)) + ":F" +
               std::to_string(rows / 2 + pick(rows / 2)) + ")";
      case 3:
        return "IF " + coord(pick(6), pick(rows)) + ">5 THEN " + coord(pick(6), pick(rows)) +
               " ELSE 1";
      default: return "LOOKUP(" + coord(pick(6), pick(rows)) + ",A1:A" + std::to_string(rows) + ")";
    }
  };
  SheetRecomputer recomputer;
  for (int step = 0; step < 300; ++step) {
    const int col = pick(6), row = pick(rows);
    const bool isFormula = pick(3) == 1;
    const std::string text = isFormula ? formula() : std::to_string(pick(9));
    for (TestPc* t : {&warm, &cold}) {
      if (isFormula)
        putFormula(t->pc, col, row, text);
      else
        putValue(t->pc, col, row, text);
    }
    warm.ws.calculationOrder = cold.ws.calculationOrder = static_cast<int16_t>(step / 100 % 2);
    recomputer.cellChanged(col, row);
    if ((step + 1) % setting.editsPerRecompute != 0) continue;
    recomputer.recompute(warm.pc);
    recomputeSheet(cold.pc);
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= 6; ++c) {
        RETRIEVE(warm.pc, c, r);
        const Decimal w = warm.ws.cellValue;
        RETRIEVE(cold.pc, c, r);
        ASSERT_EQ(w.toText(), cold.ws.cellValue.toText())
            << "step " << step << " at " << coord(c, r);
      }
    }
  }
}

TEST(SheetRecomputerModel, AgreesWithAFreshRecomputationAfterEveryEdit) {
  agreeAfterRandomEdits(6);
  agreeAfterRandomEdits(40);
}

TEST(SheetRecomputerModel, AgreesInEverySetting) {
  const Setting settings[] = {
      {1, 1, 11}, {3, 1, 12}, {7, 1, 13},  // passes: one, a few, many (circular chains run on)
      {1, 5, 14}, {2, 9, 15},              // several edits between recomputations
  };
  for (const Setting& setting : settings) {
    agreeAfterRandomEdits(6, setting);
    agreeAfterRandomEdits(40, setting);
  }
}

// Wide areas (more cells than the index of dependents takes one by one) are
// looked over: a SUM of a whole tall column follows every edit in it.
TEST(SheetRecomputerModel, AFormulaOverAWideAreaFollowsItsCells) {
  TestPc t;
  t.ws.maxCols = 4;
  t.ws.maxRows = 2000;
  ZAP(t.pc);
  for (int row = 1; row <= 1500; ++row) putValue(t.pc, 1, row, "1");
  putFormula(t.pc, 2, 1, "SUM(A1:A1500)");
  SheetRecomputer recomputer;
  recomputer.recompute(t.pc);
  RETRIEVE(t.pc, 2, 1);
  EXPECT_EQ(t.ws.cellValue.toText(), " 1500");
  putValue(t.pc, 1, 1400, "101");
  recomputer.cellChanged(1, 1400);
  recomputer.recompute(t.pc);
  RETRIEVE(t.pc, 2, 1);
  EXPECT_EQ(t.ws.cellValue.toText(), " 1600");
}

}  // namespace
}  // namespace plix
