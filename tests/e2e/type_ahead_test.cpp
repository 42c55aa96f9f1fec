// Keys typed ahead at a real terminal survive the hand-overs between the
// programs, as they did in the PC's keyboard buffer.
#include <gtest/gtest.h>

#include "tests/e2e/run_program.h"
#include "tests/e2e/terminal_session.h"

namespace plix::e2e {
namespace {

TEST(TypeAhead, KeysTypedBeforeAHandOverReachTheNextProgram) {
  Sandbox box;
  TerminalSession t(box, "plix2");
  if (!t.started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
  ASSERT_TRUE(t.waitForOutput("A1", 20000)) << "the sheet never showed";
  // All at once: the host reads the name and ENTER along with the menu
  // letter, and hands over to the Save command with them still undelivered.
  t.type("/SONE\r");
  ASSERT_TRUE(t.waitUntil([&] { return box.exists("ONE"); }, 20000))
      << "nothing was saved; the screen:\n"
      << t.plainOutput();
  EXPECT_EQ(box.read("ONE").substr(0, 10), "PLIX 3.0\r\n");
  // Typed while the command is still returning: the host gets them.
  t.type("/Q");
  EXPECT_EQ(t.waitForExit(20000), 0);
  EXPECT_EQ(box.tmpEntries(), 0) << "the machine was left behind";
}

}  // namespace
}  // namespace plix::e2e
