// The colour steps of the Color entry, the names, and the dialogue that
// shows a sample and skips a colour on itself.
#include "configure/colours.h"

#include <gtest/gtest.h>

#include "tests/configure/configure_fixture.h"

namespace plix {
namespace {

using configuretest::ConfigurePc;

struct StepCase {
  char step;  // 'B' background, 'F' foreground
  int before, after;
};

TEST(ColourSteps, WrapButNeverToAttributeZero) {
  const StepCase cases[] = {
      {'B', 112, 16},  // Black on White wraps to Black on Blue, not 0
      {'B', 7, 23},    // White on Black to White on Blue
      {'B', 1, 17},    // one step only: the skip of Blue on Blue is the dialogue's
      {'B', 127, 15},  // Bright White on White keeps only the foreground
      {'F', 31, 16},   // Bright White on Blue to Black on Blue
      {'F', 15, 1},    // Bright White on Black would be 0: Blue on Black
      {'F', 62, 63},  {'F', 16, 17},
  };
  for (const StepCase& c : cases) {
    const int got = c.step == 'B' ? stepBackground(c.before) : stepForeground(c.before);
    EXPECT_EQ(got, c.after) << c.step << " from " << c.before;
  }
}

TEST(ColourNames, TextAndBack) {
  EXPECT_EQ(colourText(31, " on "), "Bright White on Blue");
  EXPECT_EQ(colourText(62, " ON "), "Yellow ON Cyan");
  EXPECT_EQ(colourText(116, " ON "), "Red ON White");
  EXPECT_EQ(attributeOfText("Bright White ON Blue"), 31);
  EXPECT_EQ(attributeOfText("light magenta on gray"), -1);  // gray is no background
  EXPECT_EQ(attributeOfText("  Light Magenta ON Brown "), 6 * 16 + 13);
  EXPECT_EQ(attributeOfText("Pink ON Blue"), -1);
  EXPECT_EQ(attributeOfText("Black ON Black"), -1);  // attribute 0
  EXPECT_EQ(attributeOfText("Blue"), -1);
  for (int a = 1; a < 128; ++a) EXPECT_EQ(attributeOfText(colourText(a, " ON ")), a) << a;
}

TEST(ColorEntry, SampleInTheRolesOwnColour) {
  ConfigurePc c("CD");
  EXPECT_FALSE(c.run());  // the script ends at the step key
  const std::string sample = "Yellow on Cyan";
  EXPECT_EQ(testsupport::trimRight(c.row(25, 7)), "/Configure,Color,Display," + sample);
  const int at = 7 + static_cast<int>(std::string("/Configure,Color,Display,").size());
  for (int i = 0; i < static_cast<int>(sample.size()); ++i)
    EXPECT_EQ(videoAttr(*c.t.machine, 25, at + i), c.ws.displayColor);
}

TEST(ColorEntry, StepsRepaintTheSheetAndSkipEqualColours) {
  ConfigurePc c("CDB{Left}MF{Esc}{Esc}");
  c.ws.displayColor = 1;  // Blue on Black
  EXPECT_TRUE(c.run());
  EXPECT_EQ(c.ws.displayColor, 33);  // Blue on Blue is skipped: Blue on Green
  EXPECT_EQ(c.ws.messageColor, 63);
  // The sheet's cells show the new display colour at once.
  EXPECT_EQ(videoAttr(*c.t.machine, 5, 20), 33);
  EXPECT_EQ(c.t.machine->pc.borderColor, 2);  // the display colour's background
}

TEST(ColorEntry, RepaintsInPlaceWithoutDirectVideo) {
  ConfigurePc c("CBF{Esc}{Esc}");
  c.ws.displayMode = 2;
  EXPECT_TRUE(c.run());
  EXPECT_EQ(c.ws.borderColor, 16);
  EXPECT_EQ(videoAttr(*c.t.machine, 1, 20), 16);  // the column-letter row
  EXPECT_EQ(c.row(1, 1, 9), "        A");         // its letters stay
}

TEST(ColorEntry, KeysOutsideTheTablesRingTheBell) {
  ConfigurePc c("CXD+B{Esc}{Esc}");
  EXPECT_TRUE(c.run());
  EXPECT_EQ(c.bells(), 2);
  EXPECT_EQ(c.ws.displayColor, 62 + 16);
}

}  // namespace
}  // namespace plix
