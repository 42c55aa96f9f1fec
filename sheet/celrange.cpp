// sheet/celrange.cpp: CELRANGE (see celrange.h).
#include "sheet/celrange.h"

#include <algorithm>
#include <string>

#include "machine/pc.h"
#include "sheet/coord_text.h"
#include "sheet/encode.h"
#include "sheet/token.h"
#include "ui/error_routine.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

// Runs the range prompt: it shows a field on the entry row, has the typed text encoded, and
// repeats until an answer is accepted or the user leaves. Each pass goes from askRangeBody through
// acceptAnswer to readRangeText, all under the trap set by askRange. The steps share the
// workspace: workText brings the default in and carries the answer out, while fmlText is
// overwritten whenever a range is encoded.
constexpr int kAnswerWidth = 13;

// Writes text at column col of the entry row and erases the rest of the row.
void showOnEntryRow(Pc& pc, int col, const std::string& text) {
  Workspace& ws = pc.ws;
  ws.scrRow = ws.entryRow;
  ws.scrCol = static_cast<int16_t>(col);
  ws.prtText = text;
  printEntry(pc);
  ERASEOL(pc);
}

bool isSheetCell(int col, int row) {
  return col >= 1 && col <= kMaxColsLimit && row >= 1 && row <= kMaxRowsLimit;
}

}  // namespace

bool readRangeText(Pc& pc, std::string_view answer, bool oneCell, RangeCorners* out) {
  Workspace& ws = pc.ws;
  ws.fmlText = answer;
  ENCODE(pc);
  // ENCODE still makes a token for such a reference, with its column capped: ZZ5 would otherwise
  // pass as column 255.
  if (isTrue(ws, ws.refOutOfRange)) return false;
  std::string encoded = ws.fmlText.str();
  if (oneCell && encoded.size() == kTokenBytes) encoded = encoded + ":" + encoded;
  if (encoded.size() == kRangeBytes && encoded[4] == '.') encoded[4] = ':';
  RangeCorners r;
  if (!readRange(encoded, &r.col1, &r.row1, &r.col2, &r.row2)) return false;
  // Keyword tokens get this far: NOLF reads as column 0, row -2, and is refused here.
  if (!isSheetCell(r.col1, r.row1) || !isSheetCell(r.col2, r.row2)) return false;
  *out = r;
  return true;
}

namespace {

// Checks one answer.  Returns 0 and sets `range` when it is accepted, else
// the number of the message that refuses it.
int acceptAnswer(Pc& pc, const std::string& answer) {
  Workspace& ws = pc.ws;
  if (answer == "ALL") {
    ws.range = "ALL";
    return 0;
  }
  if (answer == "VALUES" && isTrue(ws, ws.allowValues)) {
    ws.range = "VALUES";
    return 0;
  }
  RangeCorners r;
  if (!readRangeText(pc, answer, true, &r)) return msg::kInvalidRange;
  // One reversed axis is enough: D2:B9 is refused because 4 > 2, although its rows ascend.
  if (r.col1 > r.col2 || r.row2 < r.row1) return msg::kReversedRange;
  ws.range = encodedRange(r.col1, r.row1, r.col2, r.row2);
  return 0;
}

void askRangeBody(Pc& pc) {
  Workspace& ws = pc.ws;
  ws.usedRange = encodedRange(1, 1, std::max<int>(ws.usedCols, 1), std::max<int>(ws.usedRows, 1));
  const int start = ws.scrCol;
  std::string defaultAnswer = ws.workText.empty() ? std::string(" ") : ws.workText.str();
  std::string answer;
  for (;;) {
    std::string field = defaultAnswer;
    // Two letters and four digits per corner plus the separator fill exactly 13 characters, as in
    // IU9999:IU9999.
    field.resize(kAnswerWidth, ' ');
    showOnEntryRow(pc, start, field);
    ws.scrRow = ws.entryRow;
    ws.inputCol = static_cast<int16_t>(start);
    ws.workText = field;
    editLine(pc);
    // Leaving keeps range, but usedRange has already been renewed and workText replaced.
    if (ws.cmdKey == ws.keyEsc || ws.cmdKey == ws.keyLeft) return;

    answer = std::string(trimBlanks(ws.workText.view()));
    if (answer.empty()) answer = coordinateText(ws.curCol, ws.curRow);  // the current cell
    const int refusal = acceptAnswer(pc, answer);
    if (refusal == 0) break;
    ws.msgNo = static_cast<int16_t>(refusal);
    defaultAnswer = answer;
  }
  showOnEntryRow(pc, start, answer + ",");
  ws.workText = answer;
}

}  // namespace

void askRange(Pc& pc) {
  trap(pc, [&] { askRangeBody(pc); });
}

}  // namespace plix
