// files/side_format.h: what the readers and writers of the side formats
// (DIF, mail-merge, CSV, the database) share: the range and the direction a
// file is written or read by, the target cell that walks the placement area
// tuple by tuple, the placing of a rebuilt cell, the text-line reader that
// cuts and counts long lines, the keyboard poll of a load, and the one path
// every side-format file is written by.
//
// A tuple is one row of the area (by rows) or one column (by columns); the
// cells of a tuple follow each other along it.  A reader places cells from
// the area's first cell on; cells past the area's last column (by rows) or
// last row (by columns) are dropped, and a tuple past its last row (or
// column) ends the load.
//
// Reads:  memFull, errCode, sheetChanged, the key codes, the cells (writeTuples).
// Writes: the cells (UPDATE, with sheetChanged kept as it was), the
//         current-cell members, keyQueue (keys typed during a load that are not Esc), the
//         progress coordinate; fileNo (writeSideFile).
// On failure: the functions raise the platform's errors for their caller's
//         trap, except writeSideFile, which traps, reports and cleans up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dos/dos_replace.h"

namespace plix {

struct Pc;

// A rectangle of sheet cells, corners in order.
struct CellArea {
  int col1 = 1, row1 = 1, col2 = 1, row2 = 1;
};

// The cells a side format is written from or read into, and how.
struct SideRange {
  CellArea area;
  bool byColumns = false;
};

// The number of tuples and of cells per tuple of a range.
int tupleCount(const SideRange& r);
int tupleLength(const SideRange& r);
// Cell k (from 0) of tuple t (from 0).
void tupleCell(const SideRange& r, int t, int k, int* col, int* row);

// How a side-format load ended.
struct SideLoadResult {
  bool failed = false;   // the store ran full with an error recorded
  bool stopped = false;  // Esc or keyAbort2
  int placed = 0;        // cells written
  int cutTexts = 0;      // lines or fields cut to 255 characters
  int unmapped = 0;      // characters without a DOS equivalent
  int unread = 0;        // database records that could not be read
  // Cells of the file beyond the sheet's last row or column (not loaded),
  // and the last column and row they would take (0 when none).
  long leftOut = 0;
  int lastColNeeded = 0, lastRowNeeded = 0;
};

// The target cell of a load.
class SidePlacer {
 public:
  // The target starts one cell before the area (as the mail-merge and
  // database readers start); startAtFirstCell puts it on the first cell.
  SidePlacer(Pc& pc, const SideRange& range);
  void startAtFirstCell();
  // Where the area reaches the sheet's last row or column, what lies beyond
  // is counted, not dropped unseen: tuples past the sheet's edge go on (their
  // cells are counted by place, never stored) instead of ending the load.
  void countBeyondTheSheet();

  // The next tuple: its first cell becomes the target.  False when that
  // tuple lies past the area (the load ends).
  bool nextTuple();
  // The next cell of the tuple.
  void advance();
  // The target lies inside the area's tuple length.
  bool inside() const;

  // Places the current-cell registers (a rebuilt cell) at the target: UPDATE
  // when the target is inside the area, sheetChanged kept, the coordinate
  // shown.  A value cell gets no compiled form, as a typed constant has
  // none (nothing evaluates it, and a full sheet of numbers then fits the
  // store without the memory-saving mode).  False when the load must end: the store is full (then
  // *failed tells whether the error handler has recorded an error).
  bool place(bool* failed);
  // How many cells place wrote.
  int placed() const { return placed_; }
  // placed and what was left out beyond the sheet's edge, into *r.
  void report(SideLoadResult* r) const;

  int col() const { return col_; }
  int row() const { return row_; }

 private:
  Pc& pc_;
  SideRange range_;
  int col_, row_;
  int placed_ = 0;
  bool pastLastTuple_ = false;  // tuples beyond the sheet's edge go on, counted
  bool pastTupleEnd_ = false;   // cells beyond the sheet's edge in a tuple are counted
  long leftOut_ = 0;
  int lastCol_ = 0, lastRow_ = 0;
};

// Writes the range tuple by tuple to the open output file fileNo: for each
// tuple tupleStart, then cell(out, k) for its cells k = 0, 1, ... (each read
// into the current-cell registers first; a formula that shows the text of
// another cell is read as that text cell), then tupleEnd; one write per
// tuple, and the tuple's first cell shown as progress.
void writeTuples(Pc& pc, int fileNo, const SideRange& range, std::string_view tupleStart,
                 const std::function<void(std::string& out, int k)>& cell,
                 std::string_view tupleEnd);

// Esc or keyAbort2 typed since the last look (ui/keyboard.h pollStopKey);
// any other key typed during a load waits for the next prompt.
bool loadStopKey(Pc& pc);

// Lines of an input file as a side-format reader takes them: cut to the 255
// characters of a text, the cut ones counted.
class SideLineReader {
 public:
  SideLineReader(Pc& pc, int fileNo) : pc_(pc), fileNo_(fileNo) {}
  // The next line into *line; false at the end of the file.
  bool next(std::string* line);
  int cutLines() const { return cut_; }

 private:
  Pc& pc_;
  int fileNo_;
  int cut_ = 0;
};

// The message a finished load leaves about what it could not take, empty
// when there is none: lines cut to 255 characters, characters without a
// DOS equivalent, records that could not be read.
std::string loadRemarks(Pc& pc, int cutLines, int unmappedChars, int unreadRecords);

// The notice of cells beyond the sheet's edge (two rows: how many, and the
// size /C M would need, or that no size holds them), empty when none were.
std::string leftOutNotice(Pc& pc, const SideLoadResult& r);

// Writes the file `name` through a temporary file in the same directory:
// body writes the whole file to the open output file number it is given;
// only a complete file takes the place of the old one, the old one becoming
// the backup when asked.  Whatever fails is reported by the error routine
// and leaves the old file (and an older backup) as they were; the temporary
// file is removed.  True when the file is in place.
// Before anything is written, the temporaries of writers that died in that
// directory are swept (sweepUnfinishedSaves).
struct SideWrite {
  uint32_t modeIfNew = kModeFromUmask;  // the mode when no file of the name was there
  bool sweep = true;                    // sweep first (not when a session is ending)
};
bool writeSideFile(Pc& pc, std::string_view name, bool backup,
                   const std::function<void(int fileNo)>& body, const SideWrite& how = {});

// Sweeps the temporaries of dead writers beside the file `name`
// (dos/dos_replace.h): a whole sheet among them is kept under a plain name,
// which the message rows give, one at a time, each until ENTER is pressed.
void sweepUnfinishedSaves(Pc& pc, std::string_view name);

// The end of every side-format load: windowLeftCol 0, the borders drawn
// anew, the file name becomes sheetName, the screen redrawn on return.
void finishSideLoad(Pc& pc, std::string_view name);

}  // namespace plix
