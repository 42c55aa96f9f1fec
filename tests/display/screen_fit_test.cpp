// The screen following the terminal's size: the sizes that follow it, the
// limits, and a resize that keeps what the message and entry rows showed.
#include "display/screen_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/bios.h"
#include "sheet/cell_store.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

TEST(ScreenFit, OnlyTheSizesThatFollowTheTerminalChangeWithinTheLimits) {
  struct Case {
    int fits, cols, rows;
    int width, lines;
    bool changed;
  };
  const Case cases[] = {
      {3, 132, 32, 132, 32, true},
      {3, 200, 60, 132, 32, true},  // drawn at most at the largest size
      {3, 20, 3, 40, 7, true},      // and at least at the smallest
      {1, 100, 30, 100, 25, true},  // the lines were set: they stay
      {2, 100, 30, 80, 30, true},   // the width was set
      {0, 132, 32, 80, 25, false},  // both were set
      {3, 80, 25, 80, 25, false},   // no change
      {3, 0, 0, 80, 25, false},     // no terminal
  };
  for (const Case& c : cases) {
    TestPc t;
    t.ws.scrWidth = 80;
    t.ws.screenLines = 25;
    t.ws.screenFitsTerminal = static_cast<int16_t>(c.fits);
    t.display.cols = c.cols;
    t.display.rows = c.rows;
    EXPECT_EQ(followTerminalSize(t.pc), c.changed) << c.cols << "x" << c.rows;
    EXPECT_EQ(t.ws.scrWidth, c.width) << c.cols << "x" << c.rows;
    EXPECT_EQ(t.ws.screenLines, c.lines) << c.cols << "x" << c.rows;
    if (c.changed) {
      EXPECT_EQ(videoColumns(*t.machine), c.width > 80 ? c.width : c.width <= 40 ? 40 : 80);
      EXPECT_EQ(t.ws.entryRow, c.lines);  // the areas placed for the new size
    }
  }
}

TEST(ScreenFit, AResizeKeepsThePromptAndItsCursor) {
  TestPc t;
  ZAP(t.pc);
  t.ws.scrWidth = 80;
  t.ws.screenLines = 25;
  SCRLINES(t.pc);
  CLRSCRN(t.pc);
  t.ws.screenFitsTerminal = kWidthFitsTerminal | kLinesFitTerminal;
  directWriteString(t.pc, "Range to print:", t.ws.messageRow, 6, 0x1E);
  directWriteString(t.pc, "A1    /Print,", t.ws.entryRow, 1, 0x70);
  biosSetCursor(t.pc, t.ws.entryRow, 14);
  t.display.cols = 132;
  t.display.rows = 32;
  fitScreenToTerminal(t.pc);
  ASSERT_EQ(t.ws.screenLines, 32);
  const std::vector<std::string> rows = testsupport::screenRows(screenText(*t.machine, 32));
  ASSERT_EQ(rows.size(), 32u);
  EXPECT_EQ(rows[t.ws.messageRow - 1].substr(5, 15), "Range to print:");
  EXPECT_EQ(rows[t.ws.entryRow - 1].substr(0, 13), "A1    /Print,");
  EXPECT_EQ(videoAttr(*t.machine, t.ws.messageRow, 6), 0x1E);
  EXPECT_EQ(t.machine->pc.cursorRow + 1, t.ws.entryRow);
  EXPECT_EQ(t.machine->pc.cursorCol + 1, 14);
  // The sheet is drawn at the new size: 28 rows and the border to column 132.
  EXPECT_EQ(rows[28].substr(0, 3), "28 ");
  EXPECT_NE(rows[0].find(" K "), std::string::npos) << rows[0];
}

}  // namespace
}  // namespace plix
