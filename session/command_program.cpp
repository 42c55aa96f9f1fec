// session/command_program.cpp: the command programs' main routine.
#include "session/command_program.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/error.h"
#include "devices/backends.h"
#include "dos/dos_files.h"
#include "posix/handover.h"
#include "posix/session_signals.h"
#include "session/finish_run.h"
#include "ui/error_routine.h"
#include "ui/message_numbers.h"
#include "ui/message_rows.h"
#include "ui/prtscrn.h"
#include "ui/screen_areas.h"

namespace plix {

void dispatchCommand(Pc& pc, const CommandProgram& program) {
  Workspace& ws = pc.ws;
  // The main routine's trap: a failure is reported and the return path follows.
  trap(pc, [&] {
    for (const CommandEntry& c : program.commands) {
      if (ws.cmdKey == ws.*(c.letter)) {
        c.run(pc);
        return;
      }
    }
  });
}

void returnPath(Pc& pc, const CommandProgram& program) {
  Workspace& ws = pc.ws;
  trap(pc, [&] {
    dosClose(pc, ws.fileNo);
    // A notice the command left (msgText, "Saved BUDGET.CAL") waits for the
    // main program to show it; "Returning" shows meanwhile.
    const Text notice = ws.msgText;
    ws.msgText.clear();
    ws.msgNo = msg::kReturningToSheet;
    showMessage(pc);
    ws.msgText = notice;
    ws.scrRow = ws.entryRow;
    ws.scrCol = 7;
    ERASEOL(pc);
    ws.memWarnCount = 0;
    if (program.beforeHandBack) program.beforeHandBack(pc);
  });
}

int runCommandProgram(const CommandProgram& program, ChooseBackends chooseBackends) {
  watchSessionSignals();
  const char* path = std::getenv("PLIX_MACHINE");
  // Started without the main program: its workspace would be all zero, so
  // workspaceActive equals falseValue and the program ends at once.
  if (!path || !*path) return 0;
  std::string error;
  auto mapped = MappedMachine::attach(path, &error);
  if (!mapped) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  Machine& m = mapped->machine();
  if (m.ws.workspaceActive == m.ws.falseValue) return 0;

  Backends devices = chooseBackends(&error);
  if (!devices.keyboard) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  Pc pc(m, *devices.keyboard, *devices.display, *devices.printer, *devices.clock, *devices.files);
  pc.onResize = program.onResize;
  try {
    if (program.atStart) program.atStart(pc);
    if (sessionSignal() == 0) dispatchCommand(pc, program);
    for (;;) {
      returnPath(pc, program);
      // A failing hand-back is reported and the return path is taken again.
      trap(pc, [&] { handOver(pc, "PLIX2"); });
    }
  } catch (const RunEnded& end) {
    // A hang-up or termination: the host keeps the unsaved changes and ends
    // the session (the signal is pending again when it starts).
    if (end.signal != 0) {
      try {
        trap(pc, [&] { handOver(pc, "PLIX2"); });
      } catch (const RunEnded&) {
        // The host cannot be started: this program ends the session.
      }
    }
    finishRun(m, *devices.display);
    mapped->remove();
    return end.status;
  }
}

}  // namespace plix
