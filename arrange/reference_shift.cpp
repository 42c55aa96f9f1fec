// arrange/reference_shift.cpp: rewriting reference tokens (see reference_shift.h).
#include "arrange/reference_shift.h"

#include "formula/compiled_form.h"
#include "machine/pc.h"
#include "base/text.h"
#include "sheet/cell_store.h"
#include "sheet/token.h"
#include "workspace/workspace.h"

namespace plix {

// Rewrites formula references after a sort by overwriting token bytes in place. For each cell with
// a positive index entry, adjustFormulas has RETRIEVE load the workspace's current-cell texts,
// shifts both through shiftTokens, and stores them with UPDATE. These steps share that one current
// cell, so each cell must be finished before the next is read.
void shiftTokens(uint8_t* bytes, int length, int from, const ReferenceShift& shift) {
  for (int i = from < 0 ? 0 : from; i + 3 < length; ++i) {
    if (bytes[i] != kRefMark) continue;
    const int col = bytes[i + 1];
    if (col != 0) {
      if (shift.columns) {
        bytes[i + 1] = static_cast<uint8_t>(shift.moved(col) & 0xFF);
      } else {
        // Row 300 is stored as 44, 1 (44 + 256); moved to row 5 it becomes 5, 0.
        const int row = static_cast<int16_t>(bytes[i + 2] | (bytes[i + 3] << 8));
        const auto moved = static_cast<uint16_t>(static_cast<int16_t>(shift.moved(row)));
        bytes[i + 2] = static_cast<uint8_t>(moved & 0xFF);
        bytes[i + 3] = static_cast<uint8_t>(moved >> 8);
      }
    }
    // Row 255 has 255 as its low byte, which would otherwise pass for a new mark.
    i += 3;  // behind the token (the loop adds the last step)
  }
}

void shiftEntryText(Text& text, const ReferenceShift& shift) {
  shiftTokens(text.bytes, text.size(), 0, shift);
}

void shiftCompiledForm(Text& compiled, const ReferenceShift& shift) {
  // A constant's bytes can contain 255 too, so scanning them could alter a number.
  const size_t program = fml::programOffset(compiled.view());
  shiftTokens(compiled.bytes, compiled.size(), static_cast<int>(program), shift);
}

void adjustFormulas(Pc& pc, const ReferenceShift& shift) {
  Workspace& ws = pc.ws;
  const int cols = ws.usedCols, rows = ws.usedRows;
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= cols; ++col) {
      const int16_t* entry = cellIndexEntry(ws, col, row);
      // Value and text cells (negative entries) hold no references.
      if (entry == nullptr || *entry <= 0) continue;
      RETRIEVE(pc, col, row);
      shiftEntryText(ws.cellText, shift);
      shiftCompiledForm(ws.cellCompiled, shift);
      prepareRewrite(ws);
      UPDATE(pc, col, row);
    }
  }
}

}  // namespace plix
