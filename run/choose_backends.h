// run/choose_backends.h: the run library: which devices a program's run
// uses, chosen from its environment (see platform/backends.h for the
// variables).  It is the one place that knows the terminal backend; only the
// programs' mains link it, and they pass chooseBackends to their main
// routines, so that everything below can be run with other devices.
//
//   PLIX_KEYS=FILE     keys from the key script FILE (the run is headless),
//                      the position kept in the machine across hand-overs;
//                      otherwise the terminal (ncurses) is keyboard and display.
//
// Reads and writes no workspace member.
// On failure nothing is opened; see chooseBackends.
#pragma once

#include <string>

#include "platform/backends.h"

namespace plix {

// Picks the keyboard and display (script + headless, or the terminal), the
// printer and the clock.  A run that starts with a hang-up or termination
// noted (platform/session_signals.h) is headless and ends at its first wait
// for a key.  On failure (a key script that cannot be read, no terminal)
// returns backends with a null keyboard and sets *error.
Backends chooseBackends(std::string* error);

}  // namespace plix
