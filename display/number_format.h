// display/number_format.h: the text a value or formula cell shows, shared by
// the sheet display (display/sheet_display.h) and the printout.
//
// Two routines work on the cell last read (RETRIEVE) and on the defaults:
//   justify       decides the justification that applies to the cell;
//   formatNumber  turns the cell's value into its text: the print keywords a
//                 formula asks for ("[NOPRINT]", "[NOLF]", "[PAGE]",
//                 "[PAGE(n)]", "[LPI(n)]", "[CPI(n)]"), the text of a cell a
//                 formula refers to, bar graphs, and numbers in fixed
//                 (0..13 decimals), floating (14) and scientific (15) form
//                 with commas, dollar, exponent, percent and parentheses.
// Callers read the cell, set fieldWidth, call justify, then formatNumber.
// Neither routine keeps state of its own between calls.
//
// A setting is on when the cell says yes (2), or leaves it unset (0) and
// the default is on (2).  The effective decimals are cellDecimals, or
// defDecimals when it is -1; a negative result counts as 0, one above 15 as
// 13.  The number text is Decimal::toText: a sign position (blank or "-"), no
// 0 before the point below 1, "D" and the exponent beyond 14 digits.
//
// Rounding (floating and scientific forms) adds half a unit of the last
// decimal shown and cuts (Decimal::plusHalfUnit); the sum is taken exactly,
// so that a number of 14 digits never gains one in its last shown digit.  A rounding that carries
// into a new whole digit (9.96 shown with one decimal) keeps every whole
// digit ("10", never "1" or "100"), and a value that shows no decimals and
// no whole digit shows "0".  The rounded value is written without an
// exponent even where it gains a fifteenth decimal, so that the cut keeps
// its digits.
//
// Reads:  cellType, cellValue, cellCompiled, the cell's attribute members
//         (cellJust, cellDecimals, cellCommas, cellDollar, cellParen,
//         cellPercent, cellZeroBlank, cellGraph), fieldWidth, defDecimals,
//         defJust, defCommas, defDollar, defParen, defPercent, defZeroBlank,
//         defGraphics, negOpen, negClose, refMark, the type codes.
// Writes: effectiveJust (justify; formatNumber for bars and for the text of
//         a referenced cell), formatted and workText (the same text),
//         graphKind (0 none, 1..3 bar graph), rowNoPrint and rowNoLineFeed
//         (set, never cleared), and the current-cell members when a formula
//         shows the text of another cell: that cell is read (RETRIEVE), so
//         the current cell becomes that text cell with its attributes.
// On failure: both routines trap errors (ui/error_routine.h); formatted is
//         then "ERROR".
#pragma once

namespace plix {

struct Pc;

// effectiveJust := cellJust when it is 1..3, else defJust when it is 1..3,
// else left (3) for a text cell and right (2) for any other.
void justify(Pc& pc);

// formatted (and workText) := the text of the current cell's value in a
// column fieldWidth wide; see the header comment.  The text may be longer
// than the column: the caller marks it as too wide.
void formatNumber(Pc& pc);

}  // namespace plix
