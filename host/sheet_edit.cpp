// host/sheet_edit.cpp: the host's changes of the sheet (see sheet_edit.h).
#include "host/sheet_edit.h"

#include <algorithm>
#include <string>
#include <vector>

#include "display/sheet_display.h"
#include "files/sheet_file.h"
#include "formula/reference_rewrite.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "sheet/coord_text.h"
#include "ui/message_numbers.h"
#include "ui/screen_areas.h"

namespace plix {
namespace {

SheetChange changeOn(const Workspace& ws, SheetChangeKind kind) {
  SheetChange c;
  c.kind = kind;
  c.maxCols = ws.maxCols;
  c.maxRows = ws.maxRows;
  return c;
}

// The index entry of a cell, the line being a row (or, with columns, a
// column) and `across` the other coordinate.
int16_t& entryOf(Workspace& ws, bool columns, int line, int across) {
  int16_t* e = columns ? cellIndexEntry(ws, line, across) : cellIndexEntry(ws, across, line);
  return *e;  // callers stay inside the sheet
}

int defaultWidth(const Workspace& ws) {
  if (ws.defColWidth != 0) return ws.defColWidth;
  return ws.scrWidth > 40 ? 11 : 9;
}

void markChanged(Workspace& ws) {
  ws.sheetChanged = ws.trueValue;
  ws.recomputePending = ws.trueValue;
  ws.redrawPending = 1;
  ws.bordersDrawn = ws.falseValue;
}

// One side of the frozen titles (rows, or columns) follows the change by the
// rules of a range: first and count say which lines are frozen, firstScroll
// is the first line that scrolls and window the window's first line.  Titles
// deleted whole are no longer frozen.  False when there were none.
bool titleLinesFollow(const SheetChange& change, int limit, int16_t& first, int16_t& count,
                      int16_t& firstScroll, int16_t& window) {
  if (first == 0 || count <= 0) return false;
  int a1 = first, a2 = first + count - 1, b1 = 1, b2 = 1;  // a along the change, b across
  const bool moved = change.columns ? followBlock(change, &a1, &b1, &a2, &b2)
                                    : followBlock(change, &b1, &a1, &b2, &a2);
  if (moved) {
    first = static_cast<int16_t>(a1);
    count = static_cast<int16_t>(a2 - a1 + 1);
    firstScroll = static_cast<int16_t>(std::min(a2 + 1, limit));
  } else {
    first = 0;
    count = 0;
    firstScroll = 1;
  }
  window = std::max(window, firstScroll);
  return true;
}

// The frozen titles of the side the change runs along follow it.
void titlesFollow(Pc& pc, const SheetChange& change) {
  Workspace& ws = pc.ws;
  const bool had = change.columns
                       ? titleLinesFollow(change, ws.maxCols, ws.titleColFirst, ws.titleColCount,
                                          ws.firstScrollCol, ws.windowLeftCol)
                       : titleLinesFollow(change, ws.maxRows, ws.titleRowFirst, ws.titleRowCount,
                                          ws.firstScrollRow, ws.windowTopRow);
  if (had) SCRLINES(pc);
}

EditResult refused(int msgNo) {
  EditResult r;
  r.msgNo = msgNo;
  return r;
}

// A cell as RETRIEVE left it, kept while cells are written over.
struct CellCopy {
  int16_t type = 0, attr1 = 0, attr2 = 0, hasExtRef = 0;
  Decimal value;
  Text text, compiled, extRef;
  bool empty = true;
};

CellCopy copyOf(Pc& pc, int col, int row) {
  Workspace& ws = pc.ws;
  CellCopy c;
  const int16_t* e = cellIndexEntry(ws, col, row);
  if (e == nullptr || *e == 0) return c;
  RETRIEVE(pc, col, row);
  c.empty = false;
  c.type = ws.cellType;
  c.attr1 = ws.attrWord1;
  c.attr2 = ws.attrWord2;
  c.value = ws.cellValue;
  c.text = ws.cellText;
  c.compiled = ws.cellCompiled;
  c.extRef = ws.cellExtRef;
  c.hasExtRef = ws.cellHasExtRef;
  return c;
}

// Puts a copy into the current-cell members, for UPDATE.
void loadCopy(Workspace& ws, const CellCopy& c) {
  clearCellRegisters(ws);
  if (c.empty) return;
  ws.cellType = c.type;
  ws.attrWord1 = c.attr1;
  ws.attrWord2 = c.attr2;
  unpackAttributes(ws);
  ws.cellValue = c.value;
  ws.cellText = c.text;
  ws.cellCompiled = c.compiled;
  ws.cellExtRef = c.extRef;
  ws.cellHasExtRef = c.hasExtRef;
  prepareRewrite(ws);
}

// After lines were inserted or deleted: every formula's references follow
// them, the frozen titles too, and the result names the message to show
// (madeErr when some formula now refers to a deleted cell).
EditResult followLineChange(Pc& pc, SheetChangeKind kind, bool columns, int first, int n, int plain,
                            int madeErr) {
  Workspace& ws = pc.ws;
  SheetChange change = changeOn(ws, kind);
  change.columns = columns;
  change.first = first;
  change.count = n;
  const SheetRewrite done = rewriteSheetFormulas(pc, change);
  titlesFollow(pc, change);
  markChanged(ws);
  EditResult r;
  r.done = true;
  r.formulasWithErr = done.formulasWithDeleted;
  r.msgNo = done.formulasWithDeleted > 0 ? madeErr : plain;
  return r;
}

}  // namespace

EditResult insertLines(Pc& pc, bool columns, int at, int n) {
  Workspace& ws = pc.ws;
  const int limit = columns ? ws.maxCols : ws.maxRows;
  const int across = columns ? ws.maxRows : ws.maxCols;
  if (n < 1 || at < 1 || at > limit || n > limit - at + 1) return refused(msg::kCountOutOfRange);
  // Nothing may be pushed off the sheet.
  for (int line = std::max(at, limit - n + 1); line <= limit; ++line)
    for (int x = 1; x <= across; ++x)
      if (entryOf(ws, columns, line, x) != 0) return refused(msg::kInsertPushesCellsOff);
  for (int line = limit; line >= at + n; --line)
    for (int x = 1; x <= across; ++x)
      entryOf(ws, columns, line, x) = entryOf(ws, columns, line - n, x);
  for (int line = at; line < at + n; ++line)
    for (int x = 1; x <= across; ++x) entryOf(ws, columns, line, x) = 0;
  int16_t& used = columns ? ws.usedCols : ws.usedRows;
  if (used >= at) used = static_cast<int16_t>(std::min(limit, used + n));
  if (columns) {
    for (int c = kMaxColsLimit; c >= at + n; --c) ws.colWidth[c] = ws.colWidth[c - n];
    for (int c = at; c < at + n && c <= kMaxColsLimit; ++c)
      ws.colWidth[c] = static_cast<int16_t>(defaultWidth(ws));
  }
  return followLineChange(pc, SheetChangeKind::kInsert, columns, at, n, msg::kInsertedRows,
                          msg::kInsertedMadeErr);
}

EditResult deleteLines(Pc& pc, bool columns, int first, int n) {
  Workspace& ws = pc.ws;
  const int limit = columns ? ws.maxCols : ws.maxRows;
  const int across = columns ? ws.maxRows : ws.maxCols;
  if (n < 1 || first < 1 || first > limit || n > limit - first + 1)
    return refused(msg::kCountOutOfRange);
  // The deleted cells give their records back first.
  for (int line = first; line < first + n; ++line) {
    for (int x = 1; x <= across; ++x) {
      if (entryOf(ws, columns, line, x) == 0) continue;
      clearCellRegisters(ws);
      if (columns)
        UPDATE(pc, line, x);
      else
        UPDATE(pc, x, line);
    }
  }
  for (int line = first; line <= limit - n; ++line)
    for (int x = 1; x <= across; ++x)
      entryOf(ws, columns, line, x) = entryOf(ws, columns, line + n, x);
  for (int line = limit - n + 1; line <= limit; ++line)
    for (int x = 1; x <= across; ++x) entryOf(ws, columns, line, x) = 0;
  int16_t& used = columns ? ws.usedCols : ws.usedRows;
  if (used >= first) used = static_cast<int16_t>(std::max(first - 1, used - n));
  if (used < 1) used = 1;
  if (columns) {
    for (int c = first; c + n <= kMaxColsLimit; ++c) ws.colWidth[c] = ws.colWidth[c + n];
    for (int c = std::max(first, kMaxColsLimit - n + 1); c <= kMaxColsLimit; ++c)
      ws.colWidth[c] = static_cast<int16_t>(defaultWidth(ws));
  }
  return followLineChange(pc, SheetChangeKind::kDelete, columns, first, n, msg::kDeletedLines,
                          msg::kDeletedMadeErr);
}

EditResult replicateBlock(Pc& pc, const CellBlock& from, const CellBlock& to) {
  Workspace& ws = pc.ws;
  const int w = from.col2 - from.col1 + 1, h = from.row2 - from.row1 + 1;
  const int across = std::max(1, (to.col2 - to.col1 + 1) / w);
  const int down = std::max(1, (to.row2 - to.row1 + 1) / h);
  if (to.col1 + across * w - 1 > ws.maxCols || to.row1 + down * h - 1 > ws.maxRows)
    return refused(msg::kReplicateOffSheet);
  std::vector<CellCopy> source;
  source.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int r = from.row1; r <= from.row2; ++r)
    for (int c = from.col1; c <= from.col2; ++c) source.push_back(copyOf(pc, c, r));
  // Every copy of every formula is checked before anything is written.
  SheetChange copy = changeOn(ws, SheetChangeKind::kCopy);
  std::string scratch;
  for (int i = 0; i < across; ++i) {
    for (int j = 0; j < down; ++j) {
      copy.dCol = to.col1 + i * w - from.col1;
      copy.dRow = to.row1 + j * h - from.row1;
      for (const CellCopy& c : source) {
        if (c.empty || c.type != ws.typeFormula || c.hasExtRef != 0) continue;
        if (rewriteReferences(c.text.view(), copy, &scratch).offSheet > 0)
          return refused(msg::kReplicateOffSheet);
      }
    }
  }
  for (int i = 0; i < across; ++i) {
    for (int j = 0; j < down; ++j) {
      copy.dCol = to.col1 + i * w - from.col1;
      copy.dRow = to.row1 + j * h - from.row1;
      size_t k = 0;
      for (int r = from.row1; r <= from.row2; ++r) {
        for (int c = from.col1; c <= from.col2; ++c, ++k) {
          loadCopy(ws, source[k]);
          rewriteCurrentFormula(pc, copy);
          UPDATE(pc, c + copy.dCol, r + copy.dRow);
        }
      }
    }
  }
  markChanged(ws);
  EditResult r;
  r.done = true;
  return r;
}

EditResult moveBlock(Pc& pc, const CellBlock& from, int col, int row) {
  Workspace& ws = pc.ws;
  const int dc = col - from.col1, dr = row - from.row1;
  if (col < 1 || row < 1 || from.col2 + dc > ws.maxCols || from.row2 + dr > ws.maxRows)
    return refused(msg::kMoveOffSheet);
  if (dc == 0 && dr == 0) return EditResult{};
  // The block's entries are taken out of the index, the cells it lands on
  // are cleared, and the entries go in at their new places.
  std::vector<int16_t> moved;
  for (int r = from.row1; r <= from.row2; ++r) {
    for (int c = from.col1; c <= from.col2; ++c) {
      int16_t& e = *cellIndexEntry(ws, c, r);
      moved.push_back(e);
      e = 0;
    }
  }
  for (int r = from.row1 + dr; r <= from.row2 + dr; ++r) {
    for (int c = from.col1 + dc; c <= from.col2 + dc; ++c) {
      if (*cellIndexEntry(ws, c, r) == 0) continue;
      clearCellRegisters(ws);
      UPDATE(pc, c, r);
    }
  }
  size_t k = 0;
  for (int r = from.row1; r <= from.row2; ++r)
    for (int c = from.col1; c <= from.col2; ++c) *cellIndexEntry(ws, c + dc, r + dr) = moved[k++];
  ws.usedCols = static_cast<int16_t>(std::max<int>(ws.usedCols, from.col2 + dc));
  ws.usedRows = static_cast<int16_t>(std::max<int>(ws.usedRows, from.row2 + dr));
  SheetChange change = changeOn(ws, SheetChangeKind::kMove);
  change.col1 = from.col1;
  change.row1 = from.row1;
  change.col2 = from.col2;
  change.row2 = from.row2;
  change.dCol = dc;
  change.dRow = dr;
  const SheetRewrite done = rewriteSheetFormulas(pc, change);
  markChanged(ws);
  EditResult r;
  r.done = true;
  r.formulasWithErr = done.formulasWithDeleted;
  r.msgNo = done.formulasWithDeleted > 0 ? msg::kMovedMadeErr : 0;
  return r;
}

EditResult blankBlock(Pc& pc, const CellBlock& block) {
  Workspace& ws = pc.ws;
  EditResult r;
  for (int row = block.row1; row <= block.row2; ++row) {
    for (int col = block.col1; col <= block.col2; ++col) {
      const int16_t* e = cellIndexEntry(ws, col, row);
      if (e == nullptr || *e == 0) continue;
      RETRIEVE(pc, col, row);
      if (ws.cellType == 0) continue;  // attributes alone
      const int16_t w1 = ws.attrWord1, w2 = ws.attrWord2;
      clearCellRegisters(ws);
      ws.attrWord1 = w1;
      ws.attrWord2 = w2;
      UPDATE(pc, col, row);
      r.done = true;
    }
  }
  if (r.done) markChanged(ws);
  return r;
}

int widestColumn(const Workspace& ws) { return std::clamp(ws.scrWidth - 6, 1, kMaxColumnWidth); }

EditResult setColumnWidths(Pc& pc, int col1, int col2, int width) {
  Workspace& ws = pc.ws;
  if (width < 0 || width > widestColumn(ws)) return refused(msg::kWidthOutOfRange);
  col1 = std::max(col1, 1);
  col2 = std::min<int>(col2, std::min<int>(ws.maxCols, kMaxColsLimit));
  for (int c = col1; c <= col2; ++c) ws.colWidth[c] = static_cast<int16_t>(width);
  // Save writes the widths of the used columns only.
  ws.usedCols = static_cast<int16_t>(std::max<int>(ws.usedCols, col2));
  ws.sheetChanged = ws.trueValue;
  ws.redrawPending = 1;
  ws.bordersDrawn = ws.falseValue;
  EditResult r;
  r.done = true;
  return r;
}

EditResult formatBlock(Pc& pc, const CellBlock& block, const CellFormat& f) {
  Workspace& ws = pc.ws;
  EditResult r;
  for (int row = block.row1; row <= block.row2; ++row) {
    for (int col = block.col1; col <= block.col2; ++col) {
      if (cellIndexEntry(ws, col, row) == nullptr) continue;
      RETRIEVE(pc, col, row);
      const int decimalsBefore = shownDecimals(ws);
      switch (f.kind) {
        case CellFormat::kNumber:
          ws.cellDecimals = static_cast<int16_t>(f.decimals);
          ws.cellCommas = static_cast<int16_t>(f.commas);
          ws.cellDollar = static_cast<int16_t>(f.dollar);
          ws.cellPercent = static_cast<int16_t>(f.percent);
          ws.cellGraph = static_cast<int16_t>(f.graph);
          break;
        case CellFormat::kDefault:
          ws.cellDecimals = -1;
          ws.cellCommas = ws.cellDollar = ws.cellPercent = ws.cellGraph = 0;
          ws.cellParen = ws.cellZeroBlank = ws.cellJust = 0;
          break;
        case CellFormat::kParen: ws.cellParen = 2; break;
        case CellFormat::kZeroBlank: ws.cellZeroBlank = 2; break;
        case CellFormat::kJustify: ws.cellJust = static_cast<int16_t>(f.just); break;
        case CellFormat::kProtect: ws.cellProtected = static_cast<int16_t>(f.protect); break;
        case CellFormat::kHide: ws.cellHidden = static_cast<int16_t>(f.hidden); break;
      }
      packAttributes(ws);
      // The sheet file stores a cell's attributes only with its entry, so
      // the format of an empty cell lasts until the sheet is saved.
      if (ws.cellType == 0) ++r.emptyFormatted;
      // A typed number is held rounded to the decimals it showed with when
      // typed: with more decimals now, it is read from its text again so that
      // they show the digits typed.  Fewer decimals never change a value (a
      // format changes no total).
      if (ws.cellType == ws.typeValue && ws.cellHasExtRef == 0 &&
          shownDecimals(ws) > decimalsBefore) {
        ws.cellValue = Decimal::parseOrZero(ws.cellText.view());
        ROUND(pc, ws.cellValue, shownDecimals(ws));
      }
      prepareRewrite(ws);
      UPDATE(pc, col, row);
    }
  }
  markChanged(ws);
  r.done = true;
  if (r.emptyFormatted > 0) r.msgNo = msg::kFormattedEmptyCells;
  return r;
}

void goToCell(Pc& pc, int col, int row) {
  Workspace& ws = pc.ws;
  ws.curCol = static_cast<int16_t>(std::clamp<int>(col, 1, ws.maxCols));
  ws.curRow = static_cast<int16_t>(std::clamp<int>(row, 1, ws.maxRows));
  const int firstRow = std::max<int>(1, ws.firstScrollRow);
  const int firstCol = std::max<int>(1, ws.firstScrollCol);
  const bool rowShown =
      ws.curRow >= ws.windowTopRow && ws.curRow < ws.windowTopRow + ws.sheetRowsShown;
  const bool colShown = ws.curCol >= ws.windowLeftCol && ws.curCol <= lastColumnThatFits(ws);
  if (!rowShown) {
    const int lastTop = std::max(firstRow, ws.maxRows - ws.sheetRowsShown + 1);
    ws.windowTopRow = static_cast<int16_t>(std::clamp<int>(ws.curRow, firstRow, lastTop));
  }
  if (!colShown) ws.windowLeftCol = static_cast<int16_t>(std::max<int>(ws.curCol, firstCol));
  ws.redrawPending = 1;
  ws.bordersDrawn = ws.falseValue;
}

}  // namespace plix
