// How the host draws the sheet: a redraw cut short by a key is carried on,
// not begun again.
#include "host/sheet_view.h"

#include <gtest/gtest.h>

#include <string>

#include "base/decimal.h"
#include "dos/bios.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"
#include "workspace/start_values.h"

namespace plix {
namespace {

TEST(SheetView, AnUnfinishedRedrawIsCarriedOnWithoutClearing) {
  TestPc t;
  ZAP(t.pc);
  afterCommand(t.pc);
  redrawScreen(t.pc);
  ASSERT_EQ(t.ws.redrawPending, 0);
  // As if a key had stopped the redraw below screen row 4: what stands above
  // the mark is kept, the rest is drawn.
  directWriteString(t.pc, "kept", 3, 1, 0x07);
  directWriteString(t.pc, "stale", 10, 1, 0x07);
  t.ws.redrawPending = 5;
  redrawScreen(t.pc);
  EXPECT_EQ(t.ws.redrawPending, 0);
  const std::string screen = screenText(*t.machine, 25);
  EXPECT_EQ(testsupport::rowOf(screen, 3).substr(0, 4), "kept");
  EXPECT_EQ(testsupport::rowOf(screen, 10).substr(0, 5), "9    ");  // sheet row 9, drawn anew

  // A fresh redraw clears first.
  afterCommand(t.pc);
  redrawScreen(t.pc);
  EXPECT_NE(testsupport::rowOf(screenText(*t.machine, 25), 3).substr(0, 4), "kept");
}

// The host calls moveCursor with the moving key still in cmdKey.
TEST(SheetView, AKeyTypedWhileTheWindowScrollsCutsTheDrawingShort) {
  TestPc t;
  ZAP(t.pc);
  afterCommand(t.pc);
  redrawScreen(t.pc);
  t.keyboard.pushExtended(80);  // Down, typed at once
  t.ws.cmdKey = keycode::kPgDn;
  ASSERT_TRUE(moveCursor(t.pc, keycode::kPgDn));
  EXPECT_EQ(t.ws.cmdKey, keycode::kDown);  // the next key, kept for the host
  EXPECT_NE(t.ws.redrawPending, 0);        // the drawing is left unfinished
  EXPECT_EQ(t.ws.redrawInterrupted, 0);
  EXPECT_EQ(t.ws.rawKeyOnce, 0);

  // With nothing typed the window is drawn whole.
  t.ws.cmdKey = keycode::kPgDn;
  ASSERT_TRUE(moveCursor(t.pc, keycode::kPgDn));
  EXPECT_EQ(t.ws.cmdKey, 0);
  EXPECT_EQ(t.ws.redrawPending, 0);
}

// A frozen title row, as Load leaves it (row 1 frozen, the window from row
// 2, the rows shown less the title): the title and the scrolling rows stay
// above the message rows after the hand-back, while the cursor goes down to
// row 60 and back, and Up at the first scrolling row keeps the title where
// it stands.
TEST(SheetView, FrozenTitleRowsStayAboveTheMessageRows) {
  TestPc t;
  ZAP(t.pc);
  Workspace& ws = t.ws;
  for (int row = 1; row <= 60; ++row) {
    clearCellRegisters(ws);
    ws.cellType = ws.typeValue;
    ws.cellText = std::to_string(row);
    ws.cellValue = Decimal::fromInt(row);
    UPDATE(t.pc, 1, row);
  }
  afterCommand(t.pc);
  const int rowsWithoutTitles = ws.sheetRowsShown;
  ws.titleRowFirst = 1;
  ws.titleRowCount = 1;
  ws.firstScrollRow = 2;
  ws.windowTopRow = 2;
  ws.curRow = 2;
  ws.sheetRowsShown = static_cast<int16_t>(ws.sheetRowsShown - 1);  // Load's finish
  afterCommand(t.pc);  // the host recomputes the screen rows
  EXPECT_EQ(ws.sheetRowsShown, rowsWithoutTitles - 1);
  redrawScreen(t.pc);
  // Nothing of the sheet on a message row or the entry row (the sheet's
  // columns start at screen column 4; the free memory stands in 1 to 5).
  auto sheetFree = [&](int step) {
    const std::string screen = screenText(*t.machine, 25);
    for (int row = ws.messageRow; row <= 25; ++row)
      EXPECT_EQ(testsupport::rowOf(screen, row).substr(5, 20), std::string(20, ' '))
          << "row " << row << " after step " << step << ":\n"
          << screen;
    EXPECT_EQ(testsupport::rowOf(screen, 2).substr(0, 3), "1  ") << step;  // the title row
  };
  sheetFree(0);
  EXPECT_EQ(testsupport::rowOf(screenText(*t.machine, 25), 3).substr(0, 3), "2  ");
  EXPECT_EQ(testsupport::rowOf(screenText(*t.machine, 25), 22).substr(0, 3), "21 ");
  for (int i = 1; i <= 58; ++i) {
    moveCursor(t.pc, keycode::kDown);
    sheetFree(i);
  }
  EXPECT_EQ(ws.curRow, 60);
  for (int i = 1; i <= 60; ++i) {
    moveCursor(t.pc, keycode::kUp);
    sheetFree(100 + i);
  }
  EXPECT_EQ(ws.curRow, 2);  // the title row is not entered
  EXPECT_EQ(ws.windowTopRow, 2);
  EXPECT_EQ(testsupport::rowOf(screenText(*t.machine, 25), 3).substr(0, 3), "2  ");
}

}  // namespace
}  // namespace plix
