// tests/arrange/arrange_fixture.h: small sheets for the Arrange tests, built
// cell by cell through UPDATE, and a reader that shows a cell as text:
//   ""            empty
//   "T:apple"     text cell
//   "V:-2"        value cell (its entry text)
//   "F:B7+1"      formula cell (its entry decoded)
// The compiled form of a formula is checked separately: compiledOf(text)
// translates an entry as the fixtures store it, for comparing.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arrange/arrange.h"
#include "base/decimal.h"
#include "devices/devices.h"
#include "dos/bios.h"
#include "formula/parser.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "sheet/encode.h"
#include "tests/support/cell_writers.h"
#include "tests/support/prompt_keyboard.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"

namespace plix::arrangetest {

// The user at the keyboard (tests/support/prompt_keyboard.h: each key comes
// only once the program waits for it, so the prompt's pending message is
// drawn before the key is read).  At each key it notes the message rows and
// the entry row.
class Typist : public testsupport::PromptKeyboard {
 public:
  struct Prompt {
    std::string message;  // both message rows, trailing blanks removed, joined by "|"
    std::string entry;    // the entry row, trailing blanks removed
  };

  void waitForKey(Machine& m) override {
    testsupport::PromptKeyboard::waitForKey(m);
    seen.push_back({rowsText(m, m.ws.messageRow, 2), rowsText(m, m.ws.entryRow, 1)});
  }

  std::vector<Prompt> seen;

  // Screen row `row` as shown now, trailing blanks removed.
  static std::string rowText(const Machine& m, int row) {
    return testsupport::trimRight(testsupport::rowText(m, row, 1, 80));
  }
  // count rows from row, each as rowText gives it, joined by "|".
  static std::string rowsText(const Machine& m, int row, int count) {
    std::string s = rowText(m, row);
    for (int i = 1; i < count; ++i) s += "|" + rowText(m, row + i);
    return s;
  }
};

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override { ZAP(pc); }

  void clearCell() {
    clearCellRegisters(ws);
    ws.updateValueOnly = 0;
  }

  void putText(int col, int row, std::string_view text) {
    testsupport::putText(pc, col, row, text);
  }

  void putValue(int col, int row, std::string_view digits) {
    testsupport::putValue(pc, col, row, digits);
  }

  // The encoded entry and compiled form of formula text.
  std::pair<Text, Text> translate(std::string_view text) {
    ws.fmlText = text;
    ENCODE(pc);
    Text encoded = ws.fmlText;
    Text compiled;
    PARSER(pc, encoded, compiled);
    EXPECT_FALSE(isTrue(ws, ws.formulaError)) << text;
    return {encoded, compiled};
  }

  Text compiledOf(std::string_view text) { return translate(text).second; }

  void putFormula(int col, int row, std::string_view text, std::string_view value = "0") {
    testsupport::putFormula(pc, col, row, text, value);
    EXPECT_FALSE(isTrue(ws, ws.formulaError)) << text;
  }

  // Puts one entry as a table row gives it: "" empty, "'apple" text, a
  // number a value, "=B7+1" a formula (value 0).
  void put(int col, int row, std::string_view entry) {
    if (entry.empty()) return;
    if (entry[0] == '\'')
      putText(col, row, entry.substr(1));
    else if (entry[0] == '=')
      putFormula(col, row, entry.substr(1));
    else
      putValue(col, row, entry);
  }

  std::string show(int col, int row) {
    RETRIEVE(pc, col, row);
    if (ws.cellType == ws.typeText) return "T:" + ws.cellText.str();
    if (ws.cellType == ws.typeValue) return "V:" + ws.cellText.str();
    if (ws.cellType == ws.typeFormula) {
      ws.fmlText = ws.cellText;
      DECODE(pc);
      return "F:" + ws.fmlText.str();
    }
    return "";
  }

  // Column col, rows first..last, as shown.
  std::vector<std::string> column(int col, int first, int last) {
    std::vector<std::string> out;
    for (int r = first; r <= last; ++r) out.push_back(show(col, r));
    return out;
  }

  // Row row, columns first..last, as shown.
  std::vector<std::string> row(int row, int first, int last) {
    std::vector<std::string> out;
    for (int c = first; c <= last; ++c) out.push_back(show(c, row));
    return out;
  }

  ArrangeOrder byColumn(int keyCol, bool descending, int first, int last) {
    ArrangeOrder o;
    o.by = ArrangeBy::kColumn;
    o.keys[0] = {keyCol, descending};
    o.keyCount = 1;
    o.first = first;
    o.last = last;
    return o;
  }

  ArrangeOrder byRow(int keyRow, bool descending, int first, int last) {
    ArrangeOrder o = byColumn(keyRow, descending, first, last);
    o.by = ArrangeBy::kRow;
    return o;
  }

  TestPc t;
  Workspace& ws = t.ws;
  Pc& pc = t.pc;
  // The same machine with a keyboard that types after each prompt.
  Typist typist;
  Pc person{*t.machine, typist, t.display, t.printer, t.clock, *t.pc.fs};
};

}  // namespace plix::arrangetest
