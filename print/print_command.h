// print/print_command.h: the Print command of plix3 (letter P): the print
// dialogue, then the page layout of the chosen range to the printer or a file.
// Reads: the sheet, the print settings.  Writes: the print settings (they
// persist for the next Print and the profile), pageNumber, printAborted.
// On failure: errCode/errLine are set and the error routine has reported it.
#pragma once

#include "platform/pc.h"

namespace plix {

void PRINT(Pc& pc);

}  // namespace plix
