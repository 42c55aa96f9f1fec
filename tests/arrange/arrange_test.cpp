// Tests of the sort itself (arrangeItems) on small sheets, compared cell by
// cell: the orders of each kind of entry, stability, the case settings,
// whole rows and columns moving, formulas following their entries in both
// forms, the span, the marks and the working-memory check.
#include "arrange/arrange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arrange/sort_keys.h"
#include "dos/bios.h"
#include "formula/compiled_form.h"
#include "sheet/token.h"
#include "tests/arrange/arrange_fixture.h"
#include "tests/sheet/store_check.h"
#include "ui/message_rows.h"

namespace plix {
namespace {

using arrangetest::SheetTest;
using Column = std::vector<std::string>;

class Arrange : public SheetTest {
 protected:
  // Column A from entries, column B tagged with the rows they started in.
  void mixedColumn() {
    const char* entries[] = {"3", "'apple", "", "-2", "0", "'Banana", "'12x"};
    for (int r = 1; r <= 7; ++r) {
      put(1, r, entries[r - 1]);
      putText(2, r, "r" + std::to_string(r));
    }
  }

  ArrangeOutcome sort(const ArrangeOrder& o, long keyMemory = kDefaultKeyMemory) {
    ArrangeOptions options;
    options.keyMemory = keyMemory;
    return arrangeItems(pc, o, options);
  }

  std::vector<int16_t> index() const {
    return std::vector<int16_t>(std::begin(ws.cellIndex), std::end(ws.cellIndex));
  }
};

TEST_F(Arrange, MixedColumnAscending) {
  mixedColumn();
  EXPECT_EQ(sort(byColumn(1, false, 1, 7)), ArrangeOutcome::kSorted);
  EXPECT_EQ(column(1, 1, 7), (Column{"T:apple", "T:Banana", "T:12x", "V:-2", "V:0", "V:3", ""}));
  EXPECT_EQ(column(2, 1, 7), (Column{"T:r2", "T:r6", "T:r7", "T:r4", "T:r5", "T:r1", "T:r3"}));
  EXPECT_EQ(testing::storeProblems(pc), "");
}

TEST_F(Arrange, MixedColumnDescending) {
  mixedColumn();
  EXPECT_EQ(sort(byColumn(1, true, 1, 7)), ArrangeOutcome::kSorted);
  EXPECT_EQ(column(1, 1, 7), (Column{"T:Banana", "T:apple", "T:12x", "V:3", "V:0", "V:-2", ""}));
  EXPECT_EQ(column(2, 1, 7), (Column{"T:r6", "T:r2", "T:r7", "T:r1", "T:r5", "T:r4", "T:r3"}));
}

TEST_F(Arrange, OrdersInsideEachClass) {
  struct Case {
    std::vector<std::string> entries;
    bool descending;
    Column sorted;
  };
  const Case cases[] = {
      {{"10", "-1.5", "2", "-30", ".25", "-.001", "1E20"},
       false,
       {"V:-30", "V:-1.5", "V:-.001", "V:.25", "V:2", "V:10", "V:1E20"}},
      {{"10", "-1.5", "2", "-30", ".25", "-.001", "1E20"},
       true,
       {"V:1E20", "V:10", "V:2", "V:.25", "V:-.001", "V:-1.5", "V:-30"}},
      {{"'pear", "'Pear", "'apple", "'Apple", "'b", "'B"},
       false,
       {"T:apple", "T:Apple", "T:b", "T:B", "T:pear", "T:Pear"}},
      {{"'pear", "'Pear", "'apple", "'Apple", "'b", "'B"},
       true,
       {"T:Pear", "T:pear", "T:B", "T:b", "T:Apple", "T:apple"}},
      // Blanks, then special characters, letters, numerals.
      {{"'9 lives", "'#3", "' lead", "'x", "'", "'10"},
       false,
       {"T:", "T: lead", "T:#3", "T:x", "T:10", "T:9 lives"}},
      // Only the first character keeps its case: the rest compares in capitals.
      {{"'aBc", "'abd", "'abC"}, false, {"T:aBc", "T:abC", "T:abd"}},
      // A shorter text that begins a longer one comes first.
      {{"'abc", "'ab", "'abcd"}, false, {"T:ab", "T:abc", "T:abcd"}},
  };
  for (const Case& c : cases) {
    ZAP(pc);
    for (size_t r = 0; r < c.entries.size(); ++r) put(1, static_cast<int>(r) + 1, c.entries[r]);
    const int n = static_cast<int>(c.entries.size());
    sort(byColumn(1, c.descending, 1, n));
    EXPECT_EQ(column(1, 1, n), c.sorted) << "descending " << c.descending;
  }
}

TEST_F(Arrange, EqualKeysKeepTheirOrderBothWays) {
  for (bool descending : {false, true}) {
    ZAP(pc);
    const char* keys[] = {"'same", "5", "'same", "5", "", "'same", ""};
    for (int r = 1; r <= 7; ++r) {
      put(1, r, keys[r - 1]);
      putValue(2, r, std::to_string(r));
    }
    sort(byColumn(1, descending, 1, 7));
    const Column tags = column(2, 1, 7);
    // "same" (a letter) before 5 (a number) before the empty cells, in both
    // directions; within each, the rows in the order they had.
    EXPECT_EQ(tags, (Column{"V:1", "V:3", "V:6", "V:2", "V:4", "V:5", "V:7"}))
        << "descending " << descending;
  }
}

TEST_F(Arrange, CaseSettings) {
  struct Case {
    int mode;
    const char* first;
    const char* second;
    Column sorted;
  };
  const Case cases[] = {
      {1, "apple", "Apple", {"T:Apple", "T:apple"}},  // SORT Aa
      {1, "Apple", "apple", {"T:Apple", "T:apple"}},
      {0, "Apple", "apple", {"T:apple", "T:Apple"}},  // lower case first
      {2, "apple", "Apple", {"T:apple", "T:Apple"}},  // SORT IGNORE CASE: as they were
      {2, "Apple", "apple", {"T:Apple", "T:apple"}},
  };
  for (const Case& c : cases) {
    ZAP(pc);
    ws.sortCaseMode = static_cast<int16_t>(c.mode);
    putText(1, 1, c.first);
    putText(1, 2, c.second);
    sort(byColumn(1, false, 1, 2));
    EXPECT_EQ(column(1, 1, 2), c.sorted) << "mode " << c.mode << " " << c.first;
  }
}

TEST_F(Arrange, ProfilePrioritiesReorderTheClasses) {
  mixedColumn();
  ws.sortEmpty = 1;       // empty cells first
  ws.sortNumerals = 100;  // texts starting with a digit after the numbers
  sort(byColumn(1, false, 1, 7));
  EXPECT_EQ(column(1, 1, 7), (Column{"", "T:apple", "T:Banana", "V:-2", "V:0", "V:3", "T:12x"}));
}

TEST_F(Arrange, SeveralKeys) {
  // Key 1 column B ascending, key 2 column C descending, key 3 column A.
  const char* rows[][3] = {
      {"1", "'x", "5"}, {"2", "'y", "5"}, {"3", "'x", "7"}, {"4", "'x", "5"},
      {"5", "'y", ""},  {"6", "'x", "7"}, {"0", "'x", "5"},
  };
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 3; ++c) put(c, r, rows[r - 1][c - 1]);
  ArrangeOrder o = byColumn(2, false, 1, 7);
  o.keyCount = 3;
  o.keys[1] = {3, true};
  o.keys[2] = {1, false};
  sort(o);
  EXPECT_EQ(column(1, 1, 7), (Column{"V:3", "V:6", "V:0", "V:1", "V:4", "V:2", "V:5"}));
  // With only the first two keys the rows of equal keys keep their order.
  ZAP(pc);
  for (int r = 1; r <= 7; ++r)
    for (int c = 1; c <= 3; ++c) put(c, r, rows[r - 1][c - 1]);
  o.keyCount = 2;
  sort(o);
  EXPECT_EQ(column(1, 1, 7), (Column{"V:3", "V:6", "V:1", "V:4", "V:0", "V:2", "V:5"}));
}

TEST_F(Arrange, KeyPartsAreSeparatedByThreeBlanks) {
  // The blanks after "ab" compare against the "C" of "abc": "ab" first,
  // whatever key 2 holds.
  putText(1, 1, "abc");
  putValue(2, 1, "1");
  putText(1, 2, "ab");
  putValue(2, 2, "9");
  ArrangeOrder o = byColumn(1, false, 1, 2);
  o.keyCount = 2;
  o.keys[1] = {2, false};
  sort(o);
  EXPECT_EQ(column(1, 1, 2), (Column{"T:ab", "T:abc"}));
}

TEST_F(Arrange, EmptyKeyCellsInLaterKeys) {
  // In keys 2 and 3 an empty cell is its class byte alone: the three blanks
  // that follow it compare against the next key.
  putText(1, 1, "k");
  putText(1, 2, "k");
  putValue(2, 2, "1");
  putValue(3, 1, "2");
  putValue(3, 2, "1");
  ArrangeOrder o = byColumn(1, false, 1, 2);
  o.keyCount = 3;
  o.keys[1] = {2, false};
  o.keys[2] = {3, false};
  sort(o);
  EXPECT_EQ(column(3, 1, 2), (Column{"V:1", "V:2"}));  // the number before the empty cell
}

TEST_F(Arrange, RowsFiveToNineAndAFormulaInRowTwenty) {
  const char* keys[] = {"50", "10", "40", "20", "30"};
  for (int r = 5; r <= 9; ++r) {
    putValue(1, r, keys[r - 5]);
    putText(2, r, "b" + std::to_string(r));
    putText(6, r, "f" + std::to_string(r));  // a column far from the key
  }
  putText(2, 4, "above");
  putText(2, 10, "below");
  putFormula(3, 20, "B7+A2");
  putFormula(4, 5, "A5*2+A9");  // a formula inside the span moves and follows
  sort(byColumn(1, false, 5, 9));
  // Rows in the order 6, 8, 9, 7, 5: row 7's entries went to row 8.
  EXPECT_EQ(column(1, 5, 9), (Column{"V:10", "V:20", "V:30", "V:40", "V:50"}));
  EXPECT_EQ(column(2, 4, 10),
            (Column{"T:above", "T:b6", "T:b8", "T:b9", "T:b7", "T:b5", "T:below"}));
  EXPECT_EQ(column(6, 5, 9), (Column{"T:f6", "T:f8", "T:f9", "T:f7", "T:f5"}));
  EXPECT_EQ(show(3, 20), "F:B8+A2");
  RETRIEVE(pc, 3, 20);
  EXPECT_EQ(ws.cellCompiled.str(), compiledOf("B8+A2").str());
  // Row 5 went to 9, row 9 to 7.
  EXPECT_EQ(show(4, 5), "");
  EXPECT_EQ(show(4, 9), "F:A9*2+A7");
  RETRIEVE(pc, 4, 9);
  EXPECT_EQ(ws.cellCompiled.str(), compiledOf("A9*2+A7").str());
  EXPECT_EQ(testing::storeProblems(pc), "");
}

// A range inside one sorted row follows it; a range over several rows, or
// reaching outside the span, keeps its corners: sorting never changes a total.
TEST_F(Arrange, RangesKeepTheirBlockUnlessInsideOneItem) {
  const char* keys[] = {"50", "10", "40", "20", "30"};
  for (int r = 5; r <= 9; ++r) {
    putValue(2, r, keys[r - 5]);
    putValue(3, r, "1");
  }
  putFormula(1, 20, "SUM(B5:B9)");
  putFormula(1, 21, "SUM(B6:B7)");
  putFormula(1, 22, "MAX(B1:B6)");
  putFormula(4, 7, "SUM(B7:C7)");  // row 7 goes to row 8, with its total
  RETRIEVE(pc, 1, 20);
  ASSERT_EQ(ws.cellCompiled.str(), referenceToken(2, 5) + referenceToken(2, 9) + "\x84");
  sort(byColumn(2, false, 5, 9));  // rows 6, 8, 9, 7, 5
  EXPECT_EQ(show(1, 20), "F:SUM(B5:B9)");
  RETRIEVE(pc, 1, 20);
  EXPECT_EQ(ws.cellCompiled.str(), compiledOf("SUM(B5:B9)").str());
  EXPECT_EQ(show(1, 21), "F:SUM(B6:B7)");
  EXPECT_EQ(show(1, 22), "F:MAX(B1:B6)");
  EXPECT_EQ(show(4, 8), "F:SUM(B8:C8)");
  RETRIEVE(pc, 4, 8);
  EXPECT_EQ(ws.cellCompiled.str(), compiledOf("SUM(B8:C8)").str());
}

TEST_F(Arrange, ColumnsByARow) {
  const char* keys[] = {"4", "3", "'a", "1"};
  for (int c = 2; c <= 5; ++c) {
    put(c, 1, keys[c - 2]);
    putText(c, 2, "c" + std::to_string(c));
  }
  putText(1, 1, "title");
  ws.colWidth[2] = 5;
  ws.colWidth[5] = 20;
  putFormula(1, 5, "C2&E2");
  putFormula(3, 6, "B1+1");  // inside the span: moves with column C
  sort(byRow(1, false, 2, 5));
  // The letter first, then 1, 3, 4: columns D, E, C, B.
  EXPECT_EQ(row(1, 1, 5), (Column{"T:title", "T:a", "V:1", "V:3", "V:4"}));
  EXPECT_EQ(row(2, 2, 5), (Column{"T:c4", "T:c5", "T:c3", "T:c2"}));
  EXPECT_EQ(show(1, 5), "F:D2&C2");
  RETRIEVE(pc, 1, 5);
  EXPECT_EQ(ws.cellCompiled.str(), compiledOf("D2&C2").str());
  EXPECT_EQ(show(4, 6), "F:E1+1");
  // Column widths stay with the places, not with the entries.
  EXPECT_EQ(ws.colWidth[2], 5);
  EXPECT_EQ(ws.colWidth[5], 20);
}

TEST_F(Arrange, OneItemSpanStillAdjustsAndMarks) {
  putValue(1, 3, "7");
  putFormula(2, 1, "A3*2");
  ws.sheetChanged = ws.falseValue;
  ws.recomputePending = ws.falseValue;
  ws.redrawPending = 0;
  const std::vector<int16_t> before = index();
  EXPECT_EQ(sort(byColumn(1, false, 3, 3)), ArrangeOutcome::kSorted);
  EXPECT_EQ(show(2, 1), "F:A3*2");
  EXPECT_EQ(show(1, 3), "V:7");
  EXPECT_TRUE(isTrue(ws, ws.sheetChanged));
  EXPECT_TRUE(isTrue(ws, ws.recomputePending));
  EXPECT_EQ(ws.redrawPending, 1);
  // Only the formula cell was written again.
  const std::vector<int16_t> after = index();
  EXPECT_EQ(after[(3 - 1) * ws.maxCols + 0], before[(3 - 1) * ws.maxCols + 0]);
}

TEST_F(Arrange, EmptySpanChangesNothing) {
  putValue(1, 1, "2");
  putValue(1, 2, "1");
  ws.sheetChanged = ws.falseValue;
  ws.recomputePending = ws.falseValue;
  ws.redrawPending = 0;
  ws.firstScrollRow = 3;  // titles over rows 1 and 2: nothing below them
  int first = 0, last = 0;
  defaultSpan(pc, ArrangeBy::kColumn, &first, &last);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 2);
  EXPECT_EQ(sort(byColumn(1, false, first, last)), ArrangeOutcome::kEmptySpan);
  EXPECT_EQ(column(1, 1, 2), (Column{"V:2", "V:1"}));
  EXPECT_FALSE(isTrue(ws, ws.sheetChanged));
  EXPECT_FALSE(isTrue(ws, ws.recomputePending));
  EXPECT_EQ(ws.redrawPending, 0);
}

TEST_F(Arrange, TitlesStayOutOfTheDefaultSpan) {
  putText(1, 1, "Name");
  putText(1, 2, "pear");
  putText(1, 3, "fig");
  putText(2, 1, "Price");
  putText(2, 2, "A");
  putText(2, 3, "B");
  ws.firstScrollRow = 2;
  ws.firstScrollCol = 2;
  int first = 0, last = 0;
  defaultSpan(pc, ArrangeBy::kColumn, &first, &last);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 3);
  sort(byColumn(1, false, first, last));
  EXPECT_EQ(column(1, 1, 3), (Column{"T:Name", "T:fig", "T:pear"}));
  defaultSpan(pc, ArrangeBy::kRow, &first, &last);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 2);
}

TEST_F(Arrange, EntriesMovedBeyondTheUsedAreaStayInIt) {
  // A range reaching below the used rows, with empty cells sorted first:
  // the entries go to rows below usedRows, which must grow to cover them.
  putValue(1, 1, "2");
  putValue(1, 2, "1");
  putFormula(2, 1, "A2+A1");
  ws.sortEmpty = 0;
  ASSERT_EQ(ws.usedRows, 2);
  sort(byColumn(1, false, 1, 5));
  EXPECT_EQ(column(1, 1, 5), (Column{"", "", "", "V:1", "V:2"}));
  EXPECT_EQ(ws.usedRows, 5);
  EXPECT_EQ(show(2, 5), "F:A4+A5");
  EXPECT_EQ(testing::storeProblems(pc), "");
}

TEST_F(Arrange, FormulaCellsOfEveryKind) {
  for (int r = 1; r <= 3; ++r) putValue(1, r, std::to_string(4 - r));  // 3, 2, 1
  // A formula whose value is the error marker keeps its compiled form as
  // the stand-in the store holds for it.
  putFormula(3, 1, "A1/0");
  RETRIEVE(pc, 3, 1);
  ws.cellValue = Decimal::errorMarker();
  ws.cellAux = ws.cellCompiled;
  UPDATE(pc, 3, 1);
  // A cell with attributes only moves with its row.
  clearCell();
  ws.attrWord1 = 0x4000;
  UPDATE(pc, 4, 1);
  // A formula stored with a keyword token in its text.
  putFormula(3, 2, "A3+1");
  RETRIEVE(pc, 3, 2);
  ws.cellText = ws.cellText.str() + keywordToken(1, 0);
  UPDATE(pc, 3, 2);
  sort(byColumn(1, false, 1, 3));  // rows 3, 2, 1
  RETRIEVE(pc, 3, 3);
  EXPECT_TRUE(ws.cellValue.isErrorMarker());
  EXPECT_EQ(show(3, 3), "F:A3/0");
  RETRIEVE(pc, 3, 3);
  EXPECT_EQ(ws.cellCompiled.str(), compiledOf("A3/0").str());
  RETRIEVE(pc, 4, 3);
  EXPECT_EQ(ws.attrWord1, 0x4000);
  EXPECT_EQ(show(3, 2), "F:A1+1NOPRINT");
  EXPECT_EQ(testing::storeProblems(pc), "");
}

TEST_F(Arrange, MemorySavingModeAdjustsTheEntryText) {
  ws.keepCompiled = ws.falseValue;
  putValue(1, 1, "2");
  putValue(1, 2, "1");
  putFormula(2, 3, "A1-A2");
  sort(byColumn(1, false, 1, 2));
  EXPECT_EQ(show(2, 3), "F:A2-A1");
  RETRIEVE(pc, 2, 3);
  EXPECT_TRUE(ws.cellCompiled.empty());
}

TEST_F(Arrange, TooLittleMemoryForTheKeysLeavesTheSheetUnchanged) {
  for (int r = 1; r <= 3; ++r) putValue(1, r, std::to_string(10 - r));
  // A value key is 9 bytes and the item number 2 more; the places take 4
  // bytes per item: 12 at first, then 11 per key.  With 1034 bytes, 1022
  // are left before key 1, 1011 before key 2, 1000 before key 3: enough.
  // With 1033 bytes key 3 finds only 999.
  ws.sheetChanged = ws.falseValue;
  const std::vector<int16_t> before = index();
  const uint8_t bells = t.machine->pc.bellCount;
  typist.key(' ');  // the key that message 127 waits for
  ArrangeOptions small;
  small.keyMemory = 1033;
  EXPECT_EQ(arrangeItems(person, byColumn(1, false, 1, 3), small), ArrangeOutcome::kNoMemory);
  EXPECT_EQ(index(), before);
  EXPECT_EQ(column(1, 1, 3), (Column{"V:9", "V:8", "V:7"}));
  EXPECT_FALSE(isTrue(ws, ws.sheetChanged));
  EXPECT_EQ(typist.pending(), 0u);
  EXPECT_NE(t.machine->pc.bellCount, bells);
  ASSERT_EQ(typist.seen.size(), 1u);
  EXPECT_NE(typist.seen[0].message.find(missingMessageText(127)), std::string::npos)
      << typist.seen[0].message;

  EXPECT_EQ(sort(byColumn(1, false, 1, 3), 1034), ArrangeOutcome::kSorted);
  EXPECT_EQ(column(1, 1, 3), (Column{"V:7", "V:8", "V:9"}));
}

TEST_F(Arrange, MessagesWhileSorting) {
  for (int r = 1; r <= 12; ++r) putValue(1, r, std::to_string(100 - r));
  sort(byColumn(1, false, 1, 12));
  // The last message shown is the one for the formulas; the rows show it.
  const std::string screen = screenText(*t.machine, 25);
  EXPECT_NE(screen.find("Adjusting formulas. Stand by . . ."), std::string::npos);
}

}  // namespace
}  // namespace plix
