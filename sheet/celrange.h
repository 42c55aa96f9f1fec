// sheet/celrange.h: CELRANGE: the range prompt of the entry row, and the
// 9-byte encoded range it produces.
//
// An encoded range (sheet/token.h: encodedRange, readRange) is the token of
// its first cell, ":", the token of its last cell; the range prompt only
// accepts ranges of sheet cells whose first column and row are not greater
// than the last ones.  Instead of a range, `range` may hold "ALL" or
// "VALUES"; the callers turn "ALL" into usedRange or wholeRange.
//
// askRange reads:  workText (the default answer), scrCol (where the answer
//                  field starts), allowValues, curCol, curRow, usedCols,
//                  usedRows, maxCols, maxRows, entryRow, entryColor.
//          writes: range, usedRange, workText (see askRange), fmlText,
//                  refOutOfRange/encIsConst (through ENCODE), msgNo (InvalidRange, ReversedRange),
//                  inputCol, cmdKey, the output register.
// On failure: errCode/errLine are set, ERROR has run, and askRange returns
//             with `range` as far as it got (unchanged unless the answer had
//             been accepted).
#pragma once

#include <string_view>

namespace plix {

struct Pc;

// The corners of a range of sheet cells, as typed (perhaps reversed).
struct RangeCorners {
  int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
};

// Reads a range typed as text: "B2:D9", with "." for ":" too, and, when
// oneCell, a single cell "B2" as B2:B2.  False for anything else, for a
// reference beyond maxCols/maxRows and for keyword tokens, which have the
// shape of references but name no cell.  Writes fmlText, encIsConst,
// refOutOfRange (ENCODE).
bool readRangeText(Pc& pc, std::string_view answer, bool oneCell, RangeCorners* out);

// Asks for a cell or a range in a 13-character field on the entry row.
// Ends with cmdKey = keyEsc or keyLeft (range unchanged: the caller goes back
// or leaves), or with `range` = the encoded range ("A5" gives A5:A5; "."
// may stand for ":"; an empty answer means the current cell), "ALL", or
// "VALUES" when allowValues is set.  A malformed range, or one reaching
// beyond the sheet, is refused with InvalidRange, a reversed one with
// ReversedRange, and the field is asked again with the text typed as its
// default.  The accepted answer, trimmed, is echoed with a "," on the entry
// row and left in workText (callers show it in the command path).
void askRange(Pc& pc);

}  // namespace plix
