// workbook/xlsx_writer.h: the whole sheet written as an Office Open XML
// workbook (.XLSX) through libxlsxwriter.
//
// The first worksheet, "Sheet1", holds the sheet: numbers, texts (the DOS
// characters in UTF-8), every formula translated (workbook/formula_export.h)
// with its value cached (a lone reference to a text cell caches that text, a
// formula in error "#VALUE!"), the column widths, the frozen titles as frozen
// panes, and each cell's format (workbook/cell_formats.h), justification and
// protection (a protected cell is locked, any other unlocked; the sheet
// itself is not protected, so that the workbook stays editable).  An
// external reference is written as the value or text it fetched.  What has
// no counterpart is written as its nearest and counted: a print keyword
// formula as its text, a bar cell as its value, a hidden cell with the
// hidden number format ";;;".
//
// A second, hidden worksheet "PLIX" holds, at each cell's place, its
// attribute line and its entry as this system wrote them ("F 2Y|SUM(B4:D4)"),
// so that a workbook read back (workbook/xlsx_reader.h) gives every entry
// and format exactly where the first sheet still holds what was written.
//
// Reads:  the cells (RETRIEVE, DECODE; PARSER for a formula without its
//         compiled form), usedCols, usedRows, colWidth, the defaults,
//         titleRowFirst/Count, titleColFirst/Count, fmlText (scratch).
// Writes: the current-cell registers; the file at path (whole or not at all:
//         the library writes it at the close).
// On failure: false with the reason in *error; no file, or a partial one
//         the caller removes (it writes into a private directory).
#pragma once

#include <string>

namespace plix {

struct Pc;

// What was written as its nearest.
struct WorkbookWriteReport {
  int formulas = 0;  // formulas written as formulas
  int keywords = 0;  // print keyword formulas written as texts
  int bars = 0;      // bar cells written as their values
  int hidden = 0;    // hidden cells written with the hidden number format
};

// Writes the sheet to the host path (tmpDir: where the library keeps its
// scratch files; empty for its default).
bool writeWorkbook(Pc& pc, const std::string& path, const std::string& tmpDir,
                   WorkbookWriteReport* report, std::string* error);

// The remark about what was written as its nearest, empty when nothing was.
std::string writeRemarks(const WorkbookWriteReport& report);

}  // namespace plix
