// posix/printer.h: the printer backends behind Printer (devices/devices.h).
//
// The setting (PLIX_PRINTER) chooses where the bytes go:
//   a path       the file or device, opened for appending without blocking;
//                a file is created when missing (a path under /dev/ never
//                is); opened again on the next byte when it could not be
//                opened (a printer switched on later);
//   "|command"   the standard input of `sh -c command` (its output is thrown
//                away so that it never writes over the screen); started on
//                the first byte of a job and ended by endJob, so that one
//                job reaches the command (a spooler) as one job.  A command
//                that goes away during a job is not started again for the
//                rest of it: those bytes time out, and endJob reports the
//                job as failed, as it does for a command that ended with an
//                error status, and for one still running when the job has
//                been sent and the linger time is over: that one is ended
//                (its process group), never left running;
//   empty/unset  "|lp -o raw" where lp is found on PATH, else no printer.
//                (plix3, the program that prints, has a printer that makes
//                PDF pages for an empty setting and for a .pdf file instead:
//                printout/page_printer.h.)
// A byte the printer cannot take within the time-out, a printer that is
// missing or a command that has ended answers Printer::kTimeOut: the program
// asks the user and never hangs.  A reader that went away never kills the
// program (SIGPIPE is ignored while writing).  The descriptors are closed on
// exec, so a hand-over ends the print job.  No workspace member is touched.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "devices/devices.h"

namespace plix {

struct PrinterOptions {
  int timeOutMs = 2000;  // how long one byte may wait for the printer
  // At the end of a job, how long to wait for a command to finish; one
  // still running then is ended and the job reported as failed.
  int lingerMs = 10000;
};

inline constexpr long kMaxPrinterWaitSeconds = 3600;

// The options the environment sets: PLIX_PRINTER_WAIT, whole seconds 0 to
// 3600, is the linger time (another value is ignored).
PrinterOptions printerOptionsFromEnvironment();

// The printer a setting names (see above).
std::unique_ptr<Printer> openPrinter(std::string_view setting, PrinterOptions options = {});
// The printer PLIX_PRINTER names now.
std::unique_ptr<Printer> printerFromEnvironment();

// The full path of an executable `name` found on PATH; empty when none.
std::string findOnPath(std::string_view name);

// In a child just forked to take a printout on its standard input: readEnd
// becomes that input, its output goes nowhere (it must never write over the
// screen), it keeps no other file of this program, and SIGPIPE and SIGXFSZ are
// back to their defaults.  Only for the time between fork and exec.
void becomePrintoutReader(int readEnd);

}  // namespace plix
