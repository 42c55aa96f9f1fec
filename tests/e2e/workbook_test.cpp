// The workbook as a user meets it in the host: the budget sample saved as
// .XLSX and loaded at another cell, a file that is no workbook, and a
// converter that is missing.
#include <gtest/gtest.h>

#include <cstdlib>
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

// The cell (col, row) of a saved sheet file as "type:line A|line B".
std::string savedCell(const std::string& bytes, int col, int row) {
  const std::vector<std::string> saved = fileLines(bytes);
  for (size_t i = 1; i + 4 < saved.size() && saved[i] != "END"; i += 5)
    if (saved[i] == std::to_string(col) && saved[i + 1] == std::to_string(row))
      return saved[i + 2].substr(0, 1) + ":" + saved[i + 3] + "|" + saved[i + 4];
  return "(no cell)";
}

TEST(Workbook, TheBudgetSavedAsAWorkbookLoadsAtAnotherCellWithItsFormulas) {
  Sandbox box;
  copySample(box, "BUDGET.CAL");
  const HostRun save = runHostKeys(box, "/LBUDGET.CAL{Enter}{Enter}/SBUDGET.XLSX{Enter}/Q");
  ASSERT_EQ(save.result.status, 0) << save.result.err;
  ASSERT_TRUE(box.exists("BUDGET.XLSX"));
  // An .XLSX file is a zip archive, and those begin with the letters PK.
  EXPECT_EQ(box.read("BUDGET.XLSX").substr(0, 2), "PK");
  EXPECT_EQ(box.tmpEntries(), 0);  // the private directory went with the run

  // A new run of the host, so the formulas can only come from the workbook. Loading at C3 moves
  // each cell by two columns and two rows: the title goes from A1 to C3, the rent from B4 to D6,
  // and the sum in E4 to G6, its range B4:D4 becoming D6:F6.
  const HostRun load = runHostKeys(box, "/LBUDGET.XLSX{Enter}C3{Enter}/SMOVEDBUD.CAL{Enter}/Q");
  ASSERT_EQ(load.result.status, 0) << load.result.err;
  const std::string moved = box.read("MOVEDBUD.CAL");
  EXPECT_EQ(savedCell(moved, 3, 3), "T:Household budget, first quarter 1990|");
  EXPECT_EQ(savedCell(moved, 4, 6), "V:450|450");
  EXPECT_EQ(savedCell(moved, 7, 6), "F:1350|SUM(D6:F6)");
  // A1 held the title before the move; the load must put nothing there.
  EXPECT_EQ(savedCell(moved, 1, 1), "(no cell)");

  // Without a start cell typed, the sheet comes back in its old place. Row 0 of the screen is the
  // column heading, so rows[4] is sheet row 4.
  const HostRun shown = runHostKeys(box, "/LBUDGET.XLSX{Enter}{Enter}");
  ASSERT_GE(shown.rows.size(), 5u);
  EXPECT_EQ(trimRight(shown.rows[4]),
            "4  Rent               450.00     450.00     450.00   1,350.00");
}

TEST(Workbook, AFileThatIsNoWorkbookIsAMessageAndTheSheetStays) {
  Sandbox box;
  box.write("BAD.XLSX", "this is no zip archive");
  // The 7 is entered first so that the failed load has a cell it could wrongly clear or overwrite.
  const HostRun run = runHostKeys(box, "7{Enter}/LBAD.XLSX{Enter}{Enter}");
  // The keys end without /Q, so the status is 3 and not the 0 of a normal quit.
  ASSERT_EQ(run.result.status, 3) << run.result.err;
  std::string screen;
  for (const std::string& row : run.rows) screen += row + "\n";
  EXPECT_NE(screen.find("Not converted: the file is no workbook (not a zip archive). Press ENTER."),
            std::string::npos)
      << screen;
  EXPECT_NE(run.rows[1].find("7.00"), std::string::npos) << run.rows[1];
}

TEST(Workbook, AMissingConverterIsAMessage) {
  Sandbox box;
  // The programs without plixconvert beside them.
  const char* bin = std::getenv("PLIX_BIN");
  // Building a std::string from a null pointer is undefined, so the test stops here when PLIX_BIN
  // is not set.
  ASSERT_NE(bin, nullptr);
  std::filesystem::create_directories(box.path("bin"));
  for (const char* f : {"plix2", "plix3", "plix4", "PLIX.MSG"})
    std::filesystem::copy_file(std::string(bin) + "/" + f, box.path("bin") + "/" + f);
  box.write("keys", "5{Enter}/SNEW.XLSX{Enter}");
  // Run by its full path in the copied directory, since the expected message names the converter
  // in the directory of the running program.
  const RunResult r = box.run(box.path("bin/plix2"), {{"PLIX_KEYS", box.path("keys")},
                                                      {"PLIX_SCREEN", box.path("screen")}});
  EXPECT_EQ(r.status, 3) << r.err;
  const std::string screen = box.read("screen");
  EXPECT_NE(screen.find("The workbook converter " + box.path("bin") + "/plixconvert cannot be"),
            std::string::npos)
      << screen;
  // The failed save must not leave a file under the workbook's name.
  EXPECT_FALSE(box.exists("NEW.XLSX"));
}

}  // namespace
}  // namespace plix::e2e
