// ui/screen_areas.h: the three screen areas (the sheet, the two message rows,
// the entry row): where they lie, clearing them, the command path on the
// entry row, and removing the frozen titles.  Part of the screen routines;
// include ui/prtscrn.h to use them.
//
// Reads:  layoutOrder, screenLines, maxRows, scrWidth, the colour roles,
//         bordersShown, clearInCurrentColor, recolorOnly, pathDepth,
//         pathWord, workText (CLRTITLE's argument), the frozen-title members.
// Writes: displayTopRow, messageRow, entryRow, sheetRowsShown (SCRLINES);
//         the output register, recolorOnly and clearInCurrentColor (reset by
//         CLRSCRN); inputCol (POSPARM); windowTopRow, windowLeftCol,
//         titleRowFirst, titleRowCount, titleColFirst, titleColCount,
//         firstScrollRow, firstScrollCol, sheetRowsShown, redrawPending,
//         bordersDrawn (CLRTITLE).
// On failure: CLRSCRN, POSPARM and CLRTITLE trap errors and return with
//         their work unfinished.
#pragma once

namespace plix {

struct Pc;

// Derives messageRow (first of two), entryRow and displayTopRow from the
// first letter of layoutOrder and screenLines (L):
//   "MED": 1, 3, 4; other "M..": 1, L, 3;
//   "EMD": 2, 1, 4; other "E..": L-1, 1, 2;
//   "DEM": L-1, L-2, 1; anything else: L-2, L, 1.
// sheetRowsShown = L - 4, at most maxRows, less the frozen title rows
// (titleRowCount while titleRowFirst is set, leaving at least one row), so
// that the titles and the scrolling rows together stay above the message
// rows whenever the screen rows are recomputed.
void SCRLINES(Pc& pc);

// Clears every row of the screen (screenLines, 25 when it is not 7 to 32)
// area by area (40-column lines when scrWidth is exactly
// 40, else 80-column lines) and sets the border colour to the background of
// displayColor.  With clearInCurrentColor every row is painted in scrColor;
// with recolorOnly only the attributes change.  Resets both flags.
void CLRSCRN(Pc& pc);

// Shows the command path ("/" then each non-empty pathWord(1 .. pathDepth-1)
// followed by ",") from column 7 of the entry row in entryColor, sets
// inputCol to the column behind it and blanks the rest of the row.
void POSPARM(Pc& pc);

// Removes frozen titles by the first letter of workText: "V" only the column
// titles, "H" only the row titles, anything else both.  Sets redrawPending.
void CLRTITLE(Pc& pc);

}  // namespace plix
