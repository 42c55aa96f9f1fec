// tests/files/side_test_util.h: what the tests of the side formats share: a
// sheet read back cell by cell, the loading and saving of a side file once
// its questions are answered, and the files of a small database.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "files/sheet_file.h"
#include "files/side_dialog.h"
#include "files/side_format.h"
#include "sheet/cell_store.h"
#include "tests/files/files_test_util.h"
#include "tests/support/scratch_dir.h"

namespace plix::sidetest {

using filestest::CommandPc;

// What a cell holds, as a test compares it.
struct Cell {
  char type = ' ';  // 'T' text, 'V' value, 'F' formula, ' ' empty
  std::string text;
  std::string value;  // the value's digits ("ERR" for the error marker)
  friend bool operator==(const Cell&, const Cell&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Cell& c) {
  return out << "{'" << c.type << "', \"" << c.text << "\", " << c.value << "}";
}

inline Cell cellAt(CommandPc& c, int col, int row) {
  RETRIEVE(c.pc, col, row);
  const Workspace& ws = c.ws;
  Cell out;
  out.type = ws.cellType == ws.typeText      ? 'T'
             : ws.cellType == ws.typeValue   ? 'V'
             : ws.cellType == ws.typeFormula ? 'F'
                                             : ' ';
  out.text = ws.cellText.str();
  out.value = ws.cellValue.isErrorMarker() ? "ERR" : valueText(ws.cellValue);
  return out;
}

inline Cell text(std::string t) { return {'T', std::move(t), "0"}; }
inline Cell value(std::string digits) { return {'V', digits, digits}; }

inline SideRange rangeOf(int col1, int row1, int col2, int row2, bool byColumns = false) {
  SideRange r;
  r.area = {col1, row1, col2, row2};
  r.byColumns = byColumns;
  return r;
}

// The whole sheet from (col, row) on.
inline SideRange from(const Workspace& ws, int col, int row, bool byColumns = false) {
  return rangeOf(col, row, ws.maxCols, ws.maxRows, byColumns);
}

// A little-endian 16-bit number as two bytes.
inline std::string le16(int n) {
  return {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF)};
}

}  // namespace plix::sidetest
