// tests/support/memory_dir.h: the in-memory counterpart of TempDir
// (tests/support/scratch_dir.h) for tests whose files need not be on the
// disk: a MemoryFileSystem whose root is the current directory, with the
// same small interface (write, read, exists, names, entries).  Give `files`
// to every Pc of the test that should see the same files, or look into the
// file system of a TestPc:
//   MemoryDir dir;  CommandPc c(dir.files, "ONE{Enter}");
//   TestPc t;  MemoryDir dir(t.files);
// Nothing is left behind: PLIX_MSG, which tests point at a message file built
// in here (tests/support/message_file_fixture.h), comes back at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fake/memory_file_system.h"

namespace plix::testsupport {

class MemoryDir {
 public:
  MemoryDir() : MemoryDir(own_) {}
  explicit MemoryDir(MemoryFileSystem& shared) : files(shared) {
    if (const char* m = std::getenv("PLIX_MSG")) savedMsg_ = m, hadMsg_ = true;
  }
  ~MemoryDir() {
    if (hadMsg_)
      setenv("PLIX_MSG", savedMsg_.c_str(), 1);
    else
      unsetenv("PLIX_MSG");
  }
  MemoryDir(const MemoryDir&) = delete;
  MemoryDir& operator=(const MemoryDir&) = delete;

  // Writes (or replaces) the file name in the directory.
  void write(const std::string& name, std::string_view bytes) { files.addFile(name, bytes); }
  // The bytes of the file name; empty when there is none.
  std::string read(const std::string& name) const { return files.contents(name); }
  bool exists(const std::string& name) const { return files.exists(name); }
  void remove(const std::string& name) { files.remove(name); }
  void makeDirectory(const std::string& name) { files.addDirectory(name); }
  // Copies a file of the disk (a fixture of the source tree) in as name.
  void copyFrom(const std::filesystem::path& source, const std::string& name) {
    std::ifstream in(source, std::ios::binary);
    write(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  // The names in the directory, sorted.
  std::vector<std::string> names() const { return files.names("/"); }
  int entries() const { return static_cast<int>(names().size()); }

  MemoryFileSystem& files;

 private:
  MemoryFileSystem own_;  // unused when the files are shared
  std::string savedMsg_;
  bool hadMsg_ = false;
};

}  // namespace plix::testsupport
