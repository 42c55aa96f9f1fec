// display/screen_fit.cpp: the video mode for a width, and the screen drawn
// again when the terminal changes its size.
#include "display/screen_fit.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "display/sheet_display.h"
#include "dos/bios.h"
#include "machine/pc.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

struct Cell {
  uint8_t ch, attr;
};

// The characters and attributes of screen row `row` (1-based), as wide as
// the video mode.
std::vector<Cell> rowCells(const Machine& m, int row) {
  std::vector<Cell> cells;
  const int cols = videoColumns(m);
  for (int c = 1; c <= cols; ++c) cells.push_back({videoChar(m, row, c), videoAttr(m, row, c)});
  return cells;
}

void putRow(Pc& pc, int row, const std::vector<Cell>& cells) {
  const int cols = std::min<int>(static_cast<int>(cells.size()), videoColumns(pc.m));
  for (int c = 1; c <= cols; ++c) {
    const Cell& k = cells[static_cast<size_t>(c - 1)];
    directWriteString(pc, std::string(1, static_cast<char>(k.ch)), row, c, k.attr);
  }
}

// The window moved so that the current cell is on the screen again.
void keepCursorInView(Workspace& ws) {
  const int top = std::max<int>(1, ws.firstScrollRow);
  if (ws.curRow >= ws.windowTopRow + ws.sheetRowsShown)
    ws.windowTopRow = static_cast<int16_t>(std::max(top, ws.curRow - ws.sheetRowsShown + 1));
  while (ws.curCol > lastColumnThatFits(ws) && ws.windowLeftCol < ws.curCol) ++ws.windowLeftCol;
}

}  // namespace

int videoModeFor(int width, bool monochrome) {
  if (width <= 40) return monochrome ? 0 : 1;
  return monochrome ? 2 : 3;
}

void setVideoForWidth(Pc& pc) {
  Workspace& ws = pc.ws;
  const int mode = videoModeFor(ws.scrWidth, isTrue(ws, ws.monochrome));
  biosSetVideoMode(pc, mode);
  if (ws.scrWidth > 80) biosSetTextColumns(pc, ws.scrWidth);
  if (isTrue(ws, ws.cursorShapeAdjust)) {
    ws.cursorTop = static_cast<int16_t>(mode <= 1 ? 6 : 11);
    ws.cursorBottom = static_cast<int16_t>(mode <= 1 ? 7 : 12);
  }
}

bool followTerminalSize(Pc& pc) {
  Workspace& ws = pc.ws;
  int cols = 0, rows = 0;
  if (ws.screenFitsTerminal == 0 || !pc.display.size(&cols, &rows)) return false;
  int width = ws.scrWidth, lines = ws.screenLines;
  if (ws.screenFitsTerminal & kWidthFitsTerminal)
    width = std::clamp(cols, kMinScreenWidth, kMaxScreenWidth);
  if (ws.screenFitsTerminal & kLinesFitTerminal)
    lines = std::clamp(rows, kMinScreenLines, kMaxScreenLines);
  if (width == ws.scrWidth && lines == ws.screenLines) return false;
  ws.scrWidth = static_cast<int16_t>(width);
  ws.screenLines = static_cast<int16_t>(lines);
  setVideoForWidth(pc);
  SCRLINES(pc);
  return true;
}

void fitScreenToTerminal(Pc& pc) {
  Workspace& ws = pc.ws;
  // What the message rows and the entry row show, and where the cursor is.
  const int oldRows[3] = {ws.messageRow, ws.messageRow + 1, ws.entryRow};
  std::vector<Cell> kept[3];
  for (int i = 0; i < 3; ++i) kept[i] = rowCells(pc.m, oldRows[i]);
  const int cursorRow = pc.m.pc.cursorRow + 1, cursorCol = pc.m.pc.cursorCol + 1;
  const uint8_t cursorStart = pc.m.pc.cursorStart, cursorEnd = pc.m.pc.cursorEnd;
  const int16_t scrRow = ws.scrRow;

  if (!followTerminalSize(pc)) return;
  const int newRows[3] = {ws.messageRow, ws.messageRow + 1, ws.entryRow};
  CLRSCRN(pc);
  keepCursorInView(ws);
  ws.bordersDrawn = ws.falseValue;
  ws.redrawPending = 1;
  redrawSheet(pc);
  for (int i = 0; i < 3; ++i) putRow(pc, newRows[i], kept[i]);
  // The cursor back where it stood on those rows (a prompt's field).
  for (int i = 0; i < 3; ++i) {
    if (cursorRow == oldRows[i]) {
      biosSetCursor(pc, newRows[i], std::min(cursorCol, static_cast<int>(ws.scrWidth)));
      biosCursorShape(pc, cursorStart, cursorEnd);
    }
    if (scrRow == oldRows[i]) ws.scrRow = static_cast<int16_t>(newRows[i]);
  }
}

}  // namespace plix
