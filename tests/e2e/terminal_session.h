// tests/e2e/terminal_session.h: running a real binary of the build on a
// pseudo-terminal, as a user at a terminal would: 80 by 25 (or another size),
// TERM=xterm, no
// key script, in a Sandbox (its directory as the working directory, its tmp()
// as TMPDIR).  The test types keys and waits for what the program does.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "tests/e2e/run_program.h"

namespace plix::e2e {

class TerminalSession {
 public:
  // Starts PLIX_BIN/program on a terminal of cols by rows, with the extra
  // environment env; running() tells whether that worked.
  TerminalSession(const Sandbox& box, const std::string& program, int cols = 80, int rows = 25,
                  const std::map<std::string, std::string>& env = {});
  // Kills the program if it is still running.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Whether a pseudo-terminal could be had (a machine without them cannot
  // run these tests at all).
  bool started() const { return pid_ > 0; }
  bool running() const { return pid_ > 0 && !exited_; }
  pid_t pid() const { return pid_; }
  // Closes the terminal, as when its window is closed: the program gets a
  // hang-up (SIGHUP).  Nothing can be typed or read after it.
  void hangUp();
  // Writes keys to the terminal in one write, as a fast typist or a paste
  // delivers them.
  void type(std::string_view keys);
  // Whether the program has the terminal in its own key-by-key mode (line
  // editing off).  Between two programs of a hand-over the terminal is back
  // in line mode for a moment, where the Enter key arrives as a line feed, so
  // a test that types during a hand-over waits for this first.
  bool keyByKey() const;
  // Whether the terminal is in the shell's line mode: line editing and echo
  // both on, as a shell gives it to a program.
  bool shellModes() const;
  // Gives the terminal another size, as a window resized: the program gets
  // SIGWINCH.
  void resize(int cols, int rows);
  // Reads the program's output until done() holds or ms milliseconds pass;
  // whether done() held.
  bool waitUntil(const std::function<bool()>& done, int ms);
  // Until the program's output so far contains text.
  bool waitForOutput(std::string_view text, int ms);
  // Until the program ends; its exit status, or -1 when it did not end by
  // itself within ms milliseconds or was killed by a signal.
  int waitForExit(int ms);
  // The texts the program has written so far, its escape sequences left out:
  // enough to tell in a failure message what the screen showed.
  std::string plainOutput() const;

 private:
  void readOutput(int ms);
  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  int status_ = -1;
  std::string output_;
};

}  // namespace plix::e2e
