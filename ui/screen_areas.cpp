// ui/screen_areas.cpp: where the screen areas lie, clearing them, the
// command path and the frozen titles.
#include "ui/screen_areas.h"

#include <algorithm>
#include <string>

#include "dos/bios.h"
#include "machine/pc.h"
#include "ui/error_routine.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

// Decides which rows hold the sheet, the message rows and the entry row, then paints them, writes
// the command path and drops frozen titles. SCRLINES works out the row numbers from layoutOrder
// and screenLines; clearing and path display read them, so they must be set beforehand. Text goes
// out through the shared output register: scrRow and scrCol are set once, and printText moves
// scrCol on, so pieces written one after another join up. Clearing titles hands back the rows that
// SCRLINES took off sheetRowsShown for them.
constexpr int kPathColumn = 7;  // the command path starts here
constexpr int kRowStrip = 3;    // columns of the row-number strip

// Writes `count` blanks through printText in `color` from scrCol on.
void blanks(Pc& pc, int count, int16_t color) {
  // With an 80-column line and scrWidth 80, the rest of the top row comes to 0 columns; nothing is
  // written and scrColor stays as it was.
  if (count <= 0) return;
  pc.ws.scrColor = color;
  pc.ws.prtText = std::string(static_cast<size_t>(std::min(count, Text::kMax)), ' ');
  printText(pc);
}

void clearScreen(Pc& pc) {
  Workspace& ws = pc.ws;
  const bool inCurrent = isTrue(ws, ws.clearInCurrentColor);
  const int16_t current = ws.scrColor;
  // The background sits in the high four bits of an attribute: 30 / 16 = 1, a blue border for
  // yellow on blue.
  biosSetBorder(pc, (inCurrent ? current : ws.displayColor) / 16);
  const int lineWidth = ws.scrWidth == 40 ? 40 : std::max(80, videoColumns(pc.m));
  const bool borders = isTrue(ws, ws.bordersShown);
  // Every row of the screen in use, so that nothing stays on a tall one.
  const int rows = ws.screenLines >= 7 && ws.screenLines <= 32 ? ws.screenLines : 25;
  for (int row = 1; row <= rows; ++row) {
    ws.scrRow = static_cast<int16_t>(row);
    ws.scrCol = 1;
    POSCURSR(pc);
    if (inCurrent) {
      blanks(pc, lineWidth, current);
    } else if (row == ws.messageRow || row == ws.messageRow + 1) {
      blanks(pc, lineWidth, ws.messageColor);
    } else if (row == ws.entryRow) {
      blanks(pc, lineWidth, ws.entryColor);
    } else if (row == ws.displayTopRow) {
      blanks(pc, ws.scrWidth, borders ? ws.borderColor : ws.displayColor);
      blanks(pc, lineWidth - ws.scrWidth, ws.displayColor);
    } else if (borders) {
      blanks(pc, kRowStrip, ws.borderColor);
      blanks(pc, lineWidth - kRowStrip, ws.displayColor);
    } else {
      blanks(pc, lineWidth, ws.displayColor);
    }
  }
  // Reset only after the last row, because printText reads recolorOnly for each one; an earlier
  // reset would blank the characters on the remaining rows.
  ws.recolorOnly = ws.falseValue;
  ws.clearInCurrentColor = ws.falseValue;
}

void showPath(Pc& pc) {
  Workspace& ws = pc.ws;
  ws.scrRow = ws.entryRow;
  ws.scrCol = kPathColumn;
  Text path("/");
  // A pathDepth of 1 or less leaves just the "/".
  const int words = std::min<int>(ws.pathDepth - 1, kPathWords);
  for (int i = 1; i <= words; ++i) {
    if (ws.pathWord[i].empty()) continue;
    path.append(ws.pathWord[i].view());
    path.append(',');
  }
  ws.prtText = path;
  printEntry(pc);
  // printText has moved scrCol past the path: "/A,B," is 5 characters, so 7 becomes 12. ERASEOL
  // blanks from that column.
  ws.inputCol = ws.scrCol;
  ERASEOL(pc);
}

void clearTitles(Pc& pc) {
  Workspace& ws = pc.ws;
  // An empty workText gives 0, which passes both tests below, so both kinds of title go.
  const uint8_t which = ws.workText.empty() ? 0 : ws.workText.at(1);
  if (which != 'V') {  // the row titles
    // The window moves back to the first frozen row so that the former titles scroll again. Their
    // count must be added before it is zeroed: 19 rows shown plus 2 titles gives 21.
    if (ws.titleRowFirst != 0) {
      ws.windowTopRow = ws.titleRowFirst;
      ws.titleRowFirst = 0;
      ws.sheetRowsShown = static_cast<int16_t>(ws.sheetRowsShown + ws.titleRowCount);
    }
    ws.firstScrollRow = 1;
    ws.titleRowCount = 0;
    ws.redrawPending = 1;
  }
  if (which != 'H') {  // the column titles
    if (ws.titleColFirst != 0) {
      ws.windowLeftCol = ws.titleColFirst;
      ws.titleColFirst = 0;
    }
    ws.firstScrollCol = 1;
    ws.titleColCount = 0;
    ws.redrawPending = 1;
    ws.bordersDrawn = ws.falseValue;
  }
}

}  // namespace

void SCRLINES(Pc& pc) {
  Workspace& ws = pc.ws;
  const int lines = ws.screenLines;
  const std::string_view order = ws.layoutOrder.view();
  const char first = order.empty() ? ' ' : order.front();
  int message, entry, top;
  if (first == 'M') {
    message = 1;
    if (order == "MED") {
      entry = 3;
      top = 4;
    } else {
      top = 3;
      entry = lines;
    }
  } else if (first == 'E') {
    entry = 1;
    if (order == "EMD") {
      message = 2;
      top = 4;
    } else {
      top = 2;
      message = lines - 1;
    }
  } else {
    top = 1;
    if (order == "DEM") {
      entry = lines - 2;
      message = lines - 1;
    } else {
      entry = lines;
      message = lines - 2;
    }
  }
  ws.messageRow = static_cast<int16_t>(message);
  ws.entryRow = static_cast<int16_t>(entry);
  ws.displayTopRow = static_cast<int16_t>(top);
  // The two message rows, the entry row and the top display row are not sheet rows: 25 lines leave
  // 21.
  int rows = std::min(lines - 4, static_cast<int>(ws.maxRows));
  if (ws.titleRowFirst != 0 && ws.titleRowCount > 0) rows = std::max(1, rows - ws.titleRowCount);
  ws.sheetRowsShown = static_cast<int16_t>(rows);
}

void CLRSCRN(Pc& pc) {
  trap(pc, [&] { clearScreen(pc); });
}

void POSPARM(Pc& pc) {
  trap(pc, [&] { showPath(pc); });
}

void CLRTITLE(Pc& pc) {
  trap(pc, [&] { clearTitles(pc); });
}

}  // namespace plix
