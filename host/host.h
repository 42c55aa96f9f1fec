// host/host.h: plix2, the main program's stand-in: just enough of the
// spreadsheet's main program for the command programs to run and for a
// person to use them.
//
// A fresh start creates the machine (PLIX_MACHINE names it for the programs
// that follow), fills the workspace with the constants and built-in settings,
// opens the message file and the record-buffer file, clears the sheet once
// and shows it.  A start with PLIX_MACHINE set is a command program handing
// back: the host maps that machine and shows what changed.  The host then lets
// the user move the cell cursor, type entries, and use the slash menu: / then
// A, L, S (plix4), C, P (plix3), Q (quit).  Quitting removes the machine.
#pragma once

#include "platform/backends.h"

namespace plix {

// The main routine of plix2; chooseBackends picks the devices of the run.
int hostMain(int argc, char** argv, ChooseBackends chooseBackends);

}  // namespace plix
