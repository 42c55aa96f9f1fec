// configure/matrix.h: the Matrix entry of the Configure menu, which sets the
// sheet's size (maxCols by maxRows, at most 16384 cells), and the end of a
// size change on the way back to the main program.
//
// A new size clears the sheet.  The sheet is cleared as soon as both answers
// are given (so that the sheet shown afterwards is the new, empty one, never
// old cells at places the new size gives them), and once more by
// finishSizeChange, which the return path of plix3 runs.
//
// Reads:  usedCols, usedRows, cell A1, maxCols, maxRows, sizeChanged, the key codes.
// Writes: maxCols, maxRows, sizeChanged, the sheet (ZAP: the store, the
//         index, the window, the cursor, the column widths), the screen.
// On failure: the screen and keyboard routines trap their own errors; ZAP
//         traps its own.  The size is changed whole or not at all.
#pragma once

#include "machine/pc.h"

namespace plix {

// The most rows a sheet of `columns` columns may have: INT(16384 / columns),
// at most 9999.
int rowsLimit(int columns);

void matrixEntry(Pc& pc);

// When sizeChanged is set: the sheet is cleared for its new size.
void finishSizeChange(Pc& pc);

}  // namespace plix
