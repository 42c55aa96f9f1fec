#include "tests/support/test_pc.h"

#include "workspace/start_values.h"

namespace plix {

TestPc::TestPc()
    : machine(newMachine()),
      pc(*machine, keyboard, display, printer, clock),
      ws(machine->ws) {
  fillStartValues(ws);
  ws.workspaceActive = ws.trueValue;
}

}  // namespace plix
