// sheet/encode.h: ENCODE and DECODE, the encoded form of entry text.
//
// ENCODE replaces every cell reference of a formula (A1, AB12, ... up to four
// row digits, the first of them 1..9) and every print keyword (NOPRINT, NOLF,
// PAGE, PAGE(n), LPI(6), LPI(8), CPI(10), CPI(12), CPI(17)) by its 4-byte
// token (sheet/token.h); DECODE turns tokens back into readable text.  Only
// capital letters start references and keywords.
//
// Reads:  fmlText, maxCols, maxRows; cellText (decodedCellText).
// Writes: fmlText (in place), encIsConst, refOutOfRange (ENCODE);
//         fmlText, coordText (DECODE).
// On failure (PAGE(n) with n >= 128 does not fit the token: an overflow
//         error): errCode/errLine are set and the error routine runs;
//         fmlText holds the text as far as it was converted.
#pragma once

#include <string>

namespace plix {

struct Pc;

// Encodes fmlText in place.  The text is first cut to 100 characters, and
// each character 255 in it (the token mark, a blank on the screen) becomes a
// blank, so that in encoded text only tokens carry the mark.
// encIsConst: true when no token was made and no word of two or more
// capitals met; refOutOfRange: a reference beyond maxCols/maxRows or past
// column 255 (such a reference is still encoded, its column capped at 255).
void ENCODE(Pc& pc);

// Decodes fmlText in place: each reference token becomes its coordinate
// text, each keyword token its keyword.  A text without refMark is left
// alone; a refMark with fewer than three bytes after it is kept as it is.
void DECODE(Pc& pc);

// The current cell's entry as it was typed: cellText decoded (through
// fmlText, which it leaves holding the result).
std::string decodedCellText(Pc& pc);

}  // namespace plix
