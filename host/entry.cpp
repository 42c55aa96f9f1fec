// host/entry.cpp: the host's entry line.
#include "host/entry.h"

#include <algorithm>
#include <string>

#include "base/decimal.h"
#include "formula/parser.h"
#include "host/entry_editor.h"
#include "host/external_entry.h"
#include "host/sheet_view.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "sheet/coord_text.h"
#include "sheet/encode.h"
#include "sheet/token.h"
#include "ui/error_routine.h"
#include "ui/message_numbers.h"
#include "ui/message_rows.h"

namespace plix {
namespace {

// The decimals of the floating format; a typed number in it (or in the
// scientific one, 15) keeps its 14 digits, as a computed one does.
constexpr int kFloating = 14;

// A number and nothing else (blanks around it allowed).  A number too large
// for the decimal type is none: as a formula the translator refuses it.
bool isPlainNumber(std::string_view text) {
  const std::string_view t = trimBlanks(text);
  if (t.empty()) return false;
  size_t used = 0;
  Decimal ignored;
  return Decimal::tryParse(t, &ignored, &used) && used == t.size();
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

// What an entry would become, before anything is stored; leaves the encoded
// text in fmlText for a formula.  text has lost its trailing blanks.
EntryKind classify(Pc& pc, std::string* text) {
  Workspace& ws = pc.ws;
  if (!text->empty() && text->front() == '"') {
    text->erase(0, 1);
    return EntryKind::kText;
  }
  bool forced = false;
  if (!text->empty() && text->front() == '=') {  // today's habit: =A1*2
    text->erase(0, 1);
    forced = true;
  }
  if (isPlainNumber(*text)) return EntryKind::kValue;
  ws.fmlText = *text;
  ENCODE(pc);
  if (forced || !isTrue(ws, ws.encIsConst) || startsLikeAnExpression(*text))
    return EntryKind::kFormula;
  return EntryKind::kText;
}

// The message for a formula the translator refused: why, and how to keep
// the entry as a text instead.
int refusalMessage(int parserMessage) {
  switch (parserMessage) {
    case msg::kRangeFunctionNeedsRange: return msg::kEntryNotFormulaRange;
    case msg::kRangeCornersOrder: return msg::kEntryNotFormulaOrder;
    case msg::kNpvLookupRangeShape: return msg::kEntryNotFormulaShape;
    case msg::kBracketsDoNotMatch: return msg::kEntryNotFormulaBrackets;
    default: return msg::kEntryNotFormulaSyntax;
  }
}

}  // namespace

EntryKind storeEntry(Pc& pc, std::string_view entry) {
  Workspace& ws = pc.ws;
  std::string text(entry);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (isExternalEntry(text))
    return storeExternalEntry(pc, text) ? EntryKind::kText : EntryKind::kRefused;
  EntryKind kind = classify(pc, &text);
  if (kind == EntryKind::kFormula && text.size() > kFormulaLimit) {
    ws.msgNo = msg::kEntryFormulaTooLong;
    return EntryKind::kRefused;
  }
  if (kind == EntryKind::kFormula && isTrue(ws, ws.refOutOfRange)) {
    // A reference beyond the sheet: the translator would see it capped.
    ws.msgNo = msg::kEntryBeyondSheet;
    return EntryKind::kRefused;
  }
  const Text encoded = ws.fmlText;
  keepAttributes(pc);
  if (kind == EntryKind::kFormula && isLoneKeyword(encoded.view())) {
    // Its compiled form is the keyword token, its value the special value
    // that the formatter shows as the keyword.
    ws.cellType = ws.typeFormula;
    ws.cellText = encoded;
    ws.cellCompiled = encoded;
    ws.cellAux = encoded;
    ws.cellValue = Decimal::errorMarker();
  } else if (kind == EntryKind::kFormula) {
    ws.fmlText = encoded;
    ws.msgNo = 0;
    PARSER(pc);
    if (isTrue(ws, ws.refOutOfRange)) {  // a number too large for the decimal type
      ws.msgNo = msg::kEntryNumberTooLarge;
      return EntryKind::kRefused;
    }
    if (isTrue(ws, ws.formulaError)) {
      ws.msgNo = static_cast<int16_t>(refusalMessage(ws.msgNo));
      return EntryKind::kRefused;
    }
    ws.cellType = ws.typeFormula;
    ws.cellText = encoded;
    if (isTrue(ws, ws.keepCompiled)) ws.cellCompiled = ws.compiled;
    ws.recomputePending = ws.trueValue;
  } else if (kind == EntryKind::kValue) {
    ws.cellType = ws.typeValue;
    ws.cellText = trimBlanks(text);
    // A constant is held rounded to the fixed decimals it shows with, as the
    // store rounds it when it takes it from the text; in the floating and
    // scientific formats it keeps its 14 digits.
    ws.cellValue = Decimal::parse(text);
    unpackAttributes(ws);
    if (shownDecimals(ws) < kFloating) ROUND(pc, ws.cellValue, shownDecimals(ws));
    ws.recomputePending = ws.trueValue;
  } else {
    ws.cellType = text.empty() ? 0 : ws.typeText;
    ws.cellText = text;
    ws.recomputePending = ws.trueValue;
  }
  UPDATE(pc, ws.curCol, ws.curRow);
  if (ws.cellType == 0) ws.sheetChanged = ws.trueValue;  // an emptied cell changes the sheet too
  return kind;
}

std::string entryTextOf(Pc& pc, int col, int row) {
  Workspace& ws = pc.ws;
  RETRIEVE(pc, col, row);
  // A cell that takes its content from elsewhere: its reference, so that
  // storing the entry again keeps it.
  if (isTrue(ws, ws.cellHasExtRef) && !ws.cellExtRef.empty())
    return externalEntryText(ws.cellExtRef.view());
  if (ws.cellType == ws.typeFormula) {
    std::string text = decodedCellText(pc);
    // A formula that would not read as one again keeps its = in front.
    std::string probe = text;
    if (classify(pc, &probe) != EntryKind::kFormula) text.insert(0, "=");
    return text;
  }
  if (ws.cellType == ws.typeText) {
    std::string text = ws.cellText.str();
    std::string probe = text;
    while (!probe.empty() && probe.back() == ' ') probe.pop_back();
    // A text that would read as a number or a formula gets its quote back.
    if (classify(pc, &probe) != EntryKind::kText || probe.size() != text.size() ||
        (!text.empty() && (text.front() == '"' || text.front() == '=')))
      text.insert(0, "\"");
    return text;
  }
  if (ws.cellType == ws.typeValue) return ws.cellText.str();
  return "";
}

bool enterCell(Pc& pc, std::string_view initial, int cursorPos, int* endKey) {
  Workspace& ws = pc.ws;
  std::string text(initial.substr(0, kEntryLimit));
  size_t cursor = static_cast<size_t>(std::max(0, cursorPos - 1));
  bool stored = false;
  if (isExternalEntry(text)) ws.msgNo = msg::kExternalReferenceHelp;
  for (;;) {
    editEntry(pc, &text, &cursor);
    if (endKey != nullptr) *endKey = ws.cmdKey;
    if (ws.cmdKey == ws.keyEsc) {
      ws.msgNo = msg::kClearRows;  // a refusal's message goes with the entry
      showMessage(pc);
      break;
    }
    trap(pc, [&] { stored = storeEntry(pc, text) != EntryKind::kRefused; });
    if (stored) break;
    // A refused entry stays on the entry row to be mended, its message shown.
  }
  return stored;
}

bool clearCell(Pc& pc) {
  Workspace& ws = pc.ws;
  bool cleared = false;
  trap(pc, [&] {
    const int16_t* entry = cellIndexEntry(ws, ws.curCol, ws.curRow);
    if (entry == nullptr || *entry == 0) return;
    RETRIEVE(pc, ws.curCol, ws.curRow);
    if (ws.cellType == 0) return;  // attributes alone: nothing to clear
    keepAttributes(pc);
    UPDATE(pc, ws.curCol, ws.curRow);
    ws.sheetChanged = ws.trueValue;
    ws.recomputePending = ws.trueValue;
    cleared = true;
  });
  return cleared;
}

}  // namespace plix
