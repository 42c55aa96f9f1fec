// ui/entry_prompt.cpp: the prompts behind the command path (see entry_prompt.h).
#include "ui/entry_prompt.h"

#include <string>

#include "machine/pc.h"
#include "ui/keyboard.h"
#include "ui/prtscrn.h"

namespace plix {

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

namespace {

// Writes text, padded with blanks or cut to width, behind the path and
// leaves it in workText with the edit position at cursorPos (1 where it lies
// outside the field), ready for the line editor.
void prepareAnswerField(Pc& pc, std::string_view text, int width, int cursorPos) {
  Workspace& ws = pc.ws;
  std::string field(text.substr(0, static_cast<size_t>(width)));
  field.resize(static_cast<size_t>(width), ' ');
  echoAnswer(pc, field);
  ws.scrRow = ws.entryRow;
  ws.workText = field;
  ws.editPos = static_cast<int16_t>(cursorPos < 1 || cursorPos > width ? 1 : cursorPos);
}

}  // namespace

int editAnswer(Pc& pc, std::string_view text, int width, int cursorPos, bool replacing) {
  prepareAnswerField(pc, text, width, cursorPos);
  if (replacing)
    editCommandWordReplacing(pc);
  else
    editCommandWord(pc);
  return pc.ws.cmdKey;
}

int editAnswerLine(Pc& pc, std::string_view text, int width, bool replacing) {
  prepareAnswerField(pc, text, width, 1);
  if (replacing)
    editLineReplacing(pc);
  else
    editLine(pc);
  return pc.ws.cmdKey;
}

}  // namespace plix
