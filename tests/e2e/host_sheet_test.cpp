// The host as a user types into it: texts spill, numbers are formatted,
// formulas are taken, and a key typed while the sheet is drawn is not lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/run_program.h"
#include "tests/support/screen_text.h"

namespace plix::e2e {
namespace {

using testsupport::screenRows;

TEST(HostSheet, EntriesAsTheSheetShowsThem) {
  Sandbox box;
  box.write("keys",
            "This is a long text that spills{Enter}{Down}1234.567{Enter}{Down}A2*2{Enter}"
            "{Right}\"quoted{Enter}{Down}{Down}/QY");
  const RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("keys")}, {"PLIX_SCREEN", box.path("screen")}});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = screenRows(box.read("screen"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0].substr(0, 30), "        A          B          ");
  // The first key of the run arrives while the sheet is first drawn.
  EXPECT_EQ(rows[1].substr(0, 34), "1  This is a long text that spills");
  EXPECT_EQ(rows[2].substr(0, 14), "2     1,234.57");
  // The formula is computed at once; B3 holds a text.
  EXPECT_EQ(rows[3].substr(0, 20), "3     2,469.14quoted");
  EXPECT_EQ(rows[24].substr(0, 6), "B5    ");
}

TEST(HostSheet, AFormulaThatDoesNotTranslateStaysOnTheEntryRow) {
  Sandbox box;
  box.write("keys", "2+*3{Enter}");
  const RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("keys")}, {"PLIX_SCREEN", box.path("screen")}});
  EXPECT_EQ(r.status, 3);  // the script ends while the entry waits to be mended
  const auto rows = screenRows(box.read("screen"));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[24].substr(0, 10), "A1    2+*3");
  EXPECT_NE(rows[22].find("Not a formula"), std::string::npos) << rows[22];
  EXPECT_NE(rows[23].find("start it with a double quote"), std::string::npos) << rows[23];
  EXPECT_EQ(rows[1].substr(0, 14), "1             ");
}

}  // namespace
}  // namespace plix::e2e
