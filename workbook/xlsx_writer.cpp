// workbook/xlsx_writer.cpp: writeWorkbook (see xlsx_writer.h).
#include "workbook/xlsx_writer.h"

#include <xlsxwriter.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "base/decimal.h"
#include "dos/bios.h"
#include "files/sheet_file.h"
#include "formula/compiled_form.h"
#include "formula/parser.h"
#include "machine/pc.h"
#include "sheet/cell_store.h"
#include "sheet/encode.h"
#include "sheet/token.h"
#include "workbook/cell_formats.h"
#include "workbook/formula_export.h"

namespace plix {
namespace {

// Exports the used cells in two passes. The first notes whether each cell is empty, text or a
// number; the second retrieves each cell again, picks its formats and writes a string, a number or
// a formula, consulting the first pass's table about the cells a formula refers to. Both passes go
// through the one set of current-cell registers in ws, so what a step needs later is copied out
// before another cell is retrieved. Counts made on the way go into the report, which writeRemarks
// turns into a sentence.
constexpr const char* kEntrySheet = "PLIX";

// strtod takes E as the exponent mark but not D, so each D is replaced first: "1.5D+03" becomes
// "1.5E+03" and gives 1500.
double toDouble(const Decimal& v) {
  std::string s = v.toPlainText();
  for (char& c : s)
    if (c == 'D') c = 'E';
  return std::strtod(s.c_str(), nullptr);
}

// Zero means the cell has no setting of its own. With a default of 2, a cell holding 0 gives 2,
// while a cell holding 1 gives 1, which lookOf takes as off.
int effective(int cell, int def) { return cell != 0 ? cell : def; }

// The formats of the workbook, one per distinct look.
class Formats {
 public:
  explicit Formats(lxw_workbook* book) : book_(book) {}

  lxw_format* get(const std::string& numberCode, int just, bool locked) {
    // Code "0.00", justification 2 and a locked cell give the key "0.00|2L"; the same look
    // unlocked gives "0.00|2U".
    const std::string key = numberCode + "|" + std::to_string(just) + (locked ? "L" : "U");
    auto it = formats_.find(key);
    if (it != formats_.end()) return it->second;
    lxw_format* f = workbook_add_format(book_);
    if (!numberCode.empty()) format_set_num_format(f, numberCode.c_str());
    if (just == 1) format_set_align(f, LXW_ALIGN_CENTER);
    if (just == 2) format_set_align(f, LXW_ALIGN_RIGHT);
    if (just == 3) format_set_align(f, LXW_ALIGN_LEFT);
    // A new format is already locked, as in Excel itself, so only the unlocked case needs a call.
    if (!locked) format_set_unlocked(f);
    formats_[key] = f;
    return f;
  }

 private:
  lxw_workbook* book_;
  // The workbook owns these formats and frees them in workbook_close, so the cached pointers end
  // with it.
  std::map<std::string, lxw_format*> formats_;
};

// The number look of the current cell, defaults applied.
NumberLook lookOf(const Workspace& ws) {
  NumberLook look;
  // Zero decimals is a real choice, so a negative number marks a cell without its own setting
  // here.
  look.decimals = ws.cellDecimals >= 0 ? ws.cellDecimals : ws.defDecimals;
  look.commas = effective(ws.cellCommas, ws.defCommas) == 2;
  look.dollar = effective(ws.cellDollar, ws.defDollar) == 2;
  look.paren = effective(ws.cellParen, ws.defParen) == 2;
  look.percent = effective(ws.cellPercent, ws.defPercent) == 2;
  look.zeroBlank = effective(ws.cellZeroBlank, ws.defZeroBlank) == 2;
  look.hidden = ws.cellHidden >= 2;  // hidden on the screen
  return look;
}

struct CellKinds {
  int cols = 0, rows = 0;
  std::vector<ExportCellKind> kinds;
  ExportCellKind at(int col, int row) const {
    // A formula may refer outside the used area; such a cell counts as empty instead of indexing
    // past the vector.
    if (col < 1 || row < 1 || col > cols || row > rows) return ExportCellKind::kEmpty;
    // Row by row from 1-based positions: with 5 columns, column 2 of row 3 is at (3 - 1) * 5 + 2 -
    // 1 = 11. readKinds fills by the same rule.
    return kinds[static_cast<size_t>((row - 1) * cols + col - 1)];
  }
};

CellKinds readKinds(Pc& pc) {
  Workspace& ws = pc.ws;
  CellKinds k;
  k.cols = ws.usedCols;
  k.rows = ws.usedRows;
  k.kinds.assign(static_cast<size_t>(k.cols) * static_cast<size_t>(k.rows), ExportCellKind::kEmpty);
  for (int row = 1; row <= k.rows; ++row) {
    for (int col = 1; col <= k.cols; ++col) {
      const int16_t* entry = cellIndexEntry(ws, col, row);
      if (entry == nullptr || *entry == 0) continue;
      quickRetrieve(pc, col, row);
      ExportCellKind kind = ExportCellKind::kEmpty;
      if (ws.cellType == ws.typeText) kind = ExportCellKind::kText;
      if (ws.cellType == ws.typeValue || ws.cellType == ws.typeFormula)
        kind = ExportCellKind::kNumber;
      k.kinds[static_cast<size_t>((row - 1) * k.cols + col - 1)] = kind;
    }
  }
  return k;
}

// The compiled form of the current formula cell, made when the store keeps
// none.
std::string compiledOf(Pc& pc) {
  Workspace& ws = pc.ws;
  if (!ws.cellCompiled.empty()) return ws.cellCompiled.str();
  Text compiled;
  // PARSER may change the message number and the error flag; the one is put back and the other
  // cleared, so that exporting leaves no parse message behind.
  const int16_t msgNo = ws.msgNo;
  PARSER(pc, ws.cellText, compiled);
  ws.formulaError = ws.falseValue;
  ws.msgNo = msgNo;
  return compiled.str();
}

// The text a lone reference to a text cell shows.
std::string referencedText(Pc& pc, std::string_view compiled) {
  const size_t offset = fml::programOffset(compiled);
  int col = 0, row = 0;
  if (!readToken(compiled.substr(offset), &col, &row) || col == 0) return {};
  // The referenced cell becomes the current one, so the caller must be done with the formula
  // cell's registers.
  RETRIEVE(pc, col, row);
  return pc.ws.cellType == pc.ws.typeText ? pc.ws.cellText.str() : std::string();
}

}  // namespace

bool writeWorkbook(Pc& pc, const std::string& path, const std::string& tmpDir,
                   WorkbookWriteReport* report, std::string* error) {
  Workspace& ws = pc.ws;
  *report = WorkbookWriteReport{};
  // Taken before the main loop because reading kinds moves the current cell, which would spoil the
  // registers of the formula being written.
  const CellKinds kinds = readKinds(pc);
  const ExportCellKinds kindOf = [&](int col, int row) { return kinds.at(col, row); };

  // The copy gives the options a writable buffer that outlives the close.
  std::string scratch = tmpDir;
  lxw_workbook_options options{};
  options.constant_memory = LXW_FALSE;
  options.tmpdir = scratch.empty() ? nullptr : scratch.data();
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  if (book == nullptr) {
    *error = "the workbook could not be created";
    return false;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
  lxw_worksheet* entries = workbook_add_worksheet(book, kEntrySheet);
  worksheet_hide(entries);
  Formats formats(book);

  for (int col = 1; col <= ws.usedCols && col <= kMaxColsLimit; ++col) {
    // A column width in characters is the workbook's width unit too.
    worksheet_set_column(sheet, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1),
                         ws.colWidth[col], nullptr);
  }
  if (ws.titleRowCount > 0 || ws.titleColCount > 0) {
    // Counts every row down to the last title row: first row 3 with 2 title rows freezes 4. Zero
    // leaves that direction unsplit.
    const int rows = ws.titleRowCount > 0 ? ws.titleRowFirst + ws.titleRowCount - 1 : 0;
    const int cols = ws.titleColCount > 0 ? ws.titleColFirst + ws.titleColCount - 1 : 0;
    worksheet_freeze_panes(sheet, static_cast<lxw_row_t>(rows), static_cast<lxw_col_t>(cols));
  }

  for (int row = 1; row <= ws.usedRows; ++row) {
    for (int col = 1; col <= ws.usedCols; ++col) {
      RETRIEVE(pc, col, row);
      if (ws.cellType == 0) continue;
      const lxw_row_t r = static_cast<lxw_row_t>(row - 1);
      const lxw_col_t c = static_cast<lxw_col_t>(col - 1);
      // The entry and attribute line, for the hidden sheet.
      std::string attr = attributeLine(ws);
      std::string entryLine;
      if (ws.cellType == ws.typeText) {
        // A plain text leaves entryLine empty, since the first sheet holds the text itself.
        if (ws.cellHasExtRef == 1) entryLine = ws.cellExtRef.str();
      } else if (ws.cellType == ws.typeValue && ws.cellHasExtRef == 1) {
        entryLine = ws.cellExtRef.str();
      } else {
        entryLine = decodedCellText(pc);
      }
      const int just = effective(ws.cellJust, ws.defJust);
      const bool locked = ws.cellProtected == 1;
      const NumberLook look = lookOf(ws);
      if (look.hidden) ++report->hidden;
      const bool bar = effective(ws.cellGraph, ws.defGraphics) >= 2;
      lxw_format* numberFormat = formats.get(numberFormatCode(look), just, locked);
      // A text gets no number code unless it is hidden; ";;;" blanks texts as well as numbers.
      lxw_format* textFormat = formats.get(look.hidden ? ";;;" : "", just, locked);
      if (ws.cellType == ws.typeText) {
        worksheet_write_string(sheet, r, c, cp437ToUtf8(ws.cellText.view()).c_str(), textFormat);
      } else if (ws.cellType == ws.typeValue || ws.cellHasExtRef == 1) {
        if (bar) ++report->bars;
        worksheet_write_number(sheet, r, c, toDouble(ws.cellValue), numberFormat);
      } else {
        // Copied now, because referencedText may replace ws.cellValue before the result is
        // written.
        const Decimal value = ws.cellValue;
        const std::string compiled = compiledOf(pc);
        ExportedFormula f;
        if (compiled.empty() || !exportFormula(compiled, kindOf, &f) || f.keyword) {
          // A keyword (or an entry that no longer translates) is its text.
          if (f.keyword) ++report->keywords;
          worksheet_write_string(sheet, r, c, cp437ToUtf8(entryLine).c_str(), textFormat);
        } else {
          if (bar) ++report->bars;
          ++report->formulas;
          // A result shown with fixed decimals is held rounded to them.
          const bool rounded = !f.reference && look.decimals >= 0 && look.decimals <= 13;
          // With 2 decimals, SUM(B4:D4) becomes "=ROUND(SUM(B4:D4),2)". Settings 14 (floating) and
          // 15 (scientific) fix no decimals and stay unrounded.
          const std::string formula =
              rounded ? "=ROUND(" + f.text + "," + std::to_string(look.decimals) + ")"
                      : "=" + f.text;
          if (value.isErrorMarker()) {
            const std::string shown = referencedText(pc, compiled);
            worksheet_write_formula_str(sheet, r, c, formula.c_str(),
                                        shown.empty() ? numberFormat : textFormat,
                                        shown.empty() ? "#VALUE!" : cp437ToUtf8(shown).c_str());
          } else {
            worksheet_write_formula_num(sheet, r, c, formula.c_str(), numberFormat,
                                        toDouble(value));
          }
        }
      }
      // Uses only local copies, as the registers may hold a referenced cell by now.
      const std::string kept = attr + "|" + entryLine;
      worksheet_write_string(entries, r, c, cp437ToUtf8(kept).c_str(), nullptr);
    }
  }
  // Closing also frees the workbook, so neither book nor its sheets may be used below.
  const lxw_error e = workbook_close(book);
  if (e != LXW_NO_ERROR) {
    *error = lxw_strerror(e);
    return false;
  }
  return true;
}

// One keyword formula and two bar cells give "1 keyword formula was written as its text; 2 bar
// cells were written as their numbers". Zero counts are left out, and the formulas count is not
// mentioned.
std::string writeRemarks(const WorkbookWriteReport& report) {
  std::string out;
  auto add = [&](int n, const char* one, const char* many) {
    if (n == 0) return;
    if (!out.empty()) out += "; ";
    out += std::to_string(n) + " " + (n == 1 ? one : many);
  };
  add(report.keywords, "keyword formula was written as its text",
      "keyword formulas were written as their texts");
  add(report.bars, "bar cell was written as its number", "bar cells were written as their numbers");
  add(report.hidden, "hidden cell was written with a hidden number format",
      "hidden cells were written with a hidden number format");
  return out;
}

}  // namespace plix
