#include "tests/support/test_pc.h"

#include "platform/bios.h"
#include "workspace/start_values.h"

namespace plix {

TestPc::TestPc()
    : machine(newMachine()),
      pc(*machine, keyboard, display, printer, clock),
      ws(machine->ws) {
  fillStartValues(ws);
  ws.workspaceActive = ws.trueValue;
  biosSetVideoMode(pc, 3);  // 80 columns in colour, as the host starts
}

}  // namespace plix
