// arrange/reference_shift.h: the cell references of formulas follow the rows
// or columns that Arrange moved.
//
// After a sort of rows (Arrange by Column) every reference token whose row
// lies in the sorted span is given the row where that row's entries went;
// after a sort of columns (Arrange by Row) the same is done to the column
// byte.  A reference token is refMark (255), the column byte, the row (16
// bits, low byte first); a column byte 0 is no reference (a keyword token in
// entry text, a constant token in a compiled form).  The scan skips the three
// bytes after every refMark; a refMark with fewer than three bytes after it
// is left alone.  The texts keep their lengths.  A range reference is two
// tokens, so each of its corners moves on its own.
//
// The texts rewritten: the encoded entry (cellText) from its first byte, and
// the compiled form (cellCompiled) from its program, that is behind its
// 8-byte constants (formula/compiled_form.h).
//
// adjustFormulas reads:  usedCols, usedRows, maxCols, cellIndex, the type
//                codes, keepCompiled and whatever RETRIEVE and UPDATE read.
//        writes: the current-cell members (cellAux follows cellCompiled for a
//                formula whose value is the error marker), updateValueOnly,
//                the cells through UPDATE (and what UPDATE writes).
// On failure: RETRIEVE and UPDATE trap and report their own errors; the
//             cells before the failing one are adjusted, the others not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plix {

struct Pc;
struct Text;

struct ReferenceShift {
  bool columns = false;  // false: rows were sorted; true: columns were
  int first = 1;         // the sorted span, rows or columns first .. last
  int last = 0;
  // newPlace[r - first]: the row (or column) to which row r's entries went.
  std::vector<int> newPlace;

  // The place of row (or column) r after the sort; r itself outside the span.
  int moved(int r) const {
    return r >= first && r <= last ? newPlace[static_cast<std::size_t>(r - first)] : r;
  }
};

// Rewrites the reference tokens of bytes[from .. length-1] (0-based).
void shiftTokens(uint8_t* bytes, int length, int from, const ReferenceShift& shift);

// The encoded entry text, scanned from its first byte.
void shiftEntryText(Text& text, const ReferenceShift& shift);

// The compiled form, scanned from its program (behind the constants).
void shiftCompiledForm(Text& compiled, const ReferenceShift& shift);

// Every cell of columns 1..usedCols and rows 1..usedRows whose index entry
// is positive (formula cells and cells holding only attributes; value and
// text cells hold no references) is read, both texts are rewritten, and the
// cell is written back.
void adjustFormulas(Pc& pc, const ReferenceShift& shift);

}  // namespace plix
