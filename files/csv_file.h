// files/csv_file.h: CSV files (comma-separated values) as today's
// spreadsheet programs write and read them (RFC 4180).
//
// Writing: one record per tuple, fields separated by ",", each record ended
// by CR LF; texts in UTF-8.  A text is written in double quotes (each
// double quote inside doubled) when it holds a comma, a quote, a line end,
// blanks at either end, or would read back as a number; a value as its
// digits (up to 14, "0.5" rather than ".5"); a value in error as ERROR; an
// empty cell as an empty field.
//
// Reading: records end at CR LF, LF or a CR alone, except inside a quoted
// field, whose line breaks are kept (as a blank: a sheet text holds no line
// end); a doubled quote inside a quoted field is one quote; a UTF-8 byte
// order mark at the start is skipped.  A field whose bytes are valid UTF-8
// is read as UTF-8, any other as Windows-1252, and converted to the DOS
// character set (sheet/dos_charset.h): characters without a DOS equivalent
// become "?" and are counted.  An unquoted field that is a number by the
// sheet's rules (blanks around it allowed) becomes a value cell; any other
// field a text cell; an empty field places nothing.  Each record is the
// next tuple; cells past the area are dropped, records past it end the
// load; texts longer than 255 characters are cut and counted.
//
// Reads:  the cells (RETRIEVE) for writing; memFull.
// Writes: the file; the cells (UPDATE, sheetChanged kept), the current-cell
//         members, the progress coordinate.
// On failure: both raise the platform's errors for the caller's trap; the
//         cells placed so far stay.
#pragma once

#include "files/side_format.h"

namespace plix {

struct Pc;

// Writes the range to the open output file fileNo.
void writeCsvFile(Pc& pc, int fileNo, const SideRange& range);

// Reads the CSV file open on fileNo into the range.
SideLoadResult readCsvFile(Pc& pc, int fileNo, const SideRange& range);

}  // namespace plix
