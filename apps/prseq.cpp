// apps/prseq.cpp: the printer-code utility, on a machine of its own.
#include "prseq/prseq.h"

#include <iostream>
#include <string>

#include "devices/backends.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "posix/session_signals.h"
#include "session/choose_backends.h"
#include "session/finish_run.h"

// Runs PRSEQ on its own machine and devices, then finishes the run on the display before
// leavePrseq produces the exit status. Without a keyboard the device choice has failed, and the
// program exits with 2.
int main() {
  plix::watchSessionSignals();
  std::string why;
  plix::Backends dev = plix::chooseBackends(&why);
  if (!dev.keyboard) {
    std::cerr << "prseq: " << why << '\n';
    return 2;
  }
  auto machine = plix::newMachine();  // PRSEQ shares nothing with the spreadsheet
  plix::Pc pc(*machine, *dev.keyboard, *dev.display, *dev.printer, *dev.clock, *dev.files);
  plix::PrseqEnd end;
  try {
    end = plix::PRSEQ(pc);
  } catch (const plix::RunEnded& stop) {
    // PRSEQ did not return here, so end keeps its defaults except for the status.
    end.status = stop.status;
  }
  plix::finishRun(*machine, *dev.display);
  return plix::leavePrseq(end, std::cerr);
}
