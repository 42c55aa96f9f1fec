// The host's screen drawn for what it is: the column letters over their data
// whatever the width of the row-number border.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/acceptance_util.h"

namespace plix::e2e {
namespace {

std::string repeated(const std::string& keys, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += keys;
  return s;
}

TEST(HostScreen, TheColumnLettersFollowTheBorderAcrossRow950) {
  Sandbox box;
  box.write("PLIX.PRO", "MAXIMUM COLUMNS 12\r\nMAXIMUM LINES 1300\r\n");
  // 46 pages of 21 rows down: the window's top row is 967, where the row
  // numbers take 4 columns and column A starts one column further right.
  HostRun run = runHostKeys(box, repeated("{PgDn}", 46));
  ASSERT_EQ(run.result.status, 3) << run.result.err;
  EXPECT_EQ(run.rows[1].substr(0, 4), "967 ");
  EXPECT_EQ(run.rows[0].substr(0, 10), "         A");
  // One page back up, at row 946, the border is 3 wide again.
  run = runHostKeys(box, repeated("{PgDn}", 46) + "{PgUp}");
  EXPECT_EQ(run.rows[1].substr(0, 4), "946 ");
  EXPECT_EQ(run.rows[0].substr(0, 9), "        A");
}

TEST(HostScreen, TallScreensAreClearedToTheirLastRow) {
  for (int lines : {26, 28, 32}) {
    Sandbox box;
    copySample(box, "BUDGET.CAL");
    box.write("PLIX.PRO", "SCREEN LINES " + std::to_string(lines) + "\r\n");
    const HostRun run = runHostKeys(box, "/LBUDGET.CAL{Enter}{Enter}");
    ASSERT_EQ(run.rows.size(), static_cast<size_t>(lines)) << lines;
    for (const std::string& row : run.rows) {
      EXPECT_EQ(row.find("Returning"), std::string::npos) << lines << ": " << row;
      EXPECT_EQ(row.find("Loading"), std::string::npos) << lines << ": " << row;
    }
    EXPECT_EQ(run.rows[13].substr(0, 12), "13 Left over") << lines;
  }
}

TEST(HostScreen, TheSmartKeyPanelCoversTheWholeScreenOrSaysItNeedsOne) {
  struct Case {
    const char* profile;
    bool panel;
  };
  const Case cases[] = {
      {"SCREEN WIDTH 132\r\nSCREEN LINES 32\r\n", true},
      {"", true},
      {"SCREEN LINES 12\r\n", false},
      {"SCREEN LINES 7\r\n", false},
      {"SCREEN WIDTH 64\r\n", false},
  };
  for (const Case& c : cases) {
    Sandbox box;
    copySample(box, "BUDGET.CAL");
    box.write("PLIX.PRO", c.profile);
    const HostRun run = runHostKeys(box, "/LBUDGET.CAL{Enter}{Enter}/CK");
    ASSERT_FALSE(run.rows.empty()) << c.profile;
    std::string all;
    for (const std::string& row : run.rows) all += row + "\n";
    if (c.panel) {
      // Only the panel: its question, and no row of the sheet under it.
      EXPECT_NE(all.find("Which Smart Key to define?"), std::string::npos) << c.profile;
      EXPECT_EQ(all.find("Left over"), std::string::npos) << c.profile << all;
      EXPECT_EQ(all.find("Household"), std::string::npos) << c.profile << all;
    } else {
      EXPECT_NE(all.find("80 x 25"), std::string::npos) << c.profile << all;
      EXPECT_EQ(all.find("Which Smart Key"), std::string::npos) << c.profile << all;
    }
  }
}

TEST(HostScreen, TheMenuFitsNarrowScreensOnItsTwoRows) {
  const char* items[] = {"A Arrange", "L Load",  "S Save",   "C Configure", "P Print",
                         "U Undo",    "Q Quit",  "I Insert", "D Delete",    "R Replicate",
                         "M Move",    "B Blank", "W Width",  "F Format",    "G Goto"};
  for (int width : {64, 72, 80}) {
    Sandbox box;
    box.write("PLIX.PRO", "SCREEN WIDTH " + std::to_string(width) + "\r\n");
    const HostRun run = runHostKeys(box, "/");
    ASSERT_EQ(run.rows.size(), 25u) << width;
    const std::string first = run.rows[22], second = run.rows[23];
    for (const std::string& row : {first, second}) {
      EXPECT_LE(testsupport::trimRight(row).size(), static_cast<size_t>(width)) << row;
    }
    // Each item, its word cut where the screen is narrow (at 64: to 5 letters).
    for (const char* item : items) {
      const std::string shown = std::string(item).substr(0, width >= 72 ? 20 : 7);
      EXPECT_NE((first + " " + second).find(shown), std::string::npos) << width << ": " << item;
    }
    if (width == 80) {  // the two rows as written
      EXPECT_EQ(testsupport::trimRight(first).substr(5),
                "A Arrange  L Load  S Save  C Configure  P Print  U Undo  Q Quit");
    }
  }
}

TEST(HostScreen, OnTheNarrowestScreenTheMenuShowsItsLetters) {
  Sandbox box;
  box.write("PLIX.PRO", "SCREEN WIDTH 40\r\n");
  const HostRun run = runHostKeys(box, "/");
  ASSERT_EQ(run.rows.size(), 25u);
  EXPECT_EQ(testsupport::trimRight(run.rows[22]), "     A L S C P U Q I D R M B W F G");
  EXPECT_EQ(testsupport::trimRight(run.rows[23]), "     F1 at the sheet: what they do");
}

}  // namespace
}  // namespace plix::e2e
