// host/sheet_view.cpp: the host shows the sheet with the sheet display's
// routines, so that it shows exactly what the command programs draw.
#include "host/sheet_view.h"

#include <algorithm>
#include <string>

#include "display/screen_fit.h"
#include "display/sheet_display.h"
#include "sheet/celcoord.h"
#include "sheet/cell_store.h"
#include "sheet/encode.h"
#include "ui/error_routine.h"
#include "ui/message_rows.h"
#include "ui/prtscrn.h"
#include "ui/screen_areas.h"
#include "workspace/start_values.h"

namespace plix {
namespace {

// The first scrolling row and column: right of and below frozen titles.
int firstRow(const Workspace& ws) { return std::max<int>(1, ws.firstScrollRow); }
int firstCol(const Workspace& ws) { return std::max<int>(1, ws.firstScrollCol); }

// Keeps the current cell inside the window; true when the window moved.
bool scrollToCursor(Workspace& ws) {
  bool moved = false;
  if (ws.curRow < ws.windowTopRow) {
    ws.windowTopRow = ws.curRow;
    moved = true;
  }
  if (ws.curRow >= ws.windowTopRow + ws.sheetRowsShown) {
    ws.windowTopRow = static_cast<int16_t>(ws.curRow - ws.sheetRowsShown + 1);
    moved = true;
  }
  if (ws.curCol < ws.windowLeftCol) {
    ws.windowLeftCol = ws.curCol;
    moved = true;
  }
  while (ws.curCol > lastColumnThatFits(ws) && ws.windowLeftCol < ws.curCol) {
    ++ws.windowLeftCol;
    moved = true;
  }
  if (moved) ws.bordersDrawn = ws.falseValue;
  return moved;
}

// Draws the sheet area from its first row on.  Cut short by a typed key, the
// redraw leaves its progress mark for redrawScreen to carry on from.
void drawWholeSheet(Pc& pc) {
  pc.ws.redrawPending = 1;
  redrawSheet(pc);
}

}  // namespace

void afterCommand(Pc& pc) {
  followTerminalSize(pc);  // the terminal may have been resized meanwhile
  SCRLINES(pc);
  pc.ws.redrawPending = 1;
}

void redrawScreen(Pc& pc) {
  trap(pc, [&] {
    Workspace& ws = pc.ws;
    if (ws.redrawPending > 1) {  // cut short: the rows above the mark stand
      redrawSheet(pc);
      return;
    }
    ws.curCol = std::clamp<int16_t>(ws.curCol, 1, ws.maxCols);
    ws.curRow = std::clamp<int16_t>(ws.curRow, 1, ws.maxRows);
    ws.windowLeftCol =
        std::clamp<int16_t>(ws.windowLeftCol, static_cast<int16_t>(firstCol(ws)), ws.maxCols);
    ws.windowTopRow =
        std::clamp<int16_t>(ws.windowTopRow, static_cast<int16_t>(firstRow(ws)), ws.maxRows);
    scrollToCursor(ws);
    CLRSCRN(pc);
    ws.bordersDrawn = ws.falseValue;
    drawWholeSheet(pc);
  });
}

void redrawCells(Pc& pc) { drawWholeSheet(pc); }

void showCurrentCell(Pc& pc) {
  trap(pc, [&] {
    Workspace& ws = pc.ws;
    showCoordinate(pc, ws.curCol, ws.curRow);
    RETRIEVE(pc, ws.curCol, ws.curRow);
    std::string shown;
    if (ws.cellType == ws.typeFormula) {
      shown = decodedCellText(pc);
    } else if (ws.cellType != 0) {
      shown = ws.cellText.str();
    }
    const size_t used = shown.size();
    shown.resize(static_cast<size_t>(std::max(0, ws.scrWidth - kEntryColumn + 1)), ' ');
    size_t end = shown.size();  // the right end still free
    if (isTrue(ws, ws.recomputePending) && shown.size() > kOutOfDateMark.size()) {
      // Manual calculation and a change since the last F9, or a
      // recomputation stopped with Esc: the values shown are out of date.
      shown.replace(shown.size() - kOutOfDateMark.size(), kOutOfDateMark.size(), kOutOfDateMark);
      end -= kOutOfDateMark.size();
    }
    // The sheet's file name at the right end, where the cell's content
    // leaves room for it (two blanks between them, the last column free).
    const std::string_view name = trimBlanks(ws.sheetName.view());
    if (!name.empty() && end >= 1 && used + 2 + name.size() <= end - 1)
      shown.replace(end - 1 - name.size(), name.size(), name);
    printAt(pc, ws.entryRow, kEntryColumn, shown, ws.entryColor);
    ws.scrRow = ws.entryRow;
    ws.scrCol = kEntryColumn;
    POSCURSR(pc);
    cursorOn(pc);
  });
}

namespace {

bool usedCell(Workspace& ws, int col, int row) {
  const int16_t* entry = cellIndexEntry(ws, col, row);
  return entry != nullptr && *entry != 0;
}

// The target of End then an arrow: the farthest used cell from the cursor in
// that direction, within the used area; the cursor itself when there is none.
void endTarget(Workspace& ws, int key, int* col, int* row) {
  int dc = 0, dr = 0;
  if (key == keycode::kUp)
    dr = -1;
  else if (key == keycode::kDown)
    dr = 1;
  else if (key == keycode::kLeftArrow)
    dc = -1;
  else
    dc = 1;
  int c = dc > 0 ? std::min<int>(ws.usedCols, ws.maxCols) : dc < 0 ? 1 : *col;
  int r = dr > 0 ? std::min<int>(ws.usedRows, ws.maxRows) : dr < 0 ? 1 : *row;
  // Walk from the far end back towards the cursor.
  while ((c != *col || r != *row) && !usedCell(ws, c, r)) {
    c -= dc;
    r -= dr;
    if ((dc > 0 && c < *col) || (dc < 0 && c > *col) || (dr > 0 && r < *row) ||
        (dr < 0 && r > *row)) {
      c = *col;
      r = *row;
      break;
    }
  }
  *col = c;
  *row = r;
}

}  // namespace

bool isEndDirection(int key) {
  return key == keycode::kUp || key == keycode::kDown || key == keycode::kLeftArrow ||
         key == keycode::kRightArrow;
}

bool moveCursor(Pc& pc, int key, bool afterEnd) {
  Workspace& ws = pc.ws;
  int col = ws.curCol, row = ws.curRow;
  int windowShift = 0;  // PgUp and PgDn move the window with the cursor
  const bool home = key == keycode::kLeft2 || key == hostkey::kCtrlHome;
  if (afterEnd && isEndDirection(key))
    endTarget(ws, key, &col, &row);
  else if (key == keycode::kUp)
    --row;
  else if (key == keycode::kDown)
    ++row;
  else if (key == keycode::kLeftArrow || key == hostkey::kShiftTab)
    --col;
  else if (key == keycode::kRightArrow || key == hostkey::kTab)
    ++col;
  else if (home)
    col = row = 1;
  else if (key == keycode::kPgUp)
    windowShift = -ws.sheetRowsShown;
  else if (key == keycode::kPgDn)
    windowShift = ws.sheetRowsShown;
  else
    return false;
  row += windowShift;
  const int oldCol = ws.curCol, oldRow = ws.curRow;
  // The cursor keys keep to the scrolling area: frozen titles stay where they
  // stand, above and left of it.
  const int topRow = ws.titleRowFirst != 0 ? firstRow(ws) : 1;
  const int leftCol = ws.titleColFirst != 0 ? firstCol(ws) : 1;
  ws.curCol = static_cast<int16_t>(std::clamp(col, std::min(leftCol, static_cast<int>(ws.maxCols)),
                                              static_cast<int>(ws.maxCols)));
  ws.curRow = static_cast<int16_t>(std::clamp(row, std::min(topRow, static_cast<int>(ws.maxRows)),
                                              static_cast<int>(ws.maxRows)));
  bool redrawAll = home;
  if (home) {
    ws.windowLeftCol = static_cast<int16_t>(firstCol(ws));
    ws.windowTopRow = static_cast<int16_t>(firstRow(ws));
    ws.bordersDrawn = ws.falseValue;
  }
  if (windowShift != 0) {
    const int lastTop = std::max(firstRow(ws), ws.maxRows - ws.sheetRowsShown + 1);
    const int top = std::clamp(ws.windowTopRow + windowShift, firstRow(ws), lastTop);
    if (top != ws.windowTopRow) {
      const int borderBefore = borderWidth(ws);
      ws.windowTopRow = static_cast<int16_t>(top);
      if (borderWidth(ws) != borderBefore) ws.bordersDrawn = ws.falseValue;
      redrawAll = true;
    }
  }
  ws.cmdKey = 0;  // the key is used: a key typed during the redraw comes here
  if (scrollToCursor(ws) || redrawAll) {
    ws.rawKeyOnce = ws.trueValue;  // as at the sheet: arrow keys as read
    drawWholeSheet(pc);
    ws.rawKeyOnce = ws.falseValue;
    ws.redrawInterrupted = ws.falseValue;
    return true;
  }
  // Only the two cells change: the old one loses the cursor colour.
  redrawCell(pc, oldCol, oldRow, false);
  redrawCell(pc, ws.curCol, ws.curRow, true);
  return true;
}

}  // namespace plix
