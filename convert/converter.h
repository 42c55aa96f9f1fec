// convert/converter.h: plixconvert, the shell converter between every format
// the system reads and every one it writes, headless, for batches and for
// Load and Save of a workbook (files/workbook_file.h), which run it.
//
//   plixconvert [--at CELL] [--cells-only] IN OUT
//
// IN is read by its extension: a sheet file (any extension but the ones
// below), .XLSX (workbook/xlsx_reader.h), .CSV, .DIF, .WS, or .HDR (a
// database); OUT is written by its own: a sheet file, .XLSX
// (workbook/xlsx_writer.h), .CSV, .DIF or .WS (the used area, by rows).
// Formulas are recomputed before anything is written.  --at CELL places
// what a workbook or a side format holds from CELL on (A1 by default);
// --cells-only writes a sheet file of the cells and the widths without the
// sheet's settings (what Load of a workbook takes).
//
// The conversion runs on an in-memory machine with the start values and the
// host's files: the directory of IN is its drive I:, that of OUT its drive O:
// (PLIX_DRIVE_I and PLIX_DRIVE_O of this process only), so that IN and OUT
// are read and written by the DOS layer's rules; OUT is written through a
// temporary file beside it (dos/dos_replace.h) and replaces the old
// file only when complete.  Every message the conversion would show on the
// message rows goes to the error stream, one line each, as the user answers
// it with ENTER; so does a line for what could not come over.
//
// Exit status: 0 converted, 1 failed (the reason on the error stream, OUT as
// it was), 2 a usage error.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace plix {

int runConverter(const std::vector<std::string>& args, std::ostream& err);

}  // namespace plix
