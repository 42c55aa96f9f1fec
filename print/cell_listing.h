// print/cell_listing.h: option C of Print: a listing of the cells of the
// range instead of a picture of the sheet, one line per non-empty cell, row
// after row:
//   printerOffset blanks; the coordinate padded to 6; the kind (T text,
//   V value, F formula); then one letter per attribute: decimals (the last
//   digit of their number), justification (L R C), commas (N Y), graph
//   (N 1 2 3), dollar, parentheses, percent (N Y each), external reference
//   (Y), hide (P print, S screen, B both), protected (Y), zero blank (N Y),
//   each a blank when unset; one blank; the content: a double quote and
//   the text, the formula as typed, or the value.
// A cell with an external reference gets a second line: printerOffset + 15
// blanks, "(External) " and "PLIX,file,cell" for a sheet reference or
// "FILE,base,search field,search text,occurrence,result field" for a
// database reference.  Every line ends with lineEnd (and a second one with
// D) and is counted; pages end at linesPerPage (0: one page).  The page top
// is the top margin and, with B, the column letters; the heading and
// footing rows belong to pictures and are not printed here.  At the end an
// eject, unless P; the listing is printed once whatever the copies.
//
// Reads:  the cells, printerOffset, linesPerPage, the line and page
//         sequences, maxCols, maxRows.
// Writes: the current-cell members, fmlText, and what PageRun writes.
// On failure: as PageRun: the run ends at once (PageRun::Stop).
#pragma once

#include <string>

#include "print/print_options.h"

namespace plix {

struct Pc;
class PageRun;

// The listing line of the current cell at (col, row), without its line end.
std::string cellListingLine(Pc& pc, int col, int row);
// The second line of a cell with an external reference, without its line end.
std::string externalReferenceLine(Pc& pc);

// The whole listing.  REQUIRES: run.startCopy() was called.
void printCellListing(Pc& pc, PageRun& run, const PrintArea& area);

}  // namespace plix
