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
      {"Esc at the destination", kLoad + "/P{Enter}{Enter}{Enter}{Enter}{Esc}{Esc}{Esc}{Esc}{Esc}" +
                                     kPrintToDisk + "/Q"},
  };
  for (const Case& c : cases) {
    std::remove(box.path("OUT.PRN").c_str());
    run = runHostKeys(box, c.keys);
    EXPECT_EQ(run.result.status, 0) << c.what << "\n" << run.result.err;
    EXPECT_EQ(box.read("OUT.PRN"), expected) << c.what;
  }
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
  HostRun run = runHostKeys(box, kLoad + "/P{Enter}{Enter}{Enter}{Enter}Px{Esc}" + kPrintToDisk + "/Q",
                            {}, {{"PLIX_PRINTER", box.path("no/such/printer")}});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_NE(box.read("OUT.PRN").find("Left over          221.30"), std::string::npos);
}

}  // namespace
}  // namespace plix::e2e
