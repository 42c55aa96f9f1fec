// host/sheet_edit.h: the changes of the sheet's shape and contents that the
// host's slash commands make (host/sheet_commands.h asks their questions):
// inserting and deleting rows or columns, replicating and moving a block,
// blanking a block, setting column widths and cell formats.  Each one either
// happens whole or is refused before anything changes (the store running
// full half-way is the one exception: UPDATE reports it, the cells written
// so far stay).
//
// Cells move by their cellIndex entries, as Arrange moves them: no record is
// copied by Insert, Delete or Move.  Formulas anywhere on the sheet follow
// through formula/reference_rewrite.h; frozen titles follow by the same
// rules; column widths move with their columns (new columns take the
// default width).  Replicate copies whole cells (entry, value, formats), each
// formula's references shifted by the distance of its copy.
//
// Reads:  maxCols, maxRows, usedCols, usedRows, cellIndex, the cells,
//         keepCompiled, defColWidth, scrWidth, the title members.
// Writes: cellIndex, the cells (RETRIEVE/UPDATE), usedCols, usedRows,
//         colWidth, the title members and firstScrollRow/firstScrollCol,
//         sheetRowsShown (SCRLINES), sheetChanged, recomputePending,
//         redrawPending, bordersDrawn, the current-cell members.
// On failure: a refusal changes nothing and returns its message; store
//         errors are trapped and reported by the store.
#pragma once

#include "machine/pc.h"

namespace plix {

// A block of cells, first corner not after the last.
struct CellBlock {
  int col1 = 1, row1 = 1, col2 = 1, row2 = 1;
};

struct EditResult {
  bool done = false;        // the sheet was changed
  int msgNo = 0;            // the message to show (a refusal's reason when !done)
  int formulasWithErr = 0;  // formulas that gained an ERR
  int emptyFormatted = 0;   // empty cells given a format, which the sheet file does not keep
};

// n rows (columns) before row (column) `at`.  Refused when entries would be
// pushed off the sheet or n does not fit.
EditResult insertLines(Pc& pc, bool columns, int at, int n);

// Rows (columns) first .. first+n-1.  Refused when n does not fit.
EditResult deleteLines(Pc& pc, bool columns, int first, int n);

// Copies `from` into `to`: one copy at each multiple of from's size inside
// `to` (at least one copy, at to's first corner).  Refused, with nothing
// written, when a copy would reach off the sheet or a copied reference would.
EditResult replicateBlock(Pc& pc, const CellBlock& from, const CellBlock& to);

// Moves `from` so that its first corner lands on (col, row); entries there
// are replaced.  Refused when the block would reach off the sheet.
EditResult moveBlock(Pc& pc, const CellBlock& from, int col, int row);

// Clears the entries of the block; their formats stay.
EditResult blankBlock(Pc& pc, const CellBlock& block);

// The widest column the screen shows and the sheet file keeps.
int widestColumn(const Workspace& ws);

// Sets the width of columns col1..col2 (0 hides them).  The used area is
// widened to them so that Save writes their widths.
EditResult setColumnWidths(Pc& pc, int col1, int col2, int width);

// A format to give cells: which attributes it sets (the others stay).
struct CellFormat {
  enum Kind {
    kNumber,     // decimals, commas, dollar, percent and graph as given
    kDefault,    // the number format, parentheses, zero-blank and justification unset
    kParen,      // negatives in parentheses
    kZeroBlank,  // zero shown blank
    kJustify,    // justification (just: 1 centre, 2 right, 3 left)
    kProtect,    // protected (protect: 1) or not (0)
    kHide,       // hidden (hidden: 0 shown, 1 print, 2 screen, 3 both)
  } kind = kDefault;
  int decimals = -1;  // kNumber: -1 unset, 0..13, 14 floating, 15 scientific
  int commas = 1, dollar = 1, percent = 1, graph = 1;  // kNumber: 1 off, 2 on; graph 1 none, 2..4
  int just = 0, protect = 0, hidden = 0;
};

// Gives every cell of the block the format.  Empty cells keep it as a cell of
// attributes only (the sheet file keeps no such cell).
EditResult formatBlock(Pc& pc, const CellBlock& block, const CellFormat& format);

// Moves the cell cursor to (col, row) and the window so that it shows it
// (the cell at its top left when it was out of view).
void goToCell(Pc& pc, int col, int row);

}  // namespace plix
