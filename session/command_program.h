// session/command_program.h: what both command programs (plix3, plix4) do
// between their start and the body of a command, and between its end and the
// hand-back to the main program.
//
// Start-up: without the main program's machine (no PLIX_MACHINE, or a
// workspace whose workspaceActive is false) the program ends at once, silently,
// with status 0.  A hang-up or termination (posix/session_signals.h)
// runs no command, or ends the one running at its next wait for a key, and
// hands back to the main program at once, which ends the session.
// Otherwise it dispatches on cmdKey: the first command whose
// letter equals cmdKey runs; any other key runs no command.  Every way out of a
// command (done, abandoned, failed) continues with the return path.
//
// Return path: close fileNo, show ReturningToSheet, erase the entry row from column
// 7, memWarnCount = 0, the program's own finishing step (plix3: pageNumber = 1
// and the end of a sheet-size change), hand control to "PLIX2".  A failing
// hand-back is reported by the error routine and the return path is taken
// again, so it is retried after each report.
// Reads: workspaceActive, falseValue, cmdKey, the letter codes, entryRow.
// Writes: fileNo (closed), msgNo, memWarnCount, errCode, errLine.
#pragma once

#include <span>

#include "devices/backends.h"
#include "machine/pc.h"

namespace plix {

struct CommandEntry {
  int16_t Workspace::*letter;  // the command letter's member, e.g. &Workspace::letterA
  void (*run)(Pc& pc);         // the whole command
};

struct CommandProgram {
  std::span<const CommandEntry> commands;
  void (*beforeHandBack)(Pc& pc) = nullptr;  // the program's own step of the return path
  void (*atStart)(Pc& pc) = nullptr;         // the program's own step of the start-up
  void (*onResize)(Pc& pc) = nullptr;        // the screen drawn anew for a resized terminal
};

// The main routine of a command program, on the devices chooseBackends
// picks; returns the exit status when the
// program ends without handing back (not started by the main program, or a
// used-up key script).
int runCommandProgram(const CommandProgram& program, ChooseBackends chooseBackends);

// The parts of the main routine, for tests: dispatch runs at most one command
// (a failure in it is reported, not propagated); returnPath does everything
// but the hand-back itself.
void dispatchCommand(Pc& pc, const CommandProgram& program);
void returnPath(Pc& pc, const CommandProgram& program);

}  // namespace plix
