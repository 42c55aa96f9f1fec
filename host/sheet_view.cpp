// host/sheet_view.cpp: the host's plain drawing of the sheet.
#include "host/sheet_view.h"

#include <algorithm>
#include <string>

#include "sheet/cell_store.h"
#include "sheet/celcoord.h"
#include "sheet/coord_text.h"
#include "sheet/encode.h"
#include "ui/error_routine.h"
#include "ui/message_rows.h"
#include "ui/prtscrn.h"
#include "ui/screen_areas.h"
#include "workspace/start_values.h"

namespace plix {
namespace {

constexpr int kRowBorder = 3;  // the row-number strip

int firstSheetColumn(const Workspace& ws) { return ws.bordersShown ? kRowBorder + 1 : 1; }

// The last column that fits on the screen from windowLeftCol on.
int lastShownColumn(const Workspace& ws) {
  int x = firstSheetColumn(ws);
  int c = ws.windowLeftCol;
  int last = c;
  while (c <= ws.maxCols) {
    const int w = shownWidth(ws, c);
    if (x + w - 1 > ws.scrWidth && c > ws.windowLeftCol) break;
    last = c;
    x += w;
    ++c;
  }
  return last;
}

std::string columnLetters(int col) {
  Text t;
  coordinateText(col, 1, t);
  std::string s = t.str();
  return s.substr(0, s.size() - 1);  // drop the row digit
}

std::string fit(std::string s, int width) {
  if (width <= 0) return {};
  s.resize(static_cast<size_t>(width), ' ');
  return s;
}

void write(Pc& pc, int row, int col, const std::string& text, int color) {
  Workspace& ws = pc.ws;
  ws.scrRow = static_cast<int16_t>(row);
  ws.scrCol = static_cast<int16_t>(col);
  ws.scrColor = static_cast<int16_t>(color);
  ws.prtText = text;
  printText(pc);
}

// The text a cell shows in the plain drawing.
std::string cellShownText(Pc& pc, int col, int row) {
  Workspace& ws = pc.ws;
  RETRIEVE(pc, col, row);
  if (ws.cellType == 0) return {};
  if (ws.cellType == ws.typeFormula) return ws.cellValue.toText();
  return ws.cellText.str();
}

void drawCell(Pc& pc, int col, int row, int x, int y) {
  const Workspace& ws = pc.ws;
  const bool cursor = col == ws.curCol && row == ws.curRow;
  write(pc, y, x, fit(cellShownText(pc, col, row), shownWidth(ws, col)),
        cursor ? ws.cursorColor : ws.displayColor);
}

void drawSheet(Pc& pc) {
  Workspace& ws = pc.ws;
  const int last = lastShownColumn(ws);
  const int x0 = firstSheetColumn(ws);
  if (ws.bordersShown) {
    int x = x0;
    for (int c = ws.windowLeftCol; c <= last; ++c) {
      const int w = shownWidth(ws, c);
      const std::string letters = columnLetters(c);
      const int pad = std::max(0, (w - static_cast<int>(letters.size())) / 2);
      write(pc, ws.displayTopRow, x, fit(std::string(pad, ' ') + letters, w), ws.borderColor);
      x += w;
    }
  }
  for (int i = 0; i < ws.sheetRowsShown; ++i) {
    const int row = ws.windowTopRow + i;
    const int y = ws.displayTopRow + 1 + i;
    if (row > ws.maxRows) break;
    if (ws.bordersShown) {
      std::string num = std::to_string(row);
      write(pc, y, 1, fit(std::string(std::max(0, kRowBorder - static_cast<int>(num.size())), ' ') + num,
                          kRowBorder), ws.borderColor);
    }
    int x = x0;
    for (int c = ws.windowLeftCol; c <= last; ++c) {
      drawCell(pc, c, row, x, y);
      x += shownWidth(ws, c);
    }
  }
}

// Screen position of a cell, when it is in the window.
bool cellPlace(const Workspace& ws, int col, int row, int* x, int* y) {
  if (row < ws.windowTopRow || row >= ws.windowTopRow + ws.sheetRowsShown) return false;
  if (col < ws.windowLeftCol || col > lastShownColumn(ws)) return false;
  *x = firstSheetColumn(ws);
  for (int c = ws.windowLeftCol; c < col; ++c) *x += shownWidth(ws, c);
  *y = ws.displayTopRow + 1 + (row - ws.windowTopRow);
  return true;
}

// Draws a cell where it is on the screen (the current cell as the cursor).
void redrawCellAt(Pc& pc, int col, int row) {
  int x, y;
  if (cellPlace(pc.ws, col, row, &x, &y)) drawCell(pc, col, row, x, y);
}

// Keeps the current cell inside the window; true when the window moved.
bool scrollToCursor(Workspace& ws) {
  bool moved = false;
  if (ws.curRow < ws.windowTopRow) { ws.windowTopRow = ws.curRow; moved = true; }
  if (ws.curRow >= ws.windowTopRow + ws.sheetRowsShown) {
    ws.windowTopRow = static_cast<int16_t>(ws.curRow - ws.sheetRowsShown + 1);
    moved = true;
  }
  if (ws.curCol < ws.windowLeftCol) { ws.windowLeftCol = ws.curCol; moved = true; }
  while (ws.curCol > lastShownColumn(ws)) { ++ws.windowLeftCol; moved = true; }
  return moved;
}

}  // namespace

int shownWidth(const Workspace& ws, int col) {
  const int w = ws.colWidth[col];
  if (w > 0) return std::min(w, ws.scrWidth - 6);
  if (ws.defColWidth > 0) return ws.defColWidth;
  return ws.scrWidth > 40 ? 11 : 9;
}

void afterCommand(Pc& pc) {
  SCRLINES(pc);
  pc.ws.redrawPending = 1;
}

void redrawScreen(Pc& pc) {
  trap(pc, [&] {
    Workspace& ws = pc.ws;
    ws.curCol = std::clamp<int16_t>(ws.curCol, 1, ws.maxCols);
    ws.curRow = std::clamp<int16_t>(ws.curRow, 1, ws.maxRows);
    ws.windowLeftCol = std::clamp<int16_t>(ws.windowLeftCol, 1, ws.maxCols);
    ws.windowTopRow = std::clamp<int16_t>(ws.windowTopRow, 1, ws.maxRows);
    scrollToCursor(ws);
    CLRSCRN(pc);
    drawSheet(pc);
    ws.bordersDrawn = ws.trueValue;
  });
}

void redrawCells(Pc& pc) {
  trap(pc, [&] { drawSheet(pc); });
}

void showCurrentCell(Pc& pc) {
  trap(pc, [&] {
    Workspace& ws = pc.ws;
    showCoordinate(pc, ws.curCol, ws.curRow);
    RETRIEVE(pc, ws.curCol, ws.curRow);
    std::string shown;
    if (ws.cellType == ws.typeFormula) {
      ws.fmlText = ws.cellText;
      DECODE(pc);
      shown = ws.fmlText.str();
    } else if (ws.cellType != 0) {
      shown = ws.cellText.str();
    }
    write(pc, ws.entryRow, 7, fit(shown, ws.scrWidth - 6), ws.entryColor);
    ws.scrRow = ws.entryRow;
    ws.scrCol = 7;
    POSCURSR(pc);
    cursorOn(pc);
  });
}

bool moveCursor(Pc& pc, int key) {
  Workspace& ws = pc.ws;
  int col = ws.curCol, row = ws.curRow;
  if (key == keycode::kUp) --row;
  else if (key == keycode::kDown) ++row;
  else if (key == keycode::kLeftArrow) --col;
  else if (key == keycode::kRightArrow) ++col;
  else if (key == keycode::kLeft2) col = row = 1;  // Home
  else if (key == keycode::kPgUp) row -= ws.sheetRowsShown;
  else if (key == keycode::kPgDn) row += ws.sheetRowsShown;
  else return false;
  col = std::clamp(col, 1, static_cast<int>(ws.maxCols));
  row = std::clamp(row, 1, static_cast<int>(ws.maxRows));
  if (key == keycode::kLeft2) { ws.windowLeftCol = 1; ws.windowTopRow = 1; }
  const int oldCol = ws.curCol, oldRow = ws.curRow;
  ws.curCol = static_cast<int16_t>(col);
  ws.curRow = static_cast<int16_t>(row);
  trap(pc, [&] {
    if (scrollToCursor(ws) || key == keycode::kLeft2) {
      ws.redrawPending = 1;
      return;
    }
    // Only the two cells change: the old one loses the cursor colour.
    redrawCellAt(pc, oldCol, oldRow);
    redrawCellAt(pc, ws.curCol, ws.curRow);
  });
  return true;
}

}  // namespace plix
