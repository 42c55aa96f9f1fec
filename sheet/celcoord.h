// sheet/celcoord.h: CELCOORD's screen half: a cell's coordinate in the left
// corner of the entry row, for instance as progress during long operations.
// (The coordinate text itself is coordinateText, sheet/coord_text.h.)
//
// Reads:  entryRow, entryColor.
// Writes: the output register (scrRow = entryRow, scrCol behind the field,
//         scrColor, prtText) and hides the cursor.
// On failure: errCode/errLine are set, ERROR has run; the field may be
//         partly written.
#pragma once

namespace plix {

struct Pc;

// Writes the coordinate of (col, row) left-justified in a field of 5
// characters at column 1 of entryRow, in entryColor, with the cursor hidden.
// A coordinate longer than the field is shown whole (no cell of a sheet has
// one, but callers may pass any column and row).
void showCoordinate(Pc& pc, int col, int row);

}  // namespace plix
