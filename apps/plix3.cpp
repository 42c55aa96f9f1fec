// plix3: the command program of Configure and Print.
#include <array>

#include "configure/configure.h"
#include "configure/matrix.h"
#include "display/screen_fit.h"
#include "print/print_command.h"
#include "printout/page_printer.h"
#include "session/choose_backends.h"
#include "session/command_program.h"

namespace {

void atStart(plix::Pc& pc) { pc.ws.sizeChanged = pc.ws.falseValue; }

void beforeHandBack(plix::Pc& pc) {
  pc.ws.pageNumber = 1;
  plix::finishSizeChange(pc);
}

// The devices of every program, with the printer that lays Print's bytes out
// as PDF pages where PLIX_PRINTER asks for pages (printout/page_printer.h).
plix::Backends chooseDevices(std::string* error) {
  plix::Backends b = plix::chooseBackends(error);
  if (b.keyboard) b.printer = plix::pagePrinterFromEnvironment();
  return b;
}

}  // namespace

int main() {
  static const std::array<plix::CommandEntry, 2> commands{{
      {&plix::Workspace::letterC, plix::CONFIGURE},
      {&plix::Workspace::letterP, plix::PRINT},
  }};
  static const plix::CommandProgram program{commands, beforeHandBack, atStart,
                                            plix::fitScreenToTerminal};
  return plix::runCommandProgram(program, chooseDevices);
}
