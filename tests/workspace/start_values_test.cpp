// The host's start-up fill: the constants the command programs compare
// against and the built-in settings a profile leaves unwritten.
#include "workspace/start_values.h"

#include <gtest/gtest.h>

#include <memory>

#include "machine/machine.h"

namespace plix {
namespace {

// Checks the values that fillStartValues puts into a workspace. Each test gets a fixture of its
// own: the machine is created first, ws is bound to its workspace, and SetUp then fills it before
// the test body runs. The member m must stay declared before ws, because ws is initialized through
// it.
class StartValues : public ::testing::Test {
 protected:
  void SetUp() override { fillStartValues(m->ws); }
  std::unique_ptr<Machine> m = newMachine();
  Workspace& ws = m->ws;
};

TEST_F(StartValues, TrueIsExactlyOneAndLettersAreTheirCodes) {
  EXPECT_EQ(ws.trueValue, 1);
  EXPECT_EQ(ws.falseValue, 0);
  EXPECT_EQ(ws.letterA, 'A');
  EXPECT_EQ(ws.letterL, 'L');
  EXPECT_EQ(ws.letterZ, 'Z');
  EXPECT_EQ(ws.digit0, '0');
  EXPECT_EQ(ws.digit9, '9');
  EXPECT_EQ(ws.refMark.size(), 1);
  // Positions in a Text count from 1, so at(1) is the first and here the only character.
  EXPECT_EQ(ws.refMark.at(1), 255);
  EXPECT_EQ(ws.keyAccept2, ',');
}

TEST_F(StartValues, TypeCodesAreDistinctAndBetweenOneAndSeven) {
  const int t[] = {ws.typeText, ws.typeValue, ws.typeFormula};
  for (int v : t) {
    // Zero is kept out of the range because it is the type an empty cell reads as.
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 7);
  }
  EXPECT_NE(t[0], t[1]);
  EXPECT_NE(t[1], t[2]);
  EXPECT_NE(t[0], t[2]);
}

TEST_F(StartValues, KeyCodesAreDistinct) {
  const int keys[] = {ws.keyEsc,   ws.keyEnter,  ws.keyAbort2,     ws.keyAccept2,    ws.keyLeft,
                      ws.keyLeft2, ws.keyRight,  ws.keyLeftArrow,  ws.keyRightArrow, ws.keyUp,
                      ws.keyDown,  ws.keyInsert, ws.keyDeleteChar, ws.keyClearToEnd};
  // Starting j at i + 1 compares each pair once and never a key with itself. Two equal codes would
  // make one key act as the other.
  for (size_t i = 0; i < std::size(keys); ++i)
    for (size_t j = i + 1; j < std::size(keys); ++j) EXPECT_NE(keys[i], keys[j]) << i << " " << j;
}

// The settings a profile writes only when they differ from these.
TEST_F(StartValues, BuiltInSettings) {
  EXPECT_EQ(ws.maxCols, 64);
  EXPECT_EQ(ws.maxRows, 256);
  EXPECT_EQ(ws.screenLines, 25);
  EXPECT_EQ(ws.layoutOrder, "DME");
  EXPECT_EQ(ws.borderColor, 31);
  EXPECT_EQ(ws.displayColor, 62);
  EXPECT_EQ(ws.messageColor, 62);
  EXPECT_EQ(ws.entryColor, 62);
  EXPECT_EQ(ws.cursorColor, 12);
  EXPECT_EQ(ws.graph1Color, 116);
  EXPECT_EQ(ws.graph2Color, 14);
  EXPECT_EQ(ws.graph3Color, 42);
  // Compared with another setting and not with a number: changing the built-in cursor or display
  // color means changing its partner too.
  EXPECT_EQ(ws.helpColor, ws.cursorColor);
  EXPECT_EQ(ws.protectColor, ws.displayColor);
  EXPECT_EQ(ws.printerWidth, 80);
  EXPECT_EQ(ws.linesPerPage, 58);
  EXPECT_EQ(ws.defDecimals, 2);
  EXPECT_EQ(ws.defCommas, 2);
  EXPECT_EQ(ws.negOpen, '(');
  EXPECT_EQ(ws.negClose, ')');
  EXPECT_EQ(ws.printerName, "EPSON");
  EXPECT_EQ(ws.computerName, "IBM PC");
  EXPECT_EQ(ws.keepCompiled, 1);
  const int sorts[] = {ws.sortSpaces, ws.sortSpecial,  ws.sortLower,
                       ws.sortUpper,  ws.sortNumerals, ws.sortNegative,
                       ws.sortZero,   ws.sortPositive, ws.sortEmpty};
  // In the same order as sorts, so both lists must be edited together. Lower and upper case share
  // the rank 40; the other ranks differ.
  const int want[] = {20, 30, 40, 40, 50, 60, 70, 80, 90};
  for (size_t i = 0; i < std::size(sorts); ++i) EXPECT_EQ(sorts[i], want[i]) << i;
  EXPECT_EQ(ws.graph1ScreenChar, 178);
  EXPECT_EQ(ws.graph2ScreenChar, 219);
  EXPECT_EQ(ws.graph3ScreenChar, 176);
  EXPECT_EQ(ws.graph1PrintChar, '*');
  EXPECT_EQ(ws.graph2PrintChar, ']');
  EXPECT_EQ(ws.graph3PrintChar, '/');
  // Months are indexed from 1 to 12.
  EXPECT_EQ(ws.monthName[1], "January");
  EXPECT_EQ(ws.monthName[12], "December");
}

TEST_F(StartValues, TheBuiltInLayoutsRows) {
  EXPECT_EQ(ws.displayTopRow, 1);
  EXPECT_EQ(ws.messageRow, 23);
  EXPECT_EQ(ws.entryRow, 25);
  // Rows 1 to 22 lie above the message row, and 21 of them show sheet rows.
  EXPECT_EQ(ws.sheetRowsShown, 21);
}

TEST_F(StartValues, TheFilesTheHostKeepsOpenHaveTheirOwnNumbers) {
  const int numbers[] = {ws.fileNo,        ws.extRefFileNo, ws.dbHeaderFileNo, ws.dbDataFileNo,
                         ws.dbIndexFileNo, ws.msgFile,      ws.recBufFileNo};
  // Besides being distinct, each number must lie from 1 to kMaxFileNumbers, so a new file kept
  // open needs a free number within that range and a place in this list.
  for (size_t i = 0; i < std::size(numbers); ++i) {
    EXPECT_GE(numbers[i], 1);
    EXPECT_LE(numbers[i], kMaxFileNumbers);
    for (size_t j = i + 1; j < std::size(numbers); ++j) EXPECT_NE(numbers[i], numbers[j]);
  }
}

}  // namespace
}  // namespace plix
