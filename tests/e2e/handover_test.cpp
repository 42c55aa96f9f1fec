// The programs as a user starts them: the host, the hand-over to the command
// programs and back, the end of a key script, and the refusal of a machine
// that is not one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/run_program.h"
#include "tests/support/screen_text.h"

namespace plix::e2e {
namespace {

using testsupport::screenRows;

TEST(CommandPrograms, WithoutTheMainProgramEndSilently) {
  Sandbox box;
  for (const char* prog : {"plix3", "plix4"}) {
    const RunResult r = box.run(prog);
    EXPECT_EQ(r.status, 0) << prog;
    EXPECT_EQ(r.out, "") << prog;
    EXPECT_EQ(r.err, "") << prog;
  }
}

TEST(CommandPrograms, RefuseAMachineOfAnotherLayout) {
  Sandbox box;
  const std::string junk(4096, 'x');
  box.write("machine", junk);
  const RunResult r = box.run("plix4", {{"PLIX_MACHINE", box.path("machine")}});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("refusing the machine"), std::string::npos) << r.err;
  EXPECT_EQ(box.read("machine"), junk);  // never mapped, never changed
}

TEST(Host, CommandRoundTripAndQuit) {
  Sandbox box;
  box.write("keys", "/A{Esc}{Esc}/Q");
  const RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("keys")}, {"PLIX_SCREEN", box.path("screen")}});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto rows = screenRows(box.read("screen"));
  EXPECT_EQ(rows.size(), 25u);
  EXPECT_EQ(box.tmpEntries(), 0) << "a machine directory was left behind";
}

TEST(Host, UsedUpScriptEndsWithStatus3AndAScreen) {
  Sandbox box;
  box.write("keys", "/");
  const RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("keys")}, {"PLIX_SCREEN", box.path("screen")}});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(screenRows(box.read("screen")).size(), 25u);
  EXPECT_EQ(box.tmpEntries(), 0);
}

TEST(Host, UsedUpScriptInsideACommandProgramRemovesTheMachine) {
  Sandbox box;
  // The command program hands back, the host waits for a key: script used up.
  box.write("keys", "/S");
  const RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("keys")}, {"PLIX_SCREEN", box.path("screen")}});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(box.tmpEntries(), 0);
}

TEST(Host, HelpListsTheVariables) {
  Sandbox box;
  const RunResult r = box.run("plix2", {}, "--help");
  EXPECT_EQ(r.status, 0);
  for (const char* v : {"PLIX_KEYS", "PLIX_SCREEN", "PLIX_PRINTER", "PLIX_CLOCK", "PLIX_DRIVE_",
                        "PLIX_MSG", "PLIX_MACHINE"})
    EXPECT_NE(r.out.find(v), std::string::npos) << v;
}

}  // namespace
}  // namespace plix::e2e
