// sheet/coord_text.h: two small helpers that touch neither the screen nor
// the store: the coordinate text of a cell (CELCOORD's coordinateText) and
// rounding a decimal number to a number of decimals (ROUND).  The bracket
// codes (expandCodes) live below the keyboard, in ui/bracket_codes.h.
//
// Reads:  nothing of the workspace (ROUND only reports errors).
// Writes: errCode/errLine through the error routine when ROUND fails.
// On failure: the number is left as it was before the call.
#pragma once

#include <string>

namespace plix {

struct Pc;
struct Text;
class Decimal;

// The column letters followed by the row number in decimal, no blanks, no
// leading zeros: (1, 1) is "A1", (27, 10) "AA10", (52, 1) "AZ1", (255, 9999)
// "IU9999".  Columns 1 to 26 take one letter, 27 and above two.  Never fails:
// a column below 1 gives the letter "@" (code 64, as a column byte 0 in a
// token would), one above 702 ("ZZ") is written as 702; a row is written as
// its decimal digits, with a "-" when negative.
std::string coordinateText(int col, int row);
void coordinateText(int col, int row, Text& out);

// The letters of column col alone, as coordinateText writes them.
std::string columnLetters(int col);

// Rounds x in place to n decimals, halves away from zero: 2.345 with n = 2
// gives 2.35, -2.345 gives -2.35, 2.5 with n = 0 gives 3.  With n > 14 (the
// scientific format) or n < 0 (decimals not set) x is left unchanged.  A
// result beyond the decimal range is an overflow error (x unchanged).
void ROUND(Pc& pc, Decimal& x, int n);

}  // namespace plix
