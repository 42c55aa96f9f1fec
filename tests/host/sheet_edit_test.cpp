// Tests of the host's changes of the sheet: cells and references follow an
// insert, a delete and a move; a replicated formula refers to its own row;
// refusals change nothing; formats and widths; the store stays sound.
#include "host/sheet_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/entry.h"
#include "sheet/cell_store.h"
#include "tests/host/entry_fixture.h"
#include "tests/sheet/store_check.h"
#include "ui/message_numbers.h"

namespace plix {
namespace {

// Each test types a small sheet through the host's own entry path, runs one change on it, and
// reads the cells back as F2 entry text. Comparing entry text shows how references inside formulas
// were rewritten, which the computed values would not show.
class SheetEdit : public EntryFixture {
 protected:
  // Cells are given column first, then row. storeEntry takes no position and writes at the cursor,
  // so the cursor is set first and stays there afterwards. A refused entry fails the test at once,
  // but ASSERT returns only from this helper, so the test body runs on.
  void put(int col, int row, std::string_view entry) {
    t.ws.curCol = static_cast<int16_t>(col);
    t.ws.curRow = static_cast<int16_t>(row);
    ASSERT_NE(storeEntry(t.pc, entry), EntryKind::kRefused) << entry;
  }
  // The entry of a cell as F2 shows it.
  std::string at(int col, int row) { return entryTextOf(t.pc, col, row); }
  // A copy, so that it can be compared after a change that must be refused. Equal copies show that
  // no cell was added, dropped or given another record.
  std::vector<int16_t> index() const {
    return std::vector<int16_t>(std::begin(t.ws.cellIndex), std::end(t.ws.cellIndex));
  }
  // Rows 4..8 of numbers in B, their total in B10.
  void budget() {
    // B4 to B8 become 40, 50, 60, 70 and 80, so a number tells which row it came from once rows
    // have moved.
    for (int r = 4; r <= 8; ++r) put(2, r, std::to_string(r * 10));
    put(2, 10, "SUM(B4:B8)");
    // A single reference into the middle of the range: a delete can lose it, while the SUM range
    // only gets narrower.
    put(3, 10, "B6*2");
  }
};

TEST_F(SheetEdit, InsertRowsMovesCellsAndWidensRanges) {
  budget();
  // Two rows go in before row 6: 60 moves from B6 to B8 and the total from B10 to B12. The range's
  // end moves from B8 to B10, while its start at B4 lies above the insert and stays.
  const EditResult r = insertLines(t.pc, false, 6, 2);
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.msgNo, msg::kInsertedRows);
  EXPECT_EQ(at(2, 5), "50");
  EXPECT_EQ(at(2, 6), "");
  EXPECT_EQ(at(2, 7), "");
  EXPECT_EQ(at(2, 8), "60");
  EXPECT_EQ(at(2, 12), "SUM(B4:B10)");
  EXPECT_EQ(at(3, 12), "B8*2");
  EXPECT_EQ(t.ws.usedRows, 12);
  EXPECT_TRUE(isTrue(t.ws, t.ws.recomputePending));
  EXPECT_EQ(testing::storeProblems(t.pc), "");
}

TEST_F(SheetEdit, InsertIsRefusedWhenEntriesWouldLeaveTheSheet) {
  budget();
  // An entry on the last row leaves no room, so even one inserted row would push it off.
  put(1, t.ws.maxRows, "last");
  const std::vector<int16_t> before = index();
  const EditResult r = insertLines(t.pc, false, 3, 1);
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.msgNo, msg::kInsertPushesCellsOff);
  EXPECT_EQ(index(), before);
  // The count is checked at both ends: as many rows as the sheet has is too many, and zero is too
  // few.
  EXPECT_EQ(insertLines(t.pc, false, 3, t.ws.maxRows).msgNo, msg::kCountOutOfRange);
  EXPECT_EQ(insertLines(t.pc, false, 3, 0).msgNo, msg::kCountOutOfRange);
  EXPECT_EQ(index(), before);
}

TEST_F(SheetEdit, DeleteNarrowsRangesAndMarksLostReferences) {
  budget();
  const int freeBefore = t.ws.memAvail;
  const EditResult r = deleteLines(t.pc, false, 6, 1);
  EXPECT_TRUE(r.done);
  // Only B6*2 counts, since its one reference was deleted. SUM(B4:B8) loses a row from its middle
  // and becomes SUM(B4:B7) without an error.
  EXPECT_EQ(r.formulasWithErr, 1);
  EXPECT_EQ(r.msgNo, msg::kDeletedMadeErr);
  EXPECT_EQ(at(2, 6), "70");
  EXPECT_EQ(at(2, 9), "SUM(B4:B7)");
  EXPECT_EQ(at(3, 9), "ERR*2");
  EXPECT_EQ(at(2, 10), "");
  EXPECT_GT(t.ws.memAvail, freeBefore);  // the deleted cell's record is free again
  EXPECT_EQ(testing::storeProblems(t.pc), "");
}

TEST_F(SheetEdit, InsertThenDeleteGivesTheSheetBack) {
  budget();
  // This formula stands above the insert, so it does not move itself, yet both its ranges must
  // widen to B4:B11 and narrow back to B4:B8.
  put(4, 2, "SUM(B4:B8)/COUNT(B4:B8)");
  std::vector<std::string> before;
  for (int r = 1; r <= 12; ++r)
    for (int c = 1; c <= 4; ++c) before.push_back(at(c, r));
  ASSERT_TRUE(insertLines(t.pc, false, 5, 3).done);
  // The rows deleted are the empty ones just inserted, so no reference is lost and every entry can
  // return exactly.
  ASSERT_TRUE(deleteLines(t.pc, false, 5, 3).done);
  std::vector<std::string> after;
  for (int r = 1; r <= 12; ++r)
    for (int c = 1; c <= 4; ++c) after.push_back(at(c, r));
  EXPECT_EQ(after, before);
}

TEST_F(SheetEdit, ColumnsCarryTheirWidths) {
  put(1, 1, "1");
  put(2, 1, "2");
  put(3, 1, "A1+B1");
  // Widths are indexed by column number from 1, so this is column B.
  t.ws.colWidth[2] = 4;
  ASSERT_TRUE(insertLines(t.pc, true, 2, 1).done);
  EXPECT_EQ(t.ws.colWidth[3], 4);
  // The new column B gets a width of 11 and does not inherit the 4 that moved on to C.
  EXPECT_EQ(t.ws.colWidth[2], 11);
  EXPECT_EQ(at(4, 1), "A1+C1");
  ASSERT_TRUE(deleteLines(t.pc, true, 1, 1).done);
  EXPECT_EQ(t.ws.colWidth[2], 4);
  // With column A gone, the formula moves from D1 to C1, A1 becomes ERR and C1 becomes B1.
  EXPECT_EQ(at(3, 1), "ERR+B1");
}

TEST_F(SheetEdit, TitlesFollowTheRows) {
  budget();
  // Rows 2 and 3 are frozen and scrolling starts at row 4. Inserting two rows above shifts all of
  // this by 2.
  t.ws.titleRowFirst = 2;
  t.ws.titleRowCount = 2;
  t.ws.firstScrollRow = 4;
  ASSERT_TRUE(insertLines(t.pc, false, 1, 2).done);
  EXPECT_EQ(t.ws.titleRowFirst, 4);
  EXPECT_EQ(t.ws.firstScrollRow, 6);
  ASSERT_TRUE(insertLines(t.pc, false, 5, 1).done);  // inside the titles
  EXPECT_EQ(t.ws.titleRowCount, 3);
  EXPECT_EQ(t.ws.firstScrollRow, 7);
  // Rows 3 to 7 cover the titles, by now rows 4 to 6, so no title is left and scrolling starts
  // again at row 1.
  ASSERT_TRUE(deleteLines(t.pc, false, 3, 5).done);  // the titles go whole
  EXPECT_EQ(t.ws.titleRowFirst, 0);
  EXPECT_EQ(t.ws.firstScrollRow, 1);
}

TEST_F(SheetEdit, ReplicateShiftsEachCopysReferences) {
  for (int r = 4; r <= 8; ++r)
    for (int c = 2; c <= 4; ++c) put(c, r, std::to_string(r + c));
  put(5, 4, "SUM(B4:D4)");
  // An entry in the target's way, which the copy must replace.
  put(5, 6, "junk");
  ASSERT_TRUE(replicateBlock(t.pc, {5, 4, 5, 4}, {5, 5, 5, 8}).done);
  for (int r = 5; r <= 8; ++r) {
    const std::string n = std::to_string(r);
    EXPECT_EQ(at(5, r), "SUM(B" + n + ":D" + n + ")");
  }
  // A row copied down a block, its formats with it.
  t.ws.curCol = 2;
  put(6, 1, "A1*2");
  ASSERT_TRUE(formatBlock(t.pc, {6, 1, 6, 1}, CellFormat{CellFormat::kNumber, 3}).done);
  // Every copy shifts by its own distance from F1: G2 is one column and one row away, giving B2,
  // and H3 is two and two away, giving C3.
  ASSERT_TRUE(replicateBlock(t.pc, {6, 1, 6, 1}, {7, 2, 8, 3}).done);
  EXPECT_EQ(at(7, 2), "B2*2");
  EXPECT_EQ(at(8, 3), "C3*2");
  RETRIEVE(t.pc, 8, 3);
  EXPECT_EQ(t.ws.cellDecimals, 3);
  EXPECT_EQ(testing::storeProblems(t.pc), "");
}

TEST_F(SheetEdit, ReplicateOffTheSheetWritesNothing) {
  put(2, 2, "A1+1");
  put(1, 5, "x");
  const std::vector<int16_t> before = index();
  // One row up: A1 would become A0.
  const EditResult r = replicateBlock(t.pc, {2, 2, 2, 2}, {2, 1, 2, 1});
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.msgNo, msg::kReplicateOffSheet);
  EXPECT_EQ(index(), before);
  // Three columns starting at the last but one would need a column past the edge.
  EXPECT_EQ(replicateBlock(t.pc, {1, 1, 3, 1}, {t.ws.maxCols - 1, 1, t.ws.maxCols, 1}).msgNo,
            msg::kReplicateOffSheet);
  EXPECT_EQ(index(), before);
}

TEST_F(SheetEdit, MoveTakesTheReferencesAlong) {
  budget();
  put(5, 1, "B20");  // an entry the block will cover
  put(7, 1, "E1+1");
  // B4:C10 lands on E1:F7, three columns right and three rows up. The total goes from B10 to E7
  // and its range from B4:B8 to E1:E5.
  const EditResult r = moveBlock(t.pc, {2, 4, 3, 10}, 5, 1);
  EXPECT_TRUE(r.done);
  EXPECT_EQ(at(5, 7), "SUM(E1:E5)");  // moved, and follows its own cells
  EXPECT_EQ(at(6, 7), "E3*2");
  EXPECT_EQ(at(5, 1), "40");
  EXPECT_EQ(at(2, 4), "");
  EXPECT_EQ(at(7, 1), "ERR+1");  // E1's entry was replaced
  EXPECT_EQ(r.formulasWithErr, 1);
  EXPECT_EQ(testing::storeProblems(t.pc), "");
  const std::vector<int16_t> before = index();
  EXPECT_EQ(moveBlock(t.pc, {5, 1, 7, 7}, t.ws.maxCols, 1).msgNo, msg::kMoveOffSheet);
  EXPECT_EQ(index(), before);
}

TEST_F(SheetEdit, BlankKeepsFormatsAndFormatKeepsValues) {
  put(2, 2, "198.25");
  put(2, 3, "1.23456");
  CellFormat currency;
  currency.kind = CellFormat::kNumber;
  currency.dollar = currency.commas = 2;
  currency.decimals = 1;
  ASSERT_TRUE(formatBlock(t.pc, {2, 2, 2, 3}, currency).done);
  RETRIEVE(t.pc, 2, 2);
  EXPECT_EQ(t.ws.cellDollar, 2);
  EXPECT_EQ(t.ws.cellDecimals, 1);
  EXPECT_EQ(t.ws.cellValue.toPlainText(), "198.25");  // a format changes no total
  // More decimals than typed show the digits typed.
  CellFormat fixed;
  fixed.kind = CellFormat::kNumber;
  fixed.decimals = 5;
  ASSERT_TRUE(formatBlock(t.pc, {2, 3, 2, 3}, fixed).done);
  // RETRIEVE loads the cell into the workspace's cell fields, so it has to come before every check
  // of them.
  RETRIEVE(t.pc, 2, 3);
  EXPECT_EQ(t.ws.cellValue.toPlainText(), "1.23456");
  ASSERT_TRUE(blankBlock(t.pc, {2, 2, 2, 3}).done);
  RETRIEVE(t.pc, 2, 2);
  EXPECT_EQ(t.ws.cellType, 0);
  // Blanking empties the cell's type but leaves the dollar setting given by the format above.
  EXPECT_EQ(t.ws.cellDollar, 2);
  EXPECT_FALSE(blankBlock(t.pc, {2, 2, 2, 3}).done);  // nothing left to clear
}

TEST_F(SheetEdit, WidthsAndGoTo) {
  EXPECT_EQ(widestColumn(t.ws), t.ws.scrWidth - 6);
  EXPECT_TRUE(setColumnWidths(t.pc, 3, 5, 0).done);
  // A width of 0 is accepted, and columns 3 to 5 all take it.
  EXPECT_EQ(t.ws.colWidth[4], 0);
  EXPECT_GE(t.ws.usedCols, 5);  // so that Save writes the widths
  EXPECT_EQ(setColumnWidths(t.pc, 3, 3, widestColumn(t.ws) + 1).msgNo, msg::kWidthOutOfRange);
  goToCell(t.pc, 26, 100);
  EXPECT_EQ(t.ws.curCol, 26);
  EXPECT_EQ(t.ws.curRow, 100);
  // The cell was out of view, so the window moves to put it in the top left corner.
  EXPECT_EQ(t.ws.windowTopRow, 100);
  EXPECT_EQ(t.ws.windowLeftCol, 26);
  goToCell(t.pc, 27, 101);  // in view: the window stays
  EXPECT_EQ(t.ws.windowTopRow, 100);
}

}  // namespace
}  // namespace plix
