// Tests of the references following the sheet's changes: one table of cases
// (entry as typed, change, entry afterwards) for every rule, then the whole
// sheet rewritten with its compiled forms translated again.
#include "formula/reference_rewrite.h"

#include <gtest/gtest.h>

#include <string>

#include "formula/evaluator.h"
#include "formula/parser.h"
#include "sheet/cell_store.h"
#include "sheet/encode.h"
#include "sheet/token.h"
#include "tests/support/cell_writers.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

SheetChange insertRows(int before, int n) {
  SheetChange c;
  c.kind = SheetChangeKind::kInsert;
  c.first = before;
  c.count = n;
  c.maxCols = 26;
  c.maxRows = 100;
  return c;
}
SheetChange insertColumns(int before, int n) {
  SheetChange c = insertRows(before, n);
  c.columns = true;
  return c;
}
SheetChange deleteRows(int first, int n) {
  SheetChange c = insertRows(first, n);
  c.kind = SheetChangeKind::kDelete;
  return c;
}
SheetChange deleteColumns(int first, int n) {
  SheetChange c = deleteRows(first, n);
  c.columns = true;
  return c;
}
SheetChange moveBlock(int col1, int row1, int col2, int row2, int dCol, int dRow) {
  SheetChange c = insertRows(1, 0);
  c.kind = SheetChangeKind::kMove;
  c.col1 = col1;
  c.row1 = row1;
  c.col2 = col2;
  c.row2 = row2;
  c.dCol = dCol;
  c.dRow = dRow;
  return c;
}
SheetChange copyBy(int dCol, int dRow) {
  SheetChange c = insertRows(1, 0);
  c.kind = SheetChangeKind::kCopy;
  c.dCol = dCol;
  c.dRow = dRow;
  return c;
}
// Rows 5..9 sorted so that row 5 went to 9, 6 to 5, 7 to 8, 8 to 6, 9 to 7.
SheetChange sortRowsFiveToNine() {
  SheetChange c = insertRows(1, 0);
  c.kind = SheetChangeKind::kSort;
  c.first = 5;
  c.last = 9;
  c.newPlace = {9, 5, 8, 6, 7};
  return c;
}
SheetChange sortColumnsTwoToFour() {  // B to D, C to B, D to C
  SheetChange c = insertRows(1, 0);
  c.kind = SheetChangeKind::kSort;
  c.columns = true;
  c.first = 2;
  c.last = 4;
  c.newPlace = {4, 2, 3};
  return c;
}

struct Case {
  const char* rule;
  SheetChange change;
  const char* before;  // as typed
  const char* after;   // as the entry shows afterwards
  int changed, deleted, offSheet;
};

class ReferenceRewrite : public ::testing::Test {
 protected:
  void SetUp() override { ZAP(t.pc); }
  std::string encoded(std::string_view typed) {
    t.ws.fmlText = typed;
    ENCODE(t.pc);
    return t.ws.fmlText.str();
  }
  std::string decoded(std::string_view text) {
    t.ws.fmlText = text;
    DECODE(t.pc);
    return t.ws.fmlText.str();
  }
  TestPc t;
};

TEST_F(ReferenceRewrite, TheRules) {
  const Case cases[] = {
      // Insert: what lies at or after the new rows moves; a range widens when
      // they come inside it.
      {"shift", insertRows(6, 1), "B7+B5", "B8+B5", 1, 0, 0},
      {"shift", insertRows(5, 2), "B5", "B7", 1, 0, 0},
      {"widen", insertRows(6, 1), "SUM(B4:B8)", "SUM(B4:B9)", 1, 0, 0},
      {"shift", insertRows(4, 1), "SUM(B4:B8)", "SUM(B5:B9)", 1, 0, 0},
      {"widen", insertRows(8, 1), "SUM(B4:B8)", "SUM(B4:B9)", 1, 0, 0},
      {"stay", insertRows(9, 1), "SUM(B4:B8)+B8", "SUM(B4:B8)+B8", 0, 0, 0},
      {"shift", insertColumns(2, 1), "SUM(B4:D4)*A1", "SUM(C4:E4)*A1", 1, 0, 0},
      {"widen", insertColumns(3, 2), "SUM(B4:D4)", "SUM(B4:F4)", 1, 0, 0},
      {"ERROR", insertRows(50, 1), "B100+B99", "ERR+B100", 1, 1, 0},
      {"narrow", insertRows(50, 10), "SUM(B40:B95)", "SUM(B40:B100)", 1, 0, 0},
      {"ERROR", insertRows(50, 10), "SUM(B95:B98)", "SUM(ERR)", 0, 1, 0},
      // Delete: what lies below moves up; a range narrows; a deleted cell,
      // or a range deleted whole, becomes ERR.
      {"shift", deleteRows(5, 1), "B7+B4", "B6+B4", 1, 0, 0},
      {"ERROR", deleteRows(5, 1), "B5*2", "ERR*2", 0, 1, 0},
      {"narrow", deleteRows(5, 1), "SUM(B4:B8)", "SUM(B4:B7)", 1, 0, 0},
      {"narrow", deleteRows(4, 2), "SUM(B4:B8)", "SUM(B4:B6)", 1, 0, 0},
      {"narrow", deleteRows(7, 5), "SUM(B4:B8)", "SUM(B4:B6)", 1, 0, 0},
      {"ERROR", deleteRows(4, 5), "SUM(B4:B8)+1", "SUM(ERR)+1", 0, 1, 0},
      {"ERROR", deleteRows(3, 10), "SUM(B4:B8)", "SUM(ERR)", 0, 1, 0},
      {"shift", deleteRows(1, 2), "SUM(B4:B8)", "SUM(B2:B6)", 1, 0, 0},
      {"stay", deleteRows(9, 2), "SUM(B4:B8)", "SUM(B4:B8)", 0, 0, 0},
      {"ERROR", deleteColumns(2, 1), "B1+C1", "ERR+B1", 1, 1, 0},
      {"narrow", deleteColumns(3, 1), "SUM(B4:D4)", "SUM(B4:C4)", 1, 0, 0},
      // ERR never joins the word that follows it.
      {"ERROR", deleteRows(5, 1), "IF B5 THEN 1 ELSE 2", "IF ERR THEN 1 ELSE 2", 0, 1, 0},
      // Move: references into the block follow it; a range wholly inside it
      // follows; a cell the block was moved over is gone.
      {"shift", moveBlock(2, 4, 4, 8, 0, 10), "B4+D8+A1", "B14+D18+A1", 2, 0, 0},
      {"shift", moveBlock(2, 4, 4, 8, 0, 10), "SUM(B4:B8)", "SUM(B14:B18)", 1, 0, 0},
      {"stay", moveBlock(2, 4, 4, 8, 0, 10), "SUM(B1:B8)", "SUM(B1:B8)", 0, 0, 0},
      {"ERROR", moveBlock(2, 4, 4, 8, 0, 10), "B15+1", "ERR+1", 0, 1, 0},
      {"ERROR", moveBlock(2, 4, 4, 8, 0, 10), "SUM(B15:C16)", "SUM(ERR)", 0, 1, 0},
      {"ERROR", moveBlock(2, 4, 4, 8, 0, 2), "B9+B5", "ERR+B7", 1, 1, 0},
      {"stay", moveBlock(2, 4, 4, 8, 0, 2), "SUM(B7:B10)", "SUM(B7:B10)", 0, 0, 0},
      // Copy: every reference moves by the distance.
      {"shift", copyBy(0, 1), "SUM(B4:D4)", "SUM(B5:D5)", 1, 0, 0},
      {"shift", copyBy(1, 2), "A1*B2", "B3*C4", 2, 0, 0},
      {"off sheet", copyBy(0, -1), "A1+A2", "A1+A1", 1, 0, 1},
      {"off sheet", copyBy(-1, 0), "SUM(A1:B1)", "SUM(A1:B1)", 0, 0, 1},
      // Sort: a single reference follows its entry; a range in one item
      // follows it; a range over several items, or reaching outside, stays.
      {"sort", sortRowsFiveToNine(), "B7+A2", "B8+A2", 1, 0, 0},
      {"sort", sortRowsFiveToNine(), "A5*2+A9", "A9*2+A7", 2, 0, 0},
      {"sort", sortRowsFiveToNine(), "SUM(B7:D7)", "SUM(B8:D8)", 1, 0, 0},
      {"sort", sortRowsFiveToNine(), "SUM(B5:B9)", "SUM(B5:B9)", 0, 0, 0},
      {"sort", sortRowsFiveToNine(), "SUM(B6:B7)", "SUM(B6:B7)", 0, 0, 0},
      {"sort", sortRowsFiveToNine(), "MAX(B1:B6)", "MAX(B1:B6)", 0, 0, 0},
      {"sort", sortRowsFiveToNine(), "SUM(B2:D2)", "SUM(B2:D2)", 0, 0, 0},
      {"sort", sortColumnsTwoToFour(), "B1-C200-E3", "D1-B200-E3", 2, 0, 0},
      {"sort", sortColumnsTwoToFour(), "SUM(B1:B9)", "SUM(D1:D9)", 1, 0, 0},
      {"sort", sortColumnsTwoToFour(), "SUM(B1:D1)", "SUM(B1:D1)", 0, 0, 0},
      // Keywords are no references.
      {"keyword", deleteRows(1, 5), "PAGE(3)", "PAGE(3)", 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::string out;
    const ReferenceCount n = rewriteReferences(encoded(c.before), c.change, &out);
    EXPECT_EQ(decoded(out), c.after) << c.rule << ": " << c.before;
    EXPECT_EQ(n.changed, c.changed) << c.rule << ": " << c.before;
    EXPECT_EQ(n.deleted, c.deleted) << c.rule << ": " << c.before;
    EXPECT_EQ(n.offSheet, c.offSheet) << c.rule << ": " << c.before;
  }
}

// The bytes around tokens: keyword tokens and cut tokens are never read as
// references, and a byte inside a token never starts another.
TEST_F(ReferenceRewrite, TokenBytes) {
  const SheetChange s = sortRowsFiveToNine();
  auto ref = [](int col, int row) { return referenceToken(col, row); };
  struct Bytes {
    std::string before, after;
  };
  const Bytes cases[] = {
      {keywordToken(1, 0) + ref(3, 5), keywordToken(1, 0) + ref(3, 9)},
      {keywordToken(1, 0) + std::string("\x02\x07\x00", 3),
       keywordToken(1, 0) + std::string("\x02\x07\x00", 3)},
      {ref(1, 0x06FF) + std::string("\x07\x00", 2), ref(1, 0x06FF) + std::string("\x07\x00", 2)},
      {"A" + std::string("\xFF\x02\x07", 3), "A" + std::string("\xFF\x02\x07", 3)},
      {ref(2, 6) + std::string("\xFF", 1), ref(2, 5) + std::string("\xFF", 1)},
      {ref(255, 6), ref(255, 5)},
      {"", ""},
      {"plain text", "plain text"},
  };
  for (const Bytes& c : cases) {
    std::string out;
    rewriteReferences(c.before, s, &out);
    EXPECT_EQ(out, c.after);
  }
}

// The whole sheet: formulas written back with a fresh compiled form, others
// left alone, and a deleted reference's formula evaluating to ERROR.
TEST_F(ReferenceRewrite, SheetFormulasAreTranslatedAgain) {
  Pc& pc = t.pc;
  Workspace& ws = t.ws;
  for (int r = 4; r <= 8; ++r) testsupport::putValue(pc, 2, r, std::to_string(r));
  testsupport::putFormula(pc, 2, 10, "SUM(B4:B8)");
  testsupport::putFormula(pc, 3, 10, "B6*2");
  testsupport::putFormula(pc, 4, 10, "A1+1");
  const int16_t untouched = *cellIndexEntry(ws, 4, 10);
  const SheetRewrite done = rewriteSheetFormulas(pc, deleteRows(6, 1));
  EXPECT_EQ(done.formulasChanged, 2);
  EXPECT_EQ(done.formulasWithDeleted, 1);
  EXPECT_EQ(*cellIndexEntry(ws, 4, 10), untouched);

  RETRIEVE(pc, 2, 10);
  EXPECT_EQ(decoded(ws.cellText.view()), "SUM(B4:B7)");
  Text expected;
  PARSER(pc, ws.cellText, expected);
  EXPECT_EQ(ws.cellCompiled.str(), expected.str());
  RETRIEVE(pc, 3, 10);
  EXPECT_EQ(decoded(ws.cellText.view()), "ERR*2");
  FormulaEvaluator evaluator(pc);
  EXPECT_TRUE(evaluator.evaluate(ws.cellCompiled.view()).isErrorMarker());
}

}  // namespace
}  // namespace plix
