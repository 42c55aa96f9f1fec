// The host's own commands on the sample budget, through key scripts as a
// user types them: Insert and Delete keep the totals right, Replicate makes
// each row sum its own row, Move takes the totals' references along, Width
// and Format survive a save and a load, Go to moves the cursor and the
// window, /U undoes each; Up and Down store an entry and move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/acceptance_util.h"
#include "tests/support/screen_text.h"

namespace plix::e2e {
namespace {

// The three monthly totals add up to the last figure, 778.70 + 809.15 + 792.25 = 2,380.10, so
// finding this one string checks the column sums and the row sum together.
constexpr const char* kTotalRow = "Total spent        778.70     809.15     792.25   2,380.10";

// Screen rows by index: 0 holds the column letters, 1 to 21 the sheet, 22 and 23 the menu or a
// message, 24 the cell under the cursor. Index and sheet row agree only while the window starts at
// row 1. at() throws on a short screen instead of reading past its end.
std::string row(const HostRun& run, int r) { return run.rows.at(static_cast<size_t>(r)); }
bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The cell cursor to row n of column A (from A1).
std::string toRow(int n) {
  // The moves are relative: toRow(6) is five Downs and toRow(1) is empty. Started from row 4,
  // toRow(11) ends on row 14.
  std::string keys;
  for (int i = 1; i < n; ++i) keys += "{Down}";
  return keys;
}

// Each run starts a new host on BUDGET.CAL, so keys and undo state never carry over from one run
// to the next; only files saved in the sandbox do.
class HostCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    copySample(box, "BUDGET.CAL");
    // Right then Left ends on A1 with nothing changed, which makes this screen the reference for
    // the comparisons in the tests.
    before = run("{Right}{Left}");
    ASSERT_EQ(before.rows.size(), 25u);
    // A failed ASSERT here keeps the test body from running, so no test compares against a bad
    // reference.
    ASSERT_TRUE(has(row(before, 10), kTotalRow)) << row(before, 10);
  }
  HostRun run(const std::string& keys) {
    HostRun r = runHostKeys(box, keys, {"BUDGET.CAL"});
    // Status 3 means the keys ran out with the host still open. Scripts that end in /Q exit with 0
    // and have to call runHostKeys directly. EXPECT is used because ASSERT can't stand in a
    // function that returns a value.
    EXPECT_EQ(r.result.status, 3) << r.result.err;
    EXPECT_EQ(r.rows.size(), 25u);
    return r;
  }
  Sandbox box;
  HostRun before;
};

TEST_F(HostCommands, AnInsertedRowCountsInTheTotalAndDeletingItGivesTheTotalsBack) {
  // The new row 6 pushes Power to 7 and the totals from 10 to 11. With 100 in B6 the total goes
  // from 778.70 to 878.70.
  const std::string insert = toRow(6) + "/IR{Enter}{Enter}{Right}100{Enter}";
  const HostRun inserted = run(insert);
  EXPECT_TRUE(has(row(inserted, 6), "                     100.00")) << row(inserted, 6);
  EXPECT_TRUE(has(row(inserted, 7), "Power")) << row(inserted, 7);
  EXPECT_TRUE(has(row(inserted, 11), "Total spent        878.70")) << row(inserted, 11);
  EXPECT_TRUE(has(row(inserted, 14), "Left over          121.30")) << row(inserted, 14);

  const HostRun deleted = run(insert + "/DR{Enter}{Enter}{Left}");
  // Comparison stops at 21 because row 22 carries the command's message, which differs from the
  // reference.
  for (int r = 1; r <= 21; ++r) EXPECT_EQ(row(deleted, r), row(before, r)) << "row " << r;
  EXPECT_TRUE(has(row(deleted, 22), "Deleted.")) << row(deleted, 22);

  // /U takes back the delete, then (a copy kept once) says nothing is left.
  const HostRun undone = run(insert + "/DR{Enter}{Enter}/U");
  EXPECT_TRUE(has(row(undone, 11), "Total spent        878.70")) << row(undone, 11);
  EXPECT_TRUE(has(row(undone, 22), "Undone: the last Delete")) << row(undone, 22);
  const HostRun insertUndone = run(toRow(6) + "/IR{Enter}{Enter}/U");
  for (int r = 1; r <= 21; ++r) EXPECT_EQ(row(insertUndone, r), row(before, r)) << "row " << r;
  EXPECT_TRUE(has(row(insertUndone, 22), "Undone: the last Insert")) << row(insertUndone, 22);
}

TEST_F(HostCommands, DeletingACellAFormulaNeedsShowsErrAndSaysSo) {
  const HostRun deleted = run(toRow(4) + "/DR{Enter}{Enter}" + toRow(9));
  // Row 4 is the rent of 450.00: 778.70 - 450.00 = 328.70, and the total moves up from row 10 to
  // 9.
  EXPECT_TRUE(has(row(deleted, 9), "Total spent        328.70")) << row(deleted, 9);
  // The sheet's own formulas lost no cell: the total narrowed.
  EXPECT_TRUE(has(row(deleted, 22), "Deleted. Formulas that refer")) << row(deleted, 22);
  // The formula goes into B15, eleven Ups lead back to row 4, and deleting that row lifts the
  // formula to B14. From row 4, toRow(11) and Right land on it.
  const HostRun lost = run("{Right}" + toRow(15) +
                           "B4*2{Enter}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}"
                           "{Left}/DR{Enter}{Enter}" +
                           toRow(11) + "{Right}");
  EXPECT_TRUE(has(row(lost, 22), "1 formula(s) referred to deleted cells")) << row(lost, 22);
  EXPECT_TRUE(has(row(lost, 14), "ERROR")) << row(lost, 14);
  EXPECT_TRUE(has(row(lost, 24), "ERR*2")) << row(lost, 24);
  // ERR survives a save and a load.
  const HostRun saved = runHostKeys(box,
                                    "{Right}" + toRow(15) + "B4*2{Enter}{Home}" + toRow(4) +
                                        "/DR{Enter}{Enter}/SLOST.CAL {Enter}/Q",
                                    {"BUDGET.CAL"});
  ASSERT_EQ(saved.result.status, 0) << saved.result.err;
  const HostRun loaded = runHostKeys(box, "{Home}{Right}" + toRow(14), {"LOST.CAL"});
  EXPECT_TRUE(has(row(loaded, 24), "B14   ERR*2")) << row(loaded, 24);
  EXPECT_TRUE(has(row(loaded, 14), "ERROR")) << row(loaded, 14);
}

TEST_F(HostCommands, ReplicatedTotalsSumTheirOwnRows) {
  const std::string keys = "/BE5:E8{Enter}/RE4{Enter}E5:E8{Enter}";
  // Shows that the Blank really empties the totals; otherwise the comparison below would pass even
  // if Replicate did nothing.
  const HostRun cleared = run("/BE5:E8{Enter}{Right}");
  EXPECT_FALSE(has(row(cleared, 5), "634.15")) << row(cleared, 5);
  const HostRun copied = run(keys + "{Right}{Right}{Right}{Right}" + toRow(7));
  for (int r = 1; r <= 21; ++r) EXPECT_EQ(row(copied, r), row(before, r)) << "row " << r;
  EXPECT_TRUE(has(row(copied, 24), "E7    SUM(B7:D7)")) << row(copied, 24);
  const HostRun undone = run(keys + "/U");
  // Only the Replicate is taken back. The Blank before it stays, so E5 is still empty.
  EXPECT_EQ(row(undone, 5).find("634.15"), std::string::npos) << row(undone, 5);
  EXPECT_TRUE(has(row(undone, 22), "Undone: the last Replicate")) << row(undone, 22);
}

TEST_F(HostCommands, MovedItemsTakeTheTotalsAlong) {
  // Rows 4 to 8 land on 15 to 19, eleven further down, and the total in B10 stays put while its
  // range follows.
  const HostRun moved = run("/MA4:E8{Enter}A15{Enter}" + toRow(10) + "{Right}");
  EXPECT_TRUE(has(row(moved, 10), kTotalRow)) << row(moved, 10);
  EXPECT_TRUE(has(row(moved, 15), "Rent               450.00")) << row(moved, 15);
  EXPECT_TRUE(has(row(moved, 19), "Travel")) << row(moved, 19);
  EXPECT_TRUE(has(row(moved, 24), "B10   SUM(B15:B19)")) << row(moved, 24);
  const HostRun undone = run("/MA4:E8{Enter}A15{Enter}/U");
  for (int r = 1; r <= 21; ++r) EXPECT_EQ(row(undone, r), row(before, r)) << "row " << r;
}

TEST_F(HostCommands, WidthAndFormatSurviveASaveAndALoad) {
  const std::string change = "/WB1{Enter}14{Enter}/FB4:D8{Enter}$1{Enter}";
  const HostRun changed = run(change + "{Right}");
  // The format $1 shows a dollar sign and one decimal. Column B is three characters wider than
  // before, which accounts for the extra spaces.
  EXPECT_TRUE(has(row(changed, 4), "Rent                  $450.0")) << row(changed, 4);
  // The total is that of the numbers as typed, whatever their format.
  EXPECT_TRUE(has(row(changed, 10), "778.70")) << row(changed, 10);
  HostRun saved = runHostKeys(box, change + "/SFMT.CAL {Enter}/Q", {"BUDGET.CAL"});
  ASSERT_EQ(saved.result.status, 0) << saved.result.err;
  const HostRun loaded = runHostKeys(box, "{Right}", {"FMT.CAL"});
  // Row 0 is compared too, since a lost width would shift the column letters.
  for (int r = 0; r <= 21; ++r) EXPECT_EQ(row(loaded, r), row(changed, r)) << "row " << r;
  // /U takes back the format; the width stays (undo goes back once).
  const HostRun undone = run(change + "/U");
  EXPECT_TRUE(has(row(undone, 4), "Rent                  450.00")) << row(undone, 4);
  EXPECT_TRUE(has(row(undone, 22), "Undone: the last Format")) << row(undone, 22);
  // The width gets a run of its own because undo reaches only the last command.
  const HostRun noWidth = run("/WB1{Enter}14{Enter}/U");
  for (int r = 0; r <= 21; ++r) EXPECT_EQ(row(noWidth, r), row(before, r)) << "row " << r;
}

TEST_F(HostCommands, GoToMovesTheCursorAndTheWindow) {
  const HostRun gone = run("/GZ100{Enter}");
  EXPECT_TRUE(has(row(gone, 0), "Z")) << row(gone, 0);
  // The window scrolls until row 100 is its first sheet line, so screen row 1 no longer shows
  // sheet row 1.
  EXPECT_EQ(row(gone, 1).substr(0, 3), "100");
  EXPECT_EQ(row(gone, 24).substr(0, 4), "Z100");
  const HostRun back = run("/GZ100{Enter}/U");
  EXPECT_EQ(row(back, 1), row(before, 1));
  // The space after A1 rules out A10 to A19.
  EXPECT_EQ(row(back, 24).substr(0, 3), "A1 ");
}

TEST_F(HostCommands, TheMenuAndTheHelpNameEveryLetter) {
  // The script ends with the menu still open, so the captured screen shows it.
  const HostRun menu = run("/");
  const std::string rows = row(menu, 22) + row(menu, 23);
  for (const char* word :
       {"A Arrange", "L Load", "S Save", "C Configure", "P Print", "U Undo", "Q Quit", "I Insert",
        "D Delete", "R Replicate", "M Move", "B Blank", "W Width", "F Format", "G Goto"})
    EXPECT_TRUE(has(rows, word)) << word;
  std::string page;
  // Each script opens the help afresh and pages one further. The pages are joined, so a phrase may
  // move to another page but must stay within one row.
  for (const char* keys : {"{F1}", "{F1}{PgDn}", "{F1}{PgDn}{PgDn}", "{F1}{PgDn}{PgDn}{PgDn}"})
    for (const std::string& r : run(keys).rows) page += r + "\n";
  EXPECT_TRUE(has(page, "/R  Replicate")) << page;
  EXPECT_TRUE(has(page, "no fixed references")) << page;
  EXPECT_TRUE(has(page, "SUM(range)")) << page;
  EXPECT_TRUE(has(page, "/G  Go to")) << page;
}

TEST(HostEntry, UpDownAndTabStoreTheEntryAndMove) {
  Sandbox box;
  // Name goes into A1, Bob into A2, 12 into A3 and, after Tab, x into B3; Up then leaves the
  // cursor on B2.
  const HostRun r = runHostKeys(box, "Name{Down}Bob{Down}12{Tab}x{Up}");
  ASSERT_EQ(r.result.status, 3) << r.result.err;
  ASSERT_GE(r.rows.size(), 25u);
  EXPECT_EQ(testsupport::trimRight(r.rows[1]), "1  Name");
  EXPECT_EQ(testsupport::trimRight(r.rows[2]), "2  Bob");
  // Three characters for the row number and eleven for column A put the right-aligned 12.00
  // directly against the x that starts column B.
  EXPECT_EQ(testsupport::trimRight(r.rows[3]), "3        12.00x");
  EXPECT_EQ(r.rows[24].substr(0, 3), "B2 ");
}

}  // namespace
}  // namespace plix::e2e
