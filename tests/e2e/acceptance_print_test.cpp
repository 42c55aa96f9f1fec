// Printing a sample sheet as a newcomer does it: /P with ALL, the width, the
// lines per page, borders and heading rows, to a disk file and to the printer
// that PLIX_PRINTER names.  The printout is checked against the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/acceptance_util.h"
#include "tests/support/screen_text.h"
#include "tests/support/sheet_lines.h"

namespace plix::e2e {
namespace {

using testsupport::fileLines;
using testsupport::trimRight;

// /P: ALL, width 80, `lines` lines a page (typed over the 58 shown), options
// B H, heading rows 1 to 2, then the destination keys.
std::string printKeys(const std::string& lines, const std::string& destination) {
  return "/P{Enter}{Enter}" + lines + "{Del}{Enter}B H{Enter}1{Enter}2{Enter}" + destination;
}

// The pages of a printout: split at the form feeds, the last (empty after the
// final eject) left out.
std::vector<std::string> pagesOf(const std::string& printout) {
  std::vector<std::string> pages;
  size_t begin = 0;
  for (size_t ff; (ff = printout.find('\f', begin)) != std::string::npos; begin = ff + 1)
    pages.push_back(printout.substr(begin, ff - begin));
  EXPECT_EQ(begin, printout.size()) << "the printout does not end with a form feed";
  return pages;
}

TEST(AcceptancePrint, BudgetToADiskFileShowsWhatTheScreenShows) {
  Sandbox box;
  copySample(box, "BUDGET.CAL");
  // The screen of the loaded sheet, to compare with.
  const HostRun shown = runHostKeys(box, "", {"BUDGET.CAL"});
  ASSERT_EQ(shown.result.status, 3) << shown.result.err;
  ASSERT_GE(shown.rows.size(), 14u);

  const HostRun printed = runHostKeys(box, printKeys("58", "DOUT.PRN{Enter}/Q"), {"BUDGET.CAL"},
                                      {{"PLIX_PRINTER", ""}});
  ASSERT_EQ(printed.result.status, 0) << printed.result.err;
  const std::vector<std::string> pages = pagesOf(box.read("OUT.PRN"));
  ASSERT_EQ(pages.size(), 1u);  // the 13 rows fit on one page of 58 lines
  const std::vector<std::string> lines = fileLines(pages[0]);
  ASSERT_GE(lines.size(), 14u);
  // The column letters and every row as the screen shows them: the print's
  // row-number border is 5 characters wide, the screen's 3, and the screen
  // goes on to columns beyond the used area.
  auto cells = [](const std::string& row, size_t border) {
    return row.size() > border ? trimRight(row.substr(border)) : std::string();
  };
  for (size_t r = 0; r < 14; ++r) {
    const std::string part = cells(lines[r], 5);
    EXPECT_EQ(cells(shown.rows[r], 3).substr(0, part.size()), part) << "row " << r;
    EXPECT_EQ(trimRight(lines[r].substr(0, 5)), trimRight(shown.rows[r].substr(0, 3)))
        << "row " << r;
  }
  EXPECT_EQ(trimRight(lines[0]), "           A            B          C          D          E");
  EXPECT_NE(lines[12].find("Income           1,000.00   1,000.00   1,150.00   3,150.00"),
            std::string::npos);
  EXPECT_EQ(box.tmpEntries(), 0);
}

TEST(AcceptancePrint, EveryPageHasTheLettersAndTheHeadingRowsAndThePrinterGetsTheSameBytes) {
  Sandbox box;
  copySample(box, "BUDGET.CAL");
  // Eight lines a page, so that the budget takes three pages.
  HostRun run =
      runHostKeys(box, printKeys("8", "DOUT.PRN{Enter}/Q"), {"BUDGET.CAL"}, {{"PLIX_PRINTER", ""}});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string disk = box.read("OUT.PRN");
  const std::vector<std::string> pages = pagesOf(disk);
  ASSERT_EQ(pages.size(), 3u) << disk;
  const char* firstRow[] = {"1    Household budget", "8    Travel", "13   Left over"};
  for (size_t p = 0; p < pages.size(); ++p) {
    const std::vector<std::string> lines = fileLines(pages[p]);
    ASSERT_GE(lines.size(), 4u) << p;
    EXPECT_LE(lines.size(), 8u) << p;
    EXPECT_EQ(trimRight(lines[0]), "           A            B          C          D          E")
        << p;
    EXPECT_EQ(lines[1].substr(0, 41), "1    Household budget, first quarter 1990") << p;
    EXPECT_EQ(trimRight(lines[2]), "2") << p;
    // After the heading, the page's own rows; the first page's start is the
    // heading itself.
    const std::string own = p == 0 ? lines[1] : lines[3];
    EXPECT_EQ(own.substr(0, std::string(firstRow[p]).size()), firstRow[p]) << p;
  }

  // The same print to the printer: the printer file gets the same bytes,
  // after what it held.
  box.write("printer", "earlier job\n");
  run = runHostKeys(box, printKeys("8", "P/Q"), {"BUDGET.CAL"},
                    {{"PLIX_PRINTER", box.path("printer")}});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(box.read("printer"), "earlier job\n" + disk);
  EXPECT_EQ(box.tmpEntries(), 0);
}

}  // namespace
}  // namespace plix::e2e
