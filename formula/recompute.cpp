// formula/recompute.cpp: the passes over the formula cells.
#include "formula/recompute.h"

#include <algorithm>
#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "formula/parser.h"
#include "platform/decimal.h"
#include "platform/pc.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "sheet/coord_text.h"

namespace plix {
namespace {

constexpr int kFloating = 14;

struct FormulaCell {
  int16_t col, row;
  int16_t decimals;   // shown decimals: 0..13 fixed, 14 floating, 15 scientific
  Decimal value;      // the value the store holds
  std::string compiled;
};

// The formula cells of the used area in the order of calculationOrder.
std::vector<FormulaCell> formulaCells(Pc& pc) {
  Workspace& ws = pc.ws;
  std::vector<FormulaCell> cells;
  const bool byColumns = ws.calculationOrder == 0;
  const int cols = std::min<int>(ws.usedCols, ws.maxCols), rows = std::min<int>(ws.usedRows, ws.maxRows);
  const int outer = byColumns ? cols : rows, inner = byColumns ? rows : cols;
  for (int a = 1; a <= outer; ++a) {
    for (int b = 1; b <= inner; ++b) {
      const int col = byColumns ? a : b, row = byColumns ? b : a;
      const int16_t* entry = cellIndexEntry(ws, col, row);
      // Value and text cells have negative entries: only formula cells and
      // cells of attributes alone are positive.
      if (entry == nullptr || *entry <= 0) continue;
      RETRIEVE(pc, col, row);
      if (ws.cellType != ws.typeFormula) continue;
      FormulaCell cell{static_cast<int16_t>(col), static_cast<int16_t>(row),
                       static_cast<int16_t>(shownDecimals(ws)), ws.cellValue, ws.cellCompiled.str()};
      if (cell.compiled.empty()) {
        const Text text = ws.cellText;
        Text compiled;
        PARSER(pc, text, compiled);
        if (isTrue(ws, ws.formulaError) || isTrue(ws, ws.refOutOfRange) || compiled.empty()) {
          ws.formulaError = ws.falseValue;
          ws.refOutOfRange = ws.falseValue;
          ws.msgNo = 0;
          continue;
        }
        cell.compiled = compiled.str();
      }
      cells.push_back(std::move(cell));
    }
  }
  return cells;
}

bool sameValue(const Decimal& a, const Decimal& b) {
  return a.isErrorMarker() == b.isErrorMarker() && a == b;
}

// Writes a new value into the formula cell: only its value bytes, unless
// the error marker comes or goes (the store then keeps, or drops, the
// compiled form that stands in for a formula in error).
void storeValue(Pc& pc, FormulaCell& cell, const Decimal& v) {
  Workspace& ws = pc.ws;
  if (!v.isErrorMarker() && !cell.value.isErrorMarker()) {
    ws.cellValue = v;
    ws.updateValueOnly = ws.trueValue;
  } else {
    RETRIEVE(pc, cell.col, cell.row);
    prepareRewrite(ws);
    ws.cellValue = v;
    ws.cellAux = v.isErrorMarker() ? Text(cell.compiled) : Text();
  }
  UPDATE(pc, cell.col, cell.row);
  cell.value = v;
}

}  // namespace

RecomputeResult recomputeSheet(Pc& pc, uint64_t seed) {
  Workspace& ws = pc.ws;
  const int16_t changedBefore = ws.sheetChanged;
  RecomputeResult result;
  std::vector<FormulaCell> cells = formulaCells(pc);
  result.formulas = static_cast<int>(cells.size());
  FormulaEvaluator evaluator(pc, seed);
  const int passes = std::max<int>(1, ws.iterations);
  for (int pass = 0; pass < passes && !cells.empty(); ++pass) {
    ++result.passes;
    int changed = 0;
    bool random = false;
    for (FormulaCell& cell : cells) {
      Decimal v = evaluator.evaluate(cell.compiled);
      random = random || evaluator.usedRandom();
      if (!v.isErrorMarker() && cell.decimals >= 0 && cell.decimals < kFloating)
        ROUND(pc, v, cell.decimals);
      if (sameValue(v, cell.value)) continue;
      storeValue(pc, cell, v);
      ++changed;
    }
    result.written += changed;
    if (changed == 0 && !random) break;
  }
  ws.sheetChanged = changedBefore;
  ws.recomputePending = ws.falseValue;
  return result;
}

}  // namespace plix
