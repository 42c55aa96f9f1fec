// formula/recompute.h: recomputing the sheet: every formula cell gets the
// value of its compiled form (formula/evaluator.h), written back into the
// store, so that the screen, the printout and the saved file show fresh
// values.
//
// The cells are taken in the order calculationOrder says (0: column by
// column, top to bottom; any other value: row by row, left to right), each
// reading the values its references hold at that moment, and the whole
// sheet is gone through `iterations` times (at least once).  A circular
// chain therefore never hangs: it stops after the passes, as far as they
// carried it.  A pass that changes no value ends the recomputation early
// (the next pass would give the same values), unless a formula uses RANDOM.
//
// A result shown with a fixed number of decimals (0 to 13) is held rounded
// to them, as a typed constant is, so that the screen and the printout never
// show a cut value; floating and scientific results keep their 14 digits.
// A formula cell without a compiled form (the memory-saving mode) is
// translated from its entry text for the recomputation; one whose text does
// not translate keeps its value.
//
// Reads:  maxCols, maxRows, calculationOrder, iterations, usedCols, usedRows, cellIndex, the
//         cells, defDecimals, keepCompiled.
// Writes: the values of formula cells (through UPDATE), recomputePending
//         (false, unless stopped), the current-cell registers, fmlText/compiled scratch of
//         the translator; sheetChanged is left as it was (a recomputation
//         alone does not make the sheet one to save).
// On failure: a store error is reported by the store's own trap; the
//         recomputation goes on with the next cell.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace plix {

struct Pc;

struct RecomputeResult {
  int formulas = 0;      // formula cells found
  int passes = 0;        // passes made
  int written = 0;       // values that changed and were written
  bool stopped = false;  // the user stopped it: recomputePending stays set
};

// Asked now and then during a long recomputation (every kStopLookEvery
// formulas computed): true stops it where it is.  The values computed so far
// are kept, the sheet stays marked out of date (recomputePending), and the
// next recomputation takes up what is left.
using StopLook = std::function<bool()>;
inline constexpr int kStopLookEvery = 256;

// Recomputes the sheet once, reading every cell afresh.  seed starts the
// numbers of RANDOM.
RecomputeResult recomputeSheet(Pc& pc, uint64_t seed = 1);

// The recomputation of a program that recomputes the same sheet again and
// again (the host after each entry): it keeps what it read of the sheet (each
// cell's kind and value, each formula's compiled form and decimals) and, on
// the next recomputation, reads again only the cells that changed: those
// named by cellChanged and those whose cellIndex entry is no longer what it
// was.  Its own writes keep its copy up to date.  Any other writer of the
// store in the same program calls cellChanged, or forgetAll for many cells
// (a copy of the machine put back, a file loaded).
class SheetRecomputer {
 public:
  SheetRecomputer();
  ~SheetRecomputer();
  SheetRecomputer(const SheetRecomputer&) = delete;
  SheetRecomputer& operator=(const SheetRecomputer&) = delete;

  RecomputeResult recompute(Pc& pc, uint64_t seed = 1, const StopLook& stop = {});
  void cellChanged(int col, int row);
  void forgetAll();

 private:
  struct Model;
  std::unique_ptr<Model> model_;
};

}  // namespace plix
