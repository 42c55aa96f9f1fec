// Printing for the printers of today, from the host as a user does it: the
// printout laid out as PDF pages, to the file PLIX_PRINTER names, to a print
// file named .PDF and to lp, read back with pdftotext and pdfinfo
// (poppler-utils).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <map>
#include <regex>
#include <string>

#include "tests/e2e/acceptance_util.h"

namespace plix::e2e {
namespace {

std::string output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

bool havePoppler() { return std::system("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null") == 0; }

int pagesOf(const Sandbox& box, const std::string& pdf) {
  const std::string info = output("pdfinfo '" + box.path(pdf) + "'");
  std::smatch m;
  return std::regex_search(info, m, std::regex("Pages:\\s*([0-9]+)")) ? std::stoi(m[1]) : -1;
}

// A printout as lines of words: blanks at the ends of lines, empty lines,
// form feeds and carriage returns dropped, each run of blanks one blank
// (pdftotext -layout keeps the words and their lines, and guesses the blanks
// between them).
std::string wordsOf(std::string text) {
  text = std::regex_replace(text, std::regex("[\r\f]"), "\n");
  text = std::regex_replace(text, std::regex("[ ]+"), " ");
  text = std::regex_replace(text, std::regex(" \n|\n "), "\n");
  text = std::regex_replace(text, std::regex("\n+"), "\n");
  return std::regex_replace(text, std::regex("^[\n ]+| $"), "");
}

std::string pdfText(const Sandbox& box, const std::string& pdf) {
  return output("pdftotext -layout '" + box.path(pdf) + "' -");
}

int formFeeds(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\f')); }

class AcceptancePdf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!havePoppler()) GTEST_SKIP() << "pdftotext and pdfinfo are missing (sudo apt-get install poppler-utils)";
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
        box, print("80", "20", "B", "D" + name + ".PRN{Enter}") + print("80", "20", "B", "P") + "/Q",
        {sheet}, {{"PLIX_PRINTER", box.path(name + ".pdf")}});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    const std::string raw = box.read(name + ".PRN");
    ASSERT_FALSE(raw.empty()) << sheet;
    EXPECT_EQ(wordsOf(pdfText(box, name + ".pdf")), wordsOf(raw)) << sheet;
    EXPECT_EQ(pagesOf(box, name + ".pdf"), formFeeds(raw)) << sheet;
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
  EXPECT_EQ(pagesOf(box, "OUT.PDF"), 3);
  EXPECT_EQ(wordsOf(pdfText(box, "OUT.PDF")), wordsOf(raw));
  EXPECT_EQ(box.tmpEntries(), 0);
}

TEST_F(AcceptancePdf, SeventeenCpiPutsAHundredAndThirtyTwoColumnsOnThePageWidth) {
  // Twelve columns of 11 characters: 132 a line; the setup key C sends the
  // Epson's 17-cpi string.
  Cells cells;
  for (int c = 1; c <= 12; ++c) cells[{c, 1}] = std::to_string(c);
  box.write("WIDE.CAL", valueSheet(cells, settingsTail(box)));
  const HostRun run = runHostKeys(
      box, print("132", "58", "S", "CDOUT.PRN{Enter}") + print("132", "58", "S", "CDOUT.PDF{Enter}") + "/Q",
      {"WIDE.CAL"}, {{"PLIX_PRINTER", ""}, {"PLIX_PAPER", "letter"}});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string raw = box.read("OUT.PRN");
  ASSERT_EQ(raw.rfind("\x1bP\x0f", 0), 0u);
  const std::string line = raw.substr(3, raw.find('\r') - 3);
  ASSERT_EQ(line.size(), 132u) << raw;
  EXPECT_EQ(wordsOf(pdfText(box, "OUT.PDF")), wordsOf(raw.substr(3)));
  // Every word lies inside the page's width of 612 points.
  const std::string boxes = output("pdftotext -bbox '" + box.path("OUT.PDF") + "' -");
  const std::regex word("xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"");
  int words = 0;
  double right = 0;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator();
       ++it, ++words)
    right = std::max(right, std::stod((*it)[2]));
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
      box, print("80", "88", "", "DOUT.PRN{Enter}") + print("80", "88", "", "DOUT.PDF{Enter}") + "/Q",
      {"--profile", "EIGHT.PRO", "TALL.CAL"}, {{"PLIX_PRINTER", ""}, {"PLIX_PAPER", "letter"}});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string raw = box.read("OUT.PRN");
  ASSERT_EQ(raw.rfind("\x1b" "0", 0), 0u) << raw.substr(0, 10);
  EXPECT_EQ(formFeeds(raw), 1);
  EXPECT_EQ(pagesOf(box, "OUT.PDF"), 1);
  const std::string text = pdfText(box, "OUT.PDF");
  EXPECT_EQ(wordsOf(text), wordsOf(raw.substr(2)));
  EXPECT_NE(text.find("87.00"), std::string::npos);
}

TEST_F(AcceptancePdf, WithNoSettingThePdfGoesToLpAndAFailingLpIsReportedOnce) {
  copySample(box, "BUDGET.CAL");
  // A stand-in for lp first on the PATH: it keeps what it is given.
  std::filesystem::create_directory(box.path("bin"));
  box.write("bin/lp", "#!/bin/sh\ncat > \"$LP_OUT\"\nexit \"${LP_STATUS:-0}\"\n");
  ::chmod(box.path("bin/lp").c_str(), 0755);
  const std::string path = box.path("bin") + ":" + std::getenv("PATH");
  HostRun run = runHostKeys(box, print("80", "58", "", "P") + "/Q", {"BUDGET.CAL"},
                            {{"PLIX_PRINTER", ""}, {"PATH", path}, {"LP_OUT", box.path("job.pdf")}});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(pagesOf(box, "job.pdf"), 1);
  EXPECT_NE(pdfText(box, "job.pdf").find("Household budget"), std::string::npos);

  // An lp that fails: the print says so once, and waits for ENTER.
  run = runHostKeys(box, print("80", "58", "", "P"), {"BUDGET.CAL"},
                    {{"PLIX_PRINTER", ""}, {"PATH", path}, {"LP_OUT", box.path("job2.pdf")},
                     {"LP_STATUS", "1"}});
  EXPECT_EQ(run.result.status, 3);  // the script ends at that wait
  std::string screen;
  for (const std::string& row : run.rows) screen += row + "\n";
  EXPECT_NE(screen.find("reported an error"), std::string::npos) << screen;
}

}  // namespace
}  // namespace plix::e2e
