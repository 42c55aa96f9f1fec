// host/sheet_view.h: how the host shows the sheet and moves the cell cursor:
// the sheet area through the sheet display (display/sheet_display.h), the
// current cell's coordinate and entry on the entry row.
// Reads: the window and titles, maxCols, maxRows, sheetRowsShown; the cells.
// Writes: curCol, curRow, windowLeftCol, windowTopRow, bordersDrawn,
// redrawPending, the output register, and what the sheet display writes.
#pragma once

#include "platform/pc.h"

namespace plix {

// The column of the entry row where the current cell's entry is shown and
// typed (columns 1 to 6 hold its coordinate).
inline constexpr int kEntryColumn = 7;

// After a command program handed back: the layout may have changed, and the
// whole screen is drawn again.
void afterCommand(Pc& pc);

// Clears the screen area by area and draws the sheet; a redraw cut short by
// a typed key (redrawPending past 1) is carried on without clearing.
void redrawScreen(Pc& pc);

// Draws the cells of the sheet area again (after an entry changed one),
// leaving the message rows as they are.
void redrawCells(Pc& pc);

// Shows the current cell's coordinate and contents on the entry row and puts
// the cursor there.
void showCurrentCell(Pc& pc);

// Moves the cell cursor for the arrow keys, Home, PgUp and PgDn; scrolls the
// window to keep it in view.  Returns false for any other key.  A key typed
// while the scrolled window is drawn is left in cmdKey (0 when none); an
// interrupt key among them cuts the drawing short (redrawPending keeps its
// progress mark, for redrawScreen to carry on).
bool moveCursor(Pc& pc, int key);

}  // namespace plix
