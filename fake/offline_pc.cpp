// fake/offline_pc.cpp: a PC without a terminal.
#include "fake/offline_pc.h"

#include "workspace/start_values.h"

namespace plix {

OfflinePc::OfflinePc()
    : machine(newMachine()),
      pc(*machine, keyboard, display, printer, clock, files),
      ws(machine->ws) {
  fillStartValues(ws);
  ws.workspaceActive = ws.trueValue;
}

}  // namespace plix
