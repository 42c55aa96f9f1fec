// files/workbook_file.h: Load and Save of a workbook (.XLSX), which this
// program hands to the converter plixconvert (convert/converter.h) as Print
// hands a printout to a printer command: the workbook libraries exist only as
// shared libraries, and the command programs stay static.
//
// Save: the whole sheet is written as a sheet file into a private directory
// (posix/helper_program.h), plixconvert turns it into a workbook there, and
// the workbook takes the place of the file through the one write path
// (dos/dos_replace.h: a temporary beside it, the old file kept as the backup
// when asked).  Load: plixconvert reads the workbook into a sheet file of its
// cells and widths in the private directory, from the starting cell on, and
// that file is loaded over the sheet (only the cells inside the range, when a
// range was given); the widths of the columns left of the starting cell stay.
// What plixconvert says about what could not come over is shown, and Enter
// awaited; a converter that is missing or fails is a message, never a crash,
// and leaves the sheet and the file as they were.  The private directory is
// removed in every case.
//
// Reads:  the cells, usedCols, usedRows, colWidth, the settings (Save).
// Writes: the file and its backup (Save); the cells, colWidth, sheetName,
//         the titles and window members (Load); fileNo (opened and closed),
//         msgText, msgNo, the message rows; sheetChanged is left as it was.
// On failure: disk errors are trapped and reported (ERROR); the converter's
//         own failure is shown as its message.
#pragma once

#include <string_view>

#include "files/side_format.h"

namespace plix {

struct Pc;

// True when the workbook is in place.
bool saveWorkbookFile(Pc& pc, std::string_view name, bool backup);

// True when the workbook was loaded; range.area's first cell is the
// starting cell, the area bounds what is loaded.
bool loadWorkbookFile(Pc& pc, std::string_view name, const SideRange& range);

}  // namespace plix
