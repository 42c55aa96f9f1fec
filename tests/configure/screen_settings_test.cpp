// The Width, Height and Layout entries: the video mode and cursor shape of
// a width, screens wider than 80 columns, the areas' rows, the range checks.
#include "configure/screen_settings.h"

#include <gtest/gtest.h>

#include "tests/configure/configure_fixture.h"

namespace plix {
namespace {

using configuretest::ConfigurePc;

// Up to 40 columns the 40-column modes are used, and from 41 on the 80-column ones, even for 132.
// Monochrome takes the mode one below its colour partner: 0 for 1 and 2 for 3.
TEST(ScreenSettings, VideoModeOfAWidth) {
  const struct {
    int width;
    bool mono;
    int mode;
  } cases[] = {{40, false, 1}, {40, true, 0},  {41, false, 3},
               {41, true, 2},  {80, false, 3}, {132, true, 2}};
  for (const auto& c : cases) EXPECT_EQ(videoModeFor(c.width, c.mono), c.mode) << c.width;
}

// The Del keys clear the offered 80 before the new width is typed. With cursorShapeAdjust on, the
// cursor lines are 6 and 7 in colour at 40 columns, and 11 and 12 in monochrome at 41.
TEST(WidthEntry, FortyColumnsAndTheCursorShape) {
  ConfigurePc c("W{Del}{Del}40{Enter}{Esc}");
  c.ws.cursorShapeAdjust = 1;
  EXPECT_TRUE(c.run());
  EXPECT_EQ(c.ws.scrWidth, 40);
  EXPECT_EQ(c.ws.configuredWidth, 40);
  EXPECT_EQ(c.t.machine->pc.videoMode, 1);
  EXPECT_EQ(c.ws.cursorTop, 6);
  EXPECT_EQ(c.ws.cursorBottom, 7);
  EXPECT_EQ(screenText(*c.t.machine, 1), "        A          B          C         \n");
  ConfigurePc d("W{Del}{Del}41{Enter}{Esc}");
  d.ws.cursorShapeAdjust = 1;
  d.ws.monochrome = 1;
  EXPECT_TRUE(d.run());
  EXPECT_EQ(d.t.machine->pc.videoMode, 2);
  EXPECT_EQ(d.ws.cursorTop, 11);
  EXPECT_EQ(d.ws.cursorBottom, 12);
}

// 39 and 133 lie just outside the range of 40 to 132. Each rings once and leaves the field open,
// so the first Escape closes the field and the second the menu. A configuredWidth of 0 means that
// no width was chosen.
TEST(WidthEntry, OutOfRangeRingsAndEscapeKeepsTheWidth) {
  ConfigurePc c("W39{Enter}{Del}{Del}133{Enter}{Esc}{Esc}");
  EXPECT_TRUE(c.run());
  EXPECT_EQ(c.bells(), 2);
  EXPECT_EQ(c.ws.scrWidth, 80);
  EXPECT_EQ(c.ws.configuredWidth, 0);
}

TEST(WidthEntry, AWideScreenHasRowsOfItsWidth) {
  ConfigurePc c("W132{Enter}{Esc}");
  EXPECT_TRUE(c.run());
  EXPECT_EQ(videoColumns(*c.t.machine), 132);
  const std::string top = testsupport::rowOf(screenText(*c.t.machine, 2), 1);
  // substr counts from 0, so the K at place 112 + 6 is screen column 119, the middle of its
  // column.
  EXPECT_EQ(top.substr(112, 20), "      K             ");  // column K, screen columns 114..124
  // Text written at column 120 stays on its row.
  c.ws.scrRow = 5;
  c.ws.scrCol = 120;
  c.ws.prtText = "wide";
  printDisplay(c.pc);
  EXPECT_EQ(testsupport::rowText(*c.t.machine, 5, 120, 4), "wide");
  // Back to 80 columns, the row pitch of 160 again.
  ConfigurePc d("W132{Enter}W{Del}{Del}{Del}80{Enter}{Esc}");
  EXPECT_TRUE(d.run());
  EXPECT_EQ(videoColumns(*d.t.machine), 80);
}

TEST(HeightEntry, TheAreasMoveAndTheCursorGoesHome) {
  ConfigurePc c("H20{Enter}{Esc}");
  // Moved away from the first cell so that the jump home can be seen.
  c.ws.curCol = 3;
  c.ws.curRow = 9;
  EXPECT_TRUE(c.run());
  EXPECT_EQ(c.ws.screenLines, 20);
  EXPECT_EQ(c.ws.entryRow, 20);
  EXPECT_EQ(c.ws.messageRow, 18);
  EXPECT_EQ(c.ws.sheetRowsShown, 16);
  EXPECT_EQ(c.ws.curCol, 1);
  EXPECT_EQ(c.ws.curRow, 1);
  // 6 and 33 are both refused with a bell, and the 25 lines stay.
  ConfigurePc d("H{Del}6{Enter}33{Enter}{Esc}{Esc}");
  EXPECT_TRUE(d.run());
  EXPECT_EQ(d.bells(), 2);
  EXPECT_EQ(d.ws.screenLines, 25);
}

// XYZ rings and the field stays open for another try; emd is accepted in small letters and stored
// in capitals. With the entry area first, the message follows on row 2 and the sheet starts on row
// 4.
TEST(LayoutEntry, SixOrdersAndNothingElse) {
  ConfigurePc c("LXYZ{Enter}emd{Enter}{Esc}");
  EXPECT_TRUE(c.run());
  EXPECT_EQ(c.bells(), 1);
  EXPECT_EQ(c.ws.layoutOrder, "EMD");
  EXPECT_EQ(c.ws.entryRow, 1);
  EXPECT_EQ(c.ws.messageRow, 2);
  EXPECT_EQ(c.ws.displayTopRow, 4);
  EXPECT_EQ(c.row(4, 1, 9), "        A");
}

TEST(SmartKeyField, TheCursorFollowsTheFieldOverTheRows) {
  // 70 characters from column 13: the cursor is at place 71, on row 21.
  ConfigurePc c("K1" + std::string(70, 'x'));
  EXPECT_FALSE(c.run());
  EXPECT_EQ(c.t.machine->pc.cursorRow, 20);  // row 21, 0-based
  EXPECT_EQ(c.t.machine->pc.cursorCol, 2);   // column 3: 13 + 70 - 80
  EXPECT_EQ(c.row(21, 1, 2), "xx");
}

}  // namespace
}  // namespace plix
