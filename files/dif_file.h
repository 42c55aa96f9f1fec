// files/dif_file.h: DIF files (the Data Interchange Format), the exchange
// format that spreadsheets of every age read and write.  Only values and
// texts travel: formulas go as their values, attributes not at all.
//
// The file, one item per line (CR LF): the header "TABLE" "0,1" "" ,
// "VECTORS" "0,n" "" (cells per tuple), "TUPLES" "0,m" "" (tuples),
// "DATA" "0,0" "" ; per tuple "-1,0" "BOT" and two lines per cell; "-1,0"
// "EOD".  A text or empty cell is "1,0" and the text in double quotes; a
// value "0," the value and "V".  A value or formula in error is written as
// the string "ERROR" in double quotes: other programs stop reading at an
// unquoted string value, and this reader takes either form back as the
// text ERROR.  Numbers carry up to 14 digits, with a 0 before a leading
// decimal point ("0.5", "-0.25") for the programs that need one.
//
// Reading: lines up to "DATA" are skipped (the counts of the header are not
// trusted), then the four lines after it; the first item goes to the
// area's first cell.  An item "-1,0" "BOT" starts the next tuple, "EOD"
// ends the data; "0,v" places a value cell (its text the value's digits;
// an unreadable v gives the error marker value and the text ERROR); "1,0"
// and a string places a text cell (one double quote removed at each end),
// an empty string nothing.  Any other item places nothing.  Items past the
// area are dropped, tuples past it end the load.  Esc or keyAbort2 stops it.
//
// Reads:  the cells (RETRIEVE) for writing; memFull.
// Writes: the file; the cells (UPDATE, sheetChanged kept), the current-cell
//         members, the progress coordinate.
// On failure: both raise the platform's errors for the caller's trap; the
//         cells placed so far stay.
#pragma once

#include <string>

#include "files/side_format.h"

namespace plix {

struct Pc;
class Decimal;

// Writes the range to the open output file fileNo.
void writeDifFile(Pc& pc, int fileNo, const SideRange& range);

// Reads the DIF file open on fileNo into the range.
SideLoadResult readDifFile(Pc& pc, int fileNo, const SideRange& range);

// A value as the side formats write it: valueText with a 0 before a
// leading decimal point.
std::string exchangeNumber(const Decimal& value);

}  // namespace plix
