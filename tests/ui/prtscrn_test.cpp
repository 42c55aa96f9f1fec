// tests/ui/prtscrn_test.cpp: printText's three output paths, the colour
// roles, ERASEOL and the cursor routines, read back from video memory.
#include "ui/prtscrn.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/bios.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

using testsupport::rowText;

// Drives the text output routines by setting Workspace fields and then reads characters,
// attributes and the cursor back from the simulated machine. The fixture starts in video mode 3
// with scrWidth 80. Its put() loads position, colour and text and calls printText, but leaves
// displayMode, recolorOnly and cursorFollows as the test last set them, so these carry over from
// one pass to the next. Rows and columns in the Workspace count from 1, the machine's cursor from
// 0. The member t must stay declared before ws, because ws is bound to a part of it.
struct Screen80 : ::testing::Test {
  Screen80() {
    biosSetVideoMode(t.pc, 3);
    ws.scrWidth = 80;
  }
  TestPc t;
  Workspace& ws = t.ws;
  void put(const std::string& text, int row, int col, int color) {
    ws.scrRow = static_cast<int16_t>(row);
    ws.scrCol = static_cast<int16_t>(col);
    ws.scrColor = static_cast<int16_t>(color);
    ws.prtText = text;
    printText(t.pc);
  }
};

TEST_F(Screen80, EmptyTextWritesNothingAndKeepsTheColumn) {
  for (int mode : {1, 2, 3}) {
    ws.displayMode = static_cast<int16_t>(mode);
    ws.cursorFollows = 1;
    // Parked away from the text position, so that a move shows: following the cursor to row 4,
    // column 12 would give 3 and 11 here.
    t.machine->pc.cursorRow = 7;
    t.machine->pc.cursorCol = 9;
    put("", 4, 12, 0x1E);
    EXPECT_EQ(ws.scrCol, 12) << mode;
    EXPECT_EQ(rowText(*t.machine, 4, 1, 80), std::string(80, ' ')) << mode;
    EXPECT_EQ(videoAttr(*t.machine, 4, 12), 7) << mode;
    EXPECT_EQ(t.machine->pc.cursorRow, 7) << mode;  // even cursorFollows does nothing
    EXPECT_EQ(t.machine->pc.cursorCol, 9) << mode;
  }
}

TEST_F(Screen80, PlainTextInEveryModeLandsWithItsAttribute) {
  for (int mode : {1, 2, 0, 3}) {
    // Setting the mode again blanks the screen, so the output of the previous pass cannot satisfy
    // the checks of this one.
    biosSetVideoMode(t.pc, 3);
    ws.displayMode = static_cast<int16_t>(mode);
    put("Hello", 3, 10, 0x1E);
    EXPECT_EQ(rowText(*t.machine, 3, 9, 7), " Hello ") << mode;
    for (int c = 10; c < 15; ++c) EXPECT_EQ(videoAttr(*t.machine, 3, c), 0x1E) << mode;
    // The cell behind the text keeps the attribute 7 of a fresh screen, which shows that the
    // colour ends with the last character.
    EXPECT_EQ(videoAttr(*t.machine, 3, 15), 7) << mode;
    EXPECT_EQ(ws.scrCol, 15) << mode;
  }
}

TEST_F(Screen80, DirectOutputLeavesTheHardwareCursorAlone) {
  // The direct path stores words in video memory; the BIOS paths move the
  // cursor to each character in turn.
  struct Case {
    int mode;
    // The BIOS paths leave the cursor on the last character, not behind it: "ABCD" from column 11
    // ends in column 14, which is 13 from 0, and row 3 is 2.
    int cursorRow, cursorCol;  // 0-based, after the write
  } cases[] = {{1, 20, 30}, {2, 2, 13}, {3, 2, 13}};
  for (const Case& c : cases) {
    ws.displayMode = static_cast<int16_t>(c.mode);
    t.machine->pc.cursorRow = 20;
    t.machine->pc.cursorCol = 30;
    put("ABCD", 3, 11, 0x70);
    EXPECT_EQ(t.machine->pc.cursorRow, c.cursorRow) << c.mode;
    EXPECT_EQ(t.machine->pc.cursorCol, c.cursorCol) << c.mode;
  }
}

TEST_F(Screen80, ColorZeroKeepsTheAttributesOnTheScreen) {
  for (int mode : {1, 2, 3}) {
    biosSetVideoMode(t.pc, 3);
    ws.displayMode = static_cast<int16_t>(mode);
    put("....", 5, 20, 0x47);
    // Colour 0 means "keep what is there", not black on black: XYZ takes over the 0x47 that the
    // dots left in columns 21 to 23.
    put("XYZ", 5, 21, 0);
    EXPECT_EQ(rowText(*t.machine, 5, 20, 4), ".XYZ") << mode;
    for (int c = 20; c < 24; ++c) EXPECT_EQ(videoAttr(*t.machine, 5, c), 0x47) << mode;
    EXPECT_EQ(ws.scrCol, 24) << mode;
  }
}

TEST_F(Screen80, RecolorOnlyChangesAttributesNotCharacters) {
  for (int mode : {1, 2, 3}) {
    biosSetVideoMode(t.pc, 3);
    ws.displayMode = static_cast<int16_t>(mode);
    // Needed from the second pass on: the flag is still 1 from the pass before, and "abc" would
    // then only recolour blanks.
    ws.recolorOnly = 0;
    put("abc", 6, 1, 0x07);
    ws.recolorOnly = 1;
    put("XYZ", 6, 1, 0x2F);
    EXPECT_EQ(rowText(*t.machine, 6, 1, 3), "abc") << mode;
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(videoAttr(*t.machine, 6, c), 0x2F) << mode;
    EXPECT_EQ(videoAttr(*t.machine, 6, 4), 7) << mode;
    EXPECT_EQ(ws.scrCol, 4) << mode;
    EXPECT_EQ(ws.recolorOnly, 1) << mode;  // only CLRSCRN resets it
  }
}

TEST_F(Screen80, LongTextAtColumnFiveRunsOntoTheNextRow) {
  // 78 characters from column 5: 76 fit on row 8, two go on: in BIOS string
  // mode by wrapping at 80, in direct mode by the 160-byte row pitch, in the
  // per-character mode because the BIOS is given columns 81 and 82.
  std::string text;
  // Neighbouring letters differ, so a shifted or lost character shows. Characters 76 and 77, which
  // must land on row 9, are 'Y' and 'Z'.
  for (int i = 0; i < 78; ++i) text += static_cast<char>('A' + i % 26);
  struct Case {
    int mode;
    // Direct output leaves the cursor at home, where the mode set put it. String mode ends on row
    // 9, column 2. The per-character mode ends on row 8 with column 82 (5 + 77), which is 81 from
    // 0.
    int cursorRow, cursorCol;  // 0-based cursor after the write
  } cases[] = {{1, 0, 0}, {2, 8, 1}, {3, 7, 81}};
  for (const Case& c : cases) {
    biosSetVideoMode(t.pc, 3);
    ws.displayMode = static_cast<int16_t>(c.mode);
    put(text, 8, 5, 0x1F);
    EXPECT_EQ(rowText(*t.machine, 8, 5, 76), text.substr(0, 76)) << c.mode;
    EXPECT_EQ(rowText(*t.machine, 9, 1, 3), text.substr(76, 2) + " ") << c.mode;
    EXPECT_EQ(videoAttr(*t.machine, 9, 2), 0x1F) << c.mode;
    EXPECT_EQ(videoAttr(*t.machine, 9, 3), 7) << c.mode;
    EXPECT_EQ(ws.scrCol, 83) << c.mode;  // the column grows by the whole length
    EXPECT_EQ(ws.scrRow, 8) << c.mode;
    EXPECT_EQ(t.machine->pc.cursorRow, c.cursorRow) << c.mode;
    EXPECT_EQ(t.machine->pc.cursorCol, c.cursorCol) << c.mode;
  }
}

TEST_F(Screen80, CursorFollowsPutsTheCursorBehindTheText) {
  for (int mode : {1, 2, 3}) {
    ws.displayMode = static_cast<int16_t>(mode);
    ws.cursorFollows = 1;
    // The text ends in column 33 and scrCol becomes 34. In direct mode too the cursor must move
    // there, although the write itself does not touch it.
    put("four", 10, 30, 0x1E);
    EXPECT_EQ(t.machine->pc.cursorRow, 9) << mode;
    EXPECT_EQ(t.machine->pc.cursorCol, 33) << mode;  // column 34, 1-based
  }
}

TEST(Screen40, FortyColumnsNeverWriteVideoMemoryDirectly) {
  TestPc t;
  biosSetVideoMode(t.pc, 1);  // 40 columns: an 80-byte row pitch
  t.ws.scrWidth = 40;
  // Asks for direct output; the width of 40 has to override this and send the text through the
  // BIOS.
  t.ws.displayMode = 1;
  t.ws.scrRow = 2;
  t.ws.scrCol = 35;
  t.ws.scrColor = 0x1E;
  t.ws.prtText = "0123456789";
  printText(t.pc);
  // The BIOS wraps at 40: six characters on row 2, four on row 3.
  EXPECT_EQ(rowText(*t.machine, 2, 35, 6), "012345");
  EXPECT_EQ(rowText(*t.machine, 3, 1, 5), "6789 ");
  EXPECT_EQ(videoAttr(*t.machine, 3, 4), 0x1E);
  // The column is not wrapped along with the text: 35 + 10 gives 45 although the last character
  // stands in column 4 of the next row.
  EXPECT_EQ(t.ws.scrCol, 45);
  // A direct write would have used the 160-byte pitch: row 2, column 35
  // at byte 354, which is row 5, column 18 of this mode.
  EXPECT_EQ(rowText(*t.machine, 5, 18, 10), std::string(10, ' '));
}

TEST_F(Screen80, EachColorRoleWritesInItsOwnColor) {
  ws.displayColor = 0x11;
  ws.messageColor = 0x22;
  ws.entryColor = 0x33;
  ws.borderColor = 0x44;
  ws.helpColor = 0x55;
  ws.protectColor = 0x66;
  struct Case {
    void (*print)(Pc&);
    int color;
  } cases[] = {{printDisplay, 0x11}, {printMessage, 0x22}, {printEntry, 0x33},
               {printBorder, 0x44},  {printHelp, 0x55},    {printProtect, 0x66}};
  int row = 1;
  for (const Case& c : cases) {
    ws.displayMode = 1;
    ws.scrRow = static_cast<int16_t>(row);
    ws.scrCol = 2;
    // Cleared before each call, so the colour found afterwards can only come from the role's own
    // routine.
    ws.scrColor = 0;
    ws.prtText = "role";
    c.print(t.pc);
    EXPECT_EQ(ws.scrColor, c.color);
    EXPECT_EQ(rowText(*t.machine, row, 2, 4), "role");
    EXPECT_EQ(videoAttr(*t.machine, row, 2), c.color);
    EXPECT_EQ(ws.scrCol, 6);
    ++row;
  }
}

TEST_F(Screen80, EraseToEndOfLineTakesTheColorOfTheRowsArea) {
  ws.displayTopRow = 1;
  ws.messageRow = 23;
  ws.entryRow = 25;
  ws.displayColor = 0x17;
  ws.messageColor = 0x2E;
  ws.entryColor = 0x3F;
  struct Case {
    int row;
    // The message area is two rows, so 24 takes messageColor as 23 does. Row 10 begins none of the
    // areas and falls back to the caller's scrColor, 0x41.
    int color;
  } cases[] = {{1, 0x17}, {23, 0x2E}, {24, 0x2E}, {25, 0x3F}, {10, 0x41}};
  for (const Case& c : cases) {
    ws.displayMode = 1;
    ws.scrRow = static_cast<int16_t>(c.row);
    ws.scrCol = 1;
    ws.scrColor = 0x70;
    ws.prtText = std::string(80, 'x');
    printText(t.pc);
    // printText has moved scrCol to 81, where an erase does nothing, so the column is set anew.
    ws.scrCol = 10;
    ws.scrColor = 0x41;
    ws.cursorFollows = 1;
    ERASEOL(t.pc);
    EXPECT_EQ(rowText(*t.machine, c.row, 1, 80), std::string(9, 'x') + std::string(71, ' '))
        << c.row;
    EXPECT_EQ(videoAttr(*t.machine, c.row, 9), 0x70) << c.row;
    EXPECT_EQ(videoAttr(*t.machine, c.row, 10), c.color) << c.row;
    EXPECT_EQ(videoAttr(*t.machine, c.row, 80), c.color) << c.row;
    // The erase fills 71 cells, yet scrCol stays at its starting column; the cursor is placed
    // there as well, and cursorFollows is used up.
    EXPECT_EQ(ws.scrCol, 10) << c.row;
    EXPECT_EQ(t.machine->pc.cursorRow, c.row - 1) << c.row;
    EXPECT_EQ(t.machine->pc.cursorCol, 9) << c.row;
    EXPECT_EQ(t.machine->pc.cursorStart, 32) << c.row;  // left hidden
    EXPECT_EQ(ws.cursorFollows, 0) << c.row;
  }
}

TEST_F(Screen80, EraseStopsAtTheScreenWidth) {
  ws.displayMode = 2;
  ws.scrRow = 12;
  ws.scrCol = 1;
  ws.scrColor = 0x70;
  ws.prtText = std::string(80, 'x');
  printText(t.pc);
  // Narrowed only after the full row is written, so the erase has 40 - 31 + 1 = 10 cells to blank
  // and must spare the x's from column 41 on.
  ws.scrWidth = 40;
  ws.scrCol = 31;
  ERASEOL(t.pc);
  EXPECT_EQ(rowText(*t.machine, 12, 1, 80),
            std::string(30, 'x') + std::string(10, ' ') + std::string(40, 'x'));
}

TEST_F(Screen80, EraseBehindTheLastColumnDoesNothing) {
  ws.scrRow = 12;
  // Column 81 is where printText leaves scrCol after a full row, so callers can arrive here in
  // normal use.
  ws.scrCol = 81;
  ws.scrColor = 0x41;
  t.machine->pc.cursorStart = 6;
  ERASEOL(t.pc);
  EXPECT_EQ(ws.scrCol, 81);
  EXPECT_EQ(t.machine->pc.cursorStart, 6);  // not even the cursor was hidden
  // The cell that follows row 12, column 80 in memory; a blank written at column 81 would have
  // given it 0x41.
  EXPECT_EQ(videoAttr(*t.machine, 13, 1), 7);
}

TEST_F(Screen80, CursorShapes) {
  ws.cursorTop = 11;
  ws.cursorBottom = 12;
  ws.insertMode = 0;
  cursorOn(t.pc);
  EXPECT_EQ(t.machine->pc.cursorStart, 11);
  EXPECT_EQ(t.machine->pc.cursorEnd, 12);
  // Insert mode replaces only the upper scan line, 2 instead of cursorTop, which makes the cursor
  // taller; cursorBottom still sets the lower one.
  ws.insertMode = 1;
  cursorOn(t.pc);
  EXPECT_EQ(t.machine->pc.cursorStart, 2);
  EXPECT_EQ(t.machine->pc.cursorEnd, 12);
  ws.cursorFollows = 1;
  cursorOff(t.pc);
  EXPECT_EQ(t.machine->pc.cursorStart, 32);
  EXPECT_EQ(t.machine->pc.cursorEnd, 32);
  EXPECT_EQ(ws.cursorFollows, 0);
}

TEST_F(Screen80, PoscursrPlacesTheCursor) {
  ws.scrRow = 17;
  ws.scrCol = 42;
  POSCURSR(t.pc);
  EXPECT_EQ(t.machine->pc.cursorRow, 16);
  EXPECT_EQ(t.machine->pc.cursorCol, 41);
}

}  // namespace
}  // namespace plix
