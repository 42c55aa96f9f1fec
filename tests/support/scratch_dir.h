// tests/support/scratch_dir.h: directories for tests (and benchmarks) that
// touch real files.
//   TempDir     a fresh directory under the system's temporary directory,
//               removed with everything in it when the object goes;
//   ScratchDir  a TempDir made the current directory for the life of the
//               object.  The previous current directory comes back at the
//               end, and so does PLIX_MSG, which tests point at a message
//               file built in here (tests/support/message_file_fixture.h).
// Header-only and free of GoogleTest, so that the benchmarks can use it.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace plix::testsupport {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    do {
      path_ = std::filesystem::temp_directory_path() /
              ("plix_test_" + std::to_string(rd()) + std::to_string(rd()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

  // Writes (or replaces) the file name in the directory.
  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The bytes of the file name; empty when there is none.
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
  // The names in the directory, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  int entries() const { return static_cast<int>(names().size()); }

 private:
  std::filesystem::path path_;
};

class ScratchDir : public TempDir {
 public:
  ScratchDir() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path());
    if (const char* m = std::getenv("PLIX_MSG")) savedMsg_ = m, hadMsg_ = true;
  }
  // Leaves the directory before the TempDir part removes it.
  ~ScratchDir() {
    std::filesystem::current_path(previous_);
    if (hadMsg_)
      setenv("PLIX_MSG", savedMsg_.c_str(), 1);
    else
      unsetenv("PLIX_MSG");
  }

 private:
  std::filesystem::path previous_;
  std::string savedMsg_;
  bool hadMsg_ = false;
};

}  // namespace plix::testsupport
