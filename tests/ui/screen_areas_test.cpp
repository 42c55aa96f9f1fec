// tests/ui/screen_areas_test.cpp: SCRLINES for every layout, CLRSCRN on 80-
// and 40-column screens, POSPARM and CLRTITLE.
#include "ui/screen_areas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/bios.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

using testsupport::rowText;

// Checks how the screen is divided into areas, cleared, and given its path line and titles.
// SCRLINES turns layoutOrder and screenLines into the row numbers of the areas, and CLRSCRN paints
// by those rows, so SCRLINES has to run first. POSPARM writes the command path on the entry row
// and reports where typing starts. These two are checked in video memory, whereas SCRLINES and
// CLRTITLE are checked by the Workspace fields they change. In a layout the message area takes two
// rows and the entry area one: "DME" on 25 lines puts them at 23 and 25.
TEST(Scrlines, EveryLayoutAndTheFallbacks) {
  struct Case {
    const char* order;
    int lines;
    int messageRow, entryRow, displayTopRow;
  } cases[] = {
      {"DME", 25, 23, 25, 1},
      {"DEM", 25, 24, 23, 1},
      {"MDE", 25, 1, 25, 3},
      {"MED", 25, 1, 3, 4},
      {"EDM", 25, 24, 1, 2},
      {"EMD", 25, 2, 1, 4},
      {"DME", 7, 5, 7, 1},
      {"DEM", 7, 6, 5, 1},
      {"MDE", 7, 1, 7, 3},
      {"MED", 7, 1, 3, 4},
      {"EDM", 7, 6, 1, 2},
      {"EMD", 7, 2, 1, 4},
      // An M-string other than MED gives MDE's rows, an E-string other than
      // EMD gives EDM's, anything else other than DEM gives DME's.
      {"MXX", 25, 1, 25, 3},
      {"M", 25, 1, 25, 3},
      {"EXX", 25, 24, 1, 2},
      {"EM", 25, 24, 1, 2},
      {"XYZ", 25, 23, 25, 1},
      {"", 25, 23, 25, 1},
      {"DE", 25, 23, 25, 1},
      {"dem", 25, 23, 25, 1},
      {"DEMX", 25, 23, 25, 1},
  };
  for (const Case& c : cases) {
    TestPc t;
    t.ws.layoutOrder = c.order;
    t.ws.screenLines = static_cast<int16_t>(c.lines);
    // Large enough that the sheet's size never limits sheetRowsShown, which is then the line count
    // less 4 in each layout.
    t.ws.maxRows = 9999;
    SCRLINES(t.pc);
    EXPECT_EQ(t.ws.messageRow, c.messageRow) << c.order << " " << c.lines;
    EXPECT_EQ(t.ws.entryRow, c.entryRow) << c.order << " " << c.lines;
    EXPECT_EQ(t.ws.displayTopRow, c.displayTopRow) << c.order << " " << c.lines;
    EXPECT_EQ(t.ws.sheetRowsShown, c.lines - 4) << c.order << " " << c.lines;
  }
}

TEST(Scrlines, SheetRowsShownIsAtMostTheSheetsRows) {
  struct Case {
    // The smaller of lines - 4 and maxRows: 25 lines leave 21 rows, so a sheet of 100 shows 21 and
    // one of 10 shows 10. With 7 lines there is room for 3, but a sheet of 2 rows shows 2.
    int lines, maxRows, shown;
  } cases[] = {{25, 10, 10}, {25, 100, 21}, {25, 21, 21}, {25, 1, 1}, {32, 9999, 28}, {7, 2, 2}};
  for (const Case& c : cases) {
    TestPc t;
    t.ws.screenLines = static_cast<int16_t>(c.lines);
    t.ws.maxRows = static_cast<int16_t>(c.maxRows);
    SCRLINES(t.pc);
    EXPECT_EQ(t.ws.sheetRowsShown, c.shown) << c.lines << " " << c.maxRows;
  }
}

// The area colours all differ, so that roles() can tell from an attribute which area painted a
// cell. The constructor sets no video mode; each test does so before it fills or clears the
// screen.
struct Clear : ::testing::Test {
  Clear() {
    ws.displayColor = 0x17;
    ws.messageColor = 0x2E;
    ws.entryColor = 0x3F;
    ws.borderColor = 0x4F;
    ws.layoutOrder = "DME";
    ws.screenLines = 25;
    // Must follow the layout and line settings, which it reads. It yields display from row 1,
    // messages from 23 and entry on 25, the rows the tests below expect.
    SCRLINES(t.pc);
  }
  // Fills the first `rows` rows of the current mode with 'x' in attribute 0x70.
  void fill(int rows, int cols) {
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) {
        biosSetCursor(t.pc, r, c);
        biosWriteCharAttr(t.pc, 'x', 0x70);
      }
  }
  // The attributes of a row from column 1, one character per cell:
  // B border, D display, M message, E entry, other '?'.
  std::string roles(int row, int cols) {
    std::string s;
    for (int c = 1; c <= cols; ++c) {
      const int a = videoAttr(*t.machine, row, c);
      // The fill attribute 0x70 and the 7 of a fresh screen both come out as '?', so a cell that
      // CLRSCRN missed breaks the comparison.
      s += a == 0x4F ? 'B' : a == 0x17 ? 'D' : a == 0x2E ? 'M' : a == 0x3F ? 'E' : '?';
    }
    return s;
  }
  TestPc t;
  Workspace& ws = t.ws;
};

TEST_F(Clear, EightyColumnsAreaByArea) {
  for (int mode : {1, 2, 3}) {
    biosSetVideoMode(t.pc, 3);
    // One row more than CLRSCRN clears; the extra row shows whether it stops in time.
    fill(26, 80);
    ws.displayMode = static_cast<int16_t>(mode);
    ws.scrWidth = 80;
    ws.bordersShown = 1;
    CLRSCRN(t.pc);
    for (int r = 1; r <= 25; ++r)
      EXPECT_EQ(rowText(*t.machine, r, 1, 80), std::string(80, ' ')) << mode << " row " << r;
    EXPECT_EQ(roles(1, 80), std::string(80, 'B')) << mode;
    // The border takes the three leftmost columns of each sheet row and the display colour the
    // other 77.
    for (int r = 2; r <= 22; ++r) EXPECT_EQ(roles(r, 80), "BBB" + std::string(77, 'D')) << r;
    EXPECT_EQ(roles(23, 80), std::string(80, 'M'));
    EXPECT_EQ(roles(24, 80), std::string(80, 'M'));
    EXPECT_EQ(roles(25, 80), std::string(80, 'E'));
    EXPECT_EQ(videoAttr(*t.machine, 26, 1), 0x70);  // always 25 rows, no more
    // The frame around the picture takes the background half of displayColor: 0x17 / 16 is 1.
    EXPECT_EQ(t.machine->pc.borderColor, 0x17 / 16);
  }
}

TEST_F(Clear, WithoutBordersTheSheetRowsAreAllDisplayColor) {
  biosSetVideoMode(t.pc, 3);
  ws.scrWidth = 80;
  ws.bordersShown = 0;
  CLRSCRN(t.pc);
  EXPECT_EQ(roles(1, 80), std::string(80, 'D'));
  EXPECT_EQ(roles(2, 80), std::string(80, 'D'));
  EXPECT_EQ(roles(22, 80), std::string(80, 'D'));
}

TEST_F(Clear, ANarrowerWidthLeavesTheRestOfTheTopRowInDisplayColor) {
  biosSetVideoMode(t.pc, 3);
  ws.scrWidth = 60;  // above 40: 80-column lines
  ws.bordersShown = 1;
  CLRSCRN(t.pc);
  // The border row is painted for scrWidth columns only, while the clearing beneath it works on
  // full 80-column lines, hence 60 and 20.
  EXPECT_EQ(roles(1, 80), std::string(60, 'B') + std::string(20, 'D'));
  EXPECT_EQ(roles(5, 80), "BBB" + std::string(77, 'D'));
  EXPECT_EQ(roles(25, 80), std::string(80, 'E'));
}

TEST_F(Clear, FortyColumnsClearFortyColumnLines) {
  biosSetVideoMode(t.pc, 1);
  fill(26, 40);
  ws.scrWidth = 40;
  // Asks for direct output, which a 40-column screen does not get; the clear must come out right
  // through the BIOS.
  ws.displayMode = 1;
  ws.bordersShown = 1;
  CLRSCRN(t.pc);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(rowText(*t.machine, r, 1, 40), std::string(40, ' ')) << r;
  EXPECT_EQ(roles(1, 40), std::string(40, 'B'));
  EXPECT_EQ(roles(2, 40), "BBB" + std::string(37, 'D'));
  EXPECT_EQ(roles(23, 40), std::string(40, 'M'));
  EXPECT_EQ(roles(25, 40), std::string(40, 'E'));
  // An 80-column line would have run over into row 26.
  EXPECT_EQ(rowText(*t.machine, 26, 1, 40), std::string(40, 'x'));
}

TEST_F(Clear, InCurrentColorWithRecolorOnlyRepaintsAndKeepsTheText) {
  biosSetVideoMode(t.pc, 3);
  fill(25, 80);
  ws.scrWidth = 80;
  ws.scrColor = 0x5A;
  ws.recolorOnly = 1;
  // Sets the areas aside: every cell takes scrColor, and the frame its background half, 0x5A / 16
  // = 5.
  ws.clearInCurrentColor = 1;
  CLRSCRN(t.pc);
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(rowText(*t.machine, r, 1, 80), std::string(80, 'x')) << r;
    // ASSERT ends the test at the first wrong cell; EXPECT could report up to 2000 of them.
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(videoAttr(*t.machine, r, c), 0x5A) << r << "," << c;
  }
  EXPECT_EQ(t.machine->pc.borderColor, 5);
  // Both flags serve one call only. If recolorOnly stayed set, later output would change colours
  // but no characters.
  EXPECT_EQ(ws.recolorOnly, 0);
  EXPECT_EQ(ws.clearInCurrentColor, 0);
}

TEST_F(Clear, RecolorOnlyRepaintsTheAreasAndKeepsTheText) {
  biosSetVideoMode(t.pc, 3);
  fill(25, 80);
  ws.scrWidth = 80;
  ws.bordersShown = 1;
  ws.recolorOnly = 1;
  CLRSCRN(t.pc);
  EXPECT_EQ(rowText(*t.machine, 10, 1, 80), std::string(80, 'x'));
  EXPECT_EQ(roles(10, 80), "BBB" + std::string(77, 'D'));
  EXPECT_EQ(roles(24, 80), std::string(80, 'M'));
  EXPECT_EQ(ws.recolorOnly, 0);
}

// Fills the entry row with x's in 0x70 before POSPARM runs, so the tests can see which cells it
// overwrites and which it leaves. The area rows are set by hand instead of through SCRLINES.
struct Path : ::testing::Test {
  Path() {
    biosSetVideoMode(t.pc, 3);
    ws.scrWidth = 80;
    ws.entryColor = 0x3F;
    ws.entryRow = 25;
    ws.messageRow = 23;
    ws.displayTopRow = 1;
    ws.displayMode = 1;
    ws.scrRow = 25;
    ws.scrCol = 1;
    ws.scrColor = 0x70;
    ws.prtText = std::string(80, 'x');
    printText(t.pc);
  }
  TestPc t;
  Workspace& ws = t.ws;
};

TEST_F(Path, ShowsTheNonEmptyWordsEachWithAComma) {
  struct Case {
    std::vector<std::string> words;
    // Words with a number below pathDepth are shown: depth 4 covers words 1 to 3, and the empty
    // second one adds no comma. Depths 1 and 0 both leave just the slash.
    int depth;
    std::string shown;
  } cases[] = {
      {{"Load", "", "ALL"}, 4, "/Load,ALL,"},
      {{"Arrange"}, 2, "/Arrange,"},
      {{"Arrange", "Row"}, 2, "/Arrange,"},  // words from pathDepth on are not shown
      {{"Print", "A1:C3", "80", "58"}, 5, "/Print,A1:C3,80,58,"},
      {{}, 1, "/"},
      {{"Save"}, 0, "/"},
  };
  for (const Case& c : cases) {
    // The Workspace is shared by all cases, so words of a longer path would otherwise remain. Path
    // words are numbered from 1.
    for (int i = 1; i <= kPathWords; ++i) ws.pathWord[i].clear();
    for (size_t i = 0; i < c.words.size(); ++i) ws.pathWord[i + 1] = c.words[i];
    ws.pathDepth = static_cast<int16_t>(c.depth);
    POSPARM(t.pc);
    const int width = static_cast<int>(c.shown.size());
    // Columns 1 to 6 stay untouched, and the row is blanked behind the path up to column 80, which
    // also removes the longer path of an earlier case.
    EXPECT_EQ(rowText(*t.machine, 25, 1, 80), "xxxxxx" + c.shown + std::string(80 - 6 - width, ' '))
        << c.shown;
    EXPECT_EQ(videoAttr(*t.machine, 25, 6), 0x70) << c.shown;
    for (int col = 7; col <= 80; ++col)
      ASSERT_EQ(videoAttr(*t.machine, 25, col), 0x3F) << c.shown << " " << col;
    // Typing starts right behind the last comma: "/Load,ALL," has 10 characters from column 7, so
    // input begins in column 17.
    EXPECT_EQ(ws.inputCol, 7 + width) << c.shown;
    EXPECT_EQ(ws.scrCol, 7 + width) << c.shown;
    EXPECT_EQ(ws.scrRow, 25) << c.shown;
  }
}

TEST_F(Path, TheArrangeExampleStartsTypingInColumnSixteen) {
  ws.pathWord[1] = "Arrange";
  ws.pathDepth = 2;
  POSPARM(t.pc);
  EXPECT_EQ(rowText(*t.machine, 25, 7, 9), "/Arrange,");
  EXPECT_EQ(ws.inputCol, 16);
}

TEST_F(Path, AHugeDepthShowsAtMostTheSixteenWords) {
  for (int i = 1; i <= kPathWords; ++i) ws.pathWord[i] = "W";
  // Far beyond the array of words; the loop over them has to be bounded by kPathWords as well as
  // by the depth.
  ws.pathDepth = 200;
  POSPARM(t.pc);
  std::string expected = "/";
  for (int i = 0; i < kPathWords; ++i) expected += "W,";
  EXPECT_EQ(rowText(*t.machine, 25, 7, static_cast<int>(expected.size())), expected);
  // The slash and sixteen times "W," make 33 characters, so input starts in column 40.
  EXPECT_EQ(ws.inputCol, 7 + static_cast<int>(expected.size()));
}

// Frozen titles: rows 3-4 and column 2, the window scrolled away.
void freezeTitles(Workspace& ws) {
  ws.titleRowFirst = 3;
  ws.titleRowCount = 2;
  ws.titleColFirst = 2;
  ws.titleColCount = 1;
  ws.windowTopRow = 10;
  ws.windowLeftCol = 8;
  ws.firstScrollRow = 5;
  ws.firstScrollCol = 3;
  // The 21 sheet rows of a 25-line screen less the two frozen ones; clearing the row titles must
  // give those two back.
  ws.sheetRowsShown = 19;
  ws.bordersDrawn = 1;
  ws.redrawPending = 0;
}

TEST(Titles, ClearsRowsColumnsOrBoth) {
  struct Case {
    const char* arg;
    bool rows, cols;
  } cases[] = {{"V", false, true}, {"H", true, false},  {"B", true, true},
               {"", true, true},   {"VH", false, true}, {"X", true, true}};
  for (const Case& c : cases) {
    TestPc t;
    Workspace& w = t.ws;
    freezeTitles(w);
    w.workText = c.arg;
    CLRTITLE(t.pc);
    EXPECT_EQ(w.redrawPending, 1) << c.arg;
    if (c.rows) {
      // The window returns to the first title row, so that row number has to be used before it is
      // reset to 0.
      EXPECT_EQ(w.windowTopRow, 3) << c.arg;
      EXPECT_EQ(w.titleRowFirst, 0) << c.arg;
      EXPECT_EQ(w.titleRowCount, 0) << c.arg;
      EXPECT_EQ(w.firstScrollRow, 1) << c.arg;
      EXPECT_EQ(w.sheetRowsShown, 21) << c.arg;
    } else {
      EXPECT_EQ(w.windowTopRow, 10) << c.arg;
      EXPECT_EQ(w.titleRowFirst, 3) << c.arg;
      EXPECT_EQ(w.titleRowCount, 2) << c.arg;
      EXPECT_EQ(w.firstScrollRow, 5) << c.arg;
      EXPECT_EQ(w.sheetRowsShown, 19) << c.arg;
    }
    if (c.cols) {
      EXPECT_EQ(w.windowLeftCol, 2) << c.arg;
      EXPECT_EQ(w.titleColFirst, 0) << c.arg;
      EXPECT_EQ(w.titleColCount, 0) << c.arg;
      EXPECT_EQ(w.firstScrollCol, 1) << c.arg;
      // Only clearing the column titles marks the borders as not drawn; clearing rows alone leaves
      // the flag at 1.
      EXPECT_EQ(w.bordersDrawn, 0) << c.arg;
    } else {
      EXPECT_EQ(w.windowLeftCol, 8) << c.arg;
      EXPECT_EQ(w.titleColFirst, 2) << c.arg;
      EXPECT_EQ(w.titleColCount, 1) << c.arg;
      EXPECT_EQ(w.firstScrollCol, 3) << c.arg;
      EXPECT_EQ(w.bordersDrawn, 1) << c.arg;
    }
  }
}

TEST(Titles, WithoutFrozenTitlesOnlyTheCountsAndScrollStartsReset) {
  TestPc t;
  Workspace& ws = t.ws;
  freezeTitles(ws);
  // A first row or column of 0 means that nothing is frozen, even though the counts are still 2
  // and 1.
  ws.titleRowFirst = 0;
  ws.titleColFirst = 0;
  ws.workText = "B";
  CLRTITLE(t.pc);
  EXPECT_EQ(ws.windowTopRow, 10);
  EXPECT_EQ(ws.windowLeftCol, 8);
  // Stays at 19: the leftover count of 2 is reset but not added, and the window is not moved to
  // row 0 or column 0 either.
  EXPECT_EQ(ws.sheetRowsShown, 19);
  EXPECT_EQ(ws.titleRowCount, 0);
  EXPECT_EQ(ws.titleColCount, 0);
  EXPECT_EQ(ws.firstScrollRow, 1);
  EXPECT_EQ(ws.firstScrollCol, 1);
  EXPECT_EQ(ws.redrawPending, 1);
  EXPECT_EQ(ws.bordersDrawn, 0);
}

}  // namespace
}  // namespace plix
