// Finding "homeback" on the search path.
#include "posix/exec_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/prseq/prseq_fixture.h"

namespace plix::prseq_test {
namespace {

// Builds small directory trees and checks which entry of a colon-separated path findOnPath picks
// for a name. The helper writes a script and sets its mode, so that candidates differ only in
// whether they may be executed.
void makeProgram(const fs::path& p, bool executable) {
  fs::create_directories(p.parent_path());
  // The temporary stream closes at the end of this statement, so the text is on file before the
  // mode changes.
  std::ofstream(p) << "#!/bin/sh\nexit 0\n";
  fs::permissions(
      p, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

TEST(FindOnPath, TakesTheFirstExecutableRegularFile) {
  TempDir t;
  const fs::path a = t.path() / "a", b = t.path() / "b", c = t.path() / "c", d = t.path() / "d";
  makeProgram(a / "homeback", false);      // not executable
  // Directories normally carry execute bits too, so testing permissions alone would accept this
  // one.
  fs::create_directories(b / "homeback");  // a directory
  makeProgram(c / "homeback", true);
  makeProgram(d / "homeback", true);
  const std::string path = a.string() + ":" + b.string() + ":" + c.string() + ":" + d.string();
  EXPECT_EQ(findOnPath("homeback", path), (c / "homeback").string());
  // With the entries swapped d wins, so path order decides.
  EXPECT_EQ(findOnPath("homeback", d.string() + ":" + c.string()), (d / "homeback").string());
}

TEST(FindOnPath, NothingFound) {
  TempDir t;
  makeProgram(t.path() / "other", true);
  EXPECT_EQ(findOnPath("homeback", t.str()), "");
  EXPECT_EQ(findOnPath("homeback", ""), "");
  // A directory that does not exist is passed over without an error.
  EXPECT_EQ(findOnPath("homeback", t.str() + "/missing:" + t.str()), "");
  EXPECT_EQ(findOnPath("", t.str()), "");
  // A name with a slash is never looked up, not even below a PATH entry.
  makeProgram(t.path() / "sub" / "homeback", true);
  EXPECT_EQ(findOnPath("sub/homeback", t.str()), "");
}

TEST(FindOnPath, AnEmptyEntryMeansTheCurrentDirectory) {
  TempDir t;
  makeProgram(t.path() / "homeback", true);
  const fs::path before = fs::current_path();
  fs::current_path(t.path());
  const std::string found = findOnPath("homeback", "/nonexistent-dir::/also-missing");
  // The current directory belongs to the whole process, so it is restored before the check and
  // before the temporary directory goes away.
  fs::current_path(before);
  EXPECT_EQ(found, "./homeback");
}

}  // namespace
}  // namespace plix::prseq_test
