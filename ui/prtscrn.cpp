// ui/prtscrn.cpp: PRTSCRN, text output and the cursor routines.
#include "ui/prtscrn.h"

#include <algorithm>
#include <string>

#include "dos/bios.h"
#include "machine/pc.h"
#include "ui/error_routine.h"

namespace plix {
namespace {

// The line width the BIOS string output wraps at (that of a widened mode
// beyond 80 columns).
int biosLineWidth(const Pc& pc) {
  return pc.ws.scrWidth > 40 ? std::max(80, videoColumns(pc.m)) : 40;
}

// Where the text output wraps onto the next row, as the cursor must follow
// it; 0 where it does not wrap (one character at a time).
int wrapWidth(const Pc& pc) {
  const Workspace& ws = pc.ws;
  if (ws.displayMode == 1 && ws.scrWidth > 40) return std::max(80, videoColumns(pc.m));
  if (ws.displayMode == 1 || ws.displayMode == 2) return biosLineWidth(pc);
  return 0;
}

void writeText(Pc& pc) {
  Workspace& ws = pc.ws;
  const std::string_view text = ws.prtText.view();
  if (text.empty()) return;
  const int attr = ws.scrColor & 0xFF;
  const bool recolor = isTrue(ws, ws.recolorOnly);
  const bool plain = !recolor && attr != 0;

  if (ws.displayMode == 1 && plain && ws.scrWidth > 40) {
    directWriteString(pc, text, ws.scrRow, ws.scrCol, attr);
  } else if (plain && (ws.displayMode == 1 || ws.displayMode == 2)) {
    int row = ws.scrRow;  // the BIOS overwrites its copies
    int col = ws.scrCol;
    biosWriteString(pc, text, row, col, attr, biosLineWidth(pc));
  } else {
    // One character at a time; with recolorOnly the character under the
    // cursor is kept (character 0), else attribute 0 keeps the attributes.
    // The columns simply grow: this path does not wrap.
    for (size_t i = 0; i < text.size(); ++i) {
      biosSetCursor(pc, ws.scrRow, ws.scrCol + static_cast<int>(i));
      biosWriteCharAttr(pc, recolor ? 0 : static_cast<uint8_t>(text[i]), attr);
    }
  }
  ws.scrCol = static_cast<int16_t>(ws.scrCol + static_cast<int>(text.size()));
  if (isTrue(ws, ws.cursorFollows)) biosSetCursor(pc, ws.scrRow, ws.scrCol);
}

void printIn(Pc& pc, int16_t color) {
  pc.ws.scrColor = color;
  printText(pc);
}

}  // namespace

void printText(Pc& pc) {
  trap(pc, [&] { writeText(pc); });
}

void printAt(Pc& pc, int row, int col, std::string_view text, int color) {
  Workspace& ws = pc.ws;
  ws.scrRow = static_cast<int16_t>(row);
  ws.scrCol = static_cast<int16_t>(col);
  ws.scrColor = static_cast<int16_t>(color);
  ws.prtText = text;
  printText(pc);
}

void printDisplay(Pc& pc) { printIn(pc, pc.ws.displayColor); }
void printMessage(Pc& pc) { printIn(pc, pc.ws.messageColor); }
void printEntry(Pc& pc) { printIn(pc, pc.ws.entryColor); }
void printBorder(Pc& pc) { printIn(pc, pc.ws.borderColor); }
void printHelp(Pc& pc) { printIn(pc, pc.ws.helpColor); }
void printProtect(Pc& pc) { printIn(pc, pc.ws.protectColor); }

void POSCURSR(Pc& pc) {
  // A column past the row's end is where wrapped text lands: on the rows
  // below (a field that runs over several rows keeps its cursor in view).
  int row = pc.ws.scrRow, col = pc.ws.scrCol;
  const int width = wrapWidth(pc);
  if (width > 0 && col > width) {
    row += (col - 1) / width;
    col = (col - 1) % width + 1;
  }
  biosSetCursor(pc, row, col);
}

void ERASEOL(Pc& pc) {
  trap(pc, [&] {
    Workspace& ws = pc.ws;
    const int16_t startCol = ws.scrCol;
    const int n = ws.scrWidth - ws.scrCol + 1;
    if (n < 1) return;
    cursorOff(pc);
    // The colour of the row's area; the last match wins.
    const int row = ws.scrRow;
    if (row == ws.displayTopRow) ws.scrColor = ws.displayColor;
    if (row == ws.messageRow || row == ws.messageRow + 1) ws.scrColor = ws.messageColor;
    if (row == ws.entryRow) ws.scrColor = ws.entryColor;
    ws.prtText = std::string(static_cast<size_t>(std::min(n, Text::kMax)), ' ');
    printText(pc);
    ws.scrCol = startCol;
    POSCURSR(pc);
  });
}

void cursorOn(Pc& pc) {
  const Workspace& ws = pc.ws;
  biosCursorShape(pc, isTrue(ws, ws.insertMode) ? 2 : ws.cursorTop, ws.cursorBottom);
}

void cursorOff(Pc& pc) {
  biosCursorShape(pc, 32, 32);  // bit 5 of the start line hides the cursor
  pc.ws.cursorFollows = pc.ws.falseValue;
}

}  // namespace plix
