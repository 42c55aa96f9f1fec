// The PDF of a printout, read back as a user's tools read it: pdftotext
// gives back the printed lines, pdfinfo the pages and the paper, pdftotext
// -bbox where each word lies.  Needs poppler-utils.
#include "printout/pdf_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "printout/page_render.h"
#include "tests/printout/printer_types.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/scratch_dir.h"

namespace plix {
namespace {

namespace fs = std::filesystem;
using testsupport::commandOutput;
using testsupport::haveTools;
using testsupport::pdfInfo;
using testsupport::pdfText;
using testsupport::printedWords;
using testsupport::trimmedLines;

class PdfPages : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTools({"pdftotext", "pdfinfo"}))
      GTEST_SKIP() << "pdftotext and pdfinfo are missing (sudo apt-get install poppler-utils)";
  }

  // The PDF of bytes for the printer `codes`.
  static std::string pdfBytes(const std::string& bytes, Paper paper = Paper::kLetter,
                              const PrinterCodes& codes = epsonCodes()) {
    Printout p;
    std::string error, pdf;
    EXPECT_TRUE(renderPrintout(bytes, codes, paper, &p, &error)) << error;
    EXPECT_TRUE(writePdf(p, &pdf, &error)) << error;
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    return pdf;
  }
  // The same, written to a file of the test's directory; its path.
  std::string pdfOf(const std::string& bytes, Paper paper = Paper::kLetter) {
    const std::string path = (dir_.path() / ("out" + std::to_string(++n_) + ".pdf")).string();
    std::ofstream(path, std::ios::binary) << pdfBytes(bytes, paper);
    return path;
  }

  testsupport::TempDir dir_;
  int n_ = 0;
};

TEST_F(PdfPages, PdftotextGivesBackThePrintedLinesAndTheDosCharacters) {
  const std::string printed = "\xc9" + std::string(14, '\xcd') +
                              "\xbb\r\n"
                              "\xba Caf\x82 \xe1 \x9c"
                              "5    \xba\r\n"
                              "\xba \x1b"
                              "EOK\x1b"
                              "F  \x1b-1under\x1b-0 \xba\r\n"
                              "\xc8" +
                              std::string(14, '\xcd') + "\xbc\r\n\f";
  std::string rule;
  for (int i = 0; i < 14; ++i) rule += "\u2550";
  const std::string expected = "\u2554" + rule +
                               "\u2557\n"
                               "\u2551 Caf\u00e9 \u00df \u00a35    \u2551\n"
                               "\u2551 OK  under \u2551\n"
                               "\u255a" +
                               rule + "\u255d\n";
  const std::string path = pdfOf(printed, Paper::kA4);
  EXPECT_EQ(printedWords(pdfText(path)), printedWords(expected));
  // With the cell width given, pdftotext puts every character in its
  // column: the lines come back exactly, behind the margin's one blank.
  std::string margined;
  for (size_t at = 0, end; (end = expected.find('\n', at)) != std::string::npos; at = end + 1)
    margined += " " + expected.substr(at, end + 1 - at);
  EXPECT_EQ(trimmedLines(pdfText(path, "-fixed 7.2")), margined);
}

TEST_F(PdfPages, TheTextSurvivesTheWayToAPostScriptPrinter) {
  // No page has a transparency group, which makes Ghostscript print the page
  // as one bitmap once CUPS has put it in a form of its own.
  const std::string pdf = pdfBytes("Caf\x82 total 12.50\r\n\f", Paper::kA4);
  EXPECT_EQ(pdf.find("/Transparency"), std::string::npos);
  const std::string pdftopdf = "/usr/lib/cups/filter/pdftopdf";
  if (!haveTools({"gs", "ps2pdf"}) || !fs::exists(pdftopdf))
    GTEST_SKIP() << "Ghostscript or CUPS's filters are missing (sudo apt-get install cups)";
  // What CUPS does on the way to a PostScript printer (its pdftopdf filter,
  // then Ghostscript's ps2write), and what a PDF printer (cups-pdf) makes of
  // that.
  const std::string path = (dir_.path() / "in.pdf").string(),
                    form = (dir_.path() / "form.pdf").string(),
                    ps = (dir_.path() / "out.ps").string(),
                    back = (dir_.path() / "back.pdf").string();
  std::ofstream(path, std::ios::binary) << pdf;
  commandOutput("FINAL_CONTENT_TYPE=application/vnd.cups-postscript " + pdftopdf +
                " 1 user t 1 '' '" + path + "' > '" + form + "' 2>/dev/null && gs -q -dNOPAUSE " +
                "-dBATCH -dSAFER -sDEVICE=ps2write -dLanguageLevel=2 -sOutputFile='" + ps +
                "' -c 'save pop' -f '" + form + "' && ps2pdf '" + ps + "' '" + back + "'");
  EXPECT_EQ(printedWords(pdfText(back)), "Caf\u00e9 total 12.50\n");
}

TEST_F(PdfPages, OnePagePerFormFeedAndTheLastPageAfterIt) {
  EXPECT_EQ(pdfInfo(pdfOf("one\f\ftwo\fthree"), "Pages"), "4");
  EXPECT_EQ(pdfInfo(pdfOf("one\ftwo\f"), "Pages"), "2");
  EXPECT_EQ(pdfInfo(pdfOf(""), "Pages"), "1");  // a PDF has one page at least
}

TEST_F(PdfPages, ThePaperIsLetterOrA4) {
  EXPECT_EQ(pdfInfo(pdfOf("x", Paper::kLetter), "Page size"), "612 x 792 pts (letter)");
  EXPECT_EQ(pdfInfo(pdfOf("x", Paper::kA4), "Page size"), "595.276 x 841.89 pts (A4)");
}

TEST_F(PdfPages, EightyEightLinesAtEightLpiOnAnElevenInchPage) {
  std::string bytes =
      "\x1b"
      "0";
  std::string expected;
  for (int i = 1; i <= 88; ++i) {
    bytes += "line " + std::to_string(i) + "\r\n";
    expected += "line " + std::to_string(i) + "\n";
  }
  const std::string path = pdfOf(bytes + "\f");
  EXPECT_EQ(pdfInfo(path, "Pages"), "1");
  EXPECT_EQ(printedWords(pdfText(path)), expected);
}

TEST_F(PdfPages, AHundredAndThirtyTwoColumnsAtSeventeenCpiFitThePageWidth) {
  std::string row;
  for (int i = 0; i < 132; i += 12) row += "col" + std::to_string(1000 + i).substr(1) + "-----";
  row.resize(132, '#');
  for (Paper paper : {Paper::kLetter, Paper::kA4}) {
    const std::string path = pdfOf("\x1bP\x0f" + row + "\r\n" + row + "\r\n\f", paper);
    EXPECT_EQ(printedWords(pdfText(path)), printedWords(row + "\n" + row + "\n"));
    // Every word's box lies inside the page.
    const auto edges = testsupport::wordEdges(path);
    EXPECT_FALSE(edges.empty());
    for (const auto& [left, right] : edges) {
      EXPECT_GE(left, 0.0);
      EXPECT_LE(right, paperSize(paper).width);
    }
  }
}

}  // namespace
}  // namespace plix
