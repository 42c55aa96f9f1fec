// posix/printer.cpp: printer bytes to a file, a device or a command.
#include "posix/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace plix {
namespace {

long long nowMs() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// SIGPIPE ignored for the lifetime of the guard: a reader that went away
// turns a write into EPIPE instead of ending the program.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &old_);
  }
  ~IgnoreSigpipe() { ::sigaction(SIGPIPE, &old_, nullptr); }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

 private:
  struct sigaction old_ = {};
};

enum class Sent { kTaken, kTimedOut, kFailed };

// Writes one byte to a non-blocking descriptor, waiting at most timeOutMs for
// room.  kFailed: the descriptor is of no more use (reader gone, I/O error).
Sent writeByte(int fd, uint8_t b, int timeOutMs) {
  IgnoreSigpipe guard;
  const long long deadline = nowMs() + timeOutMs;
  for (;;) {
    const ssize_t n = ::write(fd, &b, 1);
    if (n == 1) return Sent::kTaken;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return Sent::kFailed;
    const long long left = deadline - nowMs();
    if (left <= 0) return Sent::kTimedOut;
    pollfd p = {fd, POLLOUT, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno != EINTR) return Sent::kFailed;
    if (r == 0) return Sent::kTimedOut;
    // Room, an error or a hang-up: the next write tells which.
  }
}

// Can a byte be written now?
bool writableNow(int fd) {
  pollfd p = {fd, POLLOUT, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT) && !(p.revents & (POLLERR | POLLHUP));
}

// No printer at all: every byte times out.
// No printer: every byte times out.  nothingSetUp: nothing was named and no
// spooler is there, rather than a setting that names no printer.
class NoPrinter : public Printer {
 public:
  explicit NoPrinter(bool nothingSetUp = false) : nothingSetUp_(nothingSetUp) {}
  uint8_t sendByte(uint8_t) override { return kTimeOut; }
  uint8_t status() override { return kTimeOut; }
  bool missing() override { return nothingSetUp_; }

 private:
  bool nothingSetUp_;
};

// A file or device, opened for appending.
class PathPrinter : public Printer {
 public:
  PathPrinter(std::string path, PrinterOptions options)
      : path_(std::move(path)), options_(options) {}
  ~PathPrinter() override { closeDevice(); }
  PathPrinter(const PathPrinter&) = delete;
  PathPrinter& operator=(const PathPrinter&) = delete;

  uint8_t sendByte(uint8_t b) override {
    if (!ensureOpen()) return kTimeOut;
    switch (writeByte(fd_, b, options_.timeOutMs)) {
      case Sent::kTaken: return kReady;
      case Sent::kTimedOut: return kTimeOut;
      case Sent::kFailed: break;
    }
    closeDevice();  // opened again for the next byte
    return kTimeOut;
  }
  uint8_t status() override { return ensureOpen() && writableNow(fd_) ? kReady : kTimeOut; }
  // The bytes are on the file or device already; the next job opens it anew.
  bool endJob() override {
    closeDevice();
    return true;
  }

 private:
  bool ensureOpen() {
    if (fd_ >= 0) return true;
    // A device that is not there (a printer unplugged) must not come back as
    // a plain file in /dev that would swallow every later printout.
    const bool device = path_.rfind("/dev/", 0) == 0;
    const int flags =
        O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (device ? 0 : O_CREAT);
    do {
      fd_ = ::open(path_.c_str(), flags, 0666);
    } while (fd_ < 0 && errno == EINTR);
    return fd_ >= 0;
  }
  void closeDevice() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::string path_;
  PrinterOptions options_;
  int fd_ = -1;
};

// The standard input of `sh -c command`.
class CommandPrinter : public Printer {
 public:
  CommandPrinter(std::string command, PrinterOptions options)
      : command_(std::move(command)), options_(options) {}
  ~CommandPrinter() override { stop(); }
  CommandPrinter(const CommandPrinter&) = delete;
  CommandPrinter& operator=(const CommandPrinter&) = delete;

  uint8_t sendByte(uint8_t b) override {
    if (broken_) return kTimeOut;
    if (fd_ < 0 && !start()) return kTimeOut;
    switch (writeByte(fd_, b, options_.timeOutMs)) {
      case Sent::kTaken: return kReady;
      case Sent::kTimedOut: return kTimeOut;
      case Sent::kFailed: break;
    }
    // The command has gone: the rest of this job can no longer reach it (a
    // new command would make a second job of the rest), so every byte times
    // out until the job ends.
    stop();
    broken_ = true;
    return kTimeOut;
  }
  // A command not yet started is started by the first byte: ready.
  uint8_t status() override {
    if (broken_) return kTimeOut;
    return fd_ < 0 || writableNow(fd_) ? kReady : kTimeOut;
  }
  bool endJob() override {
    const bool started = fd_ >= 0 || broken_;
    const int exit = stop();
    const bool failed = broken_ || (started && exit > 0);
    broken_ = false;
    return !failed;
  }

 private:
  bool start() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
      ::close(ends[0]);
      ::close(ends[1]);
      return false;
    }
    if (pid == 0) {
      // The child: the pipe is its input, its output goes nowhere, and it
      // keeps none of the program's files.  It leads a process group of its
      // own, so that a command that hangs is ended with all it started.
      ::setpgid(0, 0);
      becomePrintoutReader(ends[0]);
      ::execl("/bin/sh", "sh", "-c", command_.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setpgid(pid, pid);  // as the child does: whichever runs first
    ::close(ends[0]);
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    fd_ = ends[1];
    pid_ = pid;
    return true;
  }

  // Closes the pipe (the command sees the end of its input) and waits for
  // the command to finish, up to the linger time.  A command still running
  // then is ended (its whole process group: first SIGTERM, then SIGKILL) and
  // reaped, never left behind.  Returns the command's exit status: 0
  // success, above 0 a failure (a signal counts as one), kHung when it had
  // to be ended, -1 never started.
  int stop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (pid_ <= 0) return -1;
    const pid_t pid = pid_;
    pid_ = -1;
    int exit = reap(pid, options_.lingerMs);
    if (exit != kHung) return exit;
    ::kill(-pid, SIGTERM);
    if (reap(pid, kGraceMs) == kHung) {
      ::kill(-pid, SIGKILL);
      int st = 0;
      while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
      }
    }
    ::kill(-pid, SIGKILL);  // what the command started and left in its group
    return kHung;
  }

  // Waits up to ms for pid to end; its exit status, or kHung.
  static int reap(pid_t pid, int ms) {
    const long long deadline = nowMs() + ms;
    for (;;) {
      int st = 0;
      const pid_t r = ::waitpid(pid, &st, WNOHANG);
      if (r == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : 128;
      if (r < 0 && errno != EINTR) return 128;  // not ours to wait for: gone
      if (nowMs() >= deadline) return kHung;
      ::usleep(5000);
    }
  }

  static constexpr int kHung = 1000;    // a status no command exits with
  static constexpr int kGraceMs = 500;  // from SIGTERM to SIGKILL

  std::string command_;
  PrinterOptions options_;
  int fd_ = -1;
  pid_t pid_ = -1;
  bool broken_ = false;  // the command went away during this job
};

}  // namespace

namespace {

// The system's spooler, looked for on the PATH only when something is first
// printed: every program of a session starts with a printer, and few print.
class SpoolerPrinter : public Printer {
 public:
  explicit SpoolerPrinter(PrinterOptions options) : options_(options) {}
  uint8_t sendByte(uint8_t b) override { return chosen().sendByte(b); }
  uint8_t status() override { return chosen().status(); }
  bool endJob() override { return !chosen_ || chosen_->endJob(); }
  bool missing() override { return chosen().missing(); }

 private:
  Printer& chosen() {
    if (!chosen_) {
      if (!findOnPath("lp").empty())
        chosen_ = std::make_unique<CommandPrinter>("lp -o raw", options_);
      else
        chosen_ = std::make_unique<NoPrinter>(/*nothingSetUp=*/true);
    }
    return *chosen_;
  }
  PrinterOptions options_;
  std::unique_ptr<Printer> chosen_;
};

}  // namespace

std::string findOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (!path || name.empty()) return {};
  std::string_view rest = path;
  while (true) {
    const size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + std::string(name);
    struct stat st;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return {};
}

std::unique_ptr<Printer> openPrinter(std::string_view setting, PrinterOptions options) {
  if (!setting.empty() && setting.front() == '|') {
    std::string command(setting.substr(1));
    if (command.find_first_not_of(" \t") == std::string::npos) return std::make_unique<NoPrinter>();
    return std::make_unique<CommandPrinter>(std::move(command), options);
  }
  if (!setting.empty()) return std::make_unique<PathPrinter>(std::string(setting), options);
  return std::make_unique<SpoolerPrinter>(options);
}

PrinterOptions printerOptionsFromEnvironment() {
  PrinterOptions options;
  const char* wait = std::getenv("PLIX_PRINTER_WAIT");
  if (wait && *wait) {
    char* end = nullptr;
    const long seconds = std::strtol(wait, &end, 10);
    if (*end == '\0' && seconds >= 0 && seconds <= kMaxPrinterWaitSeconds)
      options.lingerMs = static_cast<int>(seconds * 1000);
  }
  return options;
}

std::unique_ptr<Printer> printerFromEnvironment() {
  const char* setting = std::getenv("PLIX_PRINTER");
  return openPrinter(setting ? setting : "", printerOptionsFromEnvironment());
}

void becomePrintoutReader(int readEnd) {
  ::dup2(readEnd, 0);
  ::fcntl(0, F_SETFD, 0);  // kept across exec even if the pipe already was 0
  const int null = ::open("/dev/null", O_WRONLY);
  if (null >= 0) {
    ::dup2(null, 1);
    ::dup2(null, 2);
  }
  ::close_range(3, ~0U, 0);
  ::signal(SIGPIPE, SIG_DFL);
  ::signal(SIGXFSZ, SIG_DFL);  // ignored by this program, not by the command
}

}  // namespace plix
