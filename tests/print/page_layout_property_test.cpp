// Every print finishes: random small sheets with random answers (paging,
// strips, headings and footings that may fill the page, border, double
// spacing, offsets, top margins, dot commands and print keywords) are
// printed, and each print must end, with at most a bounded number of pages
// and every page holding lines of at most printerWidth characters.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/decimal.h"
#include "print/page_layout.h"
#include "sheet/token.h"
#include "tests/print/print_support.h"

namespace plix::printtest {
namespace {

class Property : public PrintSheet {};

TEST_F(Property, EveryPrintEndsAndKeepsToItsWidth) {
  std::mt19937 rng(20261218);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char* const texts[] = {"a",       "a long text that spills", ".PA",   ".CP 2",
                               ".CPI 10", "KEYWORD(Page #)",         "right", "."};
  const char* const options[] = {"",    "D",    "B",  "H",  "F", "HF",
                                 "BHF", "DBHF", "BH", "DF", "C", "CB"};
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    SetUp();
    const int cols = pick(1, 4), rows = pick(1, 8);
    for (int c = 1; c <= cols; ++c) ws.colWidth[c] = static_cast<int16_t>(pick(0, 6));
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= cols; ++c) {
        switch (pick(0, 5)) {
          case 0: break;
          case 1: text(c, r, texts[pick(0, 7)], pick(0, 1) ? "T" : "TR"); break;
          case 2:
            value(c, r, std::to_string(pick(-99999, 99999)), pick(0, 1) ? "V" : "V...1");
            break;
          case 3:
            formula(c, r, "KW", Decimal::errorMarker(),
                    keywordToken(pick(0, 1) ? keyword::kPage : keyword::kNoLf, pick(0, 3)));
            break;
          case 4:
            formula(c, r, "KW", Decimal::errorMarker(), keywordToken(keyword::kNoPrint, 0));
            break;
          default: text(c, r, "x"); break;
        }
      }
    }
    ws.linesPerPage = static_cast<int16_t>(pick(0, 5));
    ws.printerWidth = static_cast<int16_t>(pick(1, 12));
    ws.printOptions = options[pick(0, 11)];
    ws.printerOffset = static_cast<int16_t>(pick(0, 3));
    ws.topMargin = static_cast<int16_t>(pick(0, 2));
    ws.copies = static_cast<int16_t>(pick(0, 2));
    ws.headingTop = static_cast<int16_t>(pick(1, rows));
    ws.headingBottom = static_cast<int16_t>(pick(ws.headingTop, rows));
    ws.footingTop = static_cast<int16_t>(pick(1, rows));
    ws.footingBottom = static_cast<int16_t>(pick(ws.footingTop, rows));

    PrintEnd end = PrintEnd::kAborted;
    const std::string out = printed({1, 1, cols, rows}, "", &end);
    EXPECT_EQ(end, PrintEnd::kDone);
    // Pages: no more than the rows, strips and copies can make.
    size_t pages = 0;
    for (char ch : out) pages += ch == '\f';
    EXPECT_LE(pages, static_cast<size_t>(3 * (rows + 2) * (cols * 6 + 10) * 3));
    // Every printed line keeps to the strip (the listing to its own lines).
    if (ws.printOptions.view().find('C') == std::string_view::npos) {
      size_t start = 0;
      for (size_t i = 0; i <= out.size(); ++i) {
        if (i == out.size() || out[i] == '\r' || out[i] == '\n' || out[i] == '\f') {
          EXPECT_LE(i - start, static_cast<size_t>(ws.printerWidth)) << out;
          start = i + 1;
        }
      }
    }
  }
}

}  // namespace
}  // namespace plix::printtest
