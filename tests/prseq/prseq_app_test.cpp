// The prseq program as a user starts it: on a key script, writing its final
// screen, handing over to "homeback" and reporting a file it cannot create.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/prseq/prseq_fixture.h"

namespace plix::prseq_test {
namespace {

// The directory holding the build's programs.
std::string binDir() {
  if (const char* bin = std::getenv("PLIX_BIN")) return bin;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? "." : self.parent_path().string();
}

std::string shellQuote(const std::string& s) { return "'" + s + "'"; }

class PrseqAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program = binDir() + "/prseq";
    if (!fs::exists(program)) GTEST_SKIP() << program << " is not built";
    fs::create_directory(dir.path() / "a");
    fs::create_directory(dir.path() / "bin");
  }

  // Runs prseq on the key script with drive A: in dir/a, B: not ready and
  // only dir/bin on PATH; returns the exit status.
  int run(const std::string& script) {
    dir.write("keys.txt", script);
    const std::string d = dir.str();
    const std::string cmd = "cd " + shellQuote(d) + " && env -u PLIX_DRIVE_B -u PLIX_MACHINE" +
                            " PLIX_KEYS=" + shellQuote(d + "/keys.txt") +
                            " PLIX_SCREEN=" + shellQuote(d + "/screen.txt") +
                            " PLIX_DRIVE_A=" + shellQuote(d + "/a") +
                            " PATH=" + shellQuote(d + "/bin") + " " + shellQuote(program) +
                            " </dev/null >" + shellQuote(d + "/out.txt") + " 2>" +
                            shellQuote(d + "/err.txt") + "; echo $? >" + shellQuote(d + "/rc.txt");
    if (std::system(cmd.c_str()) != 0) return -1;
    return std::stoi(dir.read("rc.txt"));
  }

  std::string screenLine(int row) {
    std::istringstream in(dir.read("screen.txt"));
    std::string s;
    for (int i = 0; i < row; ++i) std::getline(in, s);
    return s;
  }

  TempDir dir;
  std::string program;
};

TEST_F(PrseqAppTest, WritesTheProgramAndEndsOnF1) {
  EXPECT_EQ(run("A:{Down}RESET{Down}{Alt+7}@{F10}{F1}"), 0);
  EXPECT_EQ(toHex(dir.read("a/RESET.com")),
            "B9 02 00 BB 11 01 8A 17 B4 05 CD 21 43 E2 F7 CD 20 1B 40");
  EXPECT_EQ(screenLine(6).substr(0, 27), "Drive\\path for file:   A:\\ ");
  EXPECT_EQ(screenLine(8).substr(0, 26), "Complete code list:    7@ ");
  EXPECT_EQ(dir.read("err.txt"), "");
}

TEST_F(PrseqAppTest, F1HandsControlToHomeback) {
  const fs::path homeback = dir.path() / "bin" / "homeback";
  std::ofstream(homeback) << "#!/bin/sh\necho menu > marker\nexit 7\n";
  fs::permissions(homeback, fs::perms::owner_all);
  EXPECT_EQ(run("{F1}"), 7);
  EXPECT_EQ(dir.read("marker"), "menu\n");
}

TEST_F(PrseqAppTest, AFileThatCannotBeCreatedIsReportedAndPrseqGoesOn) {
  EXPECT_EQ(run("B:{Down}LOST{Down}x{F10}"), 3);  // still running when the keys ran out
  EXPECT_EQ(dir.read("err.txt"), "");
  EXPECT_NE(screenLine(24).find("Not saved: B:\\LOST.com: disk not ready"), std::string::npos)
      << screenLine(24);
  EXPECT_EQ(screenLine(6).substr(0, 27), "Drive\\path for file:   B:\\ ");
}

TEST_F(PrseqAppTest, AUsedUpScriptEndsWithStatusThree) {
  EXPECT_EQ(run("A:"), 3);
  EXPECT_EQ(screenLine(2).find("PRSEQ"), 20u);
}

}  // namespace
}  // namespace plix::prseq_test
