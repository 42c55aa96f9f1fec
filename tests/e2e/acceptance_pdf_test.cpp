// Printing for the printers of today, from the host as a user does it: the
// printout laid out as PDF pages, to the file PLIX_PRINTER names, to a print
// file named .PDF and to lp, read back with pdftotext and pdfinfo
// (poppler-utils).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tests/e2e/acceptance_util.h"
#include "tests/support/pdf_tools.h"

namespace plix::e2e {
namespace {

using testsupport::pdfPages;
using testsupport::pdfText;
using testsupport::printedWords;

int formFeeds(const std::string& s) {
  return static_cast<int>(std::count(s.begin(), s.end(), '\f'));
}

class AcceptancePdf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::haveTools({"pdftotext", "pdfinfo"}))
      GTEST_SKIP() << "pdftotext and pdfinfo are missing (sudo apt-get install poppler-utils)";
  }
  // /P with width, lines and options answered, then the destination keys.
  static std::string print(const std::string& width, const std::string& lines,
                           const std::string& options, const std::string& destination) {
    return "/P{Enter}" + width + "{Del}{Del}{Enter}" + lines + "{Del}{Del}{Enter}" + options +
           "{Enter}" + destination;
  }
  Sandbox box;
};

TEST_F(AcceptancePdf, TheSamplesPrintedToAPdfFileGiveBackTheirLines) {
  for (const char* sheet : {"BUDGET.CAL", "MARKS.CAL", "SAVINGS.CAL"}) {
    copySample(box, sheet);
    // The same print to a raw print file and to the PDF that PLIX_PRINTER names.
    const std::string name = std::string(sheet).substr(0, std::string(sheet).find('.'));
    const HostRun run = runHostKeys(
        box,
        print("80", "20", "B", "D" + name + ".PRN{Enter}") + print("80", "20", "B", "P") + "/Q",
        {sheet}, {{"PLIX_PRINTER", box.path(name + ".pdf")}});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    const std::string raw = box.read(name + ".PRN");
    ASSERT_FALSE(raw.empty()) << sheet;
    EXPECT_EQ(printedWords(pdfText(box.path(name + ".pdf"))), printedWords(raw)) << sheet;
    EXPECT_EQ(pdfPages(box.path(name + ".pdf")), formFeeds(raw)) << sheet;
  }
}

TEST_F(AcceptancePdf, APrintFileNamedPdfHasOnePagePerFormFeed) {
  copySample(box, "BUDGET.CAL");
  const HostRun run = runHostKeys(
      box, print("80", "5", "", "DOUT.PRN{Enter}") + print("80", "5", "", "DOUT.PDF{Enter}") + "/Q",
      {"BUDGET.CAL"}, {{"PLIX_PRINTER", ""}});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string raw = box.read("OUT.PRN");
  EXPECT_EQ(formFeeds(raw), 3);  // 13 rows, 5 a page
  EXPECT_EQ(pdfPages(box.path("OUT.PDF")), 3);
  EXPECT_EQ(printedWords(pdfText(box.path("OUT.PDF"))), printedWords(raw));
  EXPECT_EQ(box.tmpEntries(), 0);
}

TEST_F(AcceptancePdf, SeventeenCpiPutsAHundredAndThirtyTwoColumnsOnThePageWidth) {
  // Twelve columns of 11 characters: 132 a line; the setup key C sends the
  // Epson's 17-cpi string.
  Cells cells;
  for (int c = 1; c <= 12; ++c) cells[{c, 1}] = std::to_string(c);
  box.write("WIDE.CAL", valueSheet(cells, settingsTail(box)));
  const HostRun run = runHostKeys(box,
                                  print("132", "58", "S", "CDOUT.PRN{Enter}") +
                                      print("132", "58", "S", "CDOUT.PDF{Enter}") + "/Q",
                                  {"WIDE.CAL"}, {{"PLIX_PRINTER", ""}, {"PLIX_PAPER", "letter"}});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string raw = box.read("OUT.PRN");
  ASSERT_EQ(raw.rfind("\x1bP\x0f", 0), 0u);
  const std::string line = raw.substr(3, raw.find('\r') - 3);
  ASSERT_EQ(line.size(), 132u) << raw;
  EXPECT_EQ(printedWords(pdfText(box.path("OUT.PDF"))), printedWords(raw.substr(3)));
  // Every word lies inside the page's width of 612 points.
  const auto edges = testsupport::wordEdges(box.path("OUT.PDF"));
  const int words = static_cast<int>(edges.size());
  double right = 0;
  for (const auto& e : edges) right = std::max(right, e.second);
  EXPECT_EQ(words, 12);
  EXPECT_GT(right, 500);
  EXPECT_LT(right, 612);
}

TEST_F(AcceptancePdf, EightLpiPutsEightyEightLinesOnAnElevenInchPage) {
  // The printer's init string is the Epson's 8-lpi code: 87 rows and the
  // line after the last, 88 lines a page, one Letter page.
  Cells cells;
  for (int r = 1; r <= 87; ++r) cells[{1, r}] = std::to_string(r);
  box.write("TALL.CAL", valueSheet(cells, settingsTail(box)));
  box.write("EIGHT.PRO", "PRINTER INIT [27]0\r\n");
  const HostRun run = runHostKeys(
      box,
      print("80", "88", "", "DOUT.PRN{Enter}") + print("80", "88", "", "DOUT.PDF{Enter}") + "/Q",
      {"--profile", "EIGHT.PRO", "TALL.CAL"}, {{"PLIX_PRINTER", ""}, {"PLIX_PAPER", "letter"}});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string raw = box.read("OUT.PRN");
  ASSERT_EQ(raw.rfind("\x1b"
                      "0",
                      0),
            0u)
      << raw.substr(0, 10);
  EXPECT_EQ(formFeeds(raw), 1);
  EXPECT_EQ(pdfPages(box.path("OUT.PDF")), 1);
  const std::string text = pdfText(box.path("OUT.PDF"));
  EXPECT_EQ(printedWords(text), printedWords(raw.substr(2)));
  EXPECT_NE(text.find("87.00"), std::string::npos);
}

TEST_F(AcceptancePdf, WithNoSettingThePdfGoesToLpAndAFailingLpIsReportedOnce) {
  copySample(box, "BUDGET.CAL");
  // A stand-in for lp first on the PATH: it keeps what it is given.
  std::filesystem::create_directory(box.path("bin"));
  box.write("bin/lp", "#!/bin/sh\ncat > \"$LP_OUT\"\nexit \"${LP_STATUS:-0}\"\n");
  ::chmod(box.path("bin/lp").c_str(), 0755);
  const std::string path = box.path("bin") + ":" + std::getenv("PATH");
  HostRun run =
      runHostKeys(box, print("80", "58", "", "P") + "/Q", {"BUDGET.CAL"},
                  {{"PLIX_PRINTER", ""}, {"PATH", path}, {"LP_OUT", box.path("job.pdf")}});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(pdfPages(box.path("job.pdf")), 1);
  EXPECT_NE(pdfText(box.path("job.pdf")).find("Household budget"), std::string::npos);

  // An lp that fails: the print says so once, and waits for ENTER.
  run = runHostKeys(
      box, print("80", "58", "", "P"), {"BUDGET.CAL"},
      {{"PLIX_PRINTER", ""}, {"PATH", path}, {"LP_OUT", box.path("job2.pdf")}, {"LP_STATUS", "1"}});
  EXPECT_EQ(run.result.status, 3);  // the script ends at that wait
  std::string screen;
  for (const std::string& row : run.rows) screen += row + "\n";
  EXPECT_NE(screen.find("reported an error"), std::string::npos) << screen;
}

TEST_F(AcceptancePdf, WithNoFontThePrintSaysSoAndLeavesTheOldFiles) {
  copySample(box, "BUDGET.CAL");
  // fontconfig with no font at all.
  box.write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  box.write("OUT.PDF", "older");
  box.write("printer.pdf", "older");
  auto screenOf = [](const HostRun& run) {
    std::string screen;
    for (const std::string& row : run.rows) screen += row + "\n";
    return screen;
  };
  HostRun run = runHostKeys(box, print("80", "58", "", "DOUT.PDF{Enter}O"), {"BUDGET.CAL"},
                            {{"PLIX_PRINTER", ""}, {"FONTCONFIG_FILE", box.path("fonts.conf")}});
  EXPECT_EQ(run.result.status, 3);  // the script ends at the wait for ENTER
  EXPECT_NE(screenOf(run).find("The PDF could not be made"), std::string::npos) << screenOf(run);
  EXPECT_EQ(box.read("OUT.PDF"), "older");
  // To the printer: the job fails, once, and the file is as it was.
  run = runHostKeys(
      box, print("80", "58", "", "P"), {"BUDGET.CAL"},
      {{"PLIX_PRINTER", box.path("printer.pdf")}, {"FONTCONFIG_FILE", box.path("fonts.conf")}});
  EXPECT_EQ(run.result.status, 3);
  EXPECT_NE(screenOf(run).find("reported an error"), std::string::npos) << screenOf(run);
  EXPECT_EQ(box.read("printer.pdf"), "older");
  EXPECT_EQ(box.tmpEntries(), 0);
  for (const char* left : {"PLIX", ".plix-pdf"})
    for (const auto& e : std::filesystem::directory_iterator(box.dir()))
      EXPECT_NE(e.path().filename().string().rfind(left, 0), 0u) << e.path();
}

}  // namespace
}  // namespace plix::e2e
