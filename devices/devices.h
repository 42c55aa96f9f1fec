// devices/devices.h: the small interfaces behind which the PC's devices
// stand: the keyboard, the display that shows the video memory, the printer
// and the clock.  The run picks the backends (session/choose_backends.h);
// the code above never knows which one it talks to.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace plix {

struct Machine;

// A keystroke as the BIOS delivers it: a character code (0 for an extended
// key) and a scan code.
struct KeyStroke {
  uint8_t ch = 0;
  uint8_t scan = 0;
};

// Thrown (never caught by a routine's trap) when the run must end: a used-up
// key script (status 3), a hang-up or termination noted at a wait for a key
// (status 128 + the signal), or a program that ends itself.  The program's main
// catches it, writes the screen out, removes what it must and exits.
struct RunEnded {
  int status;
  int signal = 0;  // the SIGHUP or SIGTERM that ended it (posix/session_signals.h)
};

// The kinds of look at the keyboard that a program makes while it works
// (Keyboard::pollDuringWork).
enum class WorkPoll {
  kStop,       // a load, a print: is the key that stops the work among those typed?
  kInterrupt,  // a redraw: is the next key one that cuts it short?
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Is a key waiting?  If so it is removed and returned.  Never blocks.
  virtual bool poll(Machine& m, KeyStroke* key) = 0;
  // Is a key waiting?  If so it is returned and stays waiting.  Never blocks.
  virtual bool peek(Machine&, KeyStroke*) { return false; }
  // A look while the program works: true, the key taken into *key, when a key
  // that `wanted` accepts was typed; every other key stays waiting, in the
  // order typed, for the next read.  This keyboard looks at the next key
  // only; a terminal looks at every key typed for a stop key (kStop), at the
  // next one for a redraw.  Never blocks.
  virtual bool pollDuringWork(Machine& m, WorkPoll /*kind*/,
                              const std::function<bool(KeyStroke)>& wanted, KeyStroke* key) {
    KeyStroke next;
    if (!peek(m, &next) || !wanted(next)) return false;
    return poll(m, key);
  }
  // Blocks until a key is waiting (it is not removed), or until the terminal
  // changes its size (Display::takeResize).  The display is brought up to
  // date first.  A key script that is used up throws RunEnded{3}; a
  // session signal noted (posix/session_signals.h) throws RunEnded too
  // (endRunIfSignalled).
  virtual void waitForKey(Machine& m) = 0;
  // Control passes to another program: keys the device has taken from the
  // user but not yet delivered go into the machine's type-ahead, where the
  // next program's keyboard finds them first.  A key script keeps its
  // place in the machine already.
  virtual void keepTypeAhead(Machine&) {}
};

class Display {
 public:
  virtual ~Display() = default;
  // Shows the machine's video memory, cursor and border as they are now.
  virtual void present(const Machine& m) = 0;
  // Gives the screen back to the shell (at the end of a run, or before a
  // program of another kind starts).
  virtual void suspend() {}
  // The next program of the session takes the screen over (a hand-over):
  // what is shown stays shown, and the terminal keeps its modes.
  virtual void handOff() {}
  // The size of the terminal the screen is shown on, in columns and rows;
  // false when there is none (a headless run).
  virtual bool size(int* /*cols*/, int* /*rows*/) const { return false; }
  // True once after the terminal changed its size (the wait for a key
  // returns then, with no key, for the program to draw the screen anew).
  virtual bool takeResize() { return false; }
  // Whether the screen shows colours: false on a terminal without them or
  // when the user asked for none (NO_COLOR).  A headless run has colours.
  virtual bool colours() const { return true; }
};

// The printer type a print job's bytes are made for: its name and its
// control strings for 10, 12 and 17 characters per inch and 6 and 8 lines
// per inch, as the bytes carry them (bracket codes expanded).  A printer
// that lays the bytes out as pages decodes them by it.
struct PrinterCodes {
  std::string name;
  std::string cpi10, cpi12, cpi17, lpi6, lpi8;
};

class Printer {
 public:
  virtual ~Printer() = default;
  static constexpr uint8_t kTimeOut = 0x01;  // status bit: time-out
  static constexpr uint8_t kReady = 0x90;    // selected, not busy
  // Sends one byte; returns the printer status (kTimeOut when it was not taken).
  virtual uint8_t sendByte(uint8_t b) = 0;
  virtual uint8_t status() = 0;
  // Ends the print job the bytes since the last endJob formed (a spooler
  // command sees the end of its input and is given a moment to finish).
  // False when the job is known to have failed (the command ended with an
  // error, or went away before it had read everything).
  virtual bool endJob() { return true; }
  // True when no printer is set up at all (nothing named, and no system
  // spooler found): a time-out then has that reason, not a printer that is
  // switched off.
  virtual bool missing() { return false; }
  // A print job begins, its bytes made for a printer of the type `codes`
  // describes.  A printer that passes the bytes on as they are ignores it.
  virtual void startJob(const PrinterCodes& /*codes*/) {}
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string dateText() = 0;  // "MM-DD-YYYY"
  virtual std::string timeText() = 0;  // "HH:MM:SS", 24-hour clock
};

}  // namespace plix
