// A session at a real terminal: its machine cannot be attached by a second
// host, a hang-up or termination ends it cleanly and keeps unsaved changes in
// a recovery file that the next start points to, a killed session leaves
// nothing behind, and a file-size limit never kills a program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/run_program.h"
#include "tests/e2e/terminal_session.h"

namespace plix::e2e {
namespace {

constexpr int kWait = 20000;

// PLIX_MACHINE as a program of the session at pid got it from its exec.
std::string machineOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string var;
  std::istringstream vars(ss.str());
  while (std::getline(vars, var, '\0'))
    if (var.rfind("PLIX_MACHINE=", 0) == 0) return var.substr(13);
  return {};
}

// The name of the program running as pid now (it changes at each exec).
std::string programOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

// A host at a terminal, its sheet on the screen.
struct Host {
  explicit Host(const Sandbox& box) : t(box, "plix2") {}
  bool start() { return t.started() && t.waitForOutput("A1", kWait); }
  bool shows(const std::string& text) {
    return t.waitUntil([&] { return t.plainOutput().find(text) != std::string::npos; }, kWait);
  }
  TerminalSession t;
};

TEST(Session, ASecondHostCannotAttachALiveMachine) {
  Sandbox box;
  Host first(box);
  if (!first.t.started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
  ASSERT_TRUE(first.start());
  first.t.type("/L");  // plix4 runs now, started with the session's PLIX_MACHINE
  std::string machine;
  ASSERT_TRUE(
      first.t.waitUntil([&] { return !(machine = machineOf(first.t.pid())).empty(); }, kWait));

  box.write("keys", "/Q");
  for (const char* prog : {"plix2", "plix4"}) {
    const RunResult second =
        box.run(prog, {{"PLIX_MACHINE", machine}, {"PLIX_KEYS", box.path("keys")}});
    EXPECT_EQ(second.status, 2) << prog;
    EXPECT_NE(second.err.find("cannot share"), std::string::npos) << second.err;
  }
  // The first session goes on, and ends as usual.
  first.t.type("\x1b/Q");  // Esc leaves Load; the host reads on after the hand-back
  EXPECT_EQ(first.t.waitForExit(kWait), 0) << first.t.plainOutput();
  EXPECT_EQ(box.tmpEntries(), 0);
}

TEST(Session, TerminationKeepsUnsavedChangesAndTheNextStartSaysSo) {
  Sandbox box;
  {
    Host host(box);
    if (!host.t.started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    ASSERT_TRUE(host.start());
    host.t.type("4321\r");
    ASSERT_TRUE(host.shows("321.00"));  // in the sheet: the host has stored it
    kill(host.t.pid(), SIGTERM);
    EXPECT_EQ(host.t.waitForExit(kWait), 128 + SIGTERM) << host.t.plainOutput();
  }
  EXPECT_EQ(box.tmpEntries(), 0) << "the machine was left behind";
  ASSERT_TRUE(box.exists("UNTITLED.RCV"));
  EXPECT_EQ(box.read("UNTITLED.RCV").substr(0, 10), "PLIX 3.0\r\n");

  // The next start in that directory points to it (the script ends at the
  // first key, with the message on the screen)...
  box.write("none", "");
  RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("none")}, {"PLIX_SCREEN", box.path("screen")}});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(box.read("screen").find(".RCV"), std::string::npos) << box.read("screen");
  // ... and Load reads it back.
  box.write("keys", "/LUNTITLED.RCV{Enter}{Enter}");
  r = box.run("plix2", {{"PLIX_KEYS", box.path("keys")}, {"PLIX_SCREEN", box.path("screen")}});
  EXPECT_NE(box.read("screen").find("4321"), std::string::npos) << box.read("screen");
}

TEST(Session, AHangUpDuringACommandEndsTheSessionThroughTheHost) {
  Sandbox box;
  box.write("BUDGET.RCV", "mine");  // a file of that name is never replaced
  Host host(box);
  if (!host.t.started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
  ASSERT_TRUE(host.start());
  host.t.type("/SBUDGET.CAL\r");
  ASSERT_TRUE(host.t.waitUntil([&] { return box.exists("BUDGET.CAL"); }, kWait));
  ASSERT_TRUE(host.t.waitUntil(
      [&] { return programOf(host.t.pid()) == "plix2" && host.t.keyByKey(); }, kWait));
  host.t.type("77\r");
  ASSERT_TRUE(host.shows("77.00"));  // in the sheet: the host has stored it
  host.t.type("/S");  // plix4 is at the name prompt, or on its way, when the terminal goes
  ASSERT_TRUE(host.t.waitUntil([&] { return programOf(host.t.pid()) == "plix4"; }, kWait));
  host.t.hangUp();
  EXPECT_EQ(host.t.waitForExit(kWait), 128 + SIGHUP);
  EXPECT_EQ(box.tmpEntries(), 0) << "the machine was left behind";
  EXPECT_EQ(box.read("BUDGET.RCV"), "mine");
  ASSERT_TRUE(box.exists("BUDGET1.RCV"));
  EXPECT_NE(box.read("BUDGET1.RCV").find("\r\n77\r\n"), std::string::npos)
      << box.read("BUDGET1.RCV");
}

// Every signal that ends a session from outside keeps the unsaved changes,
// in a recovery file as private as the sheet: 0600 for a sheet never saved.
TEST(Session, EverySignalFromOutsideKeepsTheChangesInAPrivateFile) {
  for (const int sig :
       {SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGHUP, SIGTERM}) {
    SCOPED_TRACE(strsignal(sig));
    Sandbox box;
    Host host(box);
    if (!host.t.started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    ASSERT_TRUE(host.start());
    host.t.type("4321\r");
    ASSERT_TRUE(host.shows("321.00"));
    kill(host.t.pid(), sig);
    EXPECT_EQ(host.t.waitForExit(kWait), 128 + sig) << host.t.plainOutput();
    EXPECT_EQ(box.tmpEntries(), 0) << "the machine was left behind";
    ASSERT_TRUE(box.exists("UNTITLED.RCV"));
    EXPECT_NE(box.read("UNTITLED.RCV").find("\r\n4321\r\n"), std::string::npos);
    struct stat st;
    ASSERT_EQ(::stat(box.path("UNTITLED.RCV").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
}

// The recovery file of a private sheet is private, and the next start with
// that sheet named names the recovery file, until the first key.
TEST(Session, APrivateSheetsRecoveryFileIsPrivateAndTheNextStartNamesIt) {
  Sandbox box;
  box.write("BUDGET.CAL", "PLIX 3.0\r\n1\r\n1\r\nT\r\nmine\r\n\r\nEND\r\nEND\r\n");
  ASSERT_EQ(::chmod(box.path("BUDGET.CAL").c_str(), 0640), 0);
  box.write("BUDGET.RCV", "an older recovery file");
  {
    Host host(box);
    if (!host.t.started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    ASSERT_TRUE(host.start());
    host.t.type("/LBUDGET.CAL\r\r");
    ASSERT_TRUE(host.shows("mine"));
    ASSERT_TRUE(host.t.waitUntil(
        [&] { return programOf(host.t.pid()) == "plix2" && host.t.keyByKey(); }, kWait));
    host.t.type("77\r");
    ASSERT_TRUE(host.shows("77.00"));
    kill(host.t.pid(), SIGTERM);
    EXPECT_EQ(host.t.waitForExit(kWait), 128 + SIGTERM);
  }
  ASSERT_TRUE(box.exists("BUDGET1.RCV"));
  struct stat st;
  ASSERT_EQ(::stat(box.path("BUDGET1.RCV").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  box.write("none", "");
  RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("none")}, {"PLIX_SCREEN", box.path("screen")}},
              "BUDGET.CAL");
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(box.read("screen").find("unsaved changes in BUDGET1.RCV"), std::string::npos)
      << box.read("screen");
  EXPECT_NE(box.read("screen").find("mine"), std::string::npos);  // and the sheet is loaded
  // The notice goes with the first key; nothing waits for it.
  box.write("right", "{Right}");
  r = box.run("plix2", {{"PLIX_KEYS", box.path("right")}, {"PLIX_SCREEN", box.path("screen")}},
              "BUDGET.CAL");
  EXPECT_EQ(box.read("screen").find("BUDGET1.RCV"), std::string::npos) << box.read("screen");
  EXPECT_NE(box.read("screen").find("B1"), std::string::npos) << box.read("screen");
}

// When no recovery file can be written, the session says so as it ends.
TEST(Session, WhenNoRecoveryFileCanBeWrittenTheSessionSaysSo) {
  Sandbox box;
  box.write("UNTITLED.RCV", "taken");
  for (int n = 1; n <= 9; ++n) box.write("UNTITLE" + std::to_string(n) + ".RCV", "taken");
  Host host(box);
  if (!host.t.started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
  ASSERT_TRUE(host.start());
  host.t.type("55\r");
  ASSERT_TRUE(host.shows("55.00"));
  kill(host.t.pid(), SIGTERM);
  EXPECT_EQ(host.t.waitForExit(kWait), 128 + SIGTERM);
  EXPECT_NE(host.t.plainOutput().find("could not be kept"), std::string::npos)
      << host.t.plainOutput();
  EXPECT_EQ(box.read("UNTITLED.RCV"), "taken");
}

TEST(Session, WithoutChangesATerminationWritesNothing) {
  Sandbox box;
  Host host(box);
  if (!host.t.started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
  ASSERT_TRUE(host.start());
  kill(host.t.pid(), SIGTERM);
  EXPECT_EQ(host.t.waitForExit(kWait), 128 + SIGTERM);
  EXPECT_EQ(box.tmpEntries(), 0);
  EXPECT_FALSE(box.exists("UNTITLED.RCV"));
}

// The session lives in memory only: killed, it is gone with its programs.
TEST(Session, AKilledSessionLeavesNothingBehind) {
  Sandbox box;
  {
    Host host(box);
    if (!host.t.started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    ASSERT_TRUE(host.start());
    kill(host.t.pid(), SIGKILL);
    EXPECT_EQ(host.t.waitForExit(kWait), -1);
  }
  EXPECT_EQ(box.tmpEntries(), 0);
  box.write("keys", "/Q");
  const RunResult r = box.run("plix2", {{"PLIX_KEYS", box.path("keys")}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(box.tmpEntries(), 0);
}

TEST(Session, AFileSizeLimitMakesASaveFailAsDiskFullWithTheOldFileIntact) {
  Sandbox box;
  // 8 blocks of 512 bytes: far below the machine's size, below the sheet's,
  // above the screen's written out.
  box.write("limited", "ulimit -f 8\nexec \"$PLIX_BIN/plix2\"\n");
  std::string sheet = "PLIX 3.0\r\n";
  for (int row = 1; row <= 200; ++row)
    sheet += "1\r\n" + std::to_string(row) + "\r\nT\r\nThe text of row " + std::to_string(row) +
             "\r\n\r\n";
  sheet += "END\r\nEND\r\n";
  ASSERT_GT(sheet.size(), 4096u);
  box.write("BUDGET.CAL", sheet);
  box.write("OLD.CAL", "PLIX 3.0\r\nEND\r\nEND\r\n");
  box.write("keys", "/LBUDGET.CAL{Enter}{Enter}/SOLD.CAL{Enter}O");
  const RunResult r =
      box.run("/bin/sh", {{"PLIX_KEYS", box.path("keys")}, {"PLIX_SCREEN", box.path("screen")}},
              box.path("limited"));
  EXPECT_EQ(r.status, 3) << "killed by the file-size signal? " << r.err;
  EXPECT_NE(box.read("screen").find("full"), std::string::npos) << box.read("screen");
  EXPECT_EQ(box.read("OLD.CAL"), "PLIX 3.0\r\nEND\r\nEND\r\n");
  EXPECT_EQ(box.tmpEntries(), 0);
}

}  // namespace
}  // namespace plix::e2e
