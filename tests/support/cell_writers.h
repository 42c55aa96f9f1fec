// tests/support/cell_writers.h: cells for tests and benchmarks, stored
// through UPDATE the way the main program stores a typed entry.  Each writer
// keeps the cell's attributes (it reads the cell first) and replaces its
// contents: no compiled form but the formula's own, no external reference.
// Header-only and free of GoogleTest, so that the benchmarks can use it.
#pragma once

#include <string_view>

#include "base/decimal.h"
#include "formula/parser.h"
#include "machine/pc.h"
#include "sheet/cell_store.h"
#include "sheet/encode.h"

namespace plix::testsupport {

// Reads cell (col, row) for a new entry: its attributes stay, its contents go.
inline void startCell(Pc& pc, int col, int row) {
  Workspace& ws = pc.ws;
  RETRIEVE(pc, col, row);
  ws.cellValue = Decimal();
  ws.cellCompiled.clear();
  ws.cellExtRef.clear();
  ws.cellHasExtRef = 0;
  ws.updateValueOnly = 0;
}

inline void putText(Pc& pc, int col, int row, std::string_view text) {
  startCell(pc, col, row);
  pc.ws.cellType = pc.ws.typeText;
  pc.ws.cellText = text;
  UPDATE(pc, col, row);
}

// A value cell: its text as typed, its value read from the text.
inline void putValue(Pc& pc, int col, int row, std::string_view typed) {
  startCell(pc, col, row);
  pc.ws.cellType = pc.ws.typeValue;
  pc.ws.cellText = typed;
  pc.ws.cellValue = Decimal::parse(typed);
  UPDATE(pc, col, row);
}

// A formula cell: the encoded entry, its compiled form, and the value it was
// last computed to.  formulaError tells whether it translated.
inline void putFormula(Pc& pc, int col, int row, std::string_view typed,
                       std::string_view value = "0") {
  Workspace& ws = pc.ws;
  ws.fmlText = typed;
  ENCODE(pc);
  const Text encoded = ws.fmlText;
  startCell(pc, col, row);
  ws.cellType = ws.typeFormula;
  ws.cellText = encoded;
  ws.cellValue = Decimal::parse(value);
  PARSER(pc, ws.cellText, ws.cellCompiled);
  UPDATE(pc, col, row);
}

}  // namespace plix::testsupport
