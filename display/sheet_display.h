// display/sheet_display.h: drawing the sheet area of the screen: the
// column-letter border, one sheet row with its row number, one cell, and the
// whole sheet area.  The main program and the command programs draw the
// sheet with these routines only, so both show exactly the same.
//
// Geometry:
//   - The row-number border is 3 columns wide while windowTopRow < 950, else
//     4; sheet columns start right of it.  Row numbers are written
//     left-aligned and padded to the border's width (so "5  ", "950 ").
//   - Sheet row r is on screen row r - titleRowFirst + displayTopRow + 1 when
//     it is a frozen title row (titleRowFirst <= r < titleRowFirst +
//     titleRowCount, r < windowTopRow), else r - windowTopRow + displayTopRow
//     + titleRowCount + 1 when windowTopRow <= r < windowTopRow +
//     sheetRowsShown; any other row is not on the screen.
//   - The frozen title columns come first, then the scrolling columns from
//     windowLeftCol to lastVisibleCol (set by drawBorder: the last that
//     fits).  A column shows at most scrWidth - 6 wide, in the border, in
//     the rows and in its cells alike.  Nothing is written right of
//     column scrWidth.
//
// Cells: a text cell is its text (a KEYWORD( field filled in,
// display/keyword.h); a value or formula cell the text of formatNumber
// (display/number_format.h), a bar in its graph colour drawn with its screen
// character; a number too wide for its column shows its first w - 1
// characters and ">" (or "<" and them when right-justified).  With
// globalFormulas every cell shows its entry (a formula decoded, a text after
// a double quote, "P" in front of a protected cell), as left-justified text.
// A cell hidden on screen shows blanks (in formula view, its entry).
// Colours: cursorColor for the cell drawn as the cursor, protectColor for
// protected cells, displayColor for the rest; the border in borderColor
// (displayColor when bordersShown is false, the border then blank but as
// wide).
//
// Spill: left-justified text longer than its column runs on over the
// following empty cells (no record, or a record without contents), as far
// as it needs.  A scrolling column's text spills up to lastVisibleCol, a
// title column's text up to the last title column, never out of the title
// columns into the scrolling ones: each of the two areas spills the way the
// sheet does without titles.  A protected empty cell stays blanks in the
// protect colour even where text spills over it (the text goes on beyond
// it).  Right-justified and centred text and numbers never spill.
//
// Reads:  the window and titles (windowLeftCol, windowTopRow, sheetRowsShown,
//         displayTopRow, titleColFirst/Count, titleRowFirst/Count), scrWidth,
//         maxCols, maxRows, colWidth, curCol, curRow, the colours
//         (borderColor, displayColor, protectColor, cursorColor, graph1Color
//         .. graph3Color), graph1ScreenChar .. graph3ScreenChar,
//         bordersShown, globalFormulas, bordersDrawn, redrawPending,
//         redrawInterrupted, cellIndex and the cells (RETRIEVE), what
//         formatNumber and expandKeyword read.
// Writes: lastVisibleCol and bordersDrawn (drawBorder), spillWidth,
//         markedCol and markedRow (a cell drawn as the cursor),
//         redrawPending (the progress mark), the current-cell members (they
//         hold the cell read last), fieldWidth, effectiveJust, formatted,
//         workText, graphKind, fmlText and coordText (formula view), the
//         output register, the video memory and the cursor (hidden);
//         redrawSheet also cmdKey and redrawInterrupted (pollInterruptKey)
//         and the coordinate on the entry row (showCoordinate).
// On failure: each routine traps errors (ui/error_routine.h) and returns
//         with its drawing unfinished.
#pragma once

namespace plix {

struct Pc;
struct Workspace;

// The last scrolling column that fits on the screen from windowLeftCol on
// (the first always counts): what drawBorder sets lastVisibleCol to, for
// the current window, without drawing.  A caller that scrolls the window to
// keep the cursor in view asks this, then sets bordersDrawn to false so
// that the next redrawSheet draws the border anew.
int lastColumnThatFits(const Workspace& ws);

// The width of the row-number border at the window's top row: 3 columns, 4
// from row 950 on.  A window moved across that row needs its column letters
// drawn again (bordersDrawn false).
int borderWidth(const Workspace& ws);

// The column-letter border on row displayTopRow: the corner, the title
// columns' letters, then the scrolling columns' from windowLeftCol as long
// as they fit (the first always); the rest of the row is blanked.  Sets
// lastVisibleCol and bordersDrawn.
void drawBorder(Pc& pc);

// Sheet row r with its row number, when it is on the screen: its cells (the
// title columns, then windowLeftCol .. lastVisibleCol), the gaps between
// them blanked, the rest of the line blanked.  A row beyond maxRows is
// blanked whole.  During a redraw (redrawPending > 0) a row other than
// curRow above the progress mark is skipped, and the row just below the
// mark moves the mark to it.
void drawRow(Pc& pc, int row);

// Cell (col, row) at its place, as the cursor (cursorColor; sets markedCol
// and markedRow) or not.  spillWidth := the screen columns its text took
// beyond its own column.  A cell not on the screen, or of width 0, draws
// nothing.
void drawCell(Pc& pc, int col, int row, bool asCursor);

// drawCell for a cell inside the scrolling window (windowLeftCol <= col <=
// lastVisibleCol, windowTopRow <= row < windowTopRow + sheetRowsShown; others
// are left alone), then, unless the cell was drawn not as the cursor while
// curRow = markedRow, the nearest non-empty cell to its left is drawn again
// when its text runs past its column, so that text spilled over (col, row)
// comes back; the cursor, if the cell was drawn as one, is drawn once more.
// To move the cursor: set curCol/curRow to the new cell, then
// redrawCell(old, false), then redrawCell(new, true).
void redrawCell(Pc& pc, int col, int row, bool asCursor);

// The whole sheet area: the border when bordersDrawn is false (or
// lastVisibleCol does not fit the window), the cursor's row and the cursor,
// the title rows, the scrolling rows; then the current cell's coordinate on
// the entry row, and redrawPending := 0.  After each row it polls the
// keyboard (pollInterruptKey): once redrawInterrupted is set, the redraw
// stops at once and redrawPending keeps its progress mark, so that the next
// redraw skips the rows already drawn.  redrawPending = 0 on entry counts as
// 1 (redraw everything).
void redrawSheet(Pc& pc);

}  // namespace plix
