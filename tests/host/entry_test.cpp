// What a typed entry becomes in the host: text, value, formula or refused.
#include "host/entry.h"

#include <gtest/gtest.h>

#include <string>

#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "tests/host/entry_fixture.h"
#include "tests/support/message_file_fixture.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_pc.h"
#include "tests/ui/ui_test_util.h"
#include "ui/message_numbers.h"

namespace plix {
namespace {

using EntryTest = EntryFixture;

// storeEntry takes no position: it writes to the cell under the cursor, which the fixture puts on
// B3, hence the reads of column 2, row 3. The cell is not cleared between cases, so each entry
// also has to replace the kind before it; A1+B2, for one, lands on the text 12.
TEST_F(EntryTest, EachKindOfEntry) {
  struct Case {
    const char* entry;
    EntryKind kind;
    const char* storedText;  // cellText as read back (formulas: not compared)
    // Defaulted so that text and formula rows can leave it out; it is parsed only in the value
    // branch.
    const char* value = "";  // values: the value held (rounded to 2 decimals)
  };
  // Rounding touches the held value and not the text: 1234.567 stays as typed while the value
  // becomes 1234.57, and the half in -0.005 goes away from zero to -0.01. A leading quote forces a
  // text and is dropped, so "12 is stored as the text 12, not as a number.
  const Case cases[] = {
      {"5", EntryKind::kValue, "5", "5"},
      {"  -12.50 ", EntryKind::kValue, "-12.50", "-12.5"},
      {"1E3", EntryKind::kValue, "1E3", "1000"},
      {"1234.567", EntryKind::kValue, "1234.567", "1234.57"},
      {"-0.005", EntryKind::kValue, "-0.005", "-0.01"},
      {"hello", EntryKind::kText, "hello"},
      {"Total sales", EntryKind::kText, "Total sales"},
      {"\"A1+B2", EntryKind::kText, "A1+B2"},
      {"\"12", EntryKind::kText, "12"},
      {"A1+B2", EntryKind::kFormula, nullptr},
      {"2+3", EntryKind::kFormula, nullptr},
      {"SUM(A1:A3)", EntryKind::kFormula, nullptr},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a 1 found in the formula branch comes from this entry and not
    // from an earlier formula.
    t.ws.recomputePending = 0;
    EXPECT_EQ(storeEntry(t.pc, c.entry), c.kind) << c.entry;
    RETRIEVE(t.pc, 2, 3);
    switch (c.kind) {
      case EntryKind::kValue:
        EXPECT_EQ(t.ws.cellType, t.ws.typeValue) << c.entry;
        EXPECT_EQ(t.ws.cellText, c.storedText) << c.entry;
        EXPECT_EQ(t.ws.cellValue, Decimal::parse(c.value)) << c.entry;
        break;
      case EntryKind::kText:
        EXPECT_EQ(t.ws.cellType, t.ws.typeText) << c.entry;
        EXPECT_EQ(t.ws.cellText, c.storedText) << c.entry;
        break;
      case EntryKind::kFormula:
        EXPECT_EQ(t.ws.cellType, t.ws.typeFormula) << c.entry;
        EXPECT_FALSE(t.ws.cellCompiled.empty()) << c.entry;
        // Storing a formula translates it but does not compute it: 2+3 holds 0, not 5, and the
        // pending flag asks for the recomputation.
        EXPECT_TRUE(t.ws.cellValue.isZero()) << c.entry;
        EXPECT_EQ(t.ws.recomputePending, 1) << c.entry;
        break;
      // No row expects a refusal; an unexpected one already fails at the comparison of kinds
      // above.
      case EntryKind::kRefused: break;
    }
  }
}

// The 42 is stored once and never restored, so every refusal must leave it whole for the cases
// after it too.
TEST_F(EntryTest, RefusedEntriesLeaveTheCellAlone) {
  ASSERT_EQ(storeEntry(t.pc, "42"), EntryKind::kValue);
  struct Case {
    const char* entry;
    int msgNo;
  };
  // IV is column 9*26+22 = 256. The long sum at the end is well formed, so its length alone gets
  // it refused.
  const Case cases[] = {
      {"IV1+1", msg::kEntryBeyondSheet},    // a column beyond the sheet's 64
      {"A9999*2", msg::kEntryBeyondSheet},  // a row beyond the sheet's 256
      // The translator's reason, with how to keep the entry as a text.
      {"2+*3", msg::kEntryNotFormulaSyntax},
      {"SUM(A1)", msg::kEntryNotFormulaRange},
      {"SUM(A3:A1)", msg::kEntryNotFormulaOrder},
      {"LOOKUP(1,A1)", msg::kEntryNotFormulaShape},
      {"(1+2", msg::kEntryNotFormulaBrackets},
      {"SUM(B2:B4", msg::kEntryNotFormulaBrackets},  // not "needs a range"
      {"=Total", msg::kEntryNotFormulaSyntax},       // = always asks for a formula
      // Numbers beyond the decimal type, typed alone or in a formula.
      {"1E300", msg::kEntryNumberTooLarge},
      {"-1E63", msg::kEntryNumberTooLarge},
      {"=1E63+0", msg::kEntryNumberTooLarge},
      {"2*1E70", msg::kEntryNumberTooLarge},
      {"1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19+20+21+22+23+24+25+26+27+28+29+30+31+32+33+"
       "34+35+36+37+38+39",
       msg::kEntryFormulaTooLong},
  };
  for (const Case& c : cases) {
    // Neighbouring rows can expect the same number, so a message left from the row before would
    // hide one that was not set.
    t.ws.msgNo = 0;
    EXPECT_EQ(storeEntry(t.pc, c.entry), EntryKind::kRefused) << c.entry;
    EXPECT_EQ(t.ws.msgNo, c.msgNo) << c.entry;
    RETRIEVE(t.pc, 2, 3);
    EXPECT_EQ(t.ws.cellType, t.ws.typeValue) << c.entry;
    EXPECT_EQ(t.ws.cellText, "42") << c.entry;
  }
}

TEST_F(EntryTest, ATypedNumberKeepsFourteenDigitsInTheFloatingAndScientificFormats) {
  struct Case {
    int decimals;  // the sheet's default
    const char* entry;
    const char* value;
  };
  // Digits count from the first nonzero one: 0.000000000000123456 has only six and stays whole,
  // while 12345.678901234567 has 17 and keeps five before the point and nine after.
  const Case cases[] = {
      {14, "1.5E-20", "1.5E-20"},
      {15, "1.5E-20", "1.5E-20"},
      {14, "0.000000000000123456", "0.000000000000123456"},
      {14, "12345.678901234567", "12345.678901235"},  // 14 digits, as a computed value
      {2, "1.5E-20", "0"},                            // a fixed format rounds to its decimals
      {3, "2.0005", "2.001"},
  };
  for (const Case& c : cases) {
    // The same cell is reused, and its rounding follows each new default.
    t.ws.defDecimals = static_cast<int16_t>(c.decimals);
    ASSERT_EQ(storeEntry(t.pc, c.entry), EntryKind::kValue) << c.entry;
    RETRIEVE(t.pc, 2, 3);
    EXPECT_EQ(t.ws.cellValue, Decimal::parse(c.value)) << c.entry << " at " << c.decimals;
  }
}

TEST_F(EntryTest, AttributesOfTheCellSurviveANewEntry) {
  t.ws.cellType = t.ws.typeValue;
  t.ws.cellText = "1";
  t.ws.cellValue = Decimal::fromInt(1);
  t.ws.cellDecimals = 4;
  t.ws.cellDollar = 2;
  // The workspace fields are shared by all cell calls, so each is set here lest a leftover value
  // be stored with the cell.
  t.ws.cellJust = t.ws.cellCommas = t.ws.cellParen = t.ws.cellPercent = t.ws.cellZeroBlank = 0;
  t.ws.cellGraph = t.ws.cellHidden = t.ws.cellProtected = 0;
  t.ws.cellCompiled.clear();
  t.ws.cellExtRef.clear();
  // Packing comes before UPDATE, so that the attributes set above go into the stored record.
  packAttributes(t.ws);
  UPDATE(t.pc, 2, 3);
  ASSERT_EQ(storeEntry(t.pc, "7"), EntryKind::kValue);
  RETRIEVE(t.pc, 2, 3);
  // Four differs from the usual default of two decimals, so an entry that reset the format would
  // show here.
  EXPECT_EQ(t.ws.cellDecimals, 4);
  EXPECT_EQ(t.ws.cellDollar, 2);
}

}  // namespace
}  // namespace plix
