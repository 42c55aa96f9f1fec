// Reading a file the user names (the profile, the key script): only a
// regular file within its limit is read; a device, a FIFO, a directory or a
// file too large is refused at once, with a reason, and never read from.
#include "posix/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace plix {
namespace {

TEST(RegularFile, OnlyARegularFileWithinItsLimitIsRead) {
  const testsupport::TempDir dir;
  const std::string base = dir.path().string() + "/";
  std::ofstream(base + "small") << "12345";
  std::ofstream(base + "large") << std::string(2000, 'x');
  ASSERT_EQ(::mkfifo((base + "fifo").c_str(), 0600), 0);
  struct Case {
    std::string path;
    bool read;
    const char* why;  // the reason given (empty: cannot be read at all)
  } const cases[] = {
      {base + "small", true, ""},
      {base + "large", false, "is larger than 1000 bytes"},
      {base + "fifo", false, "is not a regular file (a device, a pipe or a socket)"},
      {"/dev/zero", false, "is not a regular file (a device, a pipe or a socket)"},
      {base, false, "is a directory, not a file"},
      {base + "missing", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string bytes = "before", why = "before";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(readRegularFile(c.path, 1000, &bytes, &why), c.read);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));  // no wait
    if (c.read) {
      EXPECT_EQ(bytes, "12345");
    } else {
      EXPECT_EQ(why, c.why);
    }
  }
  std::string bytes, why;
  // The limit is inclusive.
  EXPECT_TRUE(readRegularFile(base + "large", 2000, &bytes, &why));
  EXPECT_EQ(bytes.size(), 2000u);
  EXPECT_FALSE(readRegularFile(base + "large", 1999, &bytes, &why));
}

}  // namespace
}  // namespace plix
