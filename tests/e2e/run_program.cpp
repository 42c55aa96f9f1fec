/*
 * Runs a built program in a throwaway directory and hands back its exit status and captured
 * output. The directory lives as long as its Sandbox, so files written before a run, or left by an
 * earlier one, are there for the next. Each run forks, sets up directory, environment and
 * descriptors in the child only, then waits, so runs follow one another.
 */
#include "tests/e2e/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace plix::e2e {
namespace fs = std::filesystem;

std::string binaryPath(const std::string& program) {
  const char* bin = std::getenv("PLIX_BIN");
  return std::string(bin ? bin : ".") + "/" + program;
}

Sandbox::Sandbox() {
  std::string templ = (fs::temp_directory_path() / "plix-e2e-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp");
  dir_ = templ;
  tmp_ = dir_ + "/.tmp";
  fs::create_directory(tmp_);
}

Sandbox::~Sandbox() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void Sandbox::write(const std::string& name, const std::string& content) const {
  std::ofstream(path(name), std::ios::binary) << content;
}

// A missing file reads as "", the same as an empty one; exists() tells them apart.
std::string Sandbox::read(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool Sandbox::exists(const std::string& name) const { return fs::exists(path(name)); }

int Sandbox::tmpEntries() const {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmp_)) ++n;
  return n;
}

static std::string slurp(int fd) {
  std::string s;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
  return s;
}

RunResult Sandbox::run(const std::string& program, const std::map<std::string, std::string>& env,
                       const std::string& arg) const {
  // An empty arg means no argument at all; passing a real empty string takes the vector overload.
  return run(program, env,
             arg.empty() ? std::vector<std::string>{} : std::vector<std::string>{arg});
}

RunResult Sandbox::run(const std::string& program, const std::map<std::string, std::string>& env,
                       const std::vector<std::string>& args) const {
  const std::string exe = program.front() == '/' ? program : binaryPath(program);
  // The ".." puts both capture files in dir_, so they never count in tmpEntries().
  const std::string outPath = tmp_ + "/../.out", errPath = tmp_ + "/../.err";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir_.c_str()) != 0) _exit(127);
    setenv("TMPDIR", tmp_.c_str(), 1);
    unsetenv("PLIX_MACHINE");
    // Applied last, so a caller's env can override TMPDIR or put PLIX_MACHINE back.
    for (const auto& [k, v] : env) {
      if (v.empty())
        unsetenv(k.c_str());
      else
        setenv(k.c_str(), v.c_str(), 1);
    }
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // A pending alarm survives execv, so SIGALRM reaches a program still running after 60 seconds.
    alarm(60);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    // _exit skips the exit handlers and stdio buffers copied from the test process; a failed exec
    // shows as status 127.
    _exit(127);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  RunResult r;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  const int o = open(outPath.c_str(), O_RDONLY), e = open(errPath.c_str(), O_RDONLY);
  r.out = slurp(o);
  r.err = slurp(e);
  close(o);
  close(e);
  unlink(outPath.c_str());
  unlink(errPath.c_str());
  return r;
}

}  // namespace plix::e2e
