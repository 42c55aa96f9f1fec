// Configure through the real programs on key scripts: the screen's size, the
// printer type and the profile, a start with that profile, a smart key typed
// into a cell, the colours in the attribute dump, and the size of the sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/run_program.h"
#include "tests/support/screen_text.h"

namespace plix::e2e {
namespace {

using testsupport::screenRows;
using testsupport::trimRight;

RunResult runKeys(const Sandbox& box, const std::string& keys, const std::string& arg = "",
                  std::map<std::string, std::string> env = {}) {
  box.write("keys", keys);
  env["PLIX_KEYS"] = box.path("keys");
  env["PLIX_SCREEN"] = box.path("screen");
  env["PLIX_SCREEN_ATTRS"] = box.path("attrs");
  return box.run("plix2", env, arg);
}

TEST(Configure, WidthAndHeightMakeTheScreen) {
  Sandbox box;
  // The script ends at the sheet (status 3), its screen drawn whole.
  const RunResult r = runKeys(box, "/CW40{Enter}H20{Enter}{Esc}");
  ASSERT_EQ(r.status, 3) << r.err;
  const std::vector<std::string> rows = screenRows(box.read("screen"));
  ASSERT_EQ(rows.size(), 20u);
  for (const std::string& row : rows) EXPECT_EQ(row.size(), 40u) << row;
  EXPECT_EQ(trimRight(rows[0]), "        A          B          C");
  EXPECT_EQ(trimRight(rows[16]), "16");
  EXPECT_EQ(screenRows(box.read("attrs")).size(), 20u);
}

TEST(Configure, ScriptedRunsKeepTheirScreenWithoutAProfile) {
  Sandbox box;
  const RunResult r = runKeys(box, "/Q");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> rows = screenRows(box.read("screen"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0].size(), 80u);
}

TEST(Configure, EpsonAndASavedProfileThenAStartWithIt) {
  Sandbox box;
  RunResult r = runKeys(box, "/CPEM100{Enter}{Del}{Del}{Del}{Del}150{Enter}SWORK{Enter}{Esc}/Q");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string expected =
      "PRINTER NAME Epson  \r\nMAXIMUM COLUMNS 100\r\nMAXIMUM LINES 150\r\n";
  EXPECT_EQ(box.read("WORK.PRO"), expected);

  // A start with it: the same settings are in force, so saving them again
  // writes the same profile; and the sheet is 100 by 150.
  r = runKeys(box, "/CSAGAIN{Enter}{Esc}{End}/Q", "--profile=WORK.PRO");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(box.read("AGAIN.PRO"), expected);
  r = runKeys(box, "/CSTHIRD{Enter}{Esc}/Q", "", {{"PLIX_PROFILE", box.path("WORK.PRO")}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(box.read("THIRD.PRO"), expected);
}

TEST(Configure, PlixProHereIsReadAtStart) {
  Sandbox box;
  box.write("plix.pro", "SCREEN LINES 20\r\nSCREEN LAYOUT EDM\r\nNOT A SETTING\r\n");
  const RunResult r = runKeys(box, "{Down}");
  EXPECT_EQ(r.status, 3) << r.err;
  const std::vector<std::string> rows = screenRows(box.read("screen"));
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows[0].substr(0, 6), "A2    ");  // the entry row on top
  // The bad line is reported on the message rows (rows 19 and 20).
  EXPECT_NE(rows[18].find("plix.pro: not understood: line 3: NOT A SETTING"), std::string::npos)
      << rows[18];
}

TEST(Configure, AProfileThatCannotBeReadStopsTheStart) {
  Sandbox box;
  const RunResult r = runKeys(box, "/Q", "--profile=MISSING.PRO");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("MISSING.PRO"), std::string::npos) << r.err;
}

TEST(Configure, ASmartKeyTypesItsTextIntoACell) {
  Sandbox box;
  const RunResult r = runKeys(box, "/CK1Hello there{Enter}{Esc}{Esc}{Alt+1}{Enter}");
  ASSERT_EQ(r.status, 3) << r.err;
  const std::vector<std::string> rows = screenRows(box.read("screen"));
  EXPECT_EQ(trimRight(rows[1]), "1  Hello there");
}

TEST(Configure, DisplayColourStepsShowInTheAttributes) {
  Sandbox box;
  const RunResult r = runKeys(box, "/CCDF{Esc}{Esc}");
  ASSERT_EQ(r.status, 3) << r.err;
  const std::vector<std::string> attrs = screenRows(box.read("attrs"));
  ASSERT_EQ(attrs.size(), 25u);
  EXPECT_EQ(attrs[5].substr(20, 2), "3F");  // Bright White on Cyan, one step from 62
  EXPECT_EQ(attrs[0].substr(20, 2), "1F");  // the border keeps its colour
}

TEST(Configure, ALargerSheetTakesACellAtItsEnd) {
  Sandbox box;
  std::string keys = "/CM100{Enter}{Del}{Del}{Del}{Del}150{Enter}{Esc}";
  for (int i = 1; i < 100; ++i) keys += "{Right}";
  for (int i = 1; i < 150; ++i) keys += "{Down}";
  keys += "far{Enter}/SBIG{Enter}";
  const RunResult r = runKeys(box, keys);
  ASSERT_EQ(r.status, 3) << r.err;
  const std::vector<std::string> rows = screenRows(box.read("screen"));
  EXPECT_EQ(rows[24].substr(0, 10), "CV150 far ");
  EXPECT_NE(box.read("BIG").find("far"), std::string::npos);
}

}  // namespace
}  // namespace plix::e2e
