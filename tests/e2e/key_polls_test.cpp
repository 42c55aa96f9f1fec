// Key scripts whose keys reach the prompts they were typed for: the polls of
// a load and a print take a script's next key only when it stops the work,
// so an Esc meant for a later prompt never stops a load on its way.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/e2e/acceptance_util.h"

namespace plix::e2e {
namespace {

const std::string kLoad = "/LBUDGET.CAL{Enter}{Enter}";
// Print ALL at width 80, 58 lines a page, no options, to OUT.PRN.
const std::string kPrintToDisk = "/P{Enter}{Enter}{Enter}{Enter}DOUT.PRN{Enter}";

TEST(KeyPolls, EscAtALaterPromptLeavesTheLoadWhole) {
  Sandbox box;
  copySample(box, "BUDGET.CAL");
  // The printout of the sheet loaded at the start, to compare with.
  HostRun run = runHostKeys(box, kPrintToDisk + "/Q", {"BUDGET.CAL"});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string expected = box.read("OUT.PRN");
  ASSERT_NE(expected.find("Total spent        778.70"), std::string::npos) << expected;

  struct Case {
    const char* what;
    std::string keys;
  };
  const Case cases[] = {
      // Esc at Print's width prompt goes back to the range; Esc again leaves.
      {"Esc at the width prompt", kLoad + "/P{Enter}{Esc}{Esc}" + kPrintToDisk + "/Q"},
      // Esc at the lines prompt, and at the destination question.
      {"Esc at the lines prompt", kLoad + "/P{Enter}{Enter}{Esc}{Esc}{Esc}" + kPrintToDisk + "/Q"},
      {"Esc at the destination",
       kLoad + "/P{Enter}{Enter}{Enter}{Enter}{Esc}{Esc}{Esc}{Esc}{Esc}" + kPrintToDisk + "/Q"},
  };
  for (const Case& c : cases) {
    std::remove(box.path("OUT.PRN").c_str());
    run = runHostKeys(box, c.keys);
    EXPECT_EQ(run.result.status, 0) << c.what << "\n" << run.result.err;
    EXPECT_EQ(box.read("OUT.PRN"), expected) << c.what;
  }
}

TEST(KeyPolls, AnEscTypedAsAPrinterSetupCodeAfterALoadReachesTheSetup) {
  Sandbox box;
  copySample(box, "BUDGET.CAL");
  // Option S: the setup codes, here ESC @ (the printer's reset), go first.
  const HostRun run =
      runHostKeys(box, kLoad + "/P{Enter}{Enter}{Enter}S{Enter}{Esc}@{Enter}DOUT.PRN{Enter}/Q");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string printout = box.read("OUT.PRN");
  EXPECT_EQ(printout.substr(0, 38), "\x1b@Household budget, first quarter 1990");
  EXPECT_NE(printout.find("Left over          221.30"), std::string::npos);
}

TEST(KeyPolls, EscRightAfterThePrintKeyStillStopsThePrintAfterAnEject) {
  Sandbox box;
  copySample(box, "BUDGET.CAL");
  const HostRun run = runHostKeys(box, kLoad + "/P{Enter}{Enter}{Enter}{Enter}P{Esc}/Q", {},
                                  {{"PLIX_PRINTER", box.path("printer")}});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(box.read("printer"), "\f");
}

TEST(KeyPolls, EscAnsweringAPrinterTimeOutReachesTheQuestion) {
  Sandbox box;
  copySample(box, "BUDGET.CAL");
  // The printer cannot be written: the print asks, "x" tries again, Esc
  // stops it; the sheet loaded before is whole, so the print to disk after
  // it is the full one.
  HostRun run =
      runHostKeys(box, kLoad + "/P{Enter}{Enter}{Enter}{Enter}Px{Esc}" + kPrintToDisk + "/Q", {},
                  {{"PLIX_PRINTER", box.path("no/such/printer")}});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_NE(box.read("OUT.PRN").find("Left over          221.30"), std::string::npos);
}

TEST(KeyPolls, ARunThatEndsInTheMenuShowsTheWholeSheetUnderIt) {
  Sandbox box;
  copySample(box, "BUDGET.CAL");
  // The slash key comes right after the load hands back: the redraw is not
  // cut short by it, as it is not when a person types it.
  const HostRun run = runHostKeys(box, kLoad + "/");
  ASSERT_EQ(run.result.status, 3) << run.result.err;
  ASSERT_EQ(run.rows.size(), 25u);
  EXPECT_EQ(run.rows[13].substr(0, 31), "13 Left over          221.30   ");
  EXPECT_EQ(run.rows[21].substr(0, 3), "21 ");
  EXPECT_NE(run.rows[22].find("A Arrange  L Load"), std::string::npos);
}

TEST(KeyPolls, AltBackspaceInAScriptUndoesTheLastEntry) {
  Sandbox box;
  const HostRun run = runHostKeys(box, "12{Enter}34{Enter}{Alt+Backspace}");
  ASSERT_EQ(run.result.status, 3) << run.result.err;
  // The second entry went over the first in A1; the undo brings the 12 back.
  EXPECT_EQ(run.rows[1].substr(0, 14), "1        12.00");
  EXPECT_NE(run.rows[22].find("Undone: the last entry"), std::string::npos);
}

}  // namespace
}  // namespace plix::e2e
