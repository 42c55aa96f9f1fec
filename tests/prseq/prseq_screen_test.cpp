// PRSEQ's screen as drawn at start and after F9: every character and every
// attribute of the 25 x 80 screen against the layout.
#include "prseq/prseq_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/prseq/prseq_fixture.h"

namespace plix::prseq_test {
namespace {

// The screen's text, trailing blanks left off.
const char* const kScreen[25] = {
    "",
    "                    PRSEQ  -  Printer Code Program Builder",
    "",
    "        Type your printer codes once; the program it writes sends them",
    "",
    "Drive\\path for file:",
    "Name of file:",
    "Complete code list:",
    "",
    "",
    " F10- save file     F9- save file and reset names",
    " F1- exits",
    "",
    "For characters  0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15",
    "    Enter Alt + 0  A  B  C  D  E  F  G  H  I  J  K  L  M  N  O",
    "          See   0  A  B  C  D  E  F  G  H  I  J  K  L  M  N  O",
    "",
    "               16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31",
    "    Enter Alt + P  Q  R  S  T  U  V  W  X  Y  Z  7  8  9  -  =",
    "          See   P  Q  R  S  T  U  V  W  X  Y  Z  7  8  9  -  =",
    "",
    "             Free to copy and to share; it comes with no warranty",
    "",
    "",
    "",
};

// Attributes differing from the cleared screen's bright white (15): line,
// first and last column, attribute.
struct Run {
  int line, first, last, attr;
};
const Run kAttributes[] = {
    {6, 1, 20, 9},   {6, 24, 24, 14},  // field 1, current: light blue label, yellow text
    {7, 1, 13, 7},   {7, 24, 24, 7},   // field 2, plain
    {8, 1, 19, 7},   {8, 24, 24, 7},   // field 3, plain
    {14, 1, 62, 7},  {15, 5, 63, 7},
    {16, 11, 15, 7}, {16, 16, 63, 0x70},  // "See" codes in black on grey
    {18, 15, 62, 7}, {19, 5, 62, 7},
    {20, 11, 15, 7}, {20, 16, 62, 0x70},
};

std::vector<std::string> expectedAttributes() {
  std::vector<std::string> rows(26, std::string(80, static_cast<char>(15)));
  for (const Run& r : kAttributes)
    for (int col = r.first; col <= r.last; ++col) rows[r.line][col - 1] = static_cast<char>(r.attr);
  return rows;
}

class PrseqScreenTest : public PrseqTest {
 protected:
  // The start screen; skipRow (a notice line, say) is not compared.
  void expectStartScreen(int skipRow = 0) {
    const auto attrs = expectedAttributes();
    for (int row = 1; row <= 25; ++row) {
      if (row == skipRow) continue;
      SCOPED_TRACE("line " + std::to_string(row));
      std::string want = kScreen[row - 1];
      want.resize(80, ' ');
      EXPECT_EQ(line(row), want);
      for (int col = 1; col <= 80; ++col)
        EXPECT_EQ(attr(row, col), static_cast<uint8_t>(attrs[row][col - 1])) << "column " << col;
    }
    EXPECT_EQ(cursorRow(), 6);
    EXPECT_EQ(cursorCol(), 24);
    EXPECT_EQ(machine->pc.cursorStart, 6);
    EXPECT_EQ(machine->pc.cursorEnd, 7);
  }
};

TEST_F(PrseqScreenTest, StartScreen) {
  run("");
  EXPECT_TRUE(scriptUsedUp);
  EXPECT_EQ(machine->pc.videoMode, 3);
  expectStartScreen();
}

TEST_F(PrseqScreenTest, F9DrawsTheStartScreenAgain) {
  run("A:{Down}AGAIN{Down}{Alt+A}xyz{Up}{F9}");
  EXPECT_TRUE(driveA.exists("AGAIN.com"));
  expectStartScreen(24);  // line 24 says what was saved
  EXPECT_EQ(line(24).find("Saved A:\\AGAIN.com: 21 bytes."), 25u) << line(24);  // centred
}

TEST(PrseqScreen, CentreColumnRoundsHalvesUp) {
  EXPECT_EQ(centreColumn(38), 21);
  EXPECT_EQ(centreColumn(37), 22);  // 21.5
  EXPECT_EQ(centreColumn(0), 40);
  EXPECT_EQ(centreColumn(80), 1);
  EXPECT_EQ(centreColumn(90), 1);
}

TEST(PrseqScreen, ShownAsFollowsTheAltKeys) {
  std::string shown;
  for (int code = 0; code < 32; ++code) shown += shownAs(code);
  EXPECT_EQ(shown, "0ABCDEFGHIJKLMNOPQRSTUVWXYZ789-=");
}

}  // namespace
}  // namespace plix::prseq_test
