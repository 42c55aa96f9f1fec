// workbook/xlsx_reader.h: an Office Open XML workbook (.XLSX) read into the
// sheet, through libzip and expat.
//
// The first worksheet is read into the sheet from a starting cell, by rows:
// numbers; texts (shared, inline and formula strings) in the DOS character
// set, what it cannot hold counted as "?"; booleans as 1 and 0; error cells
// as ERROR (the error marker); dates as their serial numbers; the column
// widths; and formulas, shared ones included, translated into this system's
// language (workbook/formula_import.h) with their references moved by the
// starting cell, when the language can say them within its limits (entry
// length, constants, groups): any other formula becomes its cached value.
// Number formats, justification and protection come back as attributes
// (workbook/cell_formats.h).  Where the hidden sheet "PLIX" of a workbook
// this system wrote (workbook/xlsx_writer.h) holds a cell's attribute line
// and entry, and the first sheet still holds what they give, they are taken
// as they are.
//
// A damaged or hostile file is refused before the sheet is touched: a file
// that is no zip archive or lacks the parts, a member whose uncompressed
// size passes kMaxPartBytes (counted as it is inflated, whatever the archive
// claims), more than kMaxMembers members, XML nested deeper than
// kMaxXmlDepth, any DOCTYPE or entity declaration (expat is stopped at the
// declaration, so no entity is ever expanded), a cell reference beyond
// column XFD or row 1048576, more than kMaxSharedStrings strings.  Cells
// beyond the sheet (column 255, the sheet's rows) are left out and counted.
//
// Reads:  maxCols, maxRows, memFull, keepCompiled.
// Writes: the cells (decodeCellGroup, PARSER, UPDATE with sheetChanged kept),
//         colWidth of the columns read, the current-cell registers, fmlText
//         (ENCODE), recomputePending (a loaded error value).
// On failure: false with the reason in *error, the sheet as it was.
#pragma once

#include <cstddef>
#include <string>

namespace plix {

struct Pc;

inline constexpr size_t kMaxPartBytes = 256u << 20;  // one member, uncompressed
inline constexpr long kMaxMembers = 10000;
inline constexpr int kMaxXmlDepth = 64;
inline constexpr long kMaxSharedStrings = 4000000;

// What could not come over as it was.
struct WorkbookReadReport {
  int cells = 0;           // cells placed
  int formulas = 0;        // formulas translated
  int keptValues = 0;      // formulas kept as their values
  int cutTexts = 0;        // texts cut to 255 characters
  int unmapped = 0;        // characters without a DOS equivalent
  int outside = 0;         // cells beyond the sheet, left out
  bool storeFull = false;  // the store ran full
};

// The limits a file is read under (tests lower them).
struct WorkbookLimits {
  size_t partBytes = kMaxPartBytes;
  long members = kMaxMembers;
};

// Reads the workbook at the host path into the sheet from (startCol,
// startRow).  withWidths: the columns' widths are taken.
bool readWorkbook(Pc& pc, const std::string& path, int startCol, int startRow, bool withWidths,
                  WorkbookReadReport* report, std::string* error);

// The same for the bytes of a workbook in memory (the fuzz target's way in).
bool readWorkbookBytes(Pc& pc, const std::string& bytes, int startCol, int startRow,
                       bool withWidths, WorkbookReadReport* report, std::string* error,
                       const WorkbookLimits& limits = {});

// The remark about what could not come over as it was, empty when all did.
std::string readRemarks(const WorkbookReadReport& report);

}  // namespace plix
