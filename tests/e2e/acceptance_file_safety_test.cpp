// Saving as several users and mishaps would have it: two sessions saving into
// one directory at the same moment, symlinks planted under the temporary
// file's pattern, and a session killed at any moment of a save with Backup.
// The programs run as separate processes here, started side by side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/acceptance_util.h"

namespace plix::e2e {
namespace {

namespace fs = std::filesystem;

// Starts plix2 in box.dir() on the key script `keys` (a file in the sandbox),
// its output thrown away; the process id.
pid_t startHost(const Sandbox& box, const std::string& keys) {
  const std::string exe = binaryPath("plix2");
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(box.dir().c_str()) != 0) _exit(127);
    setenv("TMPDIR", box.tmp().c_str(), 1);
    setenv("PLIX_KEYS", box.path(keys).c_str(), 1);
    unsetenv("PLIX_MACHINE");
    unsetenv("PLIX_SCREEN");
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    alarm(60);
    execl(exe.c_str(), "plix2", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

int waitFor(pid_t pid) {
  int st = 0;
  waitpid(pid, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Two different full sheets of numbers, A.CAL and B.CAL, and what the host
// saves of each (REFA.CAL, REFB.CAL), saved alone.
void twoSheets(const Sandbox& box) {
  const std::vector<std::string> tail = settingsTail(box);
  Cells a, b;
  for (int col = 1; col <= 64; ++col)
    for (int row = 1; row <= 128; ++row) {
      a[{col, row}] = std::to_string(col * 1000 + row) + ".25";
      b[{col, row}] = "-" + std::to_string(row * 1000 + col) + ".5";
    }
  box.write("A.CAL", valueSheet(a, tail));
  box.write("B.CAL", valueSheet(b, tail));
  for (const char* s : {"A", "B"}) {
    box.write("keys", std::string("/L") + s + ".CAL{Enter}{Enter}/SREF" + s + ".CAL{Enter}/Q");
    ASSERT_EQ(box.run("plix2", {{"PLIX_KEYS", box.path("keys")}}).status, 0);
  }
  ASSERT_NE(box.read("REFA.CAL"), box.read("REFB.CAL"));
}

// The temporary files of saves left in the sandbox's directory.
int temporaries(const Sandbox& box) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(box.dir()))
    if (e.path().extension() == ".$$$") ++n;
  return n;
}

TEST(AcceptanceFileSafety, TwoSessionsSavingInOneDirectoryKeepTheirOwnSheets) {
  Sandbox box;
  twoSheets(box);
  const std::string refA = box.read("REFA.CAL"), refB = box.read("REFB.CAL");
  // Each file starts as the other's sheet, so that a mixed save shows.
  box.write("keysA", "/LA.CAL{Enter}{Enter}/SONE.CAL{Enter}O/Q");
  box.write("keysB", "/LB.CAL{Enter}{Enter}/STWO.CAL{Enter}O/Q");
  for (int round = 0; round < 30; ++round) {
    box.write("ONE.CAL", refB);
    box.write("TWO.CAL", refA);
    const pid_t a = startHost(box, "keysA");
    const pid_t b = startHost(box, "keysB");
    ASSERT_EQ(waitFor(a), 0) << round;
    ASSERT_EQ(waitFor(b), 0) << round;
    ASSERT_EQ(box.read("ONE.CAL"), refA) << "round " << round;
    ASSERT_EQ(box.read("TWO.CAL"), refB) << "round " << round;
  }
  EXPECT_EQ(temporaries(box), 0);
  EXPECT_EQ(box.tmpEntries(), 0);
}

TEST(AcceptanceFileSafety, SymlinksPlantedUnderTheTemporaryPatternChangeNothing) {
  Sandbox box;
  fs::create_directory(box.path("elsewhere"));
  box.write("elsewhere/victim", "not to be written\n");
  // Names of the temporary's pattern (PLIX, four letters or digits, .$$$),
  // fixed ones and a few thousand random ones, all pointing at the victim.
  std::vector<std::string> planted = {"PLIX.$$$", "PLIXSAVE.$$$", "PLIX0000.$$$", "PLIXAAAA.$$$"};
  std::mt19937 random(5);
  const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int i = 0; i < 3000; ++i) {
    std::string name = "PLIX";
    for (int k = 0; k < 4; ++k) name += chars[random() % chars.size()];
    planted.push_back(name + ".$$$");
  }
  for (const std::string& name : planted) {
    std::error_code ec;
    fs::create_symlink(box.path("elsewhere/victim"), box.path(name), ec);
  }
  for (int i = 0; i < 20; ++i) {
    // The first save makes ONE.CAL, the others overwrite it.
    box.write("keys",
              std::string("5{Enter}{Right}7{Enter}/SONE.CAL{Enter}") + (i ? "O" : "") + "/Q");
    const RunResult r = box.run("plix2", {{"PLIX_KEYS", box.path("keys")}});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  EXPECT_EQ(box.read("elsewhere/victim"), "not to be written\n");
  for (const std::string& name : planted)
    EXPECT_TRUE(fs::is_symlink(box.path(name)) || !fs::exists(fs::symlink_status(box.path(name))))
        << name;
  EXPECT_EQ(box.read("ONE.CAL").substr(0, 10), "PLIX 3.0\r\n");
  EXPECT_FALSE(fs::is_symlink(box.path("ONE.CAL")));
}

TEST(AcceptanceFileSafety, AKillAtAnyMomentOfASaveWithBackupLeavesAWholeSheet) {
  Sandbox box;
  twoSheets(box);
  const std::string refA = box.read("REFA.CAL"), refB = box.read("REFB.CAL");
  box.write("keysA", "/LA.CAL{Enter}{Enter}/SONE.CAL{Enter}B/Q");
  box.write("keysB", "/LB.CAL{Enter}{Enter}/SONE.CAL{Enter}B/Q");
  // How long a whole run takes here, to spread the kills over it.
  box.write("ONE.CAL", refB);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(waitFor(startHost(box, "keysA")), 0);
  const auto whole = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(box.read("ONE.CAL"), refA);
  ASSERT_EQ(box.read("ONE.BAK"), refB);

  std::mt19937 random(3);
  const long long span = std::chrono::duration_cast<std::chrono::microseconds>(whole).count();
  for (int trial = 0; trial < 150; ++trial) {
    const pid_t pid = startHost(box, trial % 2 ? "keysA" : "keysB");
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (span + 1)));
    kill(pid, SIGKILL);
    waitFor(pid);
    ASSERT_TRUE(box.exists("ONE.CAL")) << "trial " << trial;
    const std::string now = box.read("ONE.CAL");
    ASSERT_TRUE(now == refA || now == refB) << "trial " << trial << ": " << now.size() << " bytes";
    const std::string backup = box.read("ONE.BAK");
    ASSERT_TRUE(backup == refA || backup == refB) << "trial " << trial;
  }
}

}  // namespace
}  // namespace plix::e2e
