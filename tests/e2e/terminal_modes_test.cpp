// The terminal between the programs of a session: from the host's start to
// its end the terminal stays in the session's key-by-key mode, across every
// hand-over, and the shell's line mode comes back once, at the end, also
// when a program is killed by a fatal signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/acceptance_util.h"
#include "tests/e2e/terminal_session.h"

namespace plix::e2e {
namespace {

constexpr int kWait = 20000;

// The name of the program running as pid now (it changes at each exec).
std::string programOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

// Looks at the terminal's modes as often as it can while it lives, and
// notes whether it ever found the shell's line mode.
class ModeWatch {
 public:
  explicit ModeWatch(const TerminalSession& t)
      : thread_([this, &t] {
          while (!stop_) {
            if (!t.keyByKey()) sawLineMode_ = true;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
          }
        }) {}
  ~ModeWatch() { stopNow(); }
  bool sawLineMode() {
    stopNow();
    return sawLineMode_;
  }

 private:
  void stopNow() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::atomic<bool> stop_{false}, sawLineMode_{false};
  std::thread thread_;
};

struct Host {
  explicit Host(const Sandbox& box) : t(box, "plix2") {}
  bool start() {
    return t.started() && t.waitForOutput("A1", kWait) &&
           t.waitUntil([&] { return t.keyByKey(); }, kWait);
  }
  bool shows(const std::string& text) {
    return t.waitUntil([&] { return t.plainOutput().find(text) != std::string::npos; }, kWait);
  }
  bool back() {
    return t.waitUntil([&] { return programOf(t.pid()) == "plix2"; }, kWait);
  }
  TerminalSession t;
};

TEST(TerminalModes, KeyByKeyAcrossEveryHandOverAndTheShellsModesOnceAtTheEnd) {
  Sandbox box;
  copySample(box, "BUDGET.CAL");
  Host host(box);
  if (!host.t.started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
  ASSERT_TRUE(host.start());
  ModeWatch watch(host.t);
  // A load typed in one go: the name and both Enters arrive while the host
  // hands over to plix4, and each is still an Enter.
  host.t.type("/LBUDGET.CAL\r\r");
  ASSERT_TRUE(host.shows("Left over")) << host.t.plainOutput();
  ASSERT_TRUE(host.back());
  for (int i = 0; i < 3; ++i) {
    host.t.type("/P");
    ASSERT_TRUE(host.t.waitUntil([&] { return programOf(host.t.pid()) == "plix3"; }, kWait));
    ASSERT_TRUE(host.shows("Range to print"));
    host.t.type("\x1b");
    ASSERT_TRUE(host.back());
  }
  EXPECT_FALSE(watch.sawLineMode()) << "the terminal was in line mode during the session";
  host.t.type("/Q");
  EXPECT_EQ(host.t.waitForExit(kWait), 0) << host.t.plainOutput();
  EXPECT_TRUE(host.t.shellModes());
}

TEST(TerminalModes, AFatalSignalGivesTheShellItsModesBack) {
  for (const char* program : {"plix2", "plix3"}) {
    Sandbox box;
    Host host(box);
    if (!host.t.started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    ASSERT_TRUE(host.start());
    if (std::string(program) == "plix3") {
      host.t.type("/P");
      ASSERT_TRUE(host.t.waitUntil([&] { return programOf(host.t.pid()) == "plix3"; }, kWait));
      ASSERT_TRUE(host.shows("Range to print"));
    }
    ASSERT_FALSE(host.t.shellModes());
    kill(host.t.pid(), SIGSEGV);
    EXPECT_EQ(host.t.waitForExit(kWait), -1) << program;  // killed by the signal
    EXPECT_TRUE(host.t.shellModes()) << program;
  }
}

// The screen a session ends with, as PLIX_SCREEN writes it: its rows.
std::vector<std::string> finalScreen(const Sandbox& box) {
  return testsupport::screenRows(box.read("screen"));
}

TEST(TerminalResize, TheSheetFollowsTheTerminalFrom80x24To132x32AndBack) {
  for (bool back : {false, true}) {
    Sandbox box;
    TerminalSession t(box, "plix2", 80, 24, {{"PLIX_SCREEN", box.path("screen")}});
    if (!t.started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
    ASSERT_TRUE(t.waitForOutput("A1", kWait));
    ASSERT_TRUE(t.waitUntil([&] { return t.keyByKey(); }, kWait));
    t.resize(132, 32);
    // 28 sheet rows now: the row numbers go on to 28.
    ASSERT_TRUE(t.waitUntil([&] { return t.plainOutput().find("28") != std::string::npos; }, kWait))
        << t.plainOutput();
    if (back) {
      t.resize(80, 24);
      t.waitUntil([] { return false; }, 500);  // the redraw at the old size
    }
    t.type("/Q");
    ASSERT_EQ(t.waitForExit(kWait), 0);
    const std::vector<std::string> rows = finalScreen(box);
    const size_t width = back ? 80 : 132, height = back ? 24 : 32;
    ASSERT_EQ(rows.size(), height);
    EXPECT_EQ(rows[0].size(), width);
    const std::string lastSheetRow = std::to_string(height - 4);
    EXPECT_EQ(rows[height - 4].substr(0, lastSheetRow.size() + 1), lastSheetRow + " ") << back;
    // Column K is on a screen of 132 columns, not on one of 80.
    EXPECT_EQ(rows[0].find(" K ") != std::string::npos, !back) << rows[0];
  }
}

TEST(TerminalResize, ASizeTheProfileSetStaysWhenTheTerminalChanges) {
  Sandbox box;
  box.write("PLIX.PRO", "SCREEN WIDTH 80\r\nSCREEN LINES 20\r\n");
  TerminalSession t(box, "plix2", 80, 24, {{"PLIX_SCREEN", box.path("screen")}});
  if (!t.started()) GTEST_SKIP() << "no pseudo-terminal on this machine";
  ASSERT_TRUE(t.waitForOutput("A1", kWait));
  ASSERT_TRUE(t.waitUntil([&] { return t.keyByKey(); }, kWait));
  t.resize(132, 32);
  t.waitUntil([] { return false; }, 500);
  t.type("/Q");
  ASSERT_EQ(t.waitForExit(kWait), 0);
  const std::vector<std::string> rows = finalScreen(box);
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows[0].size(), 80u);
}

}  // namespace
}  // namespace plix::e2e
