// display/sheet_display.cpp: drawBorder, drawRow, drawCell, redrawCell and
// redrawSheet.
//
// The public routines trap errors and call the bodies below, which call
// each other untrapped: a failure abandons the whole drawing at once, with
// one error shown, rather than one per cell.
#include "display/sheet_display.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/keyword.h"
#include "display/number_format.h"
#include "dos/bios.h"
#include "machine/pc.h"
#include "sheet/celcoord.h"
#include "sheet/cell_store.h"
#include "sheet/coord_text.h"
#include "sheet/encode.h"
#include "ui/error_routine.h"
#include "ui/keyboard.h"
#include "ui/prtscrn.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

constexpr int kWideBorderRow = 950;  // from this window top row the border is 4 wide
constexpr int kLastEraseColumn =
    80;  // rows are erased only up to column 80 (or a widened mode's last)

std::string blanks(int n) { return std::string(static_cast<size_t>(std::max(0, n)), ' '); }

// The width column c shows with: its width, at most scrWidth - 6.
int shownWidth(const Workspace& ws, int c) {
  if (c < 1 || c > kMaxColsLimit) return 0;
  return std::clamp<int>(ws.colWidth[c], 0, std::max(0, ws.scrWidth - 6));
}

bool titleColsFrozen(const Workspace& ws) { return ws.titleColFirst != 0 && ws.titleColCount > 0; }
int lastTitleCol(const Workspace& ws) {
  return std::min<int>(ws.titleColFirst + ws.titleColCount - 1, kMaxColsLimit);
}
bool isTitleCol(const Workspace& ws, int c) {
  return titleColsFrozen(ws) && c >= ws.titleColFirst && c <= lastTitleCol(ws);
}
int titleRows(const Workspace& ws) { return ws.titleRowFirst != 0 ? ws.titleRowCount : 0; }

// The screen column of column c, or 0 when it is not on the screen.
int screenColumn(const Workspace& ws, int c) {
  int x = borderWidth(ws) + 1;
  if (titleColsFrozen(ws)) {
    for (int t = ws.titleColFirst; t <= lastTitleCol(ws); ++t) {
      if (t == c) return x;
      x += shownWidth(ws, t);
    }
  }
  if (c < ws.windowLeftCol || c > ws.lastVisibleCol) return 0;
  for (int k = ws.windowLeftCol; k < c; ++k) x += shownWidth(ws, k);
  return x;
}

// The screen row of sheet row r, or 0 when it is not on the screen.
int screenRow(const Workspace& ws, int r) {
  if (ws.titleRowFirst != 0 && r < ws.windowTopRow) {
    if (r < ws.titleRowFirst || r >= ws.titleRowFirst + ws.titleRowCount) return 0;
    return r - ws.titleRowFirst + ws.displayTopRow + 1;
  }
  if (r < ws.windowTopRow || r >= ws.windowTopRow + ws.sheetRowsShown) return 0;
  return r - ws.windowTopRow + ws.displayTopRow + titleRows(ws) + 1;
}

// Writes text at (row, col) in color; nothing goes right of scrWidth.
void put(Pc& pc, int row, int col, std::string_view text, int color) {
  Workspace& ws = pc.ws;
  if (text.empty() || col > ws.scrWidth) return;
  printAt(pc, row, col, text.substr(0, static_cast<size_t>(ws.scrWidth - col + 1)), color);
}

// Blanks the rest of a sheet row from col in the display colour.
void eraseFrom(Pc& pc, int row, int col) {
  Workspace& ws = pc.ws;
  if (col > std::max(kLastEraseColumn, videoColumns(pc.m)) || col > ws.scrWidth) return;
  ws.scrRow = static_cast<int16_t>(row);
  ws.scrCol = static_cast<int16_t>(col);
  ws.scrColor = ws.displayColor;
  ERASEOL(pc);
}

bool hiddenOnScreen(const Workspace& ws) { return ws.cellHidden == 2 || ws.cellHidden == 3; }

// What a cell shows.
struct Look {
  enum Kind { kBlank, kText, kNumber };
  Kind kind = kBlank;
  std::string text;
  int just = 3;
  int graph = 0;  // 1..3 for a bar
  bool prot = false;
  bool formulaView = false;  // the text is the entry shown with globalFormulas
};

Look textLook(Pc& pc) {
  Workspace& ws = pc.ws;
  Look lk;
  lk.prot = ws.cellProtected == 1;
  if (hiddenOnScreen(ws)) return lk;
  if (isKeywordText(ws.cellText.view())) expandKeyword(pc);
  lk.kind = Look::kText;
  lk.text = ws.cellText.str();
  lk.just = ws.effectiveJust;
  return lk;
}

// What cell (c, r) shows in a column w wide.  The cell is read first unless
// `read` says the current cell is it already.
Look lookOf(Pc& pc, int c, int r, int w, bool read) {
  Workspace& ws = pc.ws;
  if (!read) RETRIEVE(pc, c, r);
  justify(pc);
  Look lk;
  lk.prot = ws.cellProtected == 1;
  if (ws.cellType == 0) return lk;

  if (isTrue(ws, ws.globalFormulas)) {
    std::string s;
    if (ws.cellType == ws.typeFormula) {
      s = decodedCellText(pc);
    } else if (ws.cellType == ws.typeText) {
      s = "\"" + ws.cellText.str();
    } else {
      s = ws.cellText.empty() ? ws.cellValue.toPlainText() : ws.cellText.str();
    }
    if (lk.prot) s = "P" + s;
    lk.kind = Look::kText;
    lk.text = std::move(s);
    lk.just = ws.justL;
    lk.formulaView = true;
    return lk;
  }

  if (hiddenOnScreen(ws)) return lk;
  if (ws.cellType == ws.typeText) return textLook(pc);

  ws.fieldWidth = static_cast<int16_t>(w);
  formatNumber(pc);
  if (ws.cellType == ws.typeText) return textLook(pc);  // the text of another cell
  if (ws.formatted == std::string_view("ERROR")) RETRIEVE(pc, c, r);
  lk.prot = ws.cellProtected == 1;
  lk.kind = Look::kNumber;
  lk.text = ws.formatted.str();
  lk.just = ws.effectiveJust;
  lk.graph = ws.graphKind;
  return lk;
}

// The last column into which the text of column c may spill.
int spillLimit(const Workspace& ws, int c) {
  if (isTitleCol(ws, c)) return lastTitleCol(ws);
  if (c >= ws.windowLeftCol && c <= ws.lastVisibleCol) return ws.lastVisibleCol;
  return c;
}

// Writes chars with one attribute per character, a run at a time.
void putRuns(Pc& pc, int row, int col, const std::string& chars, const std::vector<int>& attr) {
  size_t i = 0;
  while (i < chars.size()) {
    size_t j = i + 1;
    while (j < chars.size() && attr[j] == attr[i]) ++j;
    put(pc, row, col + static_cast<int>(i), std::string_view(chars).substr(i, j - i), attr[i]);
    i = j;
  }
}

void paintLeftText(Pc& pc, int c, int r, bool asCursor, int x, int y, int w, const Look& lk) {
  Workspace& ws = pc.ws;
  int room = w;
  std::vector<std::pair<int, int>> guarded;  // protected empty cells spilled over: offset, width
  const int limit = spillLimit(ws, c);
  for (int c2 = c + 1; static_cast<int>(lk.text.size()) > room && c2 <= limit; ++c2) {
    bool prot = false;
    if (!cellHoldsNothing(pc, c2, r, &prot)) break;
    const int w2 = shownWidth(ws, c2);
    if (prot) guarded.emplace_back(room, w2);
    room += w2;
  }
  ws.spillWidth = static_cast<int16_t>(room - w);

  std::string s = lk.text;
  s.resize(static_cast<size_t>(room), ' ');
  std::vector<int> attr(static_cast<size_t>(room), ws.displayColor);
  const bool current = asCursor || (c == ws.curCol && r == ws.curRow);
  if (current) {
    const int first = asCursor ? ws.cursorColor : lk.prot ? ws.protectColor : ws.displayColor;
    std::fill(attr.begin(), attr.begin() + w, first);
    if (lk.formulaView && lk.prot) attr[0] = asCursor ? ws.displayColor : ws.cursorColor;
  } else if (lk.formulaView) {
    if (lk.prot) attr[0] = ws.cursorColor;
  } else if (lk.prot) {
    std::fill(attr.begin(), attr.end(), ws.protectColor);
  }
  for (const auto& [offset, width] : guarded) {
    for (int i = offset; i < offset + width; ++i) {
      s[static_cast<size_t>(i)] = ' ';
      attr[static_cast<size_t>(i)] = ws.protectColor;
    }
  }
  putRuns(pc, y, x, s, attr);
}

void paintOtherText(Pc& pc, bool asCursor, int x, int y, int w, const Look& lk) {
  const Workspace& ws = pc.ws;
  std::string s = lk.text;
  if (static_cast<int>(s.size()) > w) s = s.substr(s.size() - static_cast<size_t>(w));
  const int free = w - static_cast<int>(s.size());
  s = blanks(lk.just == ws.justR ? free : free / 2) + s;
  s.resize(static_cast<size_t>(w), ' ');
  put(pc, y, x, s, asCursor ? ws.cursorColor : lk.prot ? ws.protectColor : ws.displayColor);
}

void paintNumber(Pc& pc, bool asCursor, int x, int y, int w, const Look& lk) {
  const Workspace& ws = pc.ws;
  int color = lk.prot ? ws.protectColor : ws.displayColor;
  std::string s = lk.text;
  if (lk.graph >= 1 && lk.graph <= 3) {
    const int16_t colors[] = {ws.graph1Color, ws.graph2Color, ws.graph3Color};
    const int16_t chars[] = {ws.graph1ScreenChar, ws.graph2ScreenChar, ws.graph3ScreenChar};
    color = colors[lk.graph - 1];
    std::fill(s.begin(), s.end(), static_cast<char>(static_cast<uint8_t>(chars[lk.graph - 1])));
  }
  const bool right = lk.just == ws.justR;
  if (static_cast<int>(s.size()) > w) {
    s = right ? "<" + s.substr(0, static_cast<size_t>(w - 1))
              : s.substr(0, static_cast<size_t>(w - 1)) + ">";
  }
  const int free = w - static_cast<int>(s.size());
  if (!asCursor && lk.just == ws.justL) {
    put(pc, y, x, s, color);
    put(pc, y, x + static_cast<int>(s.size()), blanks(free), ws.displayColor);
  } else if (!asCursor && right) {
    put(pc, y, x, blanks(free), ws.displayColor);
    put(pc, y, x + free, s, color);
  } else {
    if (asCursor) color = ws.cursorColor;
    const int lead = lk.just == ws.justL ? 0 : right ? free : std::max(0, free / 2);
    std::string piece = blanks(lead) + s;
    piece.resize(static_cast<size_t>(w), ' ');
    put(pc, y, x, piece, color);
  }
}

// Draws cell (c, r) at screen column x of screen row y.
void drawCellAt(Pc& pc, int c, int r, bool asCursor, int x, int y, bool read) {
  Workspace& ws = pc.ws;
  if (asCursor) {
    ws.markedCol = static_cast<int16_t>(c);
    ws.markedRow = static_cast<int16_t>(r);
  }
  ws.spillWidth = 0;
  const int w = shownWidth(ws, c);
  if (w == 0) return;
  const Look lk = lookOf(pc, c, r, w, read);
  switch (lk.kind) {
    case Look::kText:
      if (lk.just == ws.justL)
        paintLeftText(pc, c, r, asCursor, x, y, w, lk);
      else
        paintOtherText(pc, asCursor, x, y, w, lk);
      return;
    case Look::kNumber: paintNumber(pc, asCursor, x, y, w, lk); return;
    case Look::kBlank:
      put(pc, y, x, blanks(w),
          asCursor  ? ws.cursorColor
          : lk.prot ? ws.protectColor
                    : ws.displayColor);
      return;
  }
}

void drawCellBody(Pc& pc, int c, int r, bool asCursor) {
  const int x = screenColumn(pc.ws, c);
  const int y = screenRow(pc.ws, r);
  if (x == 0 || y == 0) return;
  drawCellAt(pc, c, r, asCursor, x, y, false);
}

// The border label of column c, drawn w wide from screen column x: the
// letters centred in blanks.  A 1-wide column shows only the last letter.  A
// column wider than the screen (its full width, not the width drawn) centres
// its letters between x and the screen's right edge.
std::string columnLabel(const Workspace& ws, int c, int w, int x) {
  std::string label = columnLetters(c);
  const int k = static_cast<int>(label.size());
  const int full = c >= 1 && c <= kMaxColsLimit ? ws.colWidth[c] : w;
  int left = 0, right = 0;
  if (full > ws.scrWidth - 5) {
    left = std::max(0, (ws.scrWidth - x) / 2);
    right = std::max(0, w - left - k);
  } else {
    left = std::max(0, (w - k) / 2);
    right = std::max(0, w - left - k);
  }
  if (w == 1) label.erase(0, label.size() - 1);
  return blanks(left) + label + blanks(right);
}

void drawBorderBody(Pc& pc) {
  Workspace& ws = pc.ws;
  cursorOff(pc);
  const bool shown = isTrue(ws, ws.bordersShown);
  const int color = shown ? ws.borderColor : ws.displayColor;
  const int y = ws.displayTopRow;
  const int bw = borderWidth(ws);
  put(pc, y, 1, blanks(bw), color);
  int x = bw + 1;
  auto label = [&](int c) {
    const int w = shownWidth(ws, c);
    if (w > 0) put(pc, y, x, shown ? columnLabel(ws, c, w, x) : blanks(w), color);
    x += w;
  };
  if (titleColsFrozen(ws)) {
    for (int c = ws.titleColFirst; c <= lastTitleCol(ws); ++c) label(c);
  }
  const int last = lastColumnThatFits(ws);
  for (int c = std::max<int>(1, ws.windowLeftCol); c <= last; ++c) label(c);
  eraseFrom(pc, y, x);
  ws.lastVisibleCol = static_cast<int16_t>(last);
  ws.bordersDrawn = ws.trueValue;
}

void drawRowBody(Pc& pc, int r) {
  Workspace& ws = pc.ws;
  const int y = screenRow(ws, r);
  if (y == 0) return;
  if (ws.redrawPending != 0 && r != ws.curRow) {
    if (y < ws.redrawPending) return;  // drawn already
    if (y == ws.redrawPending + 1) ws.redrawPending = static_cast<int16_t>(y);
  }
  if (r > ws.maxRows) {
    eraseFrom(pc, y, 1);
    return;
  }
  const int bw = borderWidth(ws);
  cursorOff(pc);
  if (isTrue(ws, ws.bordersShown)) {
    std::string number = std::to_string(r);
    if (static_cast<int>(number.size()) < bw)
      number += blanks(bw - static_cast<int>(number.size()));
    put(pc, y, 1, number, ws.borderColor);
  } else {
    put(pc, y, 1, blanks(bw), ws.displayColor);
  }

  // covered: the screen column up to which the row is drawn.  Empty cells
  // are not drawn; the gaps they leave are blanked before the next drawn
  // cell and at the end.
  int x = bw + 1;
  int covered = x;
  auto cell = [&](int c, bool lastTitle) {
    const int w = shownWidth(ws, c);
    const int16_t* entry = cellIndexEntry(ws, c, r);
    bool show = false;
    if (entry != nullptr && *entry != 0) {
      RETRIEVE(pc, c, r);
      show = ws.cellType != 0 || ws.cellProtected == 1;
    }
    if (show) {
      if (covered < x) put(pc, y, covered, blanks(x - covered), ws.displayColor);
      drawCellAt(pc, c, r, false, x, y, true);
      const int spill = lastTitle ? 0 : ws.spillWidth;
      covered = std::max(covered, x + w + spill);
    }
    x += w;
  };
  if (titleColsFrozen(ws)) {
    const int last = lastTitleCol(ws);
    for (int c = ws.titleColFirst; c <= last; ++c) cell(c, c == last);
  }
  for (int c = std::max<int>(1, ws.windowLeftCol); c <= ws.lastVisibleCol; ++c) cell(c, false);
  eraseFrom(pc, y, covered);
}

// Whether the text of the current cell, c in a column w wide, runs past it.
bool runsPast(Pc& pc, int c, int r) {
  const int w = shownWidth(pc.ws, c);
  if (w == 0) return false;
  const Look lk = lookOf(pc, c, r, w, true);
  return lk.kind == Look::kText && lk.just == pc.ws.justL && static_cast<int>(lk.text.size()) > w;
}

// The cursor on empty cell (c, r), which the text of cell (from, r) spills
// into by spill columns past its own: the spilled characters stay visible in
// the cursor colour, as the blank cursor drawn first would hide them.  A
// protected empty cell keeps its blanks (the spill never shows there).
void showSpillUnderCursor(Pc& pc, int from, int c, int r, int spill) {
  Workspace& ws = pc.ws;
  const int x0 = screenColumn(ws, from), x = screenColumn(ws, c), y = screenRow(ws, r);
  const int w0 = shownWidth(ws, from), w = shownWidth(ws, c);
  if (x0 == 0 || x == 0 || y == 0 || w == 0 || x <= x0) return;
  const int offset = x - x0;
  if (offset + w > w0 + spill) return;  // the spill ends before this cell
  bool prot = false;
  if (!cellHoldsNothing(pc, c, r, &prot) || prot) return;
  const Look lk = lookOf(pc, from, r, w0, false);
  if (lk.kind != Look::kText || static_cast<int>(lk.text.size()) <= offset) return;
  std::string piece = lk.text.substr(static_cast<size_t>(offset), static_cast<size_t>(w));
  piece.resize(static_cast<size_t>(w), ' ');
  put(pc, y, x, piece, ws.cursorColor);
  RETRIEVE(pc, c, r);  // the current-cell members describe the cursor's cell again
}

void redrawCellBody(Pc& pc, int c, int r, bool asCursor) {
  Workspace& ws = pc.ws;
  if (c < ws.windowLeftCol || c > ws.lastVisibleCol) return;
  if (r < ws.windowTopRow || r >= ws.windowTopRow + ws.sheetRowsShown) return;
  drawCellBody(pc, c, r, asCursor);
  if (!asCursor && ws.curRow == ws.markedRow) return;
  for (int c2 = c - 1; c2 >= ws.windowLeftCol; --c2) {
    const int16_t* entry = cellIndexEntry(ws, c2, r);
    if (entry == nullptr || *entry == 0) continue;
    RETRIEVE(pc, c2, r);
    if (ws.cellType == 0) continue;
    if (runsPast(pc, c2, r)) {
      drawCellBody(pc, c2, r, false);
      if (asCursor) {
        const int spill = ws.spillWidth;
        drawCellBody(pc, c, r, true);
        showSpillUnderCursor(pc, c2, c, r, spill);
      }
    }
    return;
  }
}

void redrawSheetBody(Pc& pc) {
  Workspace& ws = pc.ws;
  if (ws.redrawPending == 0) ws.redrawPending = 1;
  if (!isTrue(ws, ws.bordersDrawn) || ws.lastVisibleCol < ws.windowLeftCol ||
      ws.lastVisibleCol > ws.maxCols) {
    drawBorderBody(pc);
  }
  auto interrupted = [&] {
    pollInterruptKey(pc);
    return isTrue(ws, ws.redrawInterrupted);
  };
  drawRowBody(pc, ws.curRow);
  if (interrupted()) return;
  redrawCellBody(pc, ws.curCol, ws.curRow, true);
  for (int i = 0; i < titleRows(ws); ++i) {
    drawRowBody(pc, ws.titleRowFirst + i);
    if (interrupted()) return;
  }
  for (int r = ws.windowTopRow; r < ws.windowTopRow + ws.sheetRowsShown; ++r) {
    if (r == ws.curRow) continue;
    drawRowBody(pc, r);
    if (interrupted()) return;
  }
  showCoordinate(pc, ws.curCol, ws.curRow);
  ws.redrawPending = 0;
}

}  // namespace

int borderWidth(const Workspace& ws) { return ws.windowTopRow < kWideBorderRow ? 3 : 4; }

int lastColumnThatFits(const Workspace& ws) {
  int x = borderWidth(ws) + 1;
  if (titleColsFrozen(ws)) {
    for (int t = ws.titleColFirst; t <= lastTitleCol(ws); ++t) x += shownWidth(ws, t);
  }
  const int first = std::max<int>(1, ws.windowLeftCol);
  int c = first;
  for (;; ++c) {
    if (c > ws.maxCols || c > kMaxColsLimit) break;
    const int w = shownWidth(ws, c);
    if (c > first && x + w > ws.scrWidth + 1) break;
    x += w;
  }
  return c - 1;
}

void drawBorder(Pc& pc) {
  trap(pc, [&] { drawBorderBody(pc); });
}

void drawRow(Pc& pc, int row) {
  trap(pc, [&] { drawRowBody(pc, row); });
}

void drawCell(Pc& pc, int col, int row, bool asCursor) {
  trap(pc, [&] { drawCellBody(pc, col, row, asCursor); });
}

void redrawCell(Pc& pc, int col, int row, bool asCursor) {
  trap(pc, [&] { redrawCellBody(pc, col, row, asCursor); });
}

void redrawSheet(Pc& pc) {
  trap(pc, [&] { redrawSheetBody(pc); });
}

}  // namespace plix
