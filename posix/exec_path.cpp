// posix/exec_path.cpp: PATH search and exec.
#include "posix/exec_path.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plix {
namespace {

// Finds a program on a colon-separated search path and replaces this process with a program.
// findOnSearchPath feeds PATH to findOnPath, which tries the directories in order and returns the
// first candidate that isExecutableFile accepts. execProgram changes the signal state just before
// the exec and puts it back if the exec fails.
bool isExecutableFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string findOnPath(std::string_view name, std::string_view searchPath) {
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  size_t start = 0;
  for (;;) {
    const size_t colon = searchPath.find(':', start);
    std::string dir(searchPath.substr(
        start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    // "a::b" tries a, the current directory, then b; an empty search path tries the current
    // directory alone.
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + std::string(name);
    if (isExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return {};
    start = colon + 1;
  }
}

std::string findOnSearchPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  return findOnPath(name, path);
}

std::string execProgram(const std::string& path, const std::string& name) {
  std::string arg0 = name;
  char* argv[] = {arg0.data(), nullptr};
  // The signals this system ignores or holds are the other program's again.
  struct sigaction byDefault = {}, oldAction;
  // Ignored signals and the signal mask survive an exec, so both are reset by hand.
  byDefault.sa_handler = SIG_DFL;
  ::sigaction(SIGXFSZ, &byDefault, &oldAction);
  sigset_t none;
  sigemptyset(&none);
  sigset_t old;
  ::sigprocmask(SIG_SETMASK, &none, &old);
  ::execv(path.c_str(), argv);
  // Saved now, because the restoring calls below could overwrite errno.
  const int failed = errno;
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  ::sigaction(SIGXFSZ, &oldAction, nullptr);
  return std::strerror(failed);
}

}  // namespace plix
