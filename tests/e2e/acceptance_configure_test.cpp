// The size of the sheet as a newcomer sets it: /C M on a sheet of entries
// clears it for a 100 by 150 sheet whose last cell takes an entry and is
// saved; /C S PLIX makes the next start in that directory use the size, and
// a profile saved under another name does so from anywhere with --profile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/acceptance_util.h"
#include "tests/support/screen_text.h"
#include "tests/support/sheet_lines.h"

namespace plix::e2e {
namespace {

using testsupport::fileLines;
using testsupport::trimRight;

std::string repeat(const std::string& key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key;
  return s;
}

// Far past the sheet's last column and row: the cursor stops at the last cell.
const std::string kToTheEnd = repeat("{Right}", 120) + repeat("{Down}", 170);

// /C M with the sheet's question answered, 100 columns and 150 rows.
const std::string kHundredByHundredFifty = "/CMY100{Enter}150{Enter}";

bool hasLine(const std::string& file, const std::string& line) {
  for (const std::string& l : fileLines(file))
    if (l == line) return true;
  return false;
}

TEST(AcceptanceConfigure, ANewSizeClearsTheSheetAndItsLastCellIsSaved) {
  Sandbox box;
  // Two entries (a sheet with A1 alone would count as empty and be cleared
  // without the question).
  const HostRun run =
      runHostKeys(box, "Rent{Enter}{Right}450{Enter}" + kHundredByHundredFifty +
                           "SPLIX{Enter}{Esc}" + kToTheEnd + "far{Enter}/SBIG.CAL{Enter}/Q");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string profile = box.read("PLIX.PRO");
  EXPECT_TRUE(hasLine(profile, "MAXIMUM COLUMNS 100")) << profile;
  EXPECT_TRUE(hasLine(profile, "MAXIMUM LINES 150")) << profile;
  // The saved sheet holds the one cell at CV150 and nothing of the budget.
  const std::vector<std::string> big = fileLines(box.read("BIG.CAL"));
  ASSERT_GE(big.size(), 6u);
  EXPECT_EQ(big[1], "100");
  EXPECT_EQ(big[2], "150");
  EXPECT_EQ(big[4], "far");
  EXPECT_EQ(big[6], "END");
  EXPECT_EQ(box.read("BIG.CAL").find("Rent"), std::string::npos);
}

TEST(AcceptanceConfigure, TheNextStartHereHasTheSizeOfPlixPro) {
  Sandbox box;
  HostRun run = runHostKeys(box, kHundredByHundredFifty + "SPLIX{Enter}{Esc}/Q");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_TRUE(box.exists("PLIX.PRO"));
  run = runHostKeys(box, kToTheEnd + "far{Enter}");
  ASSERT_EQ(run.result.status, 3) << run.result.err;
  ASSERT_EQ(run.rows.size(), 25u);
  EXPECT_EQ(trimRight(run.rows[24]), "CV150 far");
  EXPECT_EQ(trimRight(run.rows[0]).substr(trimRight(run.rows[0]).size() - 2), "CV");
  EXPECT_EQ(trimRight(run.rows[21]).substr(0, 3), "150");
  // Without the profile the sheet is the usual 64 by 256 again.
  std::filesystem::remove(box.path("PLIX.PRO"));
  run = runHostKeys(box, kToTheEnd + "x{Enter}");
  EXPECT_EQ(trimRight(run.rows[24]).substr(0, 6), "BL171 ");
}

TEST(AcceptanceConfigure, AProfileSavedUnderAnotherNameWorksFromAnywhere) {
  Sandbox box;
  HostRun run = runHostKeys(box, kHundredByHundredFifty + "SWORK{Enter}{Esc}/Q");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_TRUE(box.exists("WORK.PRO"));
  EXPECT_FALSE(box.exists("PLIX.PRO"));
  // Another directory, the profile named by its path.
  Sandbox elsewhere;
  run = runHostKeys(elsewhere, kToTheEnd + "far{Enter}", {"--profile", box.path("WORK.PRO")});
  ASSERT_EQ(run.result.status, 3) << run.result.err;
  ASSERT_EQ(run.rows.size(), 25u);
  EXPECT_EQ(trimRight(run.rows[24]), "CV150 far");
}

}  // namespace
}  // namespace plix::e2e
