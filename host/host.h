// host/host.h: plix2, the main program's stand-in: just enough of the
// spreadsheet's main program for the command programs to run and for a
// person to use them.
//
// A fresh start creates the machine (PLIX_MACHINE names it for the programs
// that follow), fills the workspace with the constants and built-in settings,
// opens the message file and the record-buffer file, clears the sheet once,
// loads the sheet file named on the command line (plix2 FILE) and shows it.
// A start with PLIX_MACHINE set is a command program handing back: the host
// maps that machine and shows what changed.  Either way the formulas are
// then recomputed (host/recalc.h).  The host lets the user move the cell
// cursor (host/sheet_view.h), type and edit entries (host/entry.h), clear a
// cell (Del), recompute (F9), see the help (F1, host/help.h), undo the last
// command or entry (Alt+Backspace, host/undo.h), and use the slash menu: /
// then A, L, S (plix4), C, P (plix3), the host's own I, D, R, M, B, W, F, G
// (host/sheet_commands.h), U (undo), Q (quit).  Before Arrange, Load,
// Configure, each of its own commands and each entry the host keeps the
// copy for undo.
// Quitting removes the machine.
#pragma once

#include "devices/backends.h"

namespace plix {

// The main routine of plix2; chooseBackends picks the devices of the run.
int hostMain(int argc, char** argv, ChooseBackends chooseBackends);

}  // namespace plix
