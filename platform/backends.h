// platform/backends.h: the devices a run uses, chosen from its environment.
//
//   PLIX_KEYS=FILE     keys from the key script FILE (the run is headless),
//                      the position kept in the machine across hand-overs;
//                      otherwise the terminal (ncurses) is keyboard and display.
//   PLIX_SCREEN=FILE   the final screen is written to FILE when the run ends.
//   PLIX_PRINTER       a path, "|command", or unset (lp -o raw where lp exists).
//   PLIX_CLOCK         "YYYY-MM-DD HH:MM:SS" fixes the clock.
#pragma once

#include <memory>
#include <string>

#include "platform/devices.h"

namespace plix {

struct Machine;

struct Backends {
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<Display> display;
  std::unique_ptr<Printer> printer;
  std::unique_ptr<Clock> clock;
};

// Picks the keyboard and display (script + headless, or the terminal), the
// printer and the clock.  A run that starts with a hang-up or termination
// noted (platform/session_signals.h) is headless and ends at its first wait
// for a key.  On failure (a key script that cannot be read, no
// terminal) returns backends with a null keyboard and sets *error.
Backends chooseBackends(std::string* error);

// At the end of a run: writes the screen to PLIX_SCREEN when it is set
// (screenLines rows, or 25 when the workspace says nothing) and leaves the
// terminal.  Safe to call more than once.
void finishRun(const Machine& m, Display& display);

// Factories used by chooseBackends, also for tests.
std::unique_ptr<Printer> printerFromEnvironment();
std::unique_ptr<Clock> clockFromEnvironment();

}  // namespace plix
