// The programs as installed: started from another directory, they find each
// other in their bin directory and the message file in share/plix.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/e2e/run_program.h"

namespace plix::e2e {
namespace {

TEST(Install, InstalledProgramsFindEachOtherAndTheMessageFile) {
  // The layout "cmake --install" makes (bin/ and share/plix/), copied here
  // rather than installed, since an install writes its manifest into the
  // build tree.
  Sandbox box;
  const std::string prefix = box.path("prefix");
  std::filesystem::create_directories(prefix + "/bin");
  std::filesystem::create_directories(prefix + "/share/plix");
  for (const char* prog : {"plix2", "plix3", "plix4"})
    std::filesystem::copy_file(binaryPath(prog), prefix + "/bin/" + prog);
  std::filesystem::copy_file(binaryPath("PLIX.MSG"), prefix + "/share/plix/PLIX.MSG");

  // A command and back (plix2 starts plix4, which starts plix2 again), then
  // Save's file-name prompt with its help lines from the message file: the
  // same screen as the build tree's programs show.
  box.write("keys", "/A{Esc}{Esc}/S");
  const std::map<std::string, std::string> env{
      {"PLIX_KEYS", box.path("keys")}, {"PLIX_SCREEN", box.path("screen")}, {"PLIX_MSG", ""}};
  const RunResult built = box.run("plix2", env);
  ASSERT_EQ(built.status, 3) << built.err;  // the script ends at the prompt
  const std::string expected = box.read("screen");
  ASSERT_EQ(expected.find("PLIX.MSG is missing"), std::string::npos) << expected;

  const RunResult installed = box.run(prefix + "/bin/plix2", env);
  EXPECT_EQ(installed.status, 3) << installed.err;
  EXPECT_EQ(box.read("screen"), expected);
  EXPECT_EQ(box.tmpEntries(), 0);
}

}  // namespace
}  // namespace plix::e2e
