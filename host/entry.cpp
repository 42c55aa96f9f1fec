// host/entry.cpp: the host's entry line.
#include "host/entry.h"

#include <string>

#include "formula/parser.h"
#include "host/external_entry.h"
#include "host/sheet_view.h"
#include "platform/decimal.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "sheet/coord_text.h"
#include "sheet/encode.h"
#include "ui/entry_prompt.h"
#include "ui/error_routine.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/message_rows.h"
#include "ui/prtscrn.h"
#include "ui/screen_areas.h"

namespace plix {
namespace {

// A number and nothing else (blanks around it allowed).
bool isPlainNumber(std::string_view text) {
  const std::string_view t = trimBlanks(text);
  if (t.empty()) return false;
  size_t used = 0;
  Decimal::parse(t, &used);
  return used == t.size();
}

bool startsLikeAnExpression(std::string_view text) {
  if (text.empty()) return false;
  const char c = text.front();
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == '(';
}

// Reads the cell so that its attributes survive the new entry.
void keepAttributes(Pc& pc) {
  Workspace& ws = pc.ws;
  RETRIEVE(pc, ws.curCol, ws.curRow);
  const int16_t w1 = ws.attrWord1, w2 = ws.attrWord2;
  clearCellRegisters(ws);
  ws.attrWord1 = w1;
  ws.attrWord2 = w2;
}

}  // namespace

EntryKind storeEntry(Pc& pc, std::string_view entry) {
  Workspace& ws = pc.ws;
  EntryKind kind = EntryKind::kText;
  std::string text(entry);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (isExternalEntry(text)) return storeExternalEntry(pc, text) ? EntryKind::kText : EntryKind::kRefused;
  if (!text.empty() && text.front() == '"') {
    text.erase(0, 1);
  } else if (isPlainNumber(text)) {
    kind = EntryKind::kValue;
  } else {
    ws.fmlText = text;
    ENCODE(pc);
    if (!isTrue(ws, ws.encIsConst) || startsLikeAnExpression(text)) kind = EntryKind::kFormula;
    if (kind == EntryKind::kFormula && isTrue(ws, ws.refOutOfRange)) {
      // A reference beyond the sheet: the translator would see it capped.
      ws.msgNo = msg::kInvalidRange;
      return EntryKind::kRefused;
    }
  }
  keepAttributes(pc);
  if (kind == EntryKind::kFormula) {
    const Text encoded = ws.fmlText;
    PARSER(pc);
    if (isTrue(ws, ws.formulaError) || isTrue(ws, ws.refOutOfRange)) {
      if (ws.msgNo == 0) ws.msgNo = msg::kInvalidFormula;
      return EntryKind::kRefused;
    }
    ws.cellType = ws.typeFormula;
    ws.cellText = encoded;
    if (isTrue(ws, ws.keepCompiled)) ws.cellCompiled = ws.compiled;
    ws.recomputePending = ws.trueValue;
  } else if (kind == EntryKind::kValue) {
    ws.cellType = ws.typeValue;
    ws.cellText = trimBlanks(text);
    // A constant is held rounded to the decimals it shows with, as the store
    // rounds it when it takes it from the text.
    ws.cellValue = Decimal::parse(text);
    unpackAttributes(ws);
    ROUND(pc, ws.cellValue, shownDecimals(ws));
  } else {
    ws.cellType = text.empty() ? 0 : ws.typeText;
    ws.cellText = text;
  }
  UPDATE(pc, ws.curCol, ws.curRow);
  return kind;
}

void enterCell(Pc& pc, int firstKey) {
  Workspace& ws = pc.ws;
  const int width = ws.scrWidth - kEntryColumn;
  std::string field(static_cast<size_t>(width), ' ');
  field[0] = static_cast<char>(firstKey);
  ws.workText = field;
  ws.editPos = 2;
  if (isExternalEntry(field)) ws.msgNo = msg::kExternalReferenceHelp;
  for (;;) {
    ws.inputCol = kEntryColumn;
    echoAnswer(pc, ws.workText.view());
    ws.scrCol = kEntryColumn;
    editLine(pc);
    if (ws.cmdKey == ws.keyEsc) {
      ws.msgNo = msg::kClearRows;  // a refusal's message goes with the entry
      showMessage(pc);
      break;
    }
    if (ws.cmdKey != ws.keyEnter) {
      // The back key at the first place (or another ending key) keeps editing.
      continue;
    }
    bool stored = false;
    const std::string typed = ws.workText.str();
    trap(pc, [&] { stored = storeEntry(pc, typed) != EntryKind::kRefused; });
    if (stored) {
      redrawCells(pc);
      break;
    }
    ws.workText = typed;  // stays on the entry row, the message pending
  }
}

}  // namespace plix
