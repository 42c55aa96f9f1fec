// tests/display/display_support.h: a small sheet for the display tests: a
// machine with a cleared store, cells built from their attribute lines as
// the sheet file reader builds them (files/sheet_file; a "." stands for a
// blank position) and written through UPDATE, distinct colours, and the
// screen read back as characters and as one letter per attribute.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "base/decimal.h"
#include "dos/bios.h"
#include "files/sheet_file.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"
#include "ui/prtscrn.h"

namespace plix::displaytest {

// The attribute line with "." for blanks.
inline std::string attrLine(std::string_view dotted) {
  std::string s(dotted);
  for (char& c : s)
    if (c == '.') c = ' ';
  return s;
}

// The current cell rebuilt from a dotted attribute line and the lines A
// and B of a sheet file's cell group.
inline void takeCell(Pc& pc, std::string_view dotted, std::string_view lineA = "",
                     std::string_view lineB = "") {
  decodeCellGroup(pc, attrLine(dotted), lineA, lineB);
}

// Colours the tests tell apart.
inline constexpr int kDisplay = 0x07, kBorder = 0x70, kCursor = 0x1F, kProtect = 0x02,
                     kGraph1 = 0x4E, kGraph2 = 0x5E, kGraph3 = 0x6E;

class Sheet : public ::testing::Test {
 protected:
  Sheet() : ws(t.ws) {}

  void SetUp() override {
    biosSetVideoMode(t.pc, 3);
    ws.maxCols = 16;
    ws.maxRows = 1000;
    ZAP(t.pc);
    ws.displayColor = kDisplay;
    ws.borderColor = kBorder;
    ws.cursorColor = kCursor;
    ws.protectColor = kProtect;
    ws.graph1Color = kGraph1;
    ws.graph2Color = kGraph2;
    ws.graph3Color = kGraph3;
    for (int c = 1; c <= kMaxColsLimit; ++c) ws.colWidth[c] = 9;
    CLRSCRN(t.pc);
  }

  // A text cell; attrs is the dotted attribute line (type letter included).
  void text(int col, int row, std::string_view s, std::string_view attrs = "T") {
    takeCell(t.pc, attrs, s);
    UPDATE(t.pc, col, row);
  }

  // A value cell holding v, its entry the number.
  void value(int col, int row, std::string_view v, std::string_view attrs = "V") {
    takeCell(t.pc, attrs, v);
    UPDATE(t.pc, col, row);
  }

  // A formula cell: the entry, its value and its compiled form.
  void formula(int col, int row, std::string_view entry, const Decimal& v,
               std::string_view compiled, std::string_view attrs = "F") {
    takeCell(t.pc, attrs, valueText(v), entry);
    ws.cellCompiled = compiled;
    ws.cellAux = compiled;
    UPDATE(t.pc, col, row);
  }

  // A cell with attributes only (no type): commas on, and protected or not.
  void attributesOnly(int col, int row, bool protect) {
    takeCell(t.pc, "");
    ws.cellCommas = 2;
    ws.cellProtected = protect ? 1 : 0;
    packAttributes(ws);
    UPDATE(t.pc, col, row);
  }

  // n characters of screen row `row` from column col.
  std::string chars(int row, int col, int n) {
    return testsupport::rowText(*t.machine, row, col, n);
  }

  // One letter per attribute: d display, b border, c cursor, p protect,
  // 1 2 3 the graph colours, ? any other.
  std::string attrs(int row, int col, int n) {
    static const std::map<int, char> kLetters = {{kDisplay, 'd'}, {kBorder, 'b'}, {kCursor, 'c'},
                                                 {kProtect, 'p'}, {kGraph1, '1'}, {kGraph2, '2'},
                                                 {kGraph3, '3'}};
    std::string s;
    for (int i = 0; i < n; ++i) {
      const auto it = kLetters.find(videoAttr(*t.machine, row, col + i));
      s += it == kLetters.end() ? '?' : it->second;
    }
    return s;
  }

  TestPc t;
  Workspace& ws;
};

// A run of n copies of c.
inline std::string run(int n, char c) { return std::string(static_cast<size_t>(n), c); }

}  // namespace plix::displaytest
