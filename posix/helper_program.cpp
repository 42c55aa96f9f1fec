// posix/helper_program.cpp: helper programs and private directories (see
// helper_program.h).
#include "posix/helper_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "posix/handover.h"

namespace plix {

// Runs a helper binary from this program's own directory and manages the files around it.
// runHelperProgram checks the binary, forks, rewires the child's descriptors and signals, then
// reads the error pipe to its end before waiting for the exit status. The directory and file
// functions work independently of it. Failures come back as return values or error text.
std::string helperProgramPath(std::string_view program) {
  return binaryDirectory() + "/" + std::string(program);
}

HelperRun runHelperProgram(std::string_view program, const std::vector<std::string>& args) {
  HelperRun run;
  const std::string path = helperProgramPath(program);
  if (::access(path.c_str(), X_OK) != 0) {
    run.errors = std::strerror(errno);
    return run;
  }
  std::vector<std::string> owned{std::string(program)};
  owned.insert(owned.end(), args.begin(), args.end());
  // The pointers lead into the strings of owned, so owned must be complete before they are taken
  // and must outlive the execv.
  std::vector<char*> argv;
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    run.errors = std::strerror(errno);
    return run;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    run.errors = std::strerror(errno);
    ::close(ends[0]);
    ::close(ends[1]);
    return run;
  }
  if (pid == 0) {
    // Descriptors made by dup2 are not close-on-exec, so 0, 1 and 2 stay open in the helper while
    // everything from 3 up is closed.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
    }
    ::dup2(ends[1], 2);
    ::close_range(3, ~0U, 0);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // An ignored signal would stay ignored across the exec.
    for (int s : {SIGPIPE, SIGXFSZ, SIGHUP, SIGTERM, SIGINT, SIGQUIT}) ::signal(s, SIG_DFL);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(ends[1]);
  // Set once the fork has succeeded; an execv that fails in the child shows up as status 127.
  run.started = true;
  char buf[4096];
  // The parent has closed its own write end, so read returns 0 once no process holds the pipe open
  // for writing.
  for (;;) {
    const ssize_t n = ::read(ends[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // With 8000 bytes held and 4096 just read, 192 are kept. Reading goes on after the limit, so
    // the helper cannot block on a full pipe.
    const size_t room = kHelperErrorBytes - std::min(kHelperErrorBytes, run.errors.size());
    run.errors.append(buf, std::min(room, static_cast<size_t>(n)));
  }
  ::close(ends[0]);
  int st = 0;
  while (::waitpid(pid, &st, 0) < 0) {
    if (errno != EINTR) {
      run.status = 128;
      return run;
    }
  }
  // An exit code of 3 gives 3; death by SIGTERM (15) gives 143.
  run.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
  return run;
}

std::string makePrivateDirectory(std::string* error) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + "/plixconv-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    *error = std::strerror(errno);
    return {};
  }
  return pattern;
}

void removePrivateDirectory(const std::string& dir) {
  if (dir.empty()) return;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      // unlink does not remove subdirectories, so if there is one, the rmdir at the end fails and
      // the directory stays.
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      ::unlink((dir + "/" + e->d_name).c_str());
    }
    ::closedir(d);
  }
  ::rmdir(dir.c_str());
}

bool readWholeHostFile(const std::string& path, size_t maxBytes, std::string* bytes) {
  // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the fstat test then refuses
  // it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  bytes->clear();
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    // Tested before appending, so *bytes stays within maxBytes. A file of exactly maxBytes is
    // accepted; after a failure here *bytes holds the part read so far.
    if (bytes->size() + static_cast<size_t>(n) > maxBytes) {
      ::close(fd);
      return false;
    }
    bytes->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace plix
