// How the host draws the sheet: a redraw cut short by a key is carried on,
// not begun again.
#include "host/sheet_view.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/bios.h"
#include "sheet/cell_store.h"
#include "workspace/start_values.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"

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
  EXPECT_EQ(t.ws.cmdKey, keycode::kDown);    // the next key, kept for the host
  EXPECT_NE(t.ws.redrawPending, 0);          // the drawing is left unfinished
  EXPECT_EQ(t.ws.redrawInterrupted, 0);
  EXPECT_EQ(t.ws.rawKeyOnce, 0);

  // With nothing typed the window is drawn whole.
  t.ws.cmdKey = keycode::kPgDn;
  ASSERT_TRUE(moveCursor(t.pc, keycode::kPgDn));
  EXPECT_EQ(t.ws.cmdKey, 0);
  EXPECT_EQ(t.ws.redrawPending, 0);
}

}  // namespace
}  // namespace plix
