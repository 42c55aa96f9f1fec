// configure/smart_keys.cpp: the smart-key editor.
#include "configure/smart_keys.h"

#include <algorithm>

#include "configure/config_prompt.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

constexpr int kLabelRow = 4;     // smart key k is on row k + 4
constexpr int kShownChars = 75;  // characters of a text in the list
constexpr int kFieldRow = 20;
constexpr int kFieldCol = 13;
constexpr int kQuestionRow = 21;
constexpr int kQuestionCursorCol = 45;
// Positions of the field's first screen row (columns 13..80), and one row.
constexpr int kFirstRowChars = 68;
constexpr int kRowChars = 80;
constexpr int kWrapJump = 240;      // from the first row to the last, and back
constexpr int kLastRowAfter = 227;  // Down from beyond here wraps to the first row
constexpr char kRightMark = 16, kLeftMark = 17;
constexpr int kMinPanelLines = 25;

void put(Pc& pc, int row, int col, std::string_view text) {
  printAt(pc, row, col, text, pc.ws.displayColor);
}

// The screen of the entry: the list of the keys and the question.
void showKeyList(Pc& pc) {
  Workspace& ws = pc.ws;
  ws.scrColor = ws.displayColor;
  ws.clearInCurrentColor = ws.trueValue;
  CLRSCRN(pc);
  put(pc, 1, 77, "KEY");
  put(pc, 2, 1, std::string(79, static_cast<char>(196)));
  for (int k = 1; k <= kSmartKeys; ++k) {
    std::string line(1, smartKeyLabel(k));
    line += ' ';
    line += smartKeyText(ws, k).substr(0, kShownChars);
    // Label, blank and at most 75 characters make 77, which keeps an entry on one 80-column row.
    put(pc, k + kLabelRow, 1, line);
  }
  std::string question = "Which Smart Key to define? (ESCAPE to exit)";
  question += kRightMark;
  question += ' ';
  question += kLeftMark;
  put(pc, kQuestionRow, 1, question);
  // The question is 43 characters long, so its marks stand in columns 44 and 46 and the cursor
  // goes on the blank between them.
  ws.scrRow = kQuestionRow;
  ws.scrCol = kQuestionCursorCol;
  POSCURSR(pc);
  cursorOn(pc);
}

// Key k chosen: its field, the edit with the jumps, and the text stored.
void editKey(Pc& pc, int k) {
  Workspace& ws = pc.ws;
  std::string head = "SmartKey ";
  head += smartKeyLabel(k);
  head += ' ';
  head += kRightMark;
  put(pc, kFieldRow, 1, head);
  std::string field = smartKeyText(ws, k).substr(0, kSmartKeyField);
  field.resize(kSmartKeyField, ' ');
  put(pc, kFieldRow, kFieldCol, field + kLeftMark);
  int p = 1;
  for (;;) {
    ws.scrRow = kFieldRow;
    ws.inputCol = kFieldCol;
    ws.workText = field;
    ws.editPos = static_cast<int16_t>(p);
    ws.allowControlChars = ws.trueValue;
    ws.autoEnter = ws.trueValue;
    ws.exitOnVertical = ws.trueValue;
    editLine(pc);
    ws.autoEnter = ws.falseValue;
    ws.exitOnVertical = ws.falseValue;
    field = ws.workText.str();
    field.resize(kSmartKeyField, ' ');
    const int key = ws.cmdKey;
    p = ws.lastEditPos;
    if (key == ws.keyEsc) return;
    if (key == ws.keyUp)
      p = smartKeyJump(Jump::kUp, p);
    else if (key == ws.keyDown)
      p = smartKeyJump(Jump::kDown, p);
    else if (key == ws.keyLeft || key == ws.keyLeft2)
      p = smartKeyJump(Jump::kLeft, p);
    else if (key == ws.keyRight)
      p = smartKeyJump(Jump::kRight, p);
    else
      break;
  }
  storeSmartKey(ws, k, field);
}

}  // namespace

char smartKeyLabel(int k) {
  if (k >= 1 && k <= 9) return static_cast<char>('0' + k);
  if (k == 10) return '0';
  return k == 11 ? '-' : '=';
}

int smartKeyOfLabel(int key) {
  // Searches the labels themselves, so smartKeyLabel remains the one place that defines them. Keys
  // start at 1, which leaves 0 free to mean no match.
  for (int k = 1; k <= kSmartKeys; ++k)
    if (key == static_cast<unsigned char>(smartKeyLabel(k))) return k;
  return 0;
}

std::string smartKeyText(const Workspace& ws, int k) {
  std::string text;
  for (int i = 1; i <= kTransSlots; ++i)
    if (ws.keyTransCode[i] == smartKeyCode(k)) text = ws.keyTransText[i].str();
  return text;
}

int smartKeyJump(Jump jump, int p) {
  switch (jump) {
    case Jump::kUp:
      return p < kFirstRowChars ? std::min(p + kWrapJump, kSmartKeyField)
                                : std::max(p - kRowChars, 1);
    case Jump::kDown:
      return p > kLastRowAfter ? std::max(p - kWrapJump, 1)
                               : std::min(p + kRowChars, kSmartKeyField);
    case Jump::kLeft: return p - 1 < 1 ? kSmartKeyField : p - 1;
    case Jump::kRight: return p + 1 > kSmartKeyField ? 1 : p + 1;
  }
  return p;
}

bool storeSmartKey(Workspace& ws, int k, std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const int code = smartKeyCode(k);
  for (int i = 1; i <= kTransSlots; ++i) {
    if (ws.keyTransCode[i] != code) continue;
    ws.keyTransText[i] = text;
    // A code of 0 returns the slot to the free ones, and profileLines then skips it.
    if (text.empty()) ws.keyTransCode[i] = 0;
    return true;
  }
  // Clearing a key that has no entry is already done, so it counts as success and uses no slot.
  if (text.empty()) return true;
  // Free slots are looked for only after the whole table has been searched for the code. Taking
  // one during the first pass could add a second entry for a key whose own entry lies further on.
  for (int i = 1; i <= kTransSlots; ++i) {
    if (ws.keyTransCode[i] != 0) continue;
    ws.keyTransCode[i] = static_cast<int16_t>(code);
    ws.keyTransText[i] = text;
    return true;
  }
  return false;
}

void smartKeyEntry(Pc& pc) {
  Workspace& ws = pc.ws;
  // The panel is laid out for 80 by 25: on a smaller screen its question
  // and field would be off the screen.
  if (ws.scrWidth < kRowChars || ws.screenLines < kMinPanelLines) {
    ws.msgNo = msg::kSmartKeysNeedRoom;
    getKey(pc);
    return;
  }
  // The panel covers the whole screen: a resize meanwhile is taken when
  // control is back at the sheet.
  void (*const onResize)(Pc&) = pc.onResize;
  pc.onResize = nullptr;
  for (;;) {
    showKeyList(pc);
    int k = 0;
    while (k == 0) {
      getKey(pc);
      const int key = ws.cmdKey;
      if (key == ws.keyEsc || key == ws.keyLeft || key == ws.keyEnter) {
        pc.onResize = onResize;
        redrawAll(pc);
        return;
      }
      k = smartKeyOfLabel(key);
    }
    editKey(pc, k);
  }
}

}  // namespace plix
