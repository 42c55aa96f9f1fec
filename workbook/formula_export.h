// workbook/formula_export.h: a formula's compiled form (formula/compiled_form.h)
// written in the formula syntax of today's workbooks, with the meaning this
// system's evaluator gives it (README, "What the functions mean"), not only
// the names:
//   - a leading sign applies to the whole fragment ("-2^2" is -4): the
//     compiled form already says so, and "0-x" is written "-x" with the
//     brackets x needs;
//   - a MOD b is a-b*TRUNC(a/b) (the sign of a);
//   - comparisons, AND, OR and NOT give 1 or 0: IF(c,1,0) where a number is
//     wanted, the bare test where a truth is (an IF's condition, AND's
//     arguments);
//   - a reference to a text cell used as a number is N(ref) (a text counts as
//     0); a formula that is that reference alone stays bare (it shows the text);
//   - STDEV is STDEVP; LOG is LN, ATN ATAN, SQR SQRT, FIX TRUNC, SGN SIGN;
//   - NPV counts every cell of its range, an empty or text cell as 0: the
//     workbook's NPV where every cell holds a number and the range is one row
//     or column, else the sum of N(cell)/(1+rate)^k written out;
//   - LOOKUP(x, range, n) is LOOKUP(x, range, the range moved n columns (a
//     one-column table) or n rows (a one-row table)), or OFFSET of the range
//     for an n that is no constant, inside N();
//   - PAYMENT(p,r,n) is -PMT(r,n,p), PRINCIPAL(a,r,n) -PV(r,n,a),
//     TERM(p,a,r) NPER(r,-a,p), RATE(p,a,n) RATE(n,-a,p).
// The text has no leading "=".
//
// Pure: no workspace; the cells' kinds come through the function given.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace plix {

// What the writer knows of a cell the formula names.
enum class ExportCellKind { kEmpty, kText, kNumber };
using ExportCellKinds = std::function<ExportCellKind(int col, int row)>;

// The result of a translation.
struct ExportedFormula {
  std::string text;        // the workbook formula, without "="
  bool keyword = false;    // the formula is a print keyword alone: no formula
  bool reference = false;  // the formula is one reference alone (it may show a text)
};

// False when the compiled form is not well formed (nothing to write).
bool exportFormula(std::string_view compiled, const ExportCellKinds& kinds, ExportedFormula* out);

// The A1 text of a cell (column letters and row number).
std::string workbookCellName(int col, int row);

}  // namespace plix
