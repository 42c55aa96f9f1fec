// files/side_format.cpp: the shared pieces of the side formats (see
// side_format.h).
#include "files/side_format.h"

#include <algorithm>
#include <string>

#include "dos/bios.h"
#include "dos/dos_files.h"
#include "dos/dos_replace.h"
#include "files/file_dialog.h"
#include "files/file_names.h"
#include "files/sheet_file.h"
#include "machine/pc.h"
#include "sheet/celcoord.h"
#include "sheet/cell_store.h"
#include "sheet/token.h"
#include "ui/error_routine.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"

namespace plix {
namespace {

// A position past the sheet's edge, where cells are only counted, stays
// below this.
constexpr int kMaxCountedPosition = 1 << 30;

}  // namespace

// Supplies the cell geometry and the file handling that the side-format readers and writers build
// on. The tuple functions split a SideRange into rows or columns; writeTuples walks them for
// output, while SidePlacer makes the same walk for input, moved by nextTuple and advance. Cells
// pass through the shared current-cell members, so a reader must rebuild a cell there before
// calling place, and a writer's callback must use it before the next RETRIEVE.
int tupleCount(const SideRange& r) {
  return r.byColumns ? r.area.col2 - r.area.col1 + 1 : r.area.row2 - r.area.row1 + 1;
}

// Both corners are included, hence the + 1: A1 to C5 gives 5 tuples of 3 cells by rows, or 3
// tuples of 5 by columns.
int tupleLength(const SideRange& r) {
  return r.byColumns ? r.area.row2 - r.area.row1 + 1 : r.area.col2 - r.area.col1 + 1;
}

void tupleCell(const SideRange& r, int t, int k, int* col, int* row) {
  if (r.byColumns) {
    *col = r.area.col1 + t;
    *row = r.area.row1 + k;
  } else {
    *col = r.area.col1 + k;
    *row = r.area.row1 + t;
  }
}

// Starting one before the area lets the first nextTuple land on the first tuple. After
// startAtFirstCell, nextTuple moves to the second one instead.
SidePlacer::SidePlacer(Pc& pc, const SideRange& range)
    : pc_(pc), range_(range), col_(range.area.col1 - 1), row_(range.area.row1 - 1) {}

void SidePlacer::startAtFirstCell() {
  col_ = range_.area.col1;
  row_ = range_.area.row1;
}

void SidePlacer::countBeyondTheSheet() {
  const Workspace& ws = pc_.ws;
  const CellArea& a = range_.area;
  const bool rowEdge = a.row2 >= ws.maxRows, colEdge = a.col2 >= ws.maxCols;
  pastLastTuple_ = range_.byColumns ? colEdge : rowEdge;
  pastTupleEnd_ = range_.byColumns ? rowEdge : colEdge;
}

bool SidePlacer::nextTuple() {
  const CellArea& a = range_.area;
  // Past the edge, the position is held below any overflow: it only counts.
  if (range_.byColumns) {
    if (col_ < kMaxCountedPosition) ++col_;
    row_ = a.row1;
    return col_ <= a.col2 || pastLastTuple_;
  }
  if (row_ < kMaxCountedPosition) ++row_;
  col_ = a.col1;
  return row_ <= a.row2 || pastLastTuple_;
}

void SidePlacer::advance() {
  // Held below any real column or row, so a tuple of millions of items
  // cannot overflow the position; such cells are past the area anyway.
  if (range_.byColumns) {
    if (row_ <= range_.area.row2 || (pastTupleEnd_ && row_ < kMaxCountedPosition)) ++row_;
  } else {
    if (col_ <= range_.area.col2 || (pastTupleEnd_ && col_ < kMaxCountedPosition)) ++col_;
  }
}

bool SidePlacer::inside() const {
  const CellArea& a = range_.area;
  return col_ >= a.col1 && col_ <= a.col2 && row_ >= a.row1 && row_ <= a.row2;
}

bool SidePlacer::place(bool* failed) {
  Workspace& ws = pc_.ws;
  *failed = false;
  if (isTrue(ws, ws.memFull)) {
    *failed = ws.errCode != 0;
    return false;
  }
  if (!inside()) {
    const CellArea& a = range_.area;
    const bool beyondTuples = range_.byColumns ? col_ > a.col2 : row_ > a.row2;
    const bool beyondEnd = range_.byColumns ? row_ > a.row2 : col_ > a.col2;
    if (ws.cellType != 0 && ((beyondTuples && pastLastTuple_) || (beyondEnd && pastTupleEnd_))) {
      ++leftOut_;
      lastCol_ = std::max(lastCol_, col_);
      lastRow_ = std::max(lastRow_, row_);
    }
    return true;
  }
  const int16_t changed = ws.sheetChanged;  // loading is no change of the sheet
  UPDATE(pc_, col_, row_);
  ws.sheetChanged = changed;
  ++placed_;
  lastCol_ = std::max(lastCol_, col_);
  lastRow_ = std::max(lastRow_, row_);
  showCoordinate(pc_, col_, row_);
  return true;
}

namespace {

// Reads the cell at (col, row) as it is written out: a formula whose value is
// the text of another cell (its compiled form one reference to a text cell,
// as the sheet shows it) becomes that text cell in the registers.
void readForWriting(Pc& pc, int col, int row) {
  Workspace& ws = pc.ws;
  RETRIEVE(pc, col, row);
  if (ws.cellType != ws.typeFormula || !ws.cellValue.isErrorMarker()) return;
  int refCol = 0, refRow = 0;
  if (ws.cellCompiled.size() != kTokenBytes ||
      !readToken(ws.cellCompiled.view(), &refCol, &refRow) || refCol < 1 || refCol > ws.maxCols ||
      refRow < 1 || refRow > ws.maxRows)
    return;
  RETRIEVE(pc, refCol, refRow);
  if (ws.cellType != ws.typeText) RETRIEVE(pc, col, row);  // no text: the formula's own error
}

}  // namespace

void writeTuples(Pc& pc, int fileNo, const SideRange& range, std::string_view tupleStart,
                 const std::function<void(std::string& out, int k)>& cell,
                 std::string_view tupleEnd) {
  const int tuples = tupleCount(range), length = tupleLength(range);
  std::string out;
  for (int t = 0; t < tuples; ++t) {
    out.append(tupleStart);
    int col = 0, row = 0;
    for (int k = 0; k < length; ++k) {
      tupleCell(range, t, k, &col, &row);
      readForWriting(pc, col, row);
      cell(out, k);
    }
    out.append(tupleEnd);
    dosWrite(pc, fileNo, out);  // one write per tuple
    out.clear();
    tupleCell(range, t, 0, &col, &row);
    showCoordinate(pc, col, row);
  }
}

void SidePlacer::report(SideLoadResult* r) const {
  r->placed = placed_;
  r->leftOut = leftOut_;
  r->lastColNeeded = leftOut_ > 0 ? lastCol_ : 0;
  r->lastRowNeeded = leftOut_ > 0 ? lastRow_ : 0;
}

bool loadStopKey(Pc& pc) { return pollStopKey(pc); }

bool SideLineReader::next(std::string* line) {
  if (!dosReadNextLine(pc_, fileNo_, line)) return false;
  if (line->size() > static_cast<size_t>(Text::kMax)) {
    line->resize(Text::kMax);
    ++cut_;
  }
  return true;
}

namespace {

// One counted part of the remarks: the message for one or for many, with n.
std::string counted(Pc& pc, int n, int oneMsg, int manyMsg) {
  return messageLineWith(pc, n == 1 ? oneMsg : manyMsg, {n});
}

}  // namespace

std::string loadRemarks(Pc& pc, int cutLines, int unmappedChars, int unreadRecords) {
  std::string out;
  auto add = [&](const std::string& part) {
    if (!out.empty()) out += "; ";
    out += part;
  };
  if (cutLines > 0) add(counted(pc, cutLines, msg::kLoadRemarkCutOne, msg::kLoadRemarkCutMany));
  if (unmappedChars > 0)
    add(counted(pc, unmappedChars, msg::kLoadRemarkUnmappedOne, msg::kLoadRemarkUnmappedMany));
  if (unreadRecords > 0)
    add(counted(pc, unreadRecords, msg::kLoadRemarkUnreadOne, msg::kLoadRemarkUnreadMany));
  if (!out.empty()) out += messageLineWith(pc, msg::kLoadRemarksEnd);
  return out;
}

void sweepUnfinishedSaves(Pc& pc, std::string_view name) {
  for (const std::string& kept : sweepTemporaries(pc, name, isWholeSheetFile)) {
    pc.ws.msgText = messageWithName(pc, msg::kUnfinishedSaveKept, kept);
    do {
      getKey(pc);
    } while (pc.ws.cmdKey != pc.ws.keyEnter);
  }
}

std::string leftOutNotice(Pc& pc, const SideLoadResult& r) {
  if (r.leftOut <= 0) return {};
  std::string text = messageLineWith(pc, msg::kLoadLeftOutCells, {r.leftOut}) + "\n";
  // The sizes a sheet may have: up to 255 columns, 16384 cells, 9999 rows.
  const int cols = r.lastColNeeded, rows = r.lastRowNeeded;
  const bool fits = cols >= 1 && cols <= kMaxColsLimit && rows >= 1 &&
                    rows <= std::min(kMaxCells / cols, kMaxRowsLimit);
  if (fits)
    text += messageLineWith(pc, msg::kLoadMakeRoom, {cols, rows});
  else
    text += messageLineWith(pc, msg::kLoadNoRoom);
  return text;
}

bool writeSideFile(Pc& pc, std::string_view name, bool backup,
                   const std::function<void(int fileNo)>& body, const SideWrite& how) {
  Workspace& ws = pc.ws;
  dosClose(pc, ws.fileNo);
  if (how.sweep) sweepUnfinishedSaves(pc, name);
  const bool ok = trap(pc, [&] {
    writeReplacing(
        pc, ws.fileNo, name, backup ? backupName(name) : std::string(), [&] { body(ws.fileNo); },
        how.modeIfNew);
  });
  dosClose(pc, ws.fileNo);
  return ok;
}

void finishSideLoad(Pc& pc, std::string_view name) {
  Workspace& ws = pc.ws;
  ws.windowLeftCol = 0;
  ws.bordersDrawn = ws.falseValue;
  ws.sheetName = name;
  ws.redrawPending = 1;
}

}  // namespace plix
