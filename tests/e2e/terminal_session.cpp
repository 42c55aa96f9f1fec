/*
 * Starts a program on a pseudo-terminal in a child process and keeps the master end, through which
 * keys go in, output comes back and the terminal's modes and size are read or set. Output is
 * collected only inside waitUntil, on which waitForOutput and waitForExit are built: it tests a
 * condition, reads a slice into output_ and looks whether the child has ended. So plainOutput
 * holds just what the waits so far have read, and running() stays true until a wait has reaped the
 * child.
 */
#include "tests/e2e/terminal_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>

namespace plix::e2e {

TerminalSession::TerminalSession(const Sandbox& box, const std::string& program, int cols, int rows,
                                 const std::map<std::string, std::string>& env) {
  const std::string exe = binaryPath(program);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // The size goes in with the fork, so the program's first query already sees it. On failure pid_
  // is -1, which started() reports.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    if (chdir(box.dir().c_str()) != 0) _exit(127);
    setenv("TMPDIR", box.tmp().c_str(), 1);
    setenv("TERM", "xterm", 1);
    for (const char* name : {"PLIX_MACHINE", "PLIX_KEYS", "PLIX_SCREEN", "PLIX_SHELL_MODES"})
      unsetenv(name);
    // Set after the unsetting, so a PLIX_SCREEN in env reaches the program and one inherited from
    // the test run does not.
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    // A pending alarm survives the exec, so it can still end a program that hangs.
    alarm(60);
    execl(exe.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
}

TerminalSession::~TerminalSession() {
  if (running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void TerminalSession::hangUp() {
  if (master_ >= 0) close(master_);
  // The other methods take -1 as closed, and the destructor does not close the descriptor again.
  master_ = -1;
}

bool TerminalSession::keyByKey() const {
  // The master side reports the terminal modes that the program set.
  termios modes;
  return master_ >= 0 && tcgetattr(master_, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
}

bool TerminalSession::shellModes() const {
  termios modes;
  return master_ >= 0 && tcgetattr(master_, &modes) == 0 && (modes.c_lflag & ICANON) != 0 &&
         (modes.c_lflag & ECHO) != 0;
}

void TerminalSession::resize(int cols, int rows) {
  if (master_ < 0) return;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &size);
}

void TerminalSession::type(std::string_view keys) {
  if (master_ < 0) return;
  [[maybe_unused]] const ssize_t n = write(master_, keys.data(), keys.size());
}

void TerminalSession::readOutput(int ms) {
  pollfd p{master_, POLLIN, 0};
  if (master_ < 0 || poll(&p, 1, ms) <= 0) return;
  char buf[4096];
  const ssize_t n = read(master_, buf, sizeof buf);
  if (n > 0) output_.append(buf, static_cast<size_t>(n));
}

// A condition that is never true makes this a pause that goes on collecting output.
bool TerminalSession::waitUntil(const std::function<bool()>& done, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    readOutput(20);
    if (!exited_ && pid_ > 0) {
      int st = 0;
      if (waitpid(pid_, &st, WNOHANG) == pid_) {
        exited_ = true;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        readOutput(20);  // what it wrote last
        return done();   // nothing more will come
      }
    }
  }
  return true;
}

bool TerminalSession::waitForOutput(std::string_view text, int ms) {
  // Searches the raw output, so a text with an escape sequence in its middle is not found.
  return waitUntil([&] { return output_.find(text) != std::string::npos; }, ms);
}

std::string TerminalSession::plainOutput() const {
  std::string s;
  for (size_t i = 0; i < output_.size(); ++i) {
    const char c = output_[i];
    if (c == '\x1b') {  // ESC, an optional [ or ( or ), then up to the final letter
      size_t j = i + 1;
      if (j < output_.size() && (output_[j] == '[' || output_[j] == '(' || output_[j] == ')')) ++j;
      while (j < output_.size() && !std::isalpha(static_cast<unsigned char>(output_[j]))) ++j;
      i = j;
      // The blank keeps apart texts written at different places: "\x1b[2;5HA1" gives " A1".
      s += ' ';
    } else if (static_cast<unsigned char>(c) >= ' ') {
      s += c;
    }
  }
  return s;
}

int TerminalSession::waitForExit(int ms) {
  if (!waitUntil([&] { return exited_; }, ms)) return -1;
  return status_;
}

}  // namespace plix::e2e
