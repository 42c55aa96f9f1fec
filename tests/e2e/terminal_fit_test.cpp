// The host fits its screen to the terminal: the entry row of an 80 by 24
// terminal is shown, and a screen larger than the terminal is said to be so.
#include <gtest/gtest.h>

#include "tests/e2e/run_program.h"
#include "tests/e2e/terminal_session.h"

namespace plix::e2e {
namespace {

TEST(TerminalFit, AnEightyByTwentyFourTerminalShowsTheEntryRow) {
  Sandbox box;
  TerminalSession t(box, "plix2", 80, 24);
  if (!t.started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
  // The current cell's address is on the entry row, the last of 24.
  ASSERT_TRUE(t.waitForOutput("A1", 20000)) << "the entry row never showed:\n" << t.plainOutput();
  EXPECT_EQ(t.plainOutput().find("enlarge it"), std::string::npos);
  t.type("/Q");
  EXPECT_EQ(t.waitForExit(20000), 0);
}

TEST(TerminalFit, AScreenLargerThanTheTerminalIsReported) {
  Sandbox box;
  box.write("PLIX.PRO", "SCREEN LINES 25\r\n");
  TerminalSession t(box, "plix2", 80, 24);
  if (!t.started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
  ASSERT_TRUE(t.waitForOutput("screen: enlarge it", 20000)) << t.plainOutput();
  EXPECT_NE(t.plainOutput().find("the terminal is smaller than the 80"), std::string::npos)
      << t.plainOutput();
  t.type("/Q");
  EXPECT_EQ(t.waitForExit(20000), 0);
}

TEST(TerminalFit, PrseqFitsAnEightyByTwentyFourTerminal) {
  for (int rows : {24, 25}) {
    Sandbox box;
    TerminalSession t(box, "prseq", 80, rows, {{"PLIX_SCREEN", box.path("screen")}});
    if (!t.started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    // The notice line, the screen's last one in use, is on the terminal.
    ASSERT_TRUE(t.waitForOutput("Free to copy", 20000)) << t.plainOutput();
    t.waitUntil([] { return false; }, 300);
    EXPECT_EQ(t.plainOutput().find("enlarge it"), std::string::npos) << rows << t.plainOutput();
    t.type("\x1bOP");  // F1 ends it (there is no menu program to start)
    t.waitForExit(20000);
    // The screen is 24 lines on 24, the 25 it always was on more.
    EXPECT_EQ(box.read("screen").size(), static_cast<size_t>(rows) * 81) << rows;
  }
}

}  // namespace
}  // namespace plix::e2e
