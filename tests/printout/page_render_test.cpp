// The renderer: bytes for a printer type in, the pages' ink runs out, one
// table of cases, each with the dump of the pages it must give.
#include "printout/page_render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/printout/printer_types.h"

namespace plix {
namespace {

using namespace std::string_literals;

// A number as the dumps show it: at most three decimals, no trailing zeros.
std::string num(double v) {
  char buf[32];
  // Adding 0.0 turns a negative zero into a plain one, so a tiny negative offset such as -0.0001
  // prints as 0 and not as -0. A 17-cpi cell, 72 / 17 = 4.23529, prints as 4.235.
  std::snprintf(buf, sizeof buf, "%.3f", std::round(v * 1000) / 1000 + 0.0);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  // The point stops the loop above, so zeros before it survive: 10.000 becomes "10." there and
  // "10" here.
  if (s.back() == '.') s.pop_back();
  return s;
}

// One line per run: page, top, x from the print line's start, cell width,
// line height, B (bold) and U (underline), then the text (control-range
// characters as \xNN).  Then the pages and the dropped codes.
std::string dump(const Printout& p) {
  // The print line is 8 inches of 72 points, centred on the paper. On Letter, 612 points wide, it
  // starts at (612 - 576) / 2 = 18; subtracting that makes the first column x0 in the dumps.
  const double left = (paperSize(p.paper).width - 8 * 72) / 2;
  std::string out;
  for (size_t i = 0; i < p.pages.size(); ++i) {
    for (const InkRun& r : p.pages[i].runs) {
      out += "p" + std::to_string(i + 1) + " y" + num(r.top) + " x" + num(r.x - left) + " w" +
             num(r.cellWidth) + " h" + num(r.lineHeight) + (r.bold ? " B" : "") +
             (r.underline ? " U" : "") + " |";
      for (char c : r.text) {
        // char may be signed, and a DOS character such as 0xC9 would then be negative: it would
        // count as below 32 and print as FFFFFFC9 instead of C9.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u >= 127) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", u);
          out += hex;
        } else {
          out += c;
        }
      }
      out += "|\n";
    }
  }
  // Blank pages have no runs and so no lines of their own; they show only in this count. No
  // newline follows, and the expected strings end the same way.
  out += std::to_string(p.pages.size()) + " pages, " + std::to_string(p.droppedCodes) + " dropped";
  return out;
}

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// bytes is a std::string because some jobs contain NUL bytes. expected must equal the dump
// exactly, run for run, so a run split in two fails a case even if the ink would look the same.
struct Case {
  const char* name;
  PrinterCodes codes;
  std::string bytes;
  std::string expected;
};

const Case kCases[] = {
    {"nothing, no page", epsonCodes(), "", "0 pages, 0 dropped"},
    {"lines and a last page without a form feed", epsonCodes(), "AB\r\nC",
     "p1 y0 x0 w7.2 h12 |AB|\np1 y12 x0 w7.2 h12 |C|\n1 pages, 0 dropped"},
    {"a blank is no ink but keeps its place", epsonCodes(), "A  B",
     "p1 y0 x0 w7.2 h12 |A  B|\n1 pages, 0 dropped"},
    {"a line feed alone moves down, not back", epsonCodes(), "A\nB",
     "p1 y0 x0 w7.2 h12 |A|\np1 y12 x0 w7.2 h12 |B|\n1 pages, 0 dropped"},
    {"a form feed ends the page; nothing after it, no page", epsonCodes(), "A\r\n\f",
     "p1 y0 x0 w7.2 h12 |A|\n1 pages, 0 dropped"},
    {"what follows the last form feed is a page", epsonCodes(), "A\fB",
     "p1 y0 x0 w7.2 h12 |A|\np2 y0 x0 w7.2 h12 |B|\n2 pages, 0 dropped"},
    {"each form feed is a page, blank or not", epsonCodes(), "\f\f\r\n", "2 pages, 0 dropped"},
    {"the 66th line at 6 lpi is the last of a Letter page", epsonCodes(),
     repeat("\r\n", 65) + "X\r\nY",
     "p1 y780 x0 w7.2 h12 |X|\np2 y0 x0 w7.2 h12 |Y|\n2 pages, 0 dropped"},
    {"88 lines at 8 lpi fill a Letter page", epsonCodes(),
     "\x1b"
     "0" +
         repeat("\r\n", 87) + "X\r\nY",
     "p1 y783 x0 w7.2 h9 |X|\np2 y0 x0 w7.2 h9 |Y|\n2 pages, 0 dropped"},
    {"spacing changes from where it is sent", epsonCodes(),
     "\x1b"
     "0\r\n\x1b"
     "2\r\nX",
     "p1 y21 x0 w7.2 h12 |X|\n1 pages, 0 dropped"},
    {"81 characters at 10 cpi: the last goes to the next line", epsonCodes(), repeat("x", 81),
     "p1 y0 x0 w7.2 h12 |" + repeat("x", 80) + "|\np1 y12 x0 w7.2 h12 |x|\n1 pages, 0 dropped"},
    {"136 characters fit a line at 17 cpi", epsonCodes(), "\x1bP\x0f" + repeat("x", 137),
     "p1 y0 x0 w4.235 h12 |" + repeat("x", 136) +
         "|\np1 y12 x0 w4.235 h12 |x|\n1 pages, 0 dropped"},
    {"pitch strings: the longest that matches", epsonCodes(),
     "\x1bP\x0f"
     "A\x1bM"
     "B\x1bP\x12"
     "C",
     "p1 y0 x0 w4.235 h12 |A|\np1 y0 x4.235 w6 h12 |B|\np1 y0 x10.235 w7.2 h12 |C|\n1 pages, 0 "
     "dropped"},
    {"a carriage return strikes over", epsonCodes(), "AB\r__",
     "p1 y0 x0 w7.2 h12 |AB|\np1 y0 x0 w7.2 h12 |__|\n1 pages, 0 dropped"},
    {"backspace and tab", epsonCodes(), "AB\b_\tC",
     "p1 y0 x0 w7.2 h12 |AB|\np1 y0 x7.2 w7.2 h12 |_      C|\n1 pages, 0 dropped"},
    {"Epson bold, double strike, underline", epsonCodes(),
     "\x1b"
     "EB\x1b"
     "F\x1bGS\x1bH\x1b-\x01U\x1b-0n",
     "p1 y0 x0 w7.2 h12 B |BS|\np1 y0 x14.4 w7.2 h12 U |U|\np1 y0 x21.6 w7.2 h12 |n|\n1 pages, 0 "
     "dropped"},
    {"underlined blanks are ink", epsonCodes(), "\x1b-1A B\x1b-0 C",
     "p1 y0 x0 w7.2 h12 U |A B|\np1 y0 x28.8 w7.2 h12 |C|\n1 pages, 0 dropped"},
    {"double width for a line ends at the line feed", epsonCodes(), "\x0eW\r\nN",
     "p1 y0 x0 w14.4 h12 |W|\np1 y12 x0 w7.2 h12 |N|\n1 pages, 0 dropped"},
    {"double width on and off", epsonCodes(), "\x1bW1W\x1bW0N",
     "p1 y0 x0 w14.4 h12 |W|\np1 y0 x14.4 w7.2 h12 |N|\n1 pages, 0 dropped"},
    {"condensed on and off", epsonCodes(),
     "\x0f"
     "A\x12"
     "B",
     "p1 y0 x0 w4.2 h12 |A|\np1 y0 x4.2 w7.2 h12 |B|\n1 pages, 0 dropped"},
    {"Epson master select: bold and underline", epsonCodes(),
     "\x1b!\x88"
     "A",
     "p1 y0 x0 w7.2 h12 B U |A|\n1 pages, 0 dropped"},
    {"the reset ends emphasis and pitch", epsonCodes(),
     "\x1b"
     "E\x1bM\x1b@A",
     "p1 y0 x0 w7.2 h12 |A|\n1 pages, 0 dropped"},
    {"other control bytes and escapes are dropped and counted", epsonCodes(),
     "\x07"
     "A\x1bzB\x1b",
     "p1 y0 x0 w7.2 h12 |AB|\n1 pages, 3 dropped"},
    {"a bit image is skipped whole", epsonCodes(),
     "\x1bK\x03\x00"
     "abcD"s,
     "p1 y0 x0 w7.2 h12 |D|\n1 pages, 1 dropped"},
    {"an image cut off by the end of the job", epsonCodes(),
     "A\x1bK\x05\x00"
     "ab"s,
     "p1 y0 x0 w7.2 h12 |A|\n1 pages, 1 dropped"},
    {"a tab list up to its NUL", epsonCodes(),
     "\x1b"
     "D\x08\x10\x00"
     "A"s,
     "p1 y0 x0 w7.2 h12 |A|\n1 pages, 1 dropped"},
    {"DOS characters above 127 and DEL are printed", epsonCodes(), "\xc9\xcd\xbb\x7f",
     "p1 y0 x0 w7.2 h12 |\\xC9\\xCD\\xBB\\x7F|\n1 pages, 0 dropped"},
    {"Proprinter: DC2 SI is 17 cpi, DC2 10, ESC ^ prints a control character", proprinterCodes(),
     "\x12\x0f"
     "A\x12"
     "B\x1b^\x03",
     "p1 y0 x0 w4.235 h12 |A|\np1 y0 x4.235 w7.2 h12 |B\\x03|\n1 pages, 0 dropped"},
    {"Okidata: single-byte pitch, US double width ended by a pitch byte", okidataCodes(),
     "\x1d"
     "A\x1f"
     "W\x1e"
     "B\x1b"
     "8\r\n\x1b"
     "CU\x1b"
     "D",
     "p1 y0 x0 w4.235 h12 |A|\np1 y0 x4.235 w8.471 h12 |W|\np1 y0 x12.706 w7.2 h12 |B|\n"
     "p1 y9 x0 w7.2 h9 U |U|\n1 pages, 0 dropped"},
    {"Okidata: ESC E is nothing to it", okidataCodes(),
     "\x1b"
     "EA",
     "p1 y0 x0 w7.2 h12 |A|\n1 pages, 1 dropped"},
    {"MPI: its pitch strings from the workspace, Epson's emphasis", mpiCodes(),
     "\x1b_A\x1b]B\x1b^\x1b"
     "EC",
     "p1 y0 x0 w4.235 h12 |A|\np1 y0 x4.235 w6 h12 |B|\np1 y0 x10.235 w7.2 h12 B |C|\n1 pages, 0 "
     "dropped"},
    {"Toshiba: its 17-cpi string holds ESC E, which is no bold there", toshibaCodes(),
     "\x1b*0\x1b[\x1b"
     "E12A\x1bL06\r\nB",
     "p1 y0 x0 w4.235 h12 |A|\np1 y9 x0 w4.235 h9 |B|\n1 pages, 0 dropped"},
    {"Toshiba: other character spacings, and bold", toshibaCodes(),
     "\x1b"
     "E06A\x1b!B\x1b\"\x1b"
     "Exx",
     "p1 y0 x0 w3.6 h12 |A|\np1 y0 x3.6 w3.6 h12 B |B|\n1 pages, 1 dropped"},
    {"a printer of no known name is taken for the Epson", namedCodes("DIABLO"),
     "\x1b"
     "EA",
     "p1 y0 x0 w7.2 h12 B |A|\n1 pages, 0 dropped"},
};

// Some cases traced: in "AB\b_\tC" the backspace starts a new run at column 1, and the tab then
// goes from column 2 to column 8, which gives six blanks before C. ESC K 3 0 holds its length low
// byte first, so abc is skipped and D printed, with one dropped code for the whole image. BEL, ESC
// z and a lone ESC at the end count as three. ESC P SI is matched as one string and gives 4.235,
// while SI alone gives 4.2.
TEST(PageRender, TableOfCases) {
  for (const Case& c : kCases) {
    Printout p;
    std::string error;
    // A job that is refused ends the whole table here, since its pages would mean nothing; a wrong
    // dump below only marks its case and the loop goes on. p is new for each case, so no pages
    // carry over.
    ASSERT_TRUE(renderPrintout(c.bytes, c.codes, Paper::kLetter, &p, &error)) << c.name << error;
    EXPECT_EQ(dump(p), c.expected) << c.name;
  }
}

TEST(PageRender, TheA4PrintLineIsInTheMiddleOfThePaper) {
  Printout p;
  std::string error;
  ASSERT_TRUE(renderPrintout(repeat("x", 80), epsonCodes(), Paper::kA4, &p, &error));
  ASSERT_EQ(p.pages.size(), 1u);
  // at() throws if the page has no run, where an index would read past the end.
  const InkRun& r = p.pages[0].runs.at(0);
  const double width = paperSize(Paper::kA4).width;
  EXPECT_NEAR(r.x, width - (r.x + 80 * r.cellWidth), 0.001);
  EXPECT_NEAR(paperSize(Paper::kA4).height, 841.89, 0.01);
}

TEST(PageRender, TooManyPagesAreRefused) {
  Printout p;
  std::string error;
  // The form feeds alone fill the allowed number of pages, and the x then needs one more. The
  // refusal names the reason in error and leaves no pages in p, not even those that were within
  // the limit.
  EXPECT_FALSE(
      renderPrintout(std::string(kMaxPages, '\f') + "x", epsonCodes(), Paper::kA4, &p, &error));
  EXPECT_NE(error.find("pages"), std::string::npos);
  EXPECT_TRUE(p.pages.empty());
  // Exactly the limit is accepted, because nothing follows the last form feed and so no further
  // page is begun.
  EXPECT_TRUE(renderPrintout(std::string(kMaxPages, '\f'), epsonCodes(), Paper::kA4, &p, &error));
  EXPECT_EQ(p.pages.size(), kMaxPages);
}

}  // namespace
}  // namespace plix
