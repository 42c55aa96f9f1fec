// workbook/formula_import.h: a workbook formula (the text after "=") in this
// system's formula language, keeping the workbook's meaning, or a refusal
// when the language cannot say it.
//
// What comes over: numbers, TRUE and FALSE (1 and 0), references and ranges
// of the same sheet ("$" or not), + - * / ^, a prefix sign, the postfix %
// (x/100), the comparisons, and the functions ABS ATAN COS EXP INT LN SIGN
// SIN SQRT TAN TRUNC(x) RAND ROUND PI, SUM MIN MAX COUNT AVERAGE STDEVP (one
// range or cell), STDEV (the sample form, from the population form), IF,
// AND, OR, NOT, N, MOD (the sign of the divisor, as the workbook means it),
// PMT PV NPER RATE of three arguments, NPV of one range, LOOKUP with a result
// range of the same shape beside the table (or OFFSET of the table),
// VLOOKUP and HLOOKUP of an ascending table.  The shapes this system's
// writer makes (workbook/formula_export.h) come back as the language's own
// words: IF(test,1,0) as the test, a-b*TRUNC(a/b) as a MOD b, -PMT as
// PAYMENT, NPER(r,-a,p) as TERM(p,a,r).
// Anything else (texts, "&", other sheets, names, other functions, arrays)
// is refused.
//
// References move by (moveCols, moveRows); the relative parts of a shared
// formula's references move by (sharedCols, sharedRows) besides.  A
// reference that lands outside columns 1..255 or rows 1..9999 is refused.
//
// Pure: no workspace.  The caller checks the entry against the language's
// limits (ENCODE and PARSER).
#pragma once

#include <string>
#include <string_view>

namespace plix {

struct ImportShift {
  int moveCols = 0, moveRows = 0;      // every reference
  int sharedCols = 0, sharedRows = 0;  // the relative parts only
  // A whole formula ROUND(x, n) with n this number (the cell's decimals,
  // which hold its result rounded anyway) is x; -1: none.
  int roundedTo = -1;
};

// False when the formula has no translation; else *entry is the entry text
// (upper case, at most kMaxImportedEntry characters).
bool importFormula(std::string_view formula, const ImportShift& shift, std::string* entry);

inline constexpr size_t kMaxImportedEntry = 100;  // what ENCODE keeps of an entry

// A cell name ("B12", "$B$12") read: false when it is none or beyond the
// workbook's columns (XFD) or rows (1048576).
bool readWorkbookCellName(std::string_view name, int* col, int* row);

}  // namespace plix
