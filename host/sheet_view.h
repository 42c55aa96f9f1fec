// host/sheet_view.h: how the host shows the sheet and moves the cell cursor:
// the sheet area through the sheet display (display/sheet_display.h), the
// current cell's coordinate and entry on the entry row.
// Reads: the window and titles, maxCols, maxRows, sheetRowsShown; the cells.
// Writes: curCol, curRow, windowLeftCol, windowTopRow, bordersDrawn,
// redrawPending, the output register, and what the sheet display writes.
#pragma once

#include <string_view>

#include "machine/pc.h"

namespace plix {

// Keys of the host's own, beside the line editor's (workspace/start_values.h):
// PC key codes, 256 + the scan code for keys without a character.
namespace hostkey {
inline constexpr int kTab = 9;
inline constexpr int kShiftTab = 256 + 15;
inline constexpr int kAltBackspace = 256 + 14;
inline constexpr int kF2 = 256 + 60;
inline constexpr int kF9 = 256 + 67;
inline constexpr int kDel = 256 + 83;
inline constexpr int kCtrlHome = 256 + 119;
}  // namespace hostkey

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

// What the entry row shows at its right end while manual calculation has
// left the sheet out of date (until F9).
inline constexpr std::string_view kOutOfDateMark = " CALC";

// Moves the cell cursor for the arrow keys, Tab and Shift+Tab (a column
// right and left), Home and Ctrl+Home (A1), PgUp and PgDn (a window's height,
// the window moving with the cursor); with afterEnd, an arrow goes to the
// farthest used cell in its direction.  Scrolls the window to keep the
// cursor in view.  Returns false for any other key.  A key typed
// while the scrolled window is drawn is left in cmdKey (0 when none); an
// interrupt key among them cuts the drawing short (redrawPending keeps its
// progress mark, for redrawScreen to carry on).
bool moveCursor(Pc& pc, int key, bool afterEnd = false);

// The four arrows, which may follow End.
bool isEndDirection(int key);

}  // namespace plix
