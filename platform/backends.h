// platform/backends.h: the devices a run uses, chosen from its environment.
// The choice itself (chooseBackends, which may open the terminal) is in the
// run library, run/choose_backends.h, which only the programs' mains use;
// they hand it to the main routines as a ChooseBackends.
//
//   PLIX_KEYS=FILE     keys from the key script FILE (the run is headless),
//                      the position kept in the machine across hand-overs;
//                      otherwise the terminal (ncurses) is keyboard and display.
//   PLIX_SCREEN=FILE   the final screen is written to FILE when the run ends.
//   PLIX_SCREEN_ATTRS=FILE  and its attributes, two hex digits a cell.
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

// Picks the keyboard and display, the printer and the clock.  On failure
// returns backends with a null keyboard and sets *error.
using ChooseBackends = Backends (*)(std::string* error);

// At the end of a run: writes the screen to PLIX_SCREEN (its attributes to
// PLIX_SCREEN_ATTRS) when it is set
// (screenLines rows, or 25 when the workspace says nothing) and leaves the
// terminal.  Safe to call more than once.
void finishRun(const Machine& m, Display& display);

// Factories for the chooser, also for tests.
std::unique_ptr<Printer> printerFromEnvironment();
std::unique_ptr<Clock> clockFromEnvironment();

}  // namespace plix
