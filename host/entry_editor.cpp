// host/entry_editor.cpp: the entry row's editor.
#include "host/entry_editor.h"

#include <algorithm>

#include "host/sheet_view.h"
#include "ui/keyboard.h"
#include "ui/prtscrn.h"
#include "workspace/start_values.h"

namespace plix {
namespace {

// Shows the part of text from offset that fits the row, and the cursor.
void show(Pc& pc, const std::string& text, size_t offset, size_t cursor, size_t width) {
  Workspace& ws = pc.ws;
  std::string shown = offset < text.size() ? text.substr(offset, width) : std::string();
  // Blanks fill the rest of the row, so that a deletion or a sideways scroll leaves no characters
  // of the previous display behind.
  shown.resize(width, ' ');
  printAt(pc, ws.entryRow, kEntryColumn, shown, ws.entryColor);
  ws.scrRow = ws.entryRow;
  ws.scrCol = static_cast<int16_t>(kEntryColumn + (cursor - offset));
  POSCURSR(pc);
  cursorOn(pc);
}

}  // namespace

bool endsWithMove(int key) {
  return key == keycode::kUp || key == keycode::kDown || key == hostkey::kTab ||
         key == hostkey::kShiftTab;
}

void editEntry(Pc& pc, std::string* text, size_t* cursor) {
  Workspace& ws = pc.ws;
  // The last column stays free so that the cursor can stand behind the text.
  const size_t width = static_cast<size_t>(std::max(2, ws.scrWidth - kEntryColumn));
  // Clamped because the caller's cursor may lie past the text: enterCell passes cursorPos - 1
  // without comparing it with the length, and insert and erase below need a position within the
  // text.
  size_t at = std::min(*cursor, text->size());
  size_t offset = 0;
  bool overtype = false;
  for (;;) {
    if (at < offset) offset = at;
    // Scrolls just far enough to keep the cursor in view: with width 20, offset 0 and at 20,
    // offset becomes 1 and the cursor stands on the last of the 20 columns.
    if (at >= offset + width) offset = at - width + 1;
    show(pc, *text, offset, at, width);
    ws.rawKeyOnce = ws.trueValue;  // the cursor keys as read
    getKey(pc);
    const int key = ws.cmdKey;
    if (key == ws.keyEnter || key == ws.keyEsc || endsWithMove(key)) break;
    if (key >= ' ' && key <= 254 && key != 127) {
      const char c = static_cast<char>(key);
      // At the end of the text overtype falls through to the insertion, so the length limit holds
      // in both modes; replacing a character works even in a full entry.
      if (overtype && at < text->size()) {
        (*text)[at++] = c;
      } else if (text->size() < kEntryLimit) {
        text->insert(at++, 1, c);
      } else {
        soundBeep(pc);
      }
    } else if (key == keycode::kLeftArrow) {
      if (at > 0) --at;
    } else if (key == keycode::kRightArrow) {
      if (at < text->size()) ++at;
    } else if (key == keycode::kLeft2) {  // Home
      at = 0;
    } else if (key == keycode::kEnd) {
      at = text->size();
    } else if (key == ws.keyLeft || key == 127) {  // Backspace
      if (at > 0)
        text->erase(--at, 1);
      else
        soundBeep(pc);
    } else if (key == keycode::kDeleteChar) {
      if (at < text->size()) text->erase(at, 1);
    } else if (key == keycode::kClearToEnd) {
      // at never exceeds the size, so at the end of the text this erases nothing.
      text->erase(at);
    } else if (key == keycode::kInsert) {
      overtype = !overtype;
    } else {
      soundBeep(pc);
    }
  }
  ws.rawKeyOnce = ws.falseValue;
  *cursor = at;
}

}  // namespace plix
