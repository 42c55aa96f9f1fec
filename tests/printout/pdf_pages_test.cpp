// The PDF of a printout, read back as a user's tools read it: pdftotext
// gives back the printed lines, pdfinfo the pages and the paper, pdftotext
// -bbox where each word lies.  Needs poppler-utils.
#include "printout/pdf_pages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "printout/page_render.h"
#include "tests/printout/printer_types.h"

namespace plix {
namespace {

namespace fs = std::filesystem;

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

bool haveTool(const char* name) {
  return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

class PdfPages : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTool("pdftotext") || !haveTool("pdfinfo"))
      GTEST_SKIP() << "pdftotext and pdfinfo are missing (sudo apt-get install poppler-utils)";
    dir_ = fs::temp_directory_path() / ("plix-pdf-test-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // The PDF of bytes for the printer `codes`, written to a file; its path.
  std::string pdfOf(const std::string& bytes, Paper paper = Paper::kLetter,
                    const PrinterCodes& codes = epsonCodes()) {
    Printout p;
    std::string error, pdf;
    EXPECT_TRUE(renderPrintout(bytes, codes, paper, &p, &error)) << error;
    EXPECT_TRUE(writePdf(p, &pdf, &error)) << error;
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    const std::string path = (dir_ / ("out" + std::to_string(++n_) + ".pdf")).string();
    std::ofstream(path, std::ios::binary) << pdf;
    return path;
  }
  static std::string text(const std::string& path) {
    return run("pdftotext -layout '" + path + "' -");
  }
  static std::string info(const std::string& path, const std::string& key) {
    const std::string all = run("pdfinfo '" + path + "'");
    const std::regex line(key + ":\\s*([^\\n]*)");
    std::smatch m;
    return std::regex_search(all, m, line) ? m[1].str() : std::string();
  }

  fs::path dir_;
  int n_ = 0;
};

// The text's lines without trailing blanks and without the page break
// pdftotext ends each page with.
std::string lines(std::string t) {
  t = std::regex_replace(t, std::regex(" +\n"), "\n");
  t = std::regex_replace(t, std::regex("\f"), "");
  return t;
}
// And each run of blanks as one: pdftotext -layout places the words of a
// line by its guess at columns, which keeps the words and their order but
// not always the number of blanks between them.
std::string words(const std::string& t) { return std::regex_replace(lines(t), std::regex(" +"), " "); }

TEST_F(PdfPages, PdftotextGivesBackThePrintedLinesAndTheDosCharacters) {
  const std::string printed =
      "\xc9" + std::string(14, '\xcd') + "\xbb\r\n"
      "\xba Caf\x82 \xe1 \x9c" "5    \xba\r\n"
      "\xba \x1b" "EOK\x1b" "F  \x1b-1under\x1b-0 \xba\r\n"
      "\xc8" + std::string(14, '\xcd') + "\xbc\r\n\f";
  std::string rule;
  for (int i = 0; i < 14; ++i) rule += "\u2550";
  const std::string expected = "\u2554" + rule + "\u2557\n"
                               "\u2551 Caf\u00e9 \u00df \u00a35    \u2551\n"
                               "\u2551 OK  under \u2551\n"
                               "\u255a" + rule + "\u255d\n";
  const std::string path = pdfOf(printed, Paper::kA4);
  EXPECT_EQ(words(text(path)), words(expected));
  // With the cell width given, pdftotext puts every character in its
  // column: the lines come back exactly, behind the margin's one blank.
  EXPECT_EQ(lines(run("pdftotext -fixed 7.2 '" + path + "' -")),
            std::regex_replace(expected, std::regex("(^|\n)(.)"), "$1 $2"));
}

TEST_F(PdfPages, TheTextSurvivesTheWayToAPostScriptPrinter) {
  // No page has a transparency group, which makes Ghostscript print the page
  // as one bitmap once CUPS has put it in a form of its own.
  Printout p;
  std::string error, pdf;
  ASSERT_TRUE(renderPrintout("Caf\x82 total 12.50\r\n\f", epsonCodes(), Paper::kA4, &p, &error));
  ASSERT_TRUE(writePdf(p, &pdf, &error)) << error;
  EXPECT_EQ(pdf.find("/Transparency"), std::string::npos);
  const std::string pdftopdf = "/usr/lib/cups/filter/pdftopdf";
  if (!haveTool("gs") || !haveTool("ps2pdf") || !fs::exists(pdftopdf))
    GTEST_SKIP() << "Ghostscript or CUPS's filters are missing (sudo apt-get install cups)";
  // What CUPS does on the way to a PostScript printer (its pdftopdf filter,
  // then Ghostscript's ps2write), and what a PDF printer (cups-pdf) makes of
  // that.
  const std::string path = (dir_ / "in.pdf").string(), form = (dir_ / "form.pdf").string(),
                    ps = (dir_ / "out.ps").string(), back = (dir_ / "back.pdf").string();
  std::ofstream(path, std::ios::binary) << pdf;
  run("FINAL_CONTENT_TYPE=application/vnd.cups-postscript " + pdftopdf + " 1 user t 1 '' '" +
      path + "' > '" + form + "' 2>/dev/null && gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ps2write " +
      "-dLanguageLevel=2 -sOutputFile='" + ps + "' -c 'save pop' -f '" + form + "' && ps2pdf '" +
      ps + "' '" + back + "'");
  EXPECT_EQ(words(text(back)), "Caf\u00e9 total 12.50\n");
}

TEST_F(PdfPages, OnePagePerFormFeedAndTheLastPageAfterIt) {
  EXPECT_EQ(info(pdfOf("one\f\ftwo\fthree"), "Pages"), "4");
  EXPECT_EQ(info(pdfOf("one\ftwo\f"), "Pages"), "2");
  EXPECT_EQ(info(pdfOf(""), "Pages"), "1");  // a PDF has one page at least
}

TEST_F(PdfPages, ThePaperIsLetterOrA4) {
  EXPECT_EQ(info(pdfOf("x", Paper::kLetter), "Page size"), "612 x 792 pts (letter)");
  EXPECT_EQ(info(pdfOf("x", Paper::kA4), "Page size"), "595.276 x 841.89 pts (A4)");
}

TEST_F(PdfPages, EightyEightLinesAtEightLpiOnAnElevenInchPage) {
  std::string bytes = "\x1b" "0";
  std::string expected;
  for (int i = 1; i <= 88; ++i) {
    bytes += "line " + std::to_string(i) + "\r\n";
    expected += "line " + std::to_string(i) + "\n";
  }
  const std::string path = pdfOf(bytes + "\f");
  EXPECT_EQ(info(path, "Pages"), "1");
  EXPECT_EQ(words(text(path)), expected);
}

TEST_F(PdfPages, AHundredAndThirtyTwoColumnsAtSeventeenCpiFitThePageWidth) {
  std::string row;
  for (int i = 0; i < 132; i += 12) row += "col" + std::to_string(1000 + i).substr(1) + "-----";
  row.resize(132, '#');
  for (Paper paper : {Paper::kLetter, Paper::kA4}) {
    const std::string path = pdfOf("\x1bP\x0f" + row + "\r\n" + row + "\r\n\f", paper);
    EXPECT_EQ(words(text(path)), words(row + "\n" + row + "\n"));
    // Every word's box lies inside the page.
    const std::string boxes = run("pdftotext -bbox '" + path + "' -");
    const std::regex word("xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"");
    int words = 0;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
         it != std::sregex_iterator(); ++it, ++words) {
      EXPECT_GE(std::stod((*it)[1]), 0.0);
      EXPECT_LE(std::stod((*it)[2]), paperSize(paper).width);
    }
    EXPECT_GT(words, 0);
  }
}

}  // namespace
}  // namespace plix
