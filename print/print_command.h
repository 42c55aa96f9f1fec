// print/print_command.h: PRINT, the Print command of plix3 (letter P): the
// dialogue (print/print_dialogue.h), then the chosen range laid out on pages
// (print/page_layout.h) and sent through the output routine
// (print/print_output.h) to the printer or to a disk file
// (print/print_file.h).
//
// Before the first copy the setup text (the setup keys, then printerInit with
// its bracket codes expanded) is sent once.  To the printer the whole print
// is one job; a job the printer command reports as failed is shown
// (msg::kPrintJobFailed) and waits for ENTER.  To disk the file takes its
// place only once the print is complete: a print stopped by a key or by a
// failure leaves no print file, and the old file stays as it was.
//
// Reads:  the sheet, the print settings (see the modules above).
// Writes: the print settings (they persist for the next Print and the
//         profile), printDestination, pageNumber, printAborted, the command
//         path and the message rows; the print file or the printer.
// On failure: errCode/errLine are set and the error routine has reported it;
//         the command ends (the hand-back follows).
#pragma once

#include "machine/pc.h"

namespace plix {

void PRINT(Pc& pc);

}  // namespace plix
