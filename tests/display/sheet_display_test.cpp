// Tests of the sheet display: small sheets drawn on the test machine's
// screen, compared as characters and as attributes (one letter per colour:
// d display, b border, c cursor, p protect, 1..3 the graph colours).
#include "display/sheet_display.h"

#include <gtest/gtest.h>

#include <string>

#include "base/decimal.h"
#include "dos/bios.h"
#include "sheet/token.h"
#include "tests/display/display_support.h"
#include "workspace/start_values.h"

namespace plix {
namespace {

using displaytest::kBorder;
using displaytest::kDisplay;
using displaytest::run;

constexpr char kLetters20[] = "ABCDEFGHIJKLMNOPQRST";

class Display : public displaytest::Sheet {
 protected:
  // The cursor on an empty cell out of the way of the rows under test.
  void parkCursor() {
    ws.curCol = 8;
    ws.curRow = 20;
  }
  void redraw() {
    ws.bordersDrawn = 0;
    redrawSheet(t.pc);
  }
  std::string blank(int n) { return run(n, ' '); }
};

TEST_F(Display, BorderLettersAndTheVisibleColumns) {
  parkCursor();
  EXPECT_EQ(lastColumnThatFits(ws), 8);
  ws.colWidth[8] = 14;  // ends at column 80 exactly
  ws.colWidth[9] = 1;
  EXPECT_EQ(lastColumnThatFits(ws), 8);
  ws.colWidth[8] = 13;  // leaves column 80 to a column of width 1
  EXPECT_EQ(lastColumnThatFits(ws), 9);
  ws.colWidth[8] = ws.colWidth[9] = 9;
  redraw();
  EXPECT_EQ(chars(1, 1, 22), "       A        B     ");
  EXPECT_EQ(attrs(1, 1, 80), run(75, 'b') + run(5, 'd'));  // 8 columns of 9 fit
  EXPECT_EQ(ws.lastVisibleCol, 8);
  EXPECT_EQ(ws.bordersDrawn, 1);
}

TEST_F(Display, TwoLetterLabelsAndNarrowColumns) {
  ws.maxCols = 60;
  ws.maxRows = 100;
  ZAP(t.pc);
  for (int c = 1; c <= kMaxColsLimit; ++c) ws.colWidth[c] = 9;
  ws.colWidth[26] = 3;
  ws.colWidth[27] = 4;
  ws.colWidth[28] = 1;
  ws.colWidth[29] = 0;
  ws.colWidth[30] = 2;
  ws.windowLeftCol = 26;
  drawBorder(t.pc);
  EXPECT_EQ(chars(1, 1, 23), "    Z  AA BAD   AE     ");
  ws.windowLeftCol = 52;
  drawBorder(t.pc);
  EXPECT_EQ(chars(1, 4, 18), "   AZ       BA    ");
}

// A column wider than the screen is drawn 74 wide, and its letter is
// centred between its screen column and the right edge: column A of width
// 80 from screen column 4 shows its letter at column 4 + (80 - 4) / 2 = 42.
TEST_F(Display, TheLabelOfAColumnWiderThanTheScreen) {
  parkCursor();
  for (const int width : {80, 76, 255}) {
    ws.colWidth[1] = static_cast<int16_t>(width);
    drawBorder(t.pc);
    EXPECT_EQ(chars(1, 1, 80).find('A'), 41u) << width;  // screen column 42
    EXPECT_EQ(ws.lastVisibleCol, 1) << width;
  }
  ws.colWidth[1] = 75;  // not wider than the screen: centred in its width drawn
  drawBorder(t.pc);
  EXPECT_EQ(chars(1, 1, 80).find('A'), 3u + (74 - 1) / 2);
}

TEST_F(Display, TheLastColumnOfTheSheetEndsTheBorder) {
  ws.maxCols = 3;
  ws.maxRows = 100;
  ZAP(t.pc);
  for (int c = 1; c <= kMaxColsLimit; ++c) ws.colWidth[c] = 9;
  drawBorder(t.pc);
  EXPECT_EQ(ws.lastVisibleCol, 3);
  EXPECT_EQ(attrs(1, 1, 80), run(30, 'b') + run(50, 'd'));
}

TEST_F(Display, LeftTextSpillsOverTwoEmptyColumns) {
  text(1, 1, kLetters20);
  value(4, 1, "5");
  text(1, 2, kLetters20);
  text(2, 2, "x");
  parkCursor();
  redraw();
  // Row 1: the text runs over B and C; D follows where it belongs.
  EXPECT_EQ(chars(2, 1, 39), "1  " + std::string(kLetters20) + blank(7) + "     5.00");
  EXPECT_EQ(attrs(2, 1, 40), "bbb" + run(37, 'd'));
  // Row 2: B is not empty, so A's text is cut at its column.
  EXPECT_EQ(chars(3, 1, 21), "2  ABCDEFGHIx        ");
  drawCell(t.pc, 1, 1, false);
  EXPECT_EQ(ws.spillWidth, 18);
}

TEST_F(Display, SpilledTextIsCutWhereTheVisibleColumnsEnd) {
  text(8, 1, "a text that is far too long for the screen");
  parkCursor();
  redraw();
  EXPECT_EQ(chars(2, 67, 14), "a text th     ");
  EXPECT_EQ(ws.lastVisibleCol, 8);
}

TEST_F(Display, AProtectedEmptyCellStaysBlankUnderSpilledText) {
  text(1, 3, "abcdefghijklmnopqrstuvwxy");
  attributesOnly(2, 3, true);
  attributesOnly(5, 5, true);
  attributesOnly(6, 5, false);  // attributes, not protected: empty
  parkCursor();
  redraw();
  EXPECT_EQ(chars(4, 4, 27), "abcdefghi" + blank(9) + "stuvwxy  ");
  EXPECT_EQ(attrs(4, 4, 27), run(9, 'd') + run(9, 'p') + run(9, 'd'));
  EXPECT_EQ(attrs(6, 1, 58), "bbb" + run(36, 'd') + run(9, 'p') + run(10, 'd'));
  EXPECT_EQ(chars(6, 4, 54), blank(54));
  // The cursor on the protected cell and off again: the text spilled back
  // over it still leaves it blank.
  ws.curCol = 2;
  ws.curRow = 3;
  redrawCell(t.pc, 8, 20, false);
  redrawCell(t.pc, 2, 3, true);
  EXPECT_EQ(attrs(4, 4, 27), run(9, 'd') + run(9, 'c') + run(9, 'd'));
  ws.curRow = 4;
  redrawCell(t.pc, 2, 3, false);
  redrawCell(t.pc, 2, 4, true);
  EXPECT_EQ(chars(4, 4, 27), "abcdefghi" + blank(9) + "stuvwxy  ");
  EXPECT_EQ(attrs(4, 4, 27), run(9, 'd') + run(9, 'p') + run(9, 'd'));
}

TEST_F(Display, ABarOfThreeInATenWideColumn) {
  ws.colWidth[2] = 10;
  value(2, 1, "3", "V...1");
  value(2, 2, "2", "V...3");
  parkCursor();
  redraw();
  EXPECT_EQ(chars(2, 13, 10), "\xB2\xB2\xB2" + blank(7));
  EXPECT_EQ(attrs(2, 13, 10), "111" + run(7, 'd'));
  EXPECT_EQ(chars(3, 13, 10), "\xB0\xB0" + blank(8));
  EXPECT_EQ(attrs(3, 13, 10), "33" + run(8, 'd'));
  // As the cursor the bar takes the cursor colour, one piece.
  ws.curCol = 2;
  ws.curRow = 1;
  redrawCell(t.pc, 2, 1, true);
  EXPECT_EQ(chars(2, 13, 10), "\xB2\xB2\xB2" + blank(7));
  EXPECT_EQ(attrs(2, 13, 10), run(10, 'c'));
}

TEST_F(Display, RowNumbersTakeFourColumnsFromRow950) {
  value(1, 950, "7");
  ws.windowTopRow = 949;
  ws.curRow = 949;
  ws.curCol = 8;
  redraw();
  EXPECT_EQ(chars(1, 1, 13), "       A     ");
  EXPECT_EQ(chars(2, 1, 4), "949 ");
  EXPECT_EQ(attrs(2, 1, 4), "bbbd");
  EXPECT_EQ(chars(3, 1, 12), "950     7.00");
  ws.windowTopRow = 950;
  ws.curRow = 950;
  redraw();
  EXPECT_EQ(chars(1, 1, 14), "        A     ");
  EXPECT_EQ(attrs(1, 1, 5), "bbbbb");
  EXPECT_EQ(chars(2, 1, 13), "950      7.00");
  EXPECT_EQ(attrs(2, 1, 5), "bbbbd");
  EXPECT_EQ(chars(3, 1, 5), "951  ");
  EXPECT_EQ(ws.lastVisibleCol, 8);
}

TEST_F(Display, RowNumbersAreLeftAlignedInTheBorder) {
  ws.windowTopRow = 95;
  ws.curRow = 95;
  redraw();
  EXPECT_EQ(chars(6, 1, 4), "99  ");
  EXPECT_EQ(chars(7, 1, 4), "100 ");
  ws.windowTopRow = 1;
  ws.curRow = 1;
  redraw();
  EXPECT_EQ(chars(10, 1, 3), "9  ");
  EXPECT_EQ(chars(11, 1, 3), "10 ");
}

TEST_F(Display, BordersNotShownAreBlankButKeepTheirWidth) {
  value(1, 1, "5");
  ws.bordersShown = 0;
  parkCursor();
  redraw();
  EXPECT_EQ(chars(1, 1, 80), blank(80));
  EXPECT_EQ(attrs(1, 1, 80), run(80, 'd'));
  EXPECT_EQ(chars(2, 1, 12), "        5.00");
  EXPECT_EQ(attrs(2, 1, 12), run(12, 'd'));
}

TEST_F(Display, TheCursorMovedOffSpilledTextRestoresIt) {
  text(1, 1, kLetters20);
  ws.curCol = 2;
  ws.curRow = 1;
  redraw();
  // On B1 the cursor lies over the middle of the text, which stays visible.
  EXPECT_EQ(chars(2, 4, 27), std::string(kLetters20) + blank(7));
  EXPECT_EQ(attrs(2, 4, 27), run(9, 'd') + run(9, 'c') + run(9, 'd'));
  EXPECT_EQ(ws.markedCol, 2);
  EXPECT_EQ(ws.markedRow, 1);
  // Down to B2: the text comes back whole.
  ws.curRow = 2;
  redrawCell(t.pc, 2, 1, false);
  redrawCell(t.pc, 2, 2, true);
  EXPECT_EQ(chars(2, 4, 27), std::string(kLetters20) + blank(7));
  EXPECT_EQ(attrs(2, 4, 27), run(27, 'd'));
  EXPECT_EQ(attrs(3, 13, 9), run(9, 'c'));
  // Back up, then right along the row to C1.
  ws.curRow = 1;
  redrawCell(t.pc, 2, 2, false);
  redrawCell(t.pc, 2, 1, true);
  ws.curCol = 3;
  redrawCell(t.pc, 2, 1, false);
  redrawCell(t.pc, 3, 1, true);
  EXPECT_EQ(chars(2, 4, 27), std::string(kLetters20) + blank(7));
  EXPECT_EQ(attrs(2, 4, 27), run(18, 'd') + run(9, 'c'));
  EXPECT_EQ(ws.markedCol, 3);
}

TEST_F(Display, TheCursorOnLongTextColoursItsOwnColumnOnly) {
  text(1, 1, kLetters20);
  ws.curCol = 1;
  ws.curRow = 1;
  redraw();
  EXPECT_EQ(chars(2, 4, 20), kLetters20);
  EXPECT_EQ(attrs(2, 4, 27), run(9, 'c') + run(18, 'd'));
}

TEST_F(Display, NumbersTooWideForTheirColumn) {
  value(1, 1, "123456789");
  value(2, 1, "123456789", "VL");
  value(3, 1, "1234.5", "VC");
  parkCursor();
  redraw();
  EXPECT_EQ(chars(2, 4, 27), "<123,456,123,456,>1,234.50 ");
}

TEST_F(Display, ColoursOfNumbers) {
  value(1, 1, "5", "V.........Y");
  value(2, 1, "5", "VL........Y");
  parkCursor();
  redraw();
  EXPECT_EQ(chars(2, 4, 18), "     5.005.00     ");
  EXPECT_EQ(attrs(2, 4, 18), "dddddppppppppddddd");
  ws.curCol = 1;
  ws.curRow = 1;
  redrawCell(t.pc, 1, 1, true);
  EXPECT_EQ(chars(2, 4, 9), "     5.00");
  EXPECT_EQ(attrs(2, 4, 9), run(9, 'c'));
}

TEST_F(Display, RightAndCentredTextNeverSpill) {
  text(1, 1, "abc", "TR");
  text(2, 1, "abc", "TC");
  text(3, 1, "a right text that is long", "TR");
  parkCursor();
  redraw();
  EXPECT_EQ(chars(2, 4, 36), "      abc   abc   t is long" + blank(9));
}

TEST_F(Display, HiddenCellsShowBlanks) {
  value(1, 1, "5", "V........S");
  value(2, 1, "6", "V........P");  // hidden only when printing
  text(3, 1, "secret", "T........B");
  parkCursor();
  redraw();
  EXPECT_EQ(chars(2, 4, 27), blank(9) + "     6.00" + blank(9));
}

TEST_F(Display, KeywordFieldsAreFilledIn) {
  text(1, 1, "KEYWORD(Page #)");
  parkCursor();
  redraw();
  EXPECT_EQ(chars(2, 4, 9), "Page 1   ");
  RETRIEVE(t.pc, 1, 1);
  EXPECT_EQ(ws.cellText.str(), "KEYWORD(Page #)");  // the stored cell stays
}

TEST_F(Display, AFormulaShowingTheTextOfAnotherCell) {
  text(1, 1, "Label");
  formula(2, 1, "A1", Decimal::errorMarker(), referenceToken(1, 1));
  parkCursor();
  redraw();
  EXPECT_EQ(chars(2, 4, 18), "Label    Label    ");
}

TEST_F(Display, AFormulaThatShowsErrorKeepsItsOwnAttributes) {
  value(1, 1, "5");  // not a text: the protected formula shows ERROR
  formula(2, 1, "A1", Decimal::errorMarker(), referenceToken(1, 1), "F.........Y");
  parkCursor();
  redraw();
  EXPECT_EQ(chars(2, 13, 9), "    ERROR");
  EXPECT_EQ(attrs(2, 13, 9), "ddddppppp");
}

TEST_F(Display, FormulaView) {
  formula(1, 1, "B1+C1", Decimal::fromInt(5), "");
  text(2, 1, "hi");
  value(3, 1, "12.5");
  text(4, 1, "abc", "T.........Y");
  value(5, 1, "7", "V........S");  // hidden, shown in formula view
  ws.globalFormulas = 1;
  parkCursor();
  redraw();
  EXPECT_EQ(chars(2, 4, 45), "B1+C1    \"hi      12.5     P\"abc    7        ");
  EXPECT_EQ(attrs(2, 4, 45), run(27, 'd') + "c" + run(17, 'd'));
  ws.curCol = 4;
  ws.curRow = 1;
  redrawCell(t.pc, 4, 1, true);
  EXPECT_EQ(attrs(2, 31, 9), "d" + run(8, 'c'));
}

TEST_F(Display, FrozenTitleColumnsSpillOnlyWithinTheirArea) {
  ws.titleColFirst = 1;
  ws.titleColCount = 2;
  ws.firstScrollCol = 3;
  ws.windowLeftCol = 5;
  text(1, 1, "Long title text here");
  text(5, 1, "Scrolling text long");
  parkCursor();
  ws.curCol = 12;
  redraw();
  EXPECT_EQ(chars(1, 1, 31), "       A        B        E     ");
  // A spills into B, a title column, and stops at the scrolling area.
  EXPECT_EQ(chars(2, 4, 18), "Long title text he");
  // E spills over F and G.
  EXPECT_EQ(chars(2, 22, 27), "Scrolling text long" + blank(8));
  EXPECT_EQ(ws.lastVisibleCol, 10);
  EXPECT_EQ(lastColumnThatFits(ws), 10);
}

TEST_F(Display, TheLastTitleColumnNeverSpills) {
  ws.titleColFirst = 1;
  ws.titleColCount = 1;
  ws.firstScrollCol = 2;
  ws.windowLeftCol = 3;
  text(1, 1, "Long title text here");
  parkCursor();
  ws.curCol = 9;
  redraw();
  EXPECT_EQ(chars(2, 4, 18), "Long titl" + blank(9));
}

TEST_F(Display, FrozenTitleRows) {
  ws.titleRowFirst = 1;
  ws.titleRowCount = 1;
  ws.firstScrollRow = 2;
  ws.windowTopRow = 10;
  ws.sheetRowsShown = 20;
  text(1, 1, "title");
  text(1, 10, "ten");
  text(1, 5, "five");  // neither a title row nor in the window
  ws.curCol = 8;
  ws.curRow = 12;
  redraw();
  EXPECT_EQ(chars(2, 1, 8), "1  title");
  EXPECT_EQ(chars(3, 1, 6), "10 ten");
  EXPECT_EQ(chars(22, 1, 3), "29 ");
  drawRow(t.pc, 5);
  for (int y = 2; y <= 22; ++y) EXPECT_NE(chars(y, 4, 4), "five") << y;
}

TEST_F(Display, RowsBeyondTheSheetAreBlank) {
  ws.maxRows = 5;
  ZAP(t.pc);
  for (int c = 1; c <= kMaxColsLimit; ++c) ws.colWidth[c] = 9;
  ws.windowTopRow = 3;
  ws.curRow = 3;
  directWriteString(t.pc, run(80, 'X'), 5, 1, kDisplay);
  directWriteString(t.pc, run(80, 'X'), 6, 1, kBorder);
  redraw();
  EXPECT_EQ(chars(4, 1, 3), "5  ");
  EXPECT_EQ(chars(5, 1, 80), blank(80));
  EXPECT_EQ(attrs(6, 1, 80), run(80, 'd'));
}

TEST_F(Display, AKeyInterruptsTheRedrawAndTheNextOneFinishesIt) {
  value(1, 5, "5");
  t.keyboard.pushExtended(80);  // Down arrow, one of the interrupt keys
  ws.cmdKey = 0;
  ws.redrawInterrupted = 0;
  redraw();
  EXPECT_EQ(ws.redrawInterrupted, 1);
  EXPECT_EQ(ws.cmdKey, keycode::kDown);
  EXPECT_NE(ws.redrawPending, 0);
  EXPECT_EQ(chars(2, 1, 3), "1  ");     // the cursor's row came first
  EXPECT_EQ(chars(6, 4, 9), blank(9));  // row 5 not yet
  ws.redrawInterrupted = 0;
  ws.cmdKey = 0;
  redrawSheet(t.pc);
  EXPECT_EQ(ws.redrawPending, 0);
  EXPECT_EQ(chars(6, 4, 9), "     5.00");
  EXPECT_EQ(attrs(2, 4, 9), run(9, 'c'));
  EXPECT_EQ(chars(ws.entryRow, 1, 5), "A1   ");
}

TEST_F(Display, TheProgressMarkSkipsRowsDrawnAlready) {
  value(1, 2, "1");
  value(1, 5, "4");
  ws.curCol = 1;
  ws.curRow = 1;
  drawBorder(t.pc);
  directWriteString(t.pc, run(80, 'X'), 3, 1, kDisplay);
  ws.redrawPending = 5;
  redrawSheet(t.pc);
  EXPECT_EQ(chars(3, 1, 5), "XXXXX");  // row 2, above the mark: skipped
  EXPECT_EQ(chars(5, 1, 3), "4  ");
  EXPECT_EQ(chars(6, 1, 12), "5       4.00");
  EXPECT_EQ(ws.redrawPending, 0);

  ws.redrawPending = 1;
  drawRow(t.pc, 1);  // the cursor's row never moves the mark
  EXPECT_EQ(ws.redrawPending, 1);
  drawRow(t.pc, 2);  // screen row 3 is not right below the mark
  EXPECT_EQ(ws.redrawPending, 1);
  ws.curRow = 9;
  drawRow(t.pc, 1);
  EXPECT_EQ(ws.redrawPending, 2);
  drawRow(t.pc, 3);
  EXPECT_EQ(ws.redrawPending, 2);
  drawRow(t.pc, 2);
  EXPECT_EQ(ws.redrawPending, 3);
}

TEST_F(Display, RedrawCellLeavesCellsOutsideTheWindowAlone) {
  value(9, 1, "5");
  parkCursor();
  redraw();
  ws.markedCol = 1;
  const std::string before = chars(2, 1, 80);
  redrawCell(t.pc, 9, 1, true);
  redrawCell(t.pc, 1, 30, true);
  EXPECT_EQ(chars(2, 1, 80), before);
  EXPECT_EQ(ws.markedCol, 1);
}

TEST_F(Display, AnEmptyCursorCellAndAWidthOfZero) {
  ws.colWidth[2] = 0;
  value(2, 1, "5");
  ws.curCol = 3;
  ws.curRow = 1;
  redraw();
  EXPECT_EQ(chars(1, 1, 22), "       A        C     ");
  EXPECT_EQ(attrs(2, 4, 18), run(9, 'd') + run(9, 'c'));
  EXPECT_EQ(chars(2, 4, 18), blank(18));
}

TEST_F(Display, NothingIsWrittenRightOfTheScreen) {
  ws.colWidth[1] = 200;  // shown scrWidth - 6 = 74 wide
  text(1, 1, std::string(100, 'w'));
  text(1, 2, "next row");
  parkCursor();
  redraw();
  EXPECT_EQ(ws.lastVisibleCol, 1);
  EXPECT_EQ(chars(2, 4, 77), std::string(74, 'w') + blank(3));
  EXPECT_EQ(chars(3, 1, 11), "2  next row");
}

}  // namespace
}  // namespace plix
