// configure/config_prompt.cpp: the Configure entries' shared prompts.
#include "configure/config_prompt.h"

#include <string>

#include "display/sheet_display.h"
#include "machine/pc.h"
#include "ui/entry_prompt.h"
#include "ui/keyboard.h"
#include "ui/prtscrn.h"

namespace plix {

void showConfigurePath(Pc& pc, std::string_view entry) {
  Workspace& ws = pc.ws;
  ws.pathWord[1] = "Configure";
  ws.pathWord[2] = entry;
  // The depth counts word 0 too, so 2 ends the path at "Configure" and a stale pathWord[2] is not
  // counted.
  showPath(pc, entry.empty() ? 2 : 3);
}

int fieldNumber(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  long n = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    n = n * 10 + (field[i] - '0');
    // The test follows the addition, so n ends with six digits at most: "1234567" stops at 123456,
    // which still fits the int returned.
    if (n > 99999) break;  // far beyond every range asked for
  }
  return static_cast<int>(n);
}

bool askNumber(Pc& pc, int msgNo, int current, int width, int lo, int hi, int* value) {
  Workspace& ws = pc.ws;
  std::string field = std::to_string(current);
  // Kept because each pass puts inputCol back, so that a refused answer is offered again in the
  // same place.
  const int16_t col = ws.inputCol;
  for (;;) {
    ws.msgNo = static_cast<int16_t>(msgNo);
    ws.inputCol = col;
    ws.digitsOnly = ws.trueValue;
    const int key = editAnswerLine(pc, field, width, /*replacing=*/true);
    if (key == ws.keyEsc || key == ws.keyLeft) return false;
    if (key != ws.keyEnter) continue;
    // A field without digits reads as 0, so Enter on it is accepted only when lo..hi includes 0.
    const int n = fieldNumber(ws.workText.view());
    if (n >= lo && n <= hi) {
      *value = n;
      return true;
    }
    soundBeep(pc);
    // The next pass starts from the refused text, not from current.
    field = ws.workText.str();
  }
}

void redrawAll(Pc& pc) {
  Workspace& ws = pc.ws;
  CLRSCRN(pc);
  ws.bordersDrawn = ws.falseValue;
  ws.redrawPending = 1;
  redrawSheet(pc);
}

}  // namespace plix
