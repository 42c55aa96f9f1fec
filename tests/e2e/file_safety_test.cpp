// Files as a user (or a hostile neighbour) meets them from the host: a
// message file that is missing or damaged, a FIFO or device typed as a sheet,
// a name that would climb out of its drive, and a save over a private file
// through a symlink.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/e2e/run_program.h"

namespace plix::e2e {
namespace {

namespace fs = std::filesystem;

TEST(FileSafety, ABadMessageFileIsSaidOnStandardErrorBeforeTheScreen) {
  Sandbox box;
  box.write("keys", "/Q");
  box.write("short.msg", "PLIX.MSG\r\n");
  ASSERT_EQ(::mkfifo(box.path("pipe.msg").c_str(), 0600), 0);
  struct Case {
    const char* file;
    const char* says;
  } const cases[] = {
      {"missing.msg", "is missing"},
      {"short.msg", "is damaged"},
      {"pipe.msg", "is not a regular file"},
  };
  for (const Case& c : cases) {
    const RunResult r = box.run("plix2", {{"PLIX_MSG", box.path(c.file)},
                                          {"PLIX_KEYS", box.path("keys")},
                                          {"PLIX_SCREEN", box.path("screen")}});
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_EQ(r.err.rfind("plix2: the message file " + box.path(c.file) + " " + c.says, 0), 0u)
        << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_FALSE(box.exists("screen")) << c.file;  // the screen was never taken
  }
  EXPECT_FALSE(box.exists("missing.msg"));  // nothing is created
  EXPECT_EQ(box.tmpEntries(), 0);
}

TEST(FileSafety, LoadingAFifoOrADeviceAnswersAtOnce) {
  Sandbox box;
  ASSERT_EQ(::mkfifo(box.path("X.CAL").c_str(), 0600), 0);
  for (const char* name : {"X.CAL", "D:ZERO"}) {
    box.write("keys", std::string("/L") + name + "{Enter}");
    const RunResult r = box.run("plix2", {{"PLIX_KEYS", box.path("keys")},
                                          {"PLIX_DRIVE_D", "/dev"},
                                          {"PLIX_SCREEN", box.path("screen")}});
    EXPECT_EQ(r.status, 3) << r.err;  // waiting for ENTER after the message
    EXPECT_NE(box.read("screen").find("not a file"), std::string::npos) << box.read("screen");
  }
}

// A profile or key script that is not a regular file is refused at the
// start with a clear message: a device never ends, a FIFO would hang every
// start, a directory is no script.
TEST(FileSafety, AProfileOrKeyScriptThatIsNotARegularFileIsRefused) {
  Sandbox box;
  ASSERT_EQ(::mkfifo(box.path("fifo").c_str(), 0600), 0);
  box.write("big.pro", std::string((1 << 20) + 1, ' '));
  box.write("none", "");
  struct Case {
    const char* variable;
    std::string value;
    const char* said;
  } const cases[] = {
      {"PLIX_PROFILE", "/dev/zero", "the profile /dev/zero is not a regular file"},
      {"PLIX_PROFILE", box.path("fifo"), "is not a regular file (a device, a pipe or a socket)"},
      {"PLIX_PROFILE", box.dir(), "is a directory, not a file"},
      {"PLIX_PROFILE", box.path("big.pro"), "is larger than 1 MB"},
      {"PLIX_KEYS", "/dev/zero", "the key script /dev/zero is not a regular file"},
      {"PLIX_KEYS", box.path("fifo"), "is not a regular file"},
      {"PLIX_KEYS", box.dir(), "is a directory, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    std::map<std::string, std::string> env = {{c.variable, c.value}};
    if (std::string(c.variable) != "PLIX_KEYS") env["PLIX_KEYS"] = box.path("none");
    const RunResult r = box.run("plix2", env);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(box.tmpEntries(), 0);
  }
}

TEST(FileSafety, ASaveStaysInsideItsDriveAndKeepsThePrivateFileItReplaces) {
  Sandbox box;
  fs::create_directory(box.path("drive"));
  fs::create_directory(box.path("elsewhere"));
  box.write("elsewhere/mine.cal", "old\r\n");
  ::chmod(box.path("elsewhere/mine.cal").c_str(), 0600);
  fs::create_symlink(box.path("elsewhere/mine.cal"), box.path("drive/MINE.CAL"));
  // The old file is no sheet (Y: overwrite it anyway), then Overwrite.
  box.write("keys", "5{Enter}/SC:MINE.CAL{Enter}YO/SC:\\..\\..\\O.CAL{Enter}/QY");
  const RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("keys")}, {"PLIX_DRIVE_C", box.path("drive")}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(box.path("drive/MINE.CAL")));
  EXPECT_EQ(box.read("elsewhere/mine.cal").substr(0, 10), "PLIX 3.0\r\n");
  struct stat st;
  ASSERT_EQ(::stat(box.path("elsewhere/mine.cal").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_TRUE(box.exists("drive/O.CAL"));  // ".." stopped at the drive's directory
  EXPECT_FALSE(box.exists("O.CAL"));
  EXPECT_FALSE(fs::exists(fs::path(box.dir()).parent_path() / "O.CAL"));
  EXPECT_EQ(box.tmpEntries(), 0);
}

}  // namespace
}  // namespace plix::e2e
