// The Matrix entry: its limits, the confirmation on a used sheet, and the
// sheet cleared for the new size.
#include "configure/matrix.h"

#include <gtest/gtest.h>

#include "tests/configure/configure_fixture.h"
#include "tests/support/cell_writers.h"

namespace plix {
namespace {

using configuretest::ConfigurePc;

TEST(Matrix, RowsLimit) {
  const struct {
    int columns, rows;
  } cases[] = {{64, 256}, {1, 9999}, {2, 8192}, {100, 163}, {255, 64}, {128, 128}};
  for (const auto& c : cases) EXPECT_EQ(rowsLimit(c.columns), c.rows) << c.columns;
}

TEST(Matrix, EmptySheetAsksNoConfirmation) {
  ConfigurePc c("M100{Enter}150{Enter}{Esc}");
  EXPECT_TRUE(c.run());
  EXPECT_EQ(c.ws.maxCols, 100);
  EXPECT_EQ(c.ws.maxRows, 150);
  EXPECT_TRUE(isTrue(c.ws, c.ws.sizeChanged));
  EXPECT_EQ(c.bells(), 0);
}

TEST(Matrix, RowsFieldOffersTheLimitAndOutOfRangeAnswersRing) {
  // 0 and 256 columns, then 257 rows for 64 columns: three bells.
  ConfigurePc c("M{Del}{Del}0{Enter}256{Enter}064{Enter}257{Enter}");
  EXPECT_FALSE(c.run());
  EXPECT_EQ(c.bells(), 3);
  EXPECT_EQ(testsupport::trimRight(c.row(25, 7)), "/Configure,Matrix,64,257");
  // Enter takes the limit shown.
  ConfigurePc d("M64{Enter}{Enter}{Esc}");
  EXPECT_TRUE(d.run());
  EXPECT_EQ(d.ws.maxRows, 256);
  ConfigurePc e("M{Del}{Del}1{Enter}{Enter}{Esc}");
  EXPECT_TRUE(e.run());
  EXPECT_EQ(e.ws.maxRows, 9999);
}

TEST(Matrix, UsedSheetAsksAndClearsOnlyOnYes) {
  for (const char* answer : {"N", "{Esc}", "{Enter}"}) {
    ConfigurePc c(std::string("M") + answer + "{Esc}");
    testsupport::putText(c.pc, 2, 2, "kept");
    EXPECT_TRUE(c.run());
    EXPECT_EQ(c.ws.maxCols, 64) << answer;
    EXPECT_FALSE(isTrue(c.ws, c.ws.sizeChanged));
    EXPECT_NE(c.ws.cellIndex[1 * 64 + 1], 0);
  }
  // A sheet whose only content is A1 is used too.
  ConfigurePc one("MN{Esc}");
  testsupport::putText(one.pc, 1, 1, "kept");
  EXPECT_TRUE(one.run());
  EXPECT_FALSE(isTrue(one.ws, one.ws.sizeChanged));
  EXPECT_NE(one.ws.cellIndex[0], 0);
  // The fields hold the current value; Del clears the places typed over.
  ConfigurePc c("MXY10{Enter}{Del}{Del}{Del}{Del}20{Enter}{Esc}");
  testsupport::putText(c.pc, 2, 2, "gone");
  EXPECT_TRUE(c.run());
  EXPECT_EQ(c.ws.maxCols, 10);
  EXPECT_EQ(c.ws.maxRows, 20);
  for (int i = 0; i < kMaxCells; ++i) ASSERT_EQ(c.ws.cellIndex[i], 0) << i;
  EXPECT_EQ(c.ws.usedCols, 1);
}

TEST(Matrix, EscapeOrBackAtEitherPromptKeepsTheSize) {
  for (const char* keys :
       {"M{Esc}{Esc}", "M100{Enter}{Esc}{Esc}", "M{Left}{Esc}", "M100{Enter}{Left}{Esc}"}) {
    ConfigurePc c(keys);
    EXPECT_TRUE(c.run()) << keys;
    EXPECT_EQ(c.ws.maxCols, 64) << keys;
    EXPECT_EQ(c.ws.maxRows, 256) << keys;
    EXPECT_FALSE(isTrue(c.ws, c.ws.sizeChanged));
  }
}

TEST(Matrix, FinishingTheSizeChangeClearsTheSheet) {
  ConfigurePc c;
  testsupport::putText(c.pc, 1, 1, "x");
  finishSizeChange(c.pc);  // no size change: the sheet stays
  EXPECT_NE(c.ws.cellIndex[0], 0);
  c.ws.sizeChanged = c.ws.trueValue;
  finishSizeChange(c.pc);
  EXPECT_EQ(c.ws.cellIndex[0], 0);
}

}  // namespace
}  // namespace plix
