// The host's keys at the sheet and its undo copy: End then an arrow, PgDn
// with the window, Tab; F2's entry text for each kind of cell; the copy kept
// and put back once; a copy that is not one is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "formula/recompute.h"
#include "host/entry.h"
#include "host/sheet_view.h"
#include "host/undo.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "tests/support/cell_writers.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_pc.h"
#include "workspace/start_values.h"

namespace plix {
namespace {

using testsupport::putFormula;
using testsupport::putText;
using testsupport::putValue;

class HostKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZAP(t.pc);
    afterCommand(t.pc);
    redrawScreen(t.pc);
  }
  void go(int col, int row) {
    t.ws.curCol = static_cast<int16_t>(col);
    t.ws.curRow = static_cast<int16_t>(row);
  }
  std::string at() const { return std::to_string(t.ws.curCol) + "," + std::to_string(t.ws.curRow); }
  TestPc t;
};

TEST_F(HostKeysTest, EndThenAnArrowGoesToTheLastUsedCellThatWay) {
  // Row 3: B3, E3 and H3 used; column B: B3 and B9.
  putValue(t.pc, 2, 3, "1");
  putValue(t.pc, 5, 3, "1");
  putValue(t.pc, 8, 3, "1");
  putValue(t.pc, 2, 9, "1");
  struct Case {
    int col, row, key;
    const char* want;
  };
  const Case cases[] = {
      {3, 3, keycode::kRightArrow, "8,3"},  // the farthest used cell to the right
      {3, 3, keycode::kLeftArrow, "2,3"},
      {2, 1, keycode::kDown, "2,9"},
      {2, 9, keycode::kUp, "2,3"},
      {8, 3, keycode::kRightArrow, "8,3"},  // nothing beyond: the cursor stays
      {4, 5, keycode::kRightArrow, "4,5"},  // an empty row
  };
  for (const Case& c : cases) {
    go(c.col, c.row);
    ASSERT_TRUE(moveCursor(t.pc, c.key, /*afterEnd=*/true));
    EXPECT_EQ(at(), c.want) << c.col << "," << c.row << " key " << c.key;
  }
}

TEST_F(HostKeysTest, PageKeysMoveTheWindowWithTheCursorTabMovesAColumn) {
  const int shown = t.ws.sheetRowsShown;
  go(1, 3);
  moveCursor(t.pc, keycode::kPgDn);
  EXPECT_EQ(t.ws.curRow, 3 + shown);
  EXPECT_EQ(t.ws.windowTopRow, 1 + shown);  // the cursor keeps its place on the screen
  moveCursor(t.pc, keycode::kPgUp);
  EXPECT_EQ(t.ws.curRow, 3);
  EXPECT_EQ(t.ws.windowTopRow, 1);
  moveCursor(t.pc, hostkey::kTab);
  EXPECT_EQ(t.ws.curCol, 2);
  moveCursor(t.pc, hostkey::kShiftTab);
  moveCursor(t.pc, hostkey::kShiftTab);  // not left of A
  EXPECT_EQ(t.ws.curCol, 1);
  go(5, 40);
  moveCursor(t.pc, hostkey::kCtrlHome);
  EXPECT_EQ(at(), "1,1");
}

TEST_F(HostKeysTest, F2ShowsEachCellAsItWouldBeTypedAgain) {
  putFormula(t.pc, 1, 1, "2/3");
  putValue(t.pc, 1, 2, "12.50");
  putText(t.pc, 1, 3, "plain words");
  putText(t.pc, 1, 4, "12");        // a text that reads as a number
  putText(t.pc, 1, 5, "A1*2");      // a text that reads as a formula
  putText(t.pc, 1, 6, "\"quoted");  // a text that begins with a quote
  const char* want[] = {"2/3", "12.50", "plain words", "\"12", "\"A1*2", "\"\"quoted", ""};
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(entryTextOf(t.pc, 1, row), want[row - 1]) << row;
  // Each comes back the same when stored again.
  for (int row = 1; row <= 6; ++row) {
    go(1, row);
    const std::string text = entryTextOf(t.pc, 1, row);
    ASSERT_NE(storeEntry(t.pc, text), EntryKind::kRefused) << text;
    EXPECT_EQ(entryTextOf(t.pc, 1, row), text);
  }
}

TEST_F(HostKeysTest, UndoPutsTheSheetAndCursorBackOnce) {
  putValue(t.pc, 1, 1, "5");
  go(3, 4);
  t.ws.calculationOrder = 1;
  UndoSnapshot(*t.machine).keep(*t.machine, kUndoArrange);
  putValue(t.pc, 1, 1, "6");
  putText(t.pc, 2, 2, "new");
  go(7, 7);
  t.ws.calculationOrder = 0;
  std::string label;
  ASSERT_TRUE(restoreUndo(t.pc, &label));
  EXPECT_EQ(label, kUndoArrange);
  RETRIEVE(t.pc, 1, 1);
  EXPECT_EQ(t.ws.cellText, "5");
  RETRIEVE(t.pc, 2, 2);
  EXPECT_EQ(t.ws.cellType, 0);
  EXPECT_EQ(at(), "3,4");
  EXPECT_EQ(t.ws.calculationOrder, 1);
  EXPECT_FALSE(restoreUndo(t.pc, &label));  // once

  // A copy whose size does not fit the area's layout is refused, the sheet
  // kept; so is one forgotten.
  for (uint32_t size : {uint32_t{10}, static_cast<uint32_t>(sizeof(Workspace) + 17),
                        static_cast<uint32_t>(sizeof(t.machine->undo.copy) + 16)}) {
    t.machine->undo.bytes = size;
    EXPECT_FALSE(restoreUndo(t.pc, &label)) << size;
    RETRIEVE(t.pc, 1, 1);
    EXPECT_EQ(t.ws.cellText, "5");
  }
  keepUndo(*t.machine, kUndoEntry);
  forgetUndo(*t.machine);
  EXPECT_FALSE(restoreUndo(t.pc, &label));
}

// The copy holds the store only up to its last record in use: whatever the
// change did to the store, above or below that record, putting the copy back
// gives the store and the index byte for byte as they were.
TEST_F(HostKeysTest, UndoPutsALargeOrSmallStoreBackByteForByte) {
  const auto fill = [&](int cells) {
    for (int i = 0; i < cells; ++i)
      putText(t.pc, i % 60 + 1, i / 60 + 1,
              "a text long enough to take several records " + std::to_string(i));
  };
  struct Case {
    const char* name;
    int before, after;  // cells written before the copy, and by the change
    bool topRecord;     // the last record of the store in use before the copy
  };
  const Case cases[] = {
      {"large sheet, the change rewrites it", 1500, 2500, false},
      {"small sheet, the change fills the store", 3, 2500, false},
      {"empty sheet", 0, 10, false},
      {"large sheet, the change clears it", 2000, 0, true},  // last: ZAP leaves the top record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZAP(t.pc);
    fill(c.before);
    if (c.topRecord) {
      CellRecord rec{};
      rec.bytes[0] = 1;
      writeRecord(t.pc, kStoreRecords - 1, rec);
    }
    const std::vector<uint8_t> store(t.machine->store, t.machine->store + kStoreBytes);
    const std::vector<int16_t> index(std::begin(t.ws.cellIndex), std::end(t.ws.cellIndex));
    keepUndo(*t.machine, kUndoArrange);
    ZAP(t.pc);
    fill(c.after);
    std::string label;
    ASSERT_TRUE(restoreUndo(t.pc, &label));
    EXPECT_EQ(std::memcmp(store.data(), t.machine->store, kStoreBytes), 0);
    EXPECT_TRUE(std::equal(index.begin(), index.end(), std::begin(t.ws.cellIndex)));
    if (c.before > 0) {
      RETRIEVE(t.pc, 1, 1);
      EXPECT_EQ(t.ws.cellText, "a text long enough to take several records 0");
    }
  }
}

// An entry's copy holds the records the entry and the recomputations after
// it wrote, not the store; undoing it gives the store of before the entry
// byte for byte, also after a hand-back that wrote nothing.  A hand-back
// that wrote to the store, or a whole copy kept later, ends it.
TEST_F(HostKeysTest, AnEntrysCopyHoldsWhatItChangedAndPutsTheStoreBack) {
  for (int row = 1; row <= 200; ++row) {
    putValue(t.pc, 1, row, std::to_string(row));
    putFormula(t.pc, 2, row,
               row == 1 ? "A1*2" : "A" + std::to_string(row) + "+B" + std::to_string(row - 1));
  }
  SheetRecomputer recomputer;
  recomputer.recompute(t.pc);
  const std::vector<uint8_t> store(t.machine->store, t.machine->store + kStoreBytes);
  const std::vector<int16_t> index(std::begin(t.ws.cellIndex), std::end(t.ws.cellIndex));
  const auto sameStore = [&] {
    return std::memcmp(store.data(), t.machine->store, kStoreBytes) == 0 &&
           std::equal(index.begin(), index.end(), std::begin(t.ws.cellIndex));
  };
  const auto enter = [&](EntryUndo& undo, int col, int row, const std::string& text) {
    go(col, row);
    undo.begin();
    ASSERT_NE(storeEntry(t.pc, text), EntryKind::kRefused) << text;
    undo.keep(kUndoEntry);
    recomputer.cellChanged(col, row);
    recomputer.recompute(t.pc);
  };
  std::string label;
  {
    EntryUndo undo(t.pc);
    enter(undo, 1, 1, "1000");  // every value of column B changes
    EXPECT_LT(t.machine->undo.patchRecords, 260u);
    EXPECT_LT(t.machine->undo.bytes, sizeof(Workspace) + 260 * kUndoRecordBytes);
    recomputer.recompute(t.pc);
    ASSERT_TRUE(restoreUndo(t.pc, &label));
    EXPECT_EQ(label, kUndoEntry);
    EXPECT_TRUE(sameStore());
  }
  recomputer.forgetAll();
  {
    // A longer text in a formula's place moves chains; a hand-back that
    // wrote nothing keeps the copy.
    EntryUndo undo(t.pc);
    enter(undo, 2, 5, "\"a text long enough to need a chain of several records");
    undo.beforeHandOver();
  }
  {
    EntryUndo afterHandBack(t.pc);
    ASSERT_TRUE(restoreUndo(t.pc, &label));
    EXPECT_TRUE(sameStore());
  }
  recomputer.forgetAll();
  {
    EntryUndo undo(t.pc);
    enter(undo, 1, 3, "7");
    undo.beforeHandOver();
  }
  putValue(t.pc, 9, 9, "1");  // a command program that wrote to the store
  {
    EntryUndo afterHandBack(t.pc);
    EXPECT_FALSE(restoreUndo(t.pc, &label));
  }
  recomputer.forgetAll();
  ZAP(t.pc);
  putValue(t.pc, 1, 1, "1");
  const std::vector<uint8_t> small(t.machine->store, t.machine->store + kStoreBytes);
  {
    // A whole copy kept after the entry is the one undone.
    EntryUndo undo(t.pc);
    enter(undo, 1, 2, "2");
    keepUndo(*t.machine, kUndoArrange);
    putValue(t.pc, 1, 3, "3");
    ASSERT_TRUE(restoreUndo(t.pc, &label));
    EXPECT_EQ(label, kUndoArrange);
    RETRIEVE(t.pc, 1, 2);
    EXPECT_EQ(t.ws.cellText, "2");
    RETRIEVE(t.pc, 1, 3);
    EXPECT_EQ(t.ws.cellType, 0);
  }
}

}  // namespace
}  // namespace plix
