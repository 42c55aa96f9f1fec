// files/mail_merge_file.h: mail-merge files (extension WS), the comma-
// separated records a word processor's form letters read: one line per
// tuple, fields separated by ",".
//
// Writing: a text cell is written in double quotes, each double quote
// inside it turned into a blank (in the written copy only); a value or
// formula as its value's digits; an empty cell, or a value in error, as an
// empty field.
//
// Reading, field by field from the rest of the line:
//   - quoted: up to the next double quote, blanks at both ends removed; a
//     "," right after the closing quote is dropped (anything else there
//     forms a field of its own); without a closing quote the rest of the
//     line as it stands.  A text cell; an empty quoted field clears the cell.
//   - unquoted: up to the next ",", blanks removed.  An empty field places
//     nothing; any other is encoded (ENCODE) and translated (PARSER): a
//     plain number becomes a value cell, a formula a formula cell (its
//     value is computed at the next recomputation, which the load asks
//     for), and a field the translator refuses a formula cell holding the
//     error marker value.
// Each line is the next tuple.  Cells past the area are dropped, lines
// past it end the load; Esc or keyAbort2 stops it.
//
// Reads:  the cells (RETRIEVE) for writing; memFull.
// Writes: the file; the cells (UPDATE, sheetChanged kept), the current-cell
//         members, fmlText, encIsConst, refOutOfRange, formulaError,
//         recomputePending (a formula placed), the progress coordinate.
// On failure: both raise the platform's errors for the caller's trap; the
//         cells placed so far stay.
#pragma once

#include <string_view>

#include "files/side_format.h"

namespace plix {

struct Pc;

// Writes the range to the open output file fileNo.
void writeMailMergeFile(Pc& pc, int fileNo, const SideRange& range);

// Reads the mail-merge file open on fileNo into the range.
SideLoadResult readMailMergeFile(Pc& pc, int fileNo, const SideRange& range);

// The current-cell registers for an unquoted field (ENCODE, PARSER): a
// value cell, a formula cell, or a formula cell holding the error marker
// value when the field is refused.  Shared with the CSV reader's numbers.
void entryCell(Pc& pc, std::string_view field);

}  // namespace plix
