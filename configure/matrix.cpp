// configure/matrix.cpp: the Matrix entry and the end of a size change.
#include "configure/matrix.h"

#include <algorithm>
#include <string>

#include "configure/config_prompt.h"
#include "sheet/cell_store.h"
#include "ui/entry_prompt.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

// Before a used sheet's size changes, the user confirms it: true to go on.
// A sheet whose used area is A1 alone is used when A1 holds something.
bool confirmed(Pc& pc) {
  Workspace& ws = pc.ws;
  if (ws.usedCols <= 1 && ws.usedRows <= 1 && cellHoldsNothing(pc, 1, 1)) return true;
  for (;;) {
    ws.msgNo = msg::kConfigureMatrixConfirm;
    const int key = askOneKey(pc, "");
    if (key == ws.letterY) return true;
    if (key == ws.letterN || key == ws.keyEsc || key == ws.keyLeft || key == ws.keyEnter)
      return false;
  }
}

}  // namespace

int rowsLimit(int columns) {
  // Leaves before the division below, which a column count of 0 would break.
  if (columns < 1) return kMaxRowsLimit;
  // The division drops its remainder: 100 columns give 16384 / 100 = 163 rows. One column would
  // give 16384, which the cap brings down to 9999.
  return std::min(kMaxCells / columns, kMaxRowsLimit);
}

void matrixEntry(Pc& pc) {
  Workspace& ws = pc.ws;
  showConfigurePath(pc, "Matrix");
  if (!confirmed(pc)) return;
  showConfigurePath(pc, "Matrix");
  int columns = 0, rows = 0;
  if (!askNumber(pc, msg::kConfigureMatrixColumns, ws.maxCols, 3, 1, kMaxColsLimit, &columns))
    return;
  echoAnswer(pc, std::to_string(columns) + ",");
  ws.inputCol = ws.scrCol;
  const int limit = rowsLimit(columns);
  // The limit is both the proposed answer and the highest one accepted, so 128 columns offer 128
  // rows. Leaving at this question returns before either size member is written, which keeps the
  // old pair together.
  if (!askNumber(pc, msg::kConfigureMatrixRows, limit, 4, 1, limit, &rows)) return;
  ws.maxCols = static_cast<int16_t>(columns);
  ws.maxRows = static_cast<int16_t>(rows);
  ws.sizeChanged = ws.trueValue;
  ZAP(pc);
  ws.curCol = ws.curRow = 1;
  redrawAll(pc);
}

void finishSizeChange(Pc& pc) {
  if (isTrue(pc.ws, pc.ws.sizeChanged)) ZAP(pc);
}

}  // namespace plix
