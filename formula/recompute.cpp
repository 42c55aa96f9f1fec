// formula/recompute.cpp: the passes over the formula cells, on a copy of the
// sheet's values that follows the store.
#include "formula/recompute.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "formula/compiled_form.h"
#include "formula/evaluator.h"
#include "formula/parser.h"
#include "machine/pc.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "sheet/coord_text.h"
#include "sheet/token.h"

namespace plix {
namespace {

constexpr int kFloating = 14;

struct Slot {
  Decimal value;
  CellKind kind = CellKind::kEmpty;
  int32_t formula = -1;  // index into the formulas, or -1
  uint32_t version = 0;  // when the cell last changed (the model's clock)
};

// Cells a formula reads: a rectangle of the sheet.
struct Area {
  int16_t col1, row1, col2, row2;
};

struct Formula {
  int16_t col, row;
  int16_t decimals;  // shown decimals: 0..13 fixed, 14 floating, 15 scientific
  std::string compiled;
  std::vector<Area> reads;   // the cells its value depends on
  bool always = true;        // evaluated at every pass (RANDOM, LOOKUP, unknown)
  bool stale = true;         // a cell it reads through the dependents' index changed
  bool wide = false;         // it reads an area too large for the index (see kIndexedArea)
  uint32_t evaluatedAt = 0;  // the clock when it was last evaluated (0 never)
};

// An area of at most this many cells is entered cell by cell in the index of
// dependents; a larger one is looked over when its formula might be due.
constexpr long kIndexedArea = 1024;

long areaCells(const Area& a, int cols, int rows) {
  const long c = std::min<int>(a.col2, cols) - std::max<int>(a.col1, 1) + 1;
  const long r = std::min<int>(a.row2, rows) - std::max<int>(a.row1, 1) + 1;
  return c > 0 && r > 0 ? c * r : 0;
}

// The cells a compiled form reads, found by running its program over
// operands that are only "a reference" or "a number": a reference taken by
// a range code is a corner, any other reference taken (or left as the
// result) is one cell.  False when the reads cannot be known in advance
// (LOOKUP's result cell, RANDOM) or the form is not well formed: then the
// formula is evaluated every time.
bool cellsRead(std::string_view form, std::vector<Area>* reads) {
  struct Item {
    bool isRef;
    int16_t col, row;
  };
  std::vector<Item> stack;
  const auto take = [&](Item* out) {
    if (stack.empty()) return false;
    *out = stack.back();
    stack.pop_back();
    return true;
  };
  const auto value = [&]() {  // an operand used as a number
    Item it{};
    if (!take(&it)) return false;
    if (it.isRef) reads->push_back({it.col, it.row, it.col, it.row});
    return true;
  };
  const auto corners = [&]() {
    Item last{}, first{};
    if (!take(&last) || !take(&first) || !last.isRef || !first.isRef) return false;
    reads->push_back({std::min(first.col, last.col), std::min(first.row, last.row),
                      std::max(first.col, last.col), std::max(first.row, last.row)});
    return true;
  };
  const std::string_view program = form.substr(std::min(form.size(), fml::programOffset(form)));
  for (size_t i = 0; i < program.size();) {
    const uint8_t c = static_cast<uint8_t>(program[i]);
    if (c == kRefMark) {
      int col = 0, row = 0;
      if (!readToken(program.substr(i), &col, &row)) return false;
      stack.push_back({col != 0, static_cast<int16_t>(col), static_cast<int16_t>(row)});
      i += kTokenBytes;
      continue;
    }
    ++i;
    bool ok = true;
    if (fml::operatorPriority(c) != 0 || c == fml::kRound) {
      ok = value() && value();
    } else if ((c >= fml::kAbs && c <= fml::kTan) || c == fml::kIfCondition) {
      ok = value();
    } else if (c == fml::kIfThen) {
      continue;  // the THEN part stays on the stack
    } else if (c == fml::kIfElse) {
      ok = value() && value();
    } else if (c >= fml::kMin && c <= fml::kStdev) {
      ok = corners();
    } else if (c == fml::kNpv) {
      ok = value() && corners();
    } else if (c >= fml::kRate && c <= fml::kPayment) {
      ok = value() && value() && value();
    } else {
      return false;  // RANDOM, LOOKUP, or no code of the form
    }
    if (!ok) return false;
    stack.push_back({false, 0, 0});
  }
  if (stack.size() != 1) return false;
  if (stack[0].isRef) reads->push_back({stack[0].col, stack[0].row, stack[0].col, stack[0].row});
  return true;
}

bool sameValue(const Decimal& a, const Decimal& b) {
  return a.isErrorMarker() == b.isErrorMarker() && a == b;
}

}  // namespace

struct SheetRecomputer::Model : CellReader {
  int cols = 0, rows = 0;      // the sheet's columns; the rows the copy covers
  int sheetRows = 0;           // the sheet's rows when the copy was made
  std::vector<int16_t> index;  // the cellIndex entries as last read, rows 1..rows
  std::vector<Slot> slots;     // per cell of rows 1..rows, (row - 1) * cols + col - 1
  std::vector<Formula> formulas;
  std::vector<int32_t> freeFormulas;  // slots of formulas no longer used
  std::vector<int32_t> order;         // formula indexes in the order of recomputation
  std::vector<int32_t> changed;       // cells named by cellChanged
  int16_t orderOf = -1;               // the calculationOrder the order was made for
  bool orderStale = true;
  uint32_t clock = 1;  // counts the changes of cells

  // The index of dependents: for each cell of the copy, the formulas that
  // read it through an area of at most kIndexedArea cells, as
  // dependents[dependentsAt[pos] .. dependentsAt[pos + 1]).  Made with the
  // order; a formula's stale mark is set when such a cell changes.
  std::vector<int32_t> dependentsAt, dependents;
  std::vector<int32_t> wideFormulas;  // formulas with a larger area, by index

  // Whether a formula must be evaluated: a cell it reads changed since it
  // was last evaluated.  A formula none of whose cells changed gives the
  // value it gave then, so skipping it changes nothing.  The index answers
  // for the small areas (the stale mark), the larger ones are looked over.
  bool due(const Formula& f) const {
    if (f.always || f.evaluatedAt == 0 || f.stale) return true;
    return f.wide && changedSince(f, true);
  }

  // Marks the formulas that read cell pos through the index as stale.
  void cellMoved(size_t pos) {
    if (pos + 1 >= dependentsAt.size()) return;
    for (int32_t i = dependentsAt[pos]; i < dependentsAt[pos + 1]; ++i)
      formulas[static_cast<size_t>(dependents[static_cast<size_t>(i)])].stale = true;
  }

  // A cell of f's areas (only the larger ones when wideOnly) changed after
  // f was last evaluated.
  bool changedSince(const Formula& f, bool wideOnly) const {
    for (const Area& a : f.reads) {
      if (wideOnly && areaCells(a, cols, rows) <= kIndexedArea) continue;
      const int c2 = std::min<int>(a.col2, cols), r2 = std::min<int>(a.row2, rows);
      for (int r = std::max<int>(a.row1, 1); r <= r2; ++r) {
        const Slot* row = &slots[static_cast<size_t>((r - 1) * cols)];
        for (int c = std::max<int>(a.col1, 1); c <= c2; ++c)
          if (row[c - 1].version > f.evaluatedAt) return true;
      }
    }
    return false;
  }

  CellKind read(int col, int row, Decimal* value) override {
    if (col < 1 || col > cols || row < 1 || row > rows) return CellKind::kEmpty;
    const Slot& s = slots[static_cast<size_t>((row - 1) * cols + col - 1)];
    if (s.kind == CellKind::kNumber) *value = s.value;
    return s.kind;
  }

  void dropFormula(Slot& s) {
    if (s.formula < 0) return;
    formulas[static_cast<size_t>(s.formula)].compiled.clear();
    freeFormulas.push_back(s.formula);
    s.formula = -1;
    orderStale = true;
  }

  // Reads cell (col, row) from the store into its slot.
  void readCell(Pc& pc, int col, int row) {
    Workspace& ws = pc.ws;
    const size_t pos = static_cast<size_t>((row - 1) * cols + col - 1);
    Slot& s = slots[pos];
    dropFormula(s);
    s = Slot{};
    s.version = ++clock;
    cellMoved(pos);
    index[pos] = ws.cellIndex[pos];
    if (index[pos] == 0) return;
    quickRetrieve(pc, col, row);
    if (ws.cellType == ws.typeText) {
      s.kind = CellKind::kText;
      return;
    }
    if (ws.cellType != ws.typeValue && ws.cellType != ws.typeFormula) return;
    s.kind = CellKind::kNumber;
    s.value = ws.cellValue;
    if (ws.cellType != ws.typeFormula) return;
    RETRIEVE(pc, col, row);
    Formula f{static_cast<int16_t>(col), static_cast<int16_t>(row),
              static_cast<int16_t>(shownDecimals(ws)), ws.cellCompiled.str()};
    if (f.compiled.empty()) {
      // The memory-saving mode keeps no compiled form: translate the text.
      const Text text = ws.cellText;
      Text compiled;
      PARSER(pc, text, compiled);
      const bool refused = isTrue(ws, ws.formulaError) || isTrue(ws, ws.refOutOfRange);
      ws.formulaError = ws.falseValue;
      ws.refOutOfRange = ws.falseValue;
      ws.msgNo = 0;
      if (refused || compiled.empty()) return;  // it keeps its value
      f.compiled = compiled.str();
    }
    f.always = !cellsRead(f.compiled, &f.reads);
    if (freeFormulas.empty()) {
      s.formula = static_cast<int32_t>(formulas.size());
      formulas.push_back(std::move(f));
    } else {
      s.formula = freeFormulas.back();
      freeFormulas.pop_back();
      formulas[static_cast<size_t>(s.formula)] = std::move(f);
    }
    orderStale = true;
  }

  // Forgets everything read: the next sync reads the sheet afresh.
  void clear() {
    cols = rows = sheetRows = 0;
    index.clear();
    slots.clear();
    formulas.clear();
    freeFormulas.clear();
    changed.clear();
    dependentsAt.clear();
    dependents.clear();
    wideFormulas.clear();
    orderStale = true;
  }

  // Makes the index of dependents for the formulas in use; each formula's
  // stale mark is set from the versions of the cells it reads, so that the
  // marks from before (the index may have been another) count no longer.
  void indexDependents() {
    const size_t cells = slots.size();
    dependentsAt.assign(cells + 1, 0);
    dependents.clear();
    wideFormulas.clear();
    const auto eachCell = [&](const Area& a, auto&& fn) {
      const int c2 = std::min<int>(a.col2, cols), r2 = std::min<int>(a.row2, rows);
      for (int r = std::max<int>(a.row1, 1); r <= r2; ++r)
        for (int c = std::max<int>(a.col1, 1); c <= c2; ++c)
          fn(static_cast<size_t>((r - 1) * cols + c - 1));
    };
    for (int32_t k : order) {
      Formula& f = formulas[static_cast<size_t>(k)];
      f.wide = false;
      if (f.always) continue;
      for (const Area& a : f.reads) {
        if (areaCells(a, cols, rows) > kIndexedArea)
          f.wide = true;
        else
          eachCell(a, [&](size_t pos) { ++dependentsAt[pos + 1]; });
      }
      if (f.wide) wideFormulas.push_back(k);
    }
    for (size_t pos = 0; pos < cells; ++pos) dependentsAt[pos + 1] += dependentsAt[pos];
    dependents.resize(static_cast<size_t>(dependentsAt[cells]));
    std::vector<int32_t> fill(dependentsAt.begin(), dependentsAt.end() - 1);
    for (int32_t k : order) {
      Formula& f = formulas[static_cast<size_t>(k)];
      if (f.always) continue;
      for (const Area& a : f.reads)
        if (areaCells(a, cols, rows) <= kIndexedArea)
          eachCell(a, [&](size_t pos) { dependents[static_cast<size_t>(fill[pos]++)] = k; });
      f.stale = f.evaluatedAt == 0 || changedSince(f, false);
    }
  }

  // Brings the copy up to date with the store.  The copy covers the rows
  // from 1 to the last one holding a cell (all columns of each, so that a
  // cell keeps its place as the copy grows); the cells beyond have been
  // empty at every sync, so reading them as empty is what the store says.
  // Returns false, with the copy cleared, when the sheet holds no formula:
  // then there is nothing to recompute.
  bool sync(Pc& pc) {
    Workspace& ws = pc.ws;
    const int cellCount = ws.maxCols * ws.maxRows;
    const size_t n = static_cast<size_t>(std::clamp(cellCount, 0, kMaxCells));
    // Only a cell whose index entry is positive can be a formula.
    size_t last = n;
    while (last > 0 && ws.cellIndex[last - 1] == 0) --last;
    int16_t highest = 0;
    for (size_t pos = 0; pos < last; ++pos) highest = std::max(highest, ws.cellIndex[pos]);
    if (highest <= 0) {
      clear();
      return false;
    }
    if (ws.maxCols != cols || ws.maxRows != sheetRows || cellCount > kMaxCells) {
      clear();
      cols = ws.maxCols;
      sheetRows = ws.maxRows;
    } else {
      for (int32_t pos : changed) readCell(pc, pos % cols + 1, pos / cols + 1);
      changed.clear();
    }
    if (last > index.size()) {
      rows = static_cast<int>((last + static_cast<size_t>(cols) - 1) / static_cast<size_t>(cols));
      const size_t covered = static_cast<size_t>(rows) * static_cast<size_t>(cols);
      index.resize(covered, 0);
      slots.resize(covered, Slot{});
      orderStale = true;
    }
    for (size_t pos = 0; pos < std::min(index.size(), n); ++pos)
      if (ws.cellIndex[pos] != index[pos])
        readCell(pc, static_cast<int>(pos) % cols + 1, static_cast<int>(pos) / cols + 1);
    if (orderOf != ws.calculationOrder) orderStale = true;
    if (!orderStale) return true;
    orderOf = ws.calculationOrder;
    order.clear();
    const bool byColumns = ws.calculationOrder == 0;
    const int outer = byColumns ? cols : rows, inner = byColumns ? rows : cols;
    for (int a = 1; a <= outer; ++a) {
      for (int b = 1; b <= inner; ++b) {
        const int col = byColumns ? a : b, row = byColumns ? b : a;
        const Slot& s = slots[static_cast<size_t>((row - 1) * cols + col - 1)];
        if (s.formula >= 0) order.push_back(s.formula);
      }
    }
    indexDependents();
    orderStale = false;
    return true;
  }

  // Writes a new value into the formula cell: only its value bytes, unless
  // the error marker comes or goes (the store then keeps, or drops, the
  // compiled form that stands in for a formula in error).
  void storeValue(Pc& pc, const Formula& f, Slot& s, const Decimal& v) {
    Workspace& ws = pc.ws;
    // The cell is read first, so that the registers are its own whichever
    // way the store writes it.
    RETRIEVE(pc, f.col, f.row);
    const bool errorComesOrGoes = v.isErrorMarker() || ws.cellValue.isErrorMarker();
    prepareRewrite(ws);
    ws.cellValue = v;
    if (errorComesOrGoes)
      ws.cellAux = v.isErrorMarker() ? Text(f.compiled) : Text();
    else
      ws.updateValueOnly = ws.trueValue;
    UPDATE(pc, f.col, f.row);
    s.value = v;
    s.version = ++clock;
    const size_t pos = static_cast<size_t>((f.row - 1) * cols + f.col - 1);
    cellMoved(pos);
    index[pos] = ws.cellIndex[pos];  // a whole rewrite may have moved the chain
  }
};

SheetRecomputer::SheetRecomputer() : model_(std::make_unique<Model>()) {}
SheetRecomputer::~SheetRecomputer() = default;

void SheetRecomputer::cellChanged(int col, int row) {
  Model& m = *model_;
  if (col >= 1 && col <= m.cols && row >= 1 && row <= m.rows)
    m.changed.push_back((row - 1) * m.cols + col - 1);
}

void SheetRecomputer::forgetAll() { model_ = std::make_unique<Model>(); }

RecomputeResult SheetRecomputer::recompute(Pc& pc, uint64_t seed, const StopLook& stop) {
  Workspace& ws = pc.ws;
  Model& m = *model_;
  const int16_t changedBefore = ws.sheetChanged;
  RecomputeResult result;
  if (!m.sync(pc) || m.order.empty()) {
    ws.sheetChanged = changedBefore;
    ws.recomputePending = ws.falseValue;
    return result;
  }
  result.formulas = static_cast<int>(m.order.size());
  FormulaEvaluator evaluator(pc, m, seed);
  const int passes = std::max<int>(1, ws.iterations);
  int sinceLook = 0;
  for (int pass = 0; pass < passes && !m.order.empty(); ++pass) {
    ++result.passes;
    int written = 0;
    bool random = false;
    for (int32_t k : m.order) {
      Formula& f = m.formulas[static_cast<size_t>(k)];
      if (!m.due(f)) continue;
      if (stop && ++sinceLook >= kStopLookEvery) {
        sinceLook = 0;
        if (stop()) {
          result.stopped = true;
          ws.sheetChanged = changedBefore;
          ws.recomputePending = ws.trueValue;
          return result;
        }
      }
      Slot& s = m.slots[static_cast<size_t>((f.row - 1) * m.cols + f.col - 1)];
      Decimal v = evaluator.evaluate(f.compiled);
      f.evaluatedAt = ++m.clock;
      f.stale = false;  // a cell it reads that changes from now on marks it again
      random = random || evaluator.usedRandom();
      if (!v.isErrorMarker() && f.decimals >= 0 && f.decimals < kFloating) ROUND(pc, v, f.decimals);
      if (sameValue(v, s.value)) continue;
      m.storeValue(pc, f, s, v);
      ++written;
    }
    result.written += written;
    if (written == 0 && !random) break;
  }
  ws.sheetChanged = changedBefore;
  ws.recomputePending = ws.falseValue;
  return result;
}

RecomputeResult recomputeSheet(Pc& pc, uint64_t seed) {
  return SheetRecomputer().recompute(pc, seed);
}

}  // namespace plix
