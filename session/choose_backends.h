// session/choose_backends.h: which devices a program's run uses, chosen from
// its environment.  It is the one place that knows the terminal backend; the
// programs' mains pass chooseBackends to their main routines, so that
// everything below can be run with other devices.
//
//   PLIX_KEYS=FILE     keys from the key script FILE (the run is headless),
//                      the position kept in the machine across hand-overs;
//                      otherwise the terminal (ncurses) is keyboard and display.
//   PLIX_PRINTER       a path, "|command", or unset (posix/printer.h).
//   PLIX_CLOCK         "YYYY-MM-DD HH:MM:SS" fixes the clock (posix/clock.h).
// The files are the operating system's (posix/posix_file_system.h).
//
// Reads and writes no workspace member.
// On failure nothing is opened; see chooseBackends.
#pragma once

#include <string>

#include "devices/backends.h"

namespace plix {

// Picks the keyboard and display (script + headless, or the terminal), the
// printer, the clock and the file system.  A run that starts with a hang-up or termination
// noted (posix/session_signals.h) is headless and ends at its first wait
// for a key.  On failure (a key script that cannot be read, no terminal)
// returns backends with a null keyboard and sets *error.
Backends chooseBackends(std::string* error);

}  // namespace plix
