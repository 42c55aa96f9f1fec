// files/file_dialog.cpp: the shared prompts of Load and Save (see file_dialog.h).
#include "files/file_dialog.h"

#include "platform/bios.h"
#include "platform/pc.h"
#include "platform/text.h"
#include "ui/keyboard.h"
#include "ui/prtscrn.h"

namespace plix {

void soundBeep(Pc& pc) {
  for (uint8_t c : pc.ws.beep.view())
    if (c == 7) biosBell(pc);
}

void showPath(Pc& pc, int depth) {
  pc.ws.pathDepth = static_cast<int16_t>(depth);
  POSPARM(pc);
}

void showNow(Pc& pc, std::string_view text) {
  pc.ws.msgText = text;
  showMessage(pc);
}

void echoAnswer(Pc& pc, std::string_view text) {
  Workspace& ws = pc.ws;
  ws.scrRow = ws.entryRow;
  ws.scrCol = ws.inputCol;
  ws.prtText = text;
  printEntry(pc);
}

bool askFileName(Pc& pc, std::string_view field, int cursorPos, std::string* name) {
  Workspace& ws = pc.ws;
  std::string text(field.substr(0, kFileNameField));
  text.resize(kFileNameField, ' ');
  echoAnswer(pc, text);
  ws.scrRow = ws.entryRow;
  ws.workText = text;
  ws.editPos = static_cast<int16_t>(cursorPos < 1 || cursorPos > kFileNameField ? 1 : cursorPos);
  editCommandWord(pc);
  if (ws.cmdKey == ws.keyEsc || ws.cmdKey == ws.keyLeft) return false;
  *name = std::string(trimBlanks(ws.workText.view()));
  return true;
}

int askOneKey(Pc& pc, std::string_view shown) {
  Workspace& ws = pc.ws;
  echoAnswer(pc, shown);
  ws.scrRow = ws.entryRow;
  ws.scrCol = ws.inputCol;
  POSCURSR(pc);
  cursorOn(pc);
  getKeyUpper(pc);
  return ws.cmdKey;
}

void waitForEnterWith(Pc& pc, int msgNo) {
  Workspace& ws = pc.ws;
  ws.msgNo = static_cast<int16_t>(msgNo);
  do {
    getKey(pc);
  } while (ws.cmdKey != ws.keyEnter);
}

}  // namespace plix
