// The host on a sample sheet as a newcomer uses it: Arrange of the budget's
// rows by a column, then Alt+Backspace, gives back the very sheet that was
// loaded, formulas and all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/acceptance_util.h"
#include "tests/support/screen_text.h"

namespace plix::e2e {
namespace {

using testsupport::trimRight;

// Sort the rows 4 to 8 (the items) by their column A, ascending.
const std::string kSortItems = "/A{Enter}A4:E8{Enter}{Enter}{Enter}";
const std::string kAltBackspace = "{@14}";

TEST(AcceptanceHost, ArrangeOfTheBudgetThenUndoGivesBackTheLoadedSheet) {
  Sandbox box;
  copySample(box, "BUDGET.CAL");
  const HostRun before = runHostKeys(box, "{Right}{Left}", {"BUDGET.CAL"});
  ASSERT_EQ(before.result.status, 3) << before.result.err;
  ASSERT_EQ(before.rows.size(), 25u);

  const HostRun sorted = runHostKeys(box, kSortItems + "{Right}{Left}", {"BUDGET.CAL"});
  ASSERT_EQ(sorted.result.status, 3) << sorted.result.err;
  ASSERT_EQ(sorted.rows.size(), 25u);
  const char* items[] = {"Food  ", "Phone ", "Power ", "Rent  ", "Travel"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(sorted.rows[4 + i].substr(3, 6), items[i]) << i;
  // Each row keeps its own total.
  EXPECT_NE(sorted.rows[7].find("Rent               450.00     450.00     450.00   1,350.00"),
            std::string::npos)
      << sorted.rows[7];
  // The totals below the sorted rows keep covering all of them.
  EXPECT_EQ(sorted.rows[10], before.rows[10]);
  EXPECT_NE(sorted.rows[10].find("Total spent        778.70     809.15     792.25   2,380.10"),
            std::string::npos)
      << sorted.rows[10];
  EXPECT_EQ(sorted.rows[13], before.rows[13]);

  const HostRun undone =
      runHostKeys(box, kSortItems + kAltBackspace + "{Right}{Left}", {"BUDGET.CAL"});
  ASSERT_EQ(undone.result.status, 3) << undone.result.err;
  ASSERT_EQ(undone.rows.size(), 25u);
  for (int r = 0; r < 22; ++r) EXPECT_EQ(undone.rows[r], before.rows[r]) << "row " << r + 1;
  EXPECT_NE(undone.rows[22].find("Undone: the last Arrange"), std::string::npos) << undone.rows[22];

  // Saved after the undo, the sheet is the sample byte for byte.
  const HostRun saved =
      runHostKeys(box, kSortItems + kAltBackspace + "/SAFTER.CAL {Enter}/Q", {"BUDGET.CAL"});
  ASSERT_EQ(saved.result.status, 0) << saved.result.err;
  EXPECT_EQ(box.read("AFTER.CAL"), sampleSheet("BUDGET.CAL"));
}

}  // namespace
}  // namespace plix::e2e
