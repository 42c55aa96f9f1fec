// terminal/terminal.h: the terminal backend (ncurses), keyboard and
// display of an interactive run.
//
// The display shows the machine's video memory as the PC's screen would: the
// rows of the workspace's screenLines (25 unless it is 7 to 32), the columns of
// the video mode (40 or 80), the sixteen text colours (grey in the monochrome
// modes 0 and 2), the PC character set as Unicode, the hardware cursor in its
// shape (hidden, normal or tall) and the bell.  The terminal area beyond the
// PC screen shows the border colour.  It repaints on present(), which the
// keyboard also does before it waits and now and then while it is polled, so
// that progress shows during long work.
//
// The keyboard turns the terminal's keys into the PC's character and scan
// codes: cursor keys, Home, End, PgUp, PgDn, Ins, Del, F1 to F12, Alt with a
// letter, digit, minus or equals (Esc prefix), Ctrl letters, Backspace, Enter,
// Tab and Shift+Tab, and Ctrl with the cursor keys where the terminal tells
// them apart.
//
// Keys typed ahead survive a hand-over: keepTypeAhead() moves those read but
// not delivered into the machine's type-ahead, and the next program's
// terminal delivers them before anything typed since.
//
// The terminal's modes: one session keeps the terminal in its own modes from
// its first program's start to its end; a hand-over (handOff) leaves them
// and the screen as they are, so no key typed in that instant is echoed or
// read as in the shell's line mode.  The modes of the shell are learnt by the
// session's first program and passed on in the environment
// (PLIX_SHELL_MODES, read only inside a session); each program gives them
// back when it ends other than by a hand-over: on suspend(), on destruction,
// at exit, and on a fatal signal, whose handler writes the reset bytes and
// sets the modes with async-signal-safe calls only and raises the signal
// again.  A SIGHUP or SIGTERM noted ends the run at the wait for a key
// (posix/session_signals.h).
//
// Reads: m.pc (video, cursor, border, mode, bellCount), m.ws.screenLines.
// Writes m.pc.typeAhead, and nothing else in the machine.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devices/devices.h"

namespace plix {

class TerminalBackend : public Keyboard, public Display {
 public:
  // Takes the terminal; null (and *error) when there is none to take.
  static std::unique_ptr<TerminalBackend> open(std::string* error);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  bool poll(Machine& m, KeyStroke* key) override;
  bool peek(Machine& m, KeyStroke* key) override;
  // A stop key is looked for among every key typed (the others stay, in
  // order); a redraw is cut short only by the next key.
  bool pollDuringWork(Machine& m, WorkPoll kind, const std::function<bool(KeyStroke)>& wanted,
                      KeyStroke* key) override;
  void waitForKey(Machine& m) override;
  void keepTypeAhead(Machine& m) override;
  void present(const Machine& m) override;
  // Gives the terminal back in the shell's modes (the next present() takes
  // it again).
  void suspend() override;
  // The next program of the session takes the terminal over as it is: the
  // screen stays and the modes are not touched.
  void handOff() override;
  // The terminal's columns and rows.
  bool size(int* cols, int* rows) const override;
  // False on a terminal without colours, and when NO_COLOR is set (not
  // empty): the screen is then drawn with bold and reverse video only.
  bool colours() const override { return colours_; }
  bool takeResize() override {
    const bool was = resizeNoted_;
    resizeNoted_ = false;
    return was;
  }

 private:
  TerminalBackend() = default;
  bool start(std::string* error);
  // Reads what the terminal has typed into pending_; waits up to timeoutMs
  // for the first key (0: not at all).
  void readInput(int timeoutMs);
  // Puts the keys of the machine's type-ahead before those in pending_.
  void takeTypeAhead(Machine& m);
  void decodeEscapeSequence(char introducer);
  void decode(bool isKeyCode, unsigned code);
  // The colour pair of PC colours fg (0..15) on bg (0..15), grey in the
  // monochrome modes; *extra gets kBold and kReverse where colours fall short.
  short cellStyle(int fg, int bg, bool mono, int* extra);
  short pairFor(int fg, int bg);
  void applyCursorShape(int shape);

  static constexpr int kBold = 1, kReverse = 2;
  bool active_ = false;       // curses has the terminal
  bool utf8_ = false;         // the terminal is written in UTF-8
  bool resized_ = false;      // the terminal changed its size: repaint all
  bool resizeNoted_ = false;  // and the program has not yet been told
  bool colours_ = false;
  int colourCount_ = 0;  // 256, 16 or 8 usable colours
  int shape_ = -1;       // cursor shape last set: 0 hidden, 1 normal, 2 tall
  int lastBell_ = -1;    // bellCount seen at the last present (-1: none yet)
  short nextPair_ = 1;
  short pairs_[256][256] = {};  // colour pair of (fg, bg) terminal colours; 0 = none yet
  std::vector<std::pair<int, uint8_t>> namedCodes_;  // curses key code, PC scan code
  std::deque<KeyStroke> pending_;
  std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace plix
