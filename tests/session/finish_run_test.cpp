/*
 * Checks how a run picks its keyboard, display, printer and clock from environment variables, and
 * what screen file it leaves at the end. The fixture points the variables at paths inside a
 * temporary directory and removes them after the test. Some tests write a key script and pass it
 * through chooseBackends; the others prepare an in-memory machine, call finishRun and look for the
 * file named by PLIX_SCREEN. A variable has to be set before the call that depends on it.
 */
#include "session/finish_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "dos/bios.h"
#include "session/choose_backends.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

// A file that cannot be opened gives an empty string, the same as an empty file. Binary mode keeps
// line ends as they are for the exact comparisons.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream closes on return, so the text is in the file before chooseBackends reads it.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Runs each test with its own environment for the backends, and its own
// directory: the test programs run side by side.
struct BackendsTest : ::testing::Test {
  // Must stay first: dir and the three paths below are built from it in declaration order.
  const testsupport::TempDir temp;
  const std::string dir = temp.str() + "/";
  const std::string keys = dir + "plix_backends_test.keys";
  const std::string screen = dir + "plix_backends_test.screen";
  const std::string printer = dir + "plix_backends_test.prn";
  void SetUp() override {
    setenv("PLIX_PRINTER", printer.c_str(), 1);
    setenv("PLIX_CLOCK", "1990-03-05 14:07:09", 1);
    unsetenv("PLIX_SCREEN");
  }
  // The environment belongs to the whole process, so values left here would reach the next test.
  void TearDown() override {
    unsetenv("PLIX_KEYS");
    unsetenv("PLIX_SCREEN");
    unsetenv("PLIX_PRINTER");
    unsetenv("PLIX_CLOCK");
  }
};

TEST_F(BackendsTest, AKeyScriptMakesAHeadlessRun) {
  writeFile(keys, "x{Enter}");
  setenv("PLIX_KEYS", keys.c_str(), 1);
  std::string error;
  Backends b = chooseBackends(&error);
  ASSERT_TRUE(b.keyboard) << error;
  ASSERT_TRUE(b.display);
  ASSERT_TRUE(b.printer);
  ASSERT_TRUE(b.clock);
  TestPc t;
  KeyStroke k;
  b.keyboard->waitForKey(*t.machine);
  ASSERT_TRUE(b.keyboard->poll(*t.machine, &k));
  EXPECT_EQ(k.ch, 'x');
  b.keyboard->waitForKey(*t.machine);
  ASSERT_TRUE(b.keyboard->poll(*t.machine, &k));
  EXPECT_EQ(k.ch, 13);
  // The script held two keys; a third wait ends the run instead of blocking for ever.
  EXPECT_THROW(b.keyboard->waitForKey(*t.machine), RunEnded);
  b.display->present(*t.machine);  // shows nothing, touches nothing
}

TEST_F(BackendsTest, AFaultyKeyScriptIsRefusedAtTheStart) {
  writeFile(keys, "ab{Oops}");
  setenv("PLIX_KEYS", keys.c_str(), 1);
  std::string error;
  Backends b = chooseBackends(&error);
  EXPECT_FALSE(b.keyboard);
  // "ab" takes columns 1 and 2, so the faulty name is reported at its opening brace, column 3.
  EXPECT_EQ(error, "key script " + keys + ", line 1, column 3: unknown key {Oops}");

  setenv("PLIX_KEYS", (dir + "no-such-dir/keys").c_str(), 1);
  // Cleared so that the message compared below can only come from the second call.
  error.clear();
  b = chooseBackends(&error);
  EXPECT_FALSE(b.keyboard);
  EXPECT_EQ(error, "cannot read the key script " + dir + "no-such-dir/keys");
}

TEST_F(BackendsTest, FinishRunWritesTheScreenOfScreenLinesRows) {
  TestPc t;
  biosSetVideoMode(t.pc, 3);
  directWriteString(t.pc, "Top \xC4", 1, 1, 0x07);
  directWriteString(t.pc, "end", 7, 78, 0x07);
  t.ws.screenLines = 7;
  setenv("PLIX_SCREEN", screen.c_str(), 1);
  finishRun(*t.machine, t.display);
  const std::string blank(80, ' ');
  // Character C4 of the PC set becomes U+2500, three bytes in UTF-8 but one screen cell: 4 + 1 +
  // 75 makes 80 columns.
  std::string want = "Top \u2500" + std::string(75, ' ') + "\n";
  for (int r = 2; r <= 6; ++r) want += blank + "\n";
  want += std::string(77, ' ') + "end\n";
  EXPECT_EQ(readAll(screen), want);
  // The second run must replace the file; appending would double the text.
  finishRun(*t.machine, t.display);  // again: the same file
  EXPECT_EQ(readAll(screen), want);
}

TEST_F(BackendsTest, FinishRunTakesTwentyFiveRowsWhenScreenLinesIsOutOfRange) {
  TestPc t;
  biosSetVideoMode(t.pc, 1);
  setenv("PLIX_SCREEN", screen.c_str(), 1);
  // 6 is refused while the test above has 7 accepted, which fixes the lower limit. Video mode 1
  // has 40 columns, so the rows are half as wide as there.
  for (int lines : {0, 6, 33, -5}) {
    t.ws.screenLines = static_cast<int16_t>(lines);
    finishRun(*t.machine, t.display);
    std::string want;
    for (int r = 1; r <= 25; ++r) want += std::string(40, ' ') + "\n";
    EXPECT_EQ(readAll(screen), want) << lines;
  }
}

TEST_F(BackendsTest, FinishRunWithoutPlixScreenWritesNothing) {
  TestPc t;
  finishRun(*t.machine, t.display);
  std::ifstream in(screen);
  EXPECT_FALSE(in.good());
}

}  // namespace
}  // namespace plix
