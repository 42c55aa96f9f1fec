// formula/evaluator.h: the evaluator of the compiled form
// (formula/compiled_form.h): the value of one formula, reading the cells it
// refers to from the cell store.
//
// The program is run as written: operands are pushed, each operator and
// function code takes its operands from the stack, and the IF codes 20 and
// 21 skip the branch that is not taken.  A reference is read only when its
// value is used, so the corners of a range are never read as values.
//
// What a formula gives:
//   - a number of 14 significant digits;
//   - the error marker (Decimal::errorMarker) when it fails: division by
//     zero, a domain error (the root or logarithm of a negative number, a
//     negative number to a fractional power, ...), a result too large for
//     the decimal type, a reference to a cell whose value is the error
//     marker, an AVERAGE or STDEV of no number, a LOOKUP that finds no
//     match, or a compiled form that is not well formed;
//   - the error marker as a special value when the formula is a lone print
//     keyword, or a lone reference to a text cell: the formatter turns it
//     into the keyword or into that cell's text.
//
// The meanings the compiled form leaves open (README, "What the functions
// mean"): comparisons give 1 or 0 and AND, OR, NOT take any non-zero number
// as true; a MOD b = a - b * FIX(a / b); a text cell reads as 0; COUNT,
// MIN, MAX, AVERAGE and STDEV look at the cells that hold a number (value
// and formula cells), and MIN and MAX of none are 0; STDEV divides by the
// count (the population form); NPV discounts every cell of the range, an
// empty one as 0, row by row; LOOKUP takes the last cell of an ascending
// table whose number is at most x (empty and text cells skipped) and gives
// the cell n columns to its right (a one-column table) or n rows below (a
// one-row table); PAYMENT(principal, rate, periods), PRINCIPAL(payment,
// rate, periods), TERM(principal, payment, rate), RATE(principal, payment,
// periods), rates per period as fractions, payments at the end of each
// period.  EXP, LOG (natural), SIN, COS, TAN, ATN (radians), fractional
// powers, roots and the financial functions are computed with the
// machine's extended binary precision (at least 18 digits) and rounded to
// 14; everything else is decimal arithmetic.
//
// Reads:  the cells (through the CellReader: by default quickRetrieve and
//         cellIndex), the type codes, maxCols, maxRows.
// Writes: with the store reader, the current-cell registers and
//         refOutOfRange (quickRetrieve).
// On failure: none; every fault of a formula is its error marker value.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/decimal.h"

namespace plix {

struct Pc;

// What the evaluator needs to know of a cell.
enum class CellKind : uint8_t {
  kEmpty,   // no contents (empty, or attributes alone)
  kText,    // a text cell: 0 in a calculation
  kNumber,  // a value or formula cell: its value (the error marker when in error)
};

// Where the evaluator reads cells: the store (the default), or the
// recomputation's own copy of the sheet's values.
class CellReader {
 public:
  virtual ~CellReader() = default;
  // The kind of cell (col, row) and, for kNumber, its value.  A cell outside
  // the sheet is kEmpty.
  virtual CellKind read(int col, int row, Decimal* value) = 0;
};

class FormulaEvaluator {
 public:
  // Reads the cells from the store (quickRetrieve).  seed starts the
  // sequence of RANDOM (the same seed, the same numbers).
  explicit FormulaEvaluator(Pc& pc, uint64_t seed = 0x2545F4914F6CDD1Dull);
  // Reads the cells through reader.
  FormulaEvaluator(Pc& pc, CellReader& reader, uint64_t seed = 0x2545F4914F6CDD1Dull);
  ~FormulaEvaluator();
  FormulaEvaluator(const FormulaEvaluator&) = delete;
  FormulaEvaluator& operator=(const FormulaEvaluator&) = delete;

  // The value of a compiled form.
  Decimal evaluate(std::string_view compiled);

  // Whether the last evaluate met RANDOM (its value changes on every run).
  bool usedRandom() const { return usedRandom_; }

 private:
  Decimal nextRandom();

  Pc& pc_;
  CellReader* reader_;
  std::unique_ptr<CellReader> ownReader_;  // the store reader when none was given
  uint64_t randomState_;
  bool usedRandom_ = false;
};

}  // namespace plix
