// tests/e2e/run_program.h: running the real binaries of the build from tests.
// PLIX_BIN names the build directory (CTest sets it).  Each run gets its own
// fresh temporary directory as TMPDIR and working directory, so a test can
// check that nothing (no machine directory) is left behind.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace plix::e2e {

// The path of a binary of the build: PLIX_BIN/program.
std::string binaryPath(const std::string& program);

struct RunResult {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  const std::string& dir() const { return dir_; }
  const std::string& tmp() const { return tmp_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void write(const std::string& name, const std::string& content) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Runs PLIX_BIN/program (or program itself, given as an absolute path) in dir() with TMPDIR =
  // tmp() and the given extra environment (a value "" unsets the variable).  Times out after 60 s.
  RunResult run(const std::string& program, const std::map<std::string, std::string>& env = {},
                const std::string& arg = "") const;
  // The same with any number of arguments.
  RunResult run(const std::string& program, const std::map<std::string, std::string>& env,
                const std::vector<std::string>& args) const;
  // Entries left in tmp() (machine directories would show here).
  int tmpEntries() const;

 private:
  std::string dir_, tmp_;
};

}  // namespace plix::e2e
