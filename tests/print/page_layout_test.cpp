// The page layout: small sheets printed to disk, each compared byte for
// byte with the printout worked out by hand from the layout rules (line
// ends CR LF, carriage return CR, line feed LF, eject FF).
#include "print/page_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/decimal.h"
#include "sheet/token.h"
#include "tests/print/print_support.h"

namespace plix::printtest {
namespace {

const std::string kEnd = "\r\n";  // lineEnd
const std::string kFF = "\f";     // pageEject

// The cases below are lambdas outside the class, so whatever they set up a sheet with has to be
// public here: the two using-declarations widen access to inherited helpers, and the short
// wrappers and w() reach the rest.
class Layout : public PrintSheet {
 public:
  using displaytest::Sheet::formula;
  using PrintSheet::widths;
  // Helpers the cases call.
  void txt(int c, int r, std::string_view s, std::string_view attrs = "T") { text(c, r, s, attrs); }
  void val(int c, int r, std::string_view v, std::string_view attrs = "V") {
    value(c, r, v, attrs);
  }
  // The keyword travels in the token alone. The entry text KW and the error marker as value are
  // placeholders, and no expected printout shows either of them.
  void keywordCell(int c, int r, int kind, int argument) {
    formula(c, r, "KW", Decimal::errorMarker(), keywordToken(kind, argument));
  }
  // Fills one column downwards from row first, one text per row, so the position in the list
  // decides the row: {"a", ".pa ", "b"} from row 1 puts the b in row 3.
  void rows(int col, int first, std::initializer_list<const char*> texts) {
    int r = first;
    for (const char* s : texts) txt(col, r++, s);
  }
  Workspace& w() { return ws; }
};

// One printout to check. The fields are filled by position in kCases, so a new field in the middle
// would shift all entries after it.
struct Case {
  const char* what;
  // Runs after a fresh SetUp, so a case states only what differs from the default sheet and does
  // not rely on the case before it.
  std::function<void(Layout&)> sheet;  // cells and settings
  PrintArea area;
  const char* keys;  // typed at the waits
  std::string expected;
};

// Rows "r1" .. "rn" in column A.
void rows1to(Layout& l, int n) {
  for (int r = 1; r <= n; ++r) l.txt(1, r, "r" + std::to_string(r));
}

// The expected strings are built at start-up from kEnd and kFF, which therefore must stay defined
// above this table. In these printouts, when the last row leaves room in the page's body, one more
// line end comes before the eject; when it fills the body, the eject follows directly.
const Case kCases[] = {
    {"a plain range: text left, numbers right in their columns",
     [](Layout& l) {
       l.widths({6, 8});
       l.txt(1, 1, "Name");
       l.val(2, 1, "12");
       l.txt(1, 2, "Total");
       // 1234.5 prints as 1,234.50, eight characters, which exactly fills column B; 12.00 gets
       // three blanks in front of it.
       l.val(2, 2, "1234.5");
     },
     {1, 1, 2, 2},
     "",
     "Name     12.00" + kEnd + "Total 1,234.50" + kEnd + kEnd + kFF},

    {"pages of two lines",
     [](Layout& l) {
       l.widths({5});
       l.rows(1, 1, {"a", "b", "c"});
       // Rows a and b fill the first page, which ends with the eject alone. Row c leaves a line
       // free on the second, hence its additional line end.
       l.w().linesPerPage = 2;
     },
     {1, 1, 1, 3},
     "",
     "a" + kEnd + "b" + kEnd + kFF + "c" + kEnd + kEnd + kFF},

    {"a body that ends at a page end ends with that page's eject, no page of its top only",
     [](Layout& l) {
       l.widths({5});
       l.rows(1, 1, {"a", "b", "c"});
       l.w().linesPerPage = 1;
       l.w().topMargin = 1;
     },
     {1, 1, 1, 3},
     "",
     kEnd + "a" + kEnd + kFF + kEnd + "b" + kEnd + kFF + kEnd + "c" + kEnd + kFF},

    {"a page ended by the last row, with a strip to follow: the strip starts the next page",
     [](Layout& l) {
       l.widths({4, 4});
       l.txt(1, 1, "abcd");
       l.txt(2, 1, "efgh");
       // The row is eight characters long, abcdefgh, and is cut after the fifth even though that
       // is inside column B: abcde, then fgh.
       l.w().printerWidth = 5;
       l.w().linesPerPage = 1;
     },
     {1, 1, 2, 1},
     "",
     "abcde" + kEnd + kFF + "fgh" + kEnd + kFF},

    {"strips of printerWidth characters: a strip only while text reaches past the last",
     [](Layout& l) {
       l.widths({4, 4});
       l.txt(1, 1, "abcd");
       l.txt(2, 1, "efgh");
       l.txt(1, 2, "ij");
       // Row 2 ends within the first strip, but the second strip still gives it an empty line so
       // that the strips match up row by row.
       l.w().printerWidth = 5;
     },
     {1, 1, 2, 2},
     "",
     "abcde" + kEnd + "ij" + kEnd + kEnd + kFF + "fgh" + kEnd + kEnd + kEnd + kFF},

    {"heading and footing rows on every page, five counted lines a page",
     [](Layout& l) {
       l.rows(1, 1, {"H", "r2", "r3", "r4", "F"});
       // Five lines are the heading, two body rows, one blank line and the footing, so r4 moves to
       // page 2. There the blank lines grow to two, which keeps the footing on the fifth line.
       l.w().linesPerPage = 5;
       l.w().printOptions = "H F";
       l.w().headingTop = l.w().headingBottom = 1;
       l.w().footingTop = l.w().footingBottom = 5;
     },
     {1, 1, 1, 5},
     "",
     "H" + kEnd + "r2" + kEnd + "r3" + kEnd + kEnd + "F" + kEnd + kFF +  // page 1
         "H" + kEnd + "r4" + kEnd + kEnd + kEnd + "F" + kEnd + kEnd + kFF},

    {"heading and footing rows with double spacing: every printed line doubled and counted",
     [](Layout& l) {
       l.rows(1, 1, {"H", "r2", "r3", "F"});
       // Heading and r2 take two lines each, which leaves no room for r3 on this page. The blank
       // line before the footing is a single one; it is not doubled.
       l.w().linesPerPage = 6;
       l.w().printOptions = "HFD";
       l.w().headingTop = l.w().headingBottom = 1;
       l.w().footingTop = l.w().footingBottom = 4;
     },
     {1, 1, 1, 4},
     "",
     "H" + kEnd + kEnd + "r2" + kEnd + kEnd + kEnd + "F" + kEnd + kEnd + kFF +      // page 1
         "H" + kEnd + kEnd + "r3" + kEnd + kEnd + kEnd + "F" + kEnd + kEnd + kFF},  // page 2

    {"double spacing counts the blank lines",
     [](Layout& l) {
       l.rows(1, 1, {"a", "b"});
       l.w().linesPerPage = 2;
       l.w().printOptions = "D";
     },
     {1, 1, 1, 2},
     "",
     "a" + kEnd + kEnd + kFF + "b" + kEnd + kEnd + kFF},

    {"a top margin on every page, not counted",
     [](Layout& l) {
       l.rows(1, 1, {"a", "b", "c"});
       l.w().linesPerPage = 2;
       l.w().topMargin = 2;
     },
     {1, 1, 1, 3},
     "",
     kEnd + kEnd + "a" + kEnd + "b" + kEnd + kFF + kEnd + kEnd + "c" + kEnd + kEnd + kFF},

    {"B: column letters centred, row numbers in five places, a number too wide as <",
     [](Layout& l) {
       l.widths({4, 3});
       l.txt(1, 1, "ab");
       // With its two decimals 5 becomes 5.00, four characters in a column of three, so the whole
       // column is filled with <.
       l.val(2, 1, "5");
       l.txt(1, 12, "x");
       l.w().printOptions = "B";
       // The offset of 2 stands before the border: two blanks, five places for the row number,
       // then column A, whose letter has one blank before it in a width of four. That makes the
       // eight blanks before the A.
       l.w().printerOffset = 2;
     },
     {1, 1, 2, 12},
     "",
     "        A   B" + kEnd + "  1    ab  <<<" + kEnd + "  2" + kEnd + "  3" + kEnd + "  4" + kEnd +
         "  5" + kEnd + "  6" + kEnd + "  7" + kEnd + "  8" + kEnd + "  9" + kEnd + "  10" + kEnd +
         "  11" + kEnd + "  12   x" + kEnd + kEnd + kFF},

    {"B: two-letter columns, a 1-wide column shows its last letter, a hidden one nothing",
     [](Layout& l) {
       l.w().maxCols = 30;
       // Column 26 is Z, 27 is AA and has room for its last A only, 28 is AB with one blank before
       // it in a width of five. Row 1 has no cells, yet its number is printed.
       l.w().colWidth[26] = 1;
       l.w().colWidth[27] = 1;
       l.w().colWidth[28] = 5;
       l.w().colWidth[29] = 0;
       l.w().printOptions = "B";
     },
     {26, 1, 29, 1},
     "",
     "     ZA AB" + kEnd + "1" + kEnd + kEnd + kFF},

    {"P: eight line ends and a wait between pages, no eject at all",
     [](Layout& l) {
       l.rows(1, 1, {"a", "b"});
       l.w().linesPerPage = 1;
       // Escape at the wait between pages does not stop the run, unlike Escape while printing: b
       // still comes out and the run ends as kDone.
       l.w().printOptions = "P";
       l.w().topMargin = 1;
     },
     {1, 1, 1, 2},
     "{Esc}x",  // Escape: the next page has no top margin
     kEnd + "a" + kEnd + lineEnds(8) + "b" + kEnd + lineEnds(8)},

    {"copies: the whole printout again, from page 1",
     [](Layout& l) {
       l.rows(1, 1, {"a"});
       l.w().copies = 2;
     },
     {1, 1, 1, 1},
     "",
     "a" + kEnd + kEnd + kFF + "a" + kEnd + kEnd + kFF},

    {".CP 2 with two lines left before the body limit: no break",
     [](Layout& l) {
       // The dot command's row takes a line itself, printed blank. It is the third of five, so the
       // two lines asked for are just there for c and d.
       l.rows(1, 1, {"a", "b", ".CP 2", "c", "d"});
       l.w().linesPerPage = 5;
     },
     {1, 1, 1, 5},
     "",
     "a" + kEnd + "b" + kEnd + kEnd + "c" + kEnd + "d" + kEnd + kFF},

    {".CP 3 with two lines left: the page ends after its row",
     [](Layout& l) {
       // Lower case and a missing blank are accepted. Three lines are asked for and two are left,
       // so c starts a new page.
       l.rows(1, 1, {"a", "b", ".cp3", "c", "d"});
       l.w().linesPerPage = 5;
     },
     {1, 1, 1, 5},
     "",
     "a" + kEnd + "b" + kEnd + kEnd + kFF + "c" + kEnd + "d" + kEnd + kEnd + kFF},

    {".PA and the PAGE keyword break pages even without paging",
     [](Layout& l) {
       // The .pa row leaves a blank line before its eject, while the row with the PAGE keyword
       // prints its b first and then ends the page.
       l.rows(1, 1, {"a", ".pa ", "b"});
       l.keywordCell(2, 3, keyword::kPage, 0);
       l.txt(1, 4, "c");
     },
     {1, 1, 2, 4},
     "",
     "a" + kEnd + kEnd + kFF + "b" + kEnd + kFF + "c" + kEnd + kEnd + kFF},

    {"NOPRINT rows are neither printed nor counted; NOLF rows are overprinted",
     [](Layout& l) {
       l.widths({3, 3});
       l.rows(1, 1, {"x", "y", "z", "w"});
       l.keywordCell(2, 1, keyword::kNoPrint, 0);
       l.keywordCell(2, 3, keyword::kNoLf, 0);
       // Only y and the overprinted pair z and w count, which makes exactly two lines. If x or z
       // counted, w would land on a second page.
       l.w().linesPerPage = 2;
     },
     {1, 1, 2, 4},
     "",
     "y" + kEnd + "z\rw" + kEnd + kFF},

    {"CPI and LPI keywords and dot commands send the printer's strings",
     [](Layout& l) {
       // A number in brackets stands for the character with that decimal code, so [27]P is sent as
       // Escape and P. A row that sends only a code still ends its line.
       l.w().cpi10Code = "[27]P";
       l.w().cpi17Code = "[15]";
       // The expected text writes "\x1b" and "0" as two literals because a hex escape takes in all
       // hex digits that follow; joined, they would be read as one escape.
       l.w().lpi8Code = "[27]0";
       l.keywordCell(1, 1, keyword::kCpi, 10);
       l.keywordCell(1, 2, keyword::kCpi, 15);  // no such pitch: nothing
       l.txt(1, 3, ".CPI17");
       l.txt(1, 4, ".LPI 8");
       l.txt(1, 5, ".LPI 7");  // not a command: printed
     },
     {1, 1, 1, 5},
     "",
     "\x1bP" + kEnd + kEnd + "\x0f" + kEnd +
         "\x1b"
         "0" +
         kEnd + ".LPI 7" + kEnd + kEnd + kFF},

    {"left text spills over empty cells; right text writes its rest to the left",
     [](Layout& l) {
       l.widths({3, 3, 3});
       l.txt(1, 1, "abcdefghijk");  // over B and C and on beyond the range
       l.txt(1, 2, "x");
       l.txt(3, 2, "123456", "TR");
       l.txt(1, 3, "pq");
       // These eight characters end at the right edge of C and reach back to the second place of
       // A. The q already there stays and the W is lost; the X falls on the blank after it.
       l.txt(3, 3, "WXabcdef", "TR");
       l.txt(1, 4, "long text");
       l.txt(2, 4, "B");  // stops the spill
       // Six characters centred in a column of three print as their last three, def.
       l.txt(1, 5, "abcdef", "TC");
     },
     {1, 1, 3, 5},
     "",
     "abcdefghijk" + kEnd + "x  123456" + kEnd + "pqXabcdef" + kEnd + "lonB" + kEnd + "def" + kEnd +
         kEnd + kFF},

    {"bars are drawn with the print characters and cut with > or <",
     [](Layout& l) {
       // A bar has one character per unit. 3 fits in a width of five; 7 does not, so four
       // characters are drawn and the fifth place shows the cut, on the right for a left bar and
       // on the left for a right one.
       l.widths({5, 5});
       l.val(1, 1, "3", "V...1");
       l.val(2, 1, "3", "VR..2");
       l.val(1, 2, "7", "V...3");
       l.val(2, 2, "7", "VR..1");
     },
     {1, 1, 2, 2},
     "",
     "***    ]]]" + kEnd + "////><****" + kEnd + kEnd + kFF},

    {"hidden columns and cells print nothing; KEYWORD fields are filled in",
     [](Layout& l) {
       // The column of width 0 takes no room, but the hidden cell in column 3 keeps its four
       // blanks: a, seven blanks, then Page 1.
       l.widths({4, 0, 4, 12});
       l.txt(1, 1, "a");
       l.txt(2, 1, "gone");
       l.txt(3, 1, "hid", "T........P");
       l.txt(4, 1, "KEYWORD(Page #)");
     },
     {1, 1, 4, 1},
     "",
     "a       Page 1" + kEnd + kEnd + kFF},

    {"GLOBAL FORMULAS prints entries, [P] before protected ones",
     [](Layout& l) {
       l.widths({8, 8});
       // [P], the quote mark and word make eight characters, exactly the width of column A, so the
       // formula's entry follows without a gap. Its value 3 is not printed.
       l.txt(1, 1, "word", "T.........Y");
       l.formula(2, 1, "A1+1", Decimal::parse("3"), referenceToken(1, 1) + "+1");
       l.w().globalFormulas = 1;
     },
     {1, 1, 2, 1},
     "",
     "[P]\"wordA1+1" + kEnd + kEnd + kFF},
};

TEST_F(Layout, SmallSheetsPrintByteForByte) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // All cases share one fixture object, so each needs its own SetUp to clear the cells and
    // settings of the one before.
    SetUp();
    c.sheet(*this);
    // Starts as the wrong answer, so a run that never sets it cannot pass as kDone.
    PrintEnd end = PrintEnd::kAborted;
    EXPECT_EQ(printed(c.area, c.keys, &end), c.expected);
    EXPECT_EQ(end, PrintEnd::kDone);
    EXPECT_EQ(ws.printAborted, 0);
  }
}

TEST_F(Layout, PageNumbersCountEveryStripAndStartAgainForEveryCopy) {
  widths({4, 4});
  text(1, 1, "KEYWORD(#)");
  text(2, 1, "wide");
  ws.printerWidth = 4;
  ws.printOptions = "H";
  ws.headingTop = ws.headingBottom = 1;
  text(1, 2, "x");
  ws.copies = 2;
  // Each copy has two pages. If the count ran on, the second copy would start with 3 instead of 1
  // and the two halves would differ.
  const std::string copy = "1" + kEnd + "x" + kEnd + kEnd + kFF + "wide" + kEnd + kEnd + kEnd + kFF;
  // The second strip's heading is printed on page 2, but its page number
  // stands in the first strip's columns.
  EXPECT_EQ(printed({1, 1, 2, 2}), copy + copy);
}

TEST_F(Layout, FramesThatFillThePageMakeItOverFullInsteadOfEndingPagesForEver) {
  rows1to(*this, 4);
  // Two heading rows with two lines a page: each page holds the heading and
  // one body row.
  ws.linesPerPage = 2;
  ws.printOptions = "H";
  ws.headingTop = 1;
  ws.headingBottom = 2;
  EXPECT_EQ(printed({1, 1, 1, 4}), "r1" + kEnd + "r2" + kEnd + "r3" + kEnd + kFF + "r1" + kEnd +
                                       "r2" + kEnd + "r4" + kEnd + kFF);
  // B with one line a page: the letters and one row.
  SetUp();
  rows1to(*this, 2);
  ws.linesPerPage = 1;
  ws.printOptions = "B";
  ws.colWidth[1] = 3;
  // Five places for the row number and one blank that centres the A in a width of three.
  const std::string letters = "      A";
  EXPECT_EQ(printed({1, 1, 1, 2}),
            letters + kEnd + "1    r1" + kEnd + kFF + letters + kEnd + "2    r2" + kEnd + kFF);
  // A footing as long as the page: one body line, the filler, the footing.
  SetUp();
  rows1to(*this, 3);
  ws.linesPerPage = 1;
  ws.printOptions = "F";
  // Row 3 is the footing, so only r1 and r2 are body rows and the printout has two pages, each
  // with r3 at its foot.
  ws.footingTop = ws.footingBottom = 3;
  EXPECT_EQ(printed({1, 1, 1, 3}),
            "r1" + kEnd + kEnd + "r3" + kEnd + kFF + "r2" + kEnd + kEnd + "r3" + kEnd + kFF);
}

TEST_F(Layout, EscapeOrCtrlCDuringPrintingStopsAtOnce) {
  rows1to(*this, 3);
  testsupport::MemoryDir dir(t.files);
  // Prints three rows to a file with the key arriving at the given look at the keyboard, and
  // returns what the file then holds. Each call uses its own file name.
  auto stopped = [&](const char* key, int atLook, const char* name) {
    testsupport::PromptKeyboard keyboard;
    keyboard.pressDuringWork(key, atLook);
    // Only the keyboard is new. The file system is the fixture's own, which is why dir can read
    // the printed file afterwards.
    Pc pc(*t.machine, keyboard, t.display, t.printer, t.clock, *t.pc.fs);
    ws.printDestination = "D";
    PrintFile file;
    EXPECT_TRUE(openPrintFile(pc, name, false, &file));
    EXPECT_EQ(printRun(pc, {1, 1, 1, 3}), PrintEnd::kStopped);
    EXPECT_TRUE(closePrintFile(pc, file, true));
    return dir.read(name);
  };
  // The poll before row 2's cell: the eject, and nothing after it.
  EXPECT_EQ(stopped("{Esc}", 2, "OUT.PRN"), "r1" + kEnd + kFF);
  // With P the stop sends nothing more.
  ws.printOptions = "P";
  // At the first look r1 has not been printed yet, and P leaves out the eject, so the file stays
  // empty.
  EXPECT_EQ(stopped("{Ctrl+C}", 1, "OUT2.PRN"), "");
}

}  // namespace
}  // namespace plix::printtest
