// A command program that cannot hand control back (no plix2 beside it)
// reports the failure, waits for ENTER and tries again, after every report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "machine/machine.h"
#include "tests/e2e/run_program.h"
#include "workspace/start_values.h"

namespace plix::e2e {
namespace {

namespace fs = std::filesystem;

TEST(HandBack, AFailingHandBackIsReportedAndRetried) {
  Sandbox box;
  // plix4 alone in a directory: the hand-back to plix2 cannot start.
  fs::create_directory(box.path("alone"));
  fs::copy_file(binaryPath("plix4"), box.path("alone/plix4"));
  std::string error;
  setenv("TMPDIR", box.tmp().c_str(), 1);
  auto machine = MappedMachine::create(&error);
  unsetenv("TMPDIR");
  ASSERT_TRUE(machine) << error;
  Workspace& ws = machine->machine().ws;
  fillStartValues(ws);
  ws.workspaceActive = 1;
  ws.cmdKey = 'P';  // no command of plix4: straight to the return path
  machine->machine().pc.videoMode = 3;
  machine->keepOpenAcrossExec(true);  // as the host's hand-over does

  box.write("keys", "{Enter}{Enter}");
  const RunResult r = box.run(box.path("alone/plix4"), {{"PLIX_MACHINE", machine->handle()},
                                                        {"PLIX_KEYS", box.path("keys")},
                                                        {"PLIX_MSG", binaryPath("PLIX.MSG")},
                                                        {"PLIX_SCREEN", box.path("screen")}});
  // Two reports answered with ENTER, a third waiting when the script ran out.
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(box.read("screen").find("File not found"), std::string::npos) << box.read("screen");
  EXPECT_EQ(machine->machine().pc.keyScriptPos, 14u);
  EXPECT_EQ(ws.errCode, 53);
}

}  // namespace
}  // namespace plix::e2e
