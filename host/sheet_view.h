// host/sheet_view.h: how the host shows the sheet and moves the cell cursor.
// A plain drawing: the column letters, the row numbers, each visible cell's
// text cut to its column, the current cell in the cursor colour, and the
// current cell's coordinate in the corner of the entry row.
// Reads: the window, titles-free geometry, colWidth, maxCols, maxRows, the
// colours, bordersShown; the cells through RETRIEVE.
// Writes: curCol, curRow, windowLeftCol, windowTopRow, the output register.
#pragma once

#include "platform/pc.h"

namespace plix {

// After a command program handed back: the layout may have changed, and the
// whole screen is drawn again.
void afterCommand(Pc& pc);

// Clears the screen area by area and draws the sheet.
void redrawScreen(Pc& pc);

// Draws the cells of the sheet area again (after an entry changed one),
// leaving the message rows as they are.
void redrawCells(Pc& pc);

// Shows the current cell's coordinate and contents on the entry row and puts
// the cursor there.
void showCurrentCell(Pc& pc);

// Moves the cell cursor for the arrow keys, Home, PgUp and PgDn; scrolls the
// window to keep it in view.  Returns false for any other key.
bool moveCursor(Pc& pc, int key);

// The width a column shows with: its own, or the default when it has none.
int shownWidth(const Workspace& ws, int col);

}  // namespace plix
