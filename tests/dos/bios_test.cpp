/*
 * Checks the screen, cursor, keyboard, printer and bell calls against the memory of a test
 * machine, and the mapping between code page 437 and Unicode. The fixture sets mode 3 before a
 * test runs, so it starts from a blank 80-column screen. Text goes in by two paths: the BIOS calls
 * follow the line width of the mode or the one passed in, while directWriteString keeps an
 * 80-column pitch in every mode. Results are read back through 1-based rows and columns, or
 * straight from the video bytes, where a cell is its character followed by its attribute.
 */
#include "dos/bios.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

// Video mode 3 (80 columns, colour) unless a test says otherwise.
struct Bios : ::testing::Test {
  TestPc t;
  // A reference into t, so t has to be declared first: members are initialised in the order they
  // are declared.
  Machine& m = *t.machine;
  void SetUp() override { biosSetVideoMode(t.pc, 3); }
  // Characters of one row (1-based) from col, n of them, in the current mode.
  std::string rowText(int row, int col, int n) { return testsupport::rowText(m, row, col, n); }
};

TEST_F(Bios, SetVideoModeClearsTheMemoryAndHomesTheCursor) {
  // One stray byte on the visible screen and one in the very last attribute show that the whole
  // memory is cleared, not just the 4000 bytes of an 80 by 25 page.
  m.pc.video[500] = 'X';
  m.pc.video[kVideoBytes - 1] = 0x4F;
  m.pc.cursorRow = 7;
  m.pc.cursorCol = 9;
  biosSetVideoMode(t.pc, 1);
  EXPECT_EQ(m.pc.videoMode, 1);
  // Steps over whole cells of two bytes. ASSERT stops at the first wrong cell instead of reporting
  // thousands.
  for (int i = 0; i < kVideoBytes; i += 2) {
    ASSERT_EQ(m.pc.video[i], ' ') << i;
    ASSERT_EQ(m.pc.video[i + 1], 7) << i;
  }
  EXPECT_EQ(m.pc.cursorRow, 0);
  EXPECT_EQ(m.pc.cursorCol, 0);
}

TEST_F(Bios, ColumnsFollowTheVideoMode) {
  const struct { int mode, columns; } cases[] = {{0, 40}, {1, 40}, {2, 80}, {3, 80}};
  for (const auto& c : cases) {
    biosSetVideoMode(t.pc, c.mode);
    EXPECT_EQ(videoColumns(m), c.columns) << "mode " << c.mode;
  }
}

TEST_F(Bios, AModeOtherThanTheTextModesChangesNothing) {
  // The text is the witness: a mode call that was accepted would have cleared it.
  directWriteString(t.pc, "keep", 1, 1, 0x1E);
  biosSetVideoMode(t.pc, 7);
  biosSetVideoMode(t.pc, -1);
  EXPECT_EQ(m.pc.videoMode, 3);
  EXPECT_EQ(rowText(1, 1, 4), "keep");
}

TEST_F(Bios, SetCursorLowersByOneAndKeepsTheLowBytes) {
  // The position is lowered by one and then cut to a byte: 257 gives 256, stored as 0; 300 gives
  // 299, stored as 43; 0 gives -1, stored as 255; and -1 gives -2, stored as 254.
  const struct {
    int row, col, wantRow, wantCol;
  } cases[] = {
      {1, 1, 0, 0}, {25, 80, 24, 79}, {0, 0, 255, 255}, {257, 300, 0, 43}, {-1, 2, 254, 1},
  };
  for (const auto& c : cases) {
    biosSetCursor(t.pc, c.row, c.col);
    EXPECT_EQ(m.pc.cursorRow, c.wantRow) << c.row << "," << c.col;
    EXPECT_EQ(m.pc.cursorCol, c.wantCol) << c.row << "," << c.col;
  }
}

TEST_F(Bios, CursorShapeAndBorderAreStored) {
  biosCursorShape(t.pc, 32, 32);
  EXPECT_EQ(m.pc.cursorStart, 32);
  EXPECT_EQ(m.pc.cursorEnd, 32);
  biosCursorShape(t.pc, 2, 7);
  EXPECT_EQ(m.pc.cursorStart, 2);
  EXPECT_EQ(m.pc.cursorEnd, 7);
  biosSetBorder(t.pc, 0x1E / 16);
  EXPECT_EQ(m.pc.borderColor, 1);
  // Four bits of the colour are kept, so 0x7C is stored as 0x0C.
  biosSetBorder(t.pc, 0x7C);
  EXPECT_EQ(m.pc.borderColor, 0x0C);
}

TEST_F(Bios, WriteCharAttrAtTheCursor) {
  biosSetCursor(t.pc, 3, 10);
  biosWriteCharAttr(t.pc, 'A', 0x1F);
  EXPECT_EQ(videoChar(m, 3, 10), 'A');
  EXPECT_EQ(videoAttr(m, 3, 10), 0x1F);
  // Row 3, column 10 is two rows of 160 bytes and nine cells of 2 bytes in, at byte 338.
  EXPECT_EQ(m.pc.video[2 * 160 + 9 * 2], 'A');

  biosWriteCharAttr(t.pc, 'B', 0);  // attribute 0 keeps the attribute
  EXPECT_EQ(videoChar(m, 3, 10), 'B');
  EXPECT_EQ(videoAttr(m, 3, 10), 0x1F);

  biosWriteCharAttr(t.pc, 0, 0x70);  // character 0 keeps the character
  EXPECT_EQ(videoChar(m, 3, 10), 'B');
  EXPECT_EQ(videoAttr(m, 3, 10), 0x70);

  biosWriteCharAttr(t.pc, 0x141, 0x217);  // only the low bytes count
  EXPECT_EQ(videoChar(m, 3, 10), 'A');
  EXPECT_EQ(videoAttr(m, 3, 10), 0x17);
}

TEST_F(Bios, WriteCharAttrUsesTheFortyColumnPitchInModeOne) {
  biosSetVideoMode(t.pc, 1);
  biosSetCursor(t.pc, 2, 1);
  biosWriteCharAttr(t.pc, 'Q', 0x07);
  // A row of 40 cells takes 80 bytes, so row 2 begins at byte 80; with the 80-column pitch it
  // would be byte 160.
  EXPECT_EQ(m.pc.video[80], 'Q');
  EXPECT_EQ(videoChar(m, 2, 1), 'Q');
}

TEST_F(Bios, WriteCharAttrPastColumnEightyLandsOnTheNextRow) {
  biosSetCursor(t.pc, 1, 82);  // the per-character path may hand the BIOS such columns
  biosWriteCharAttr(t.pc, 'Z', 0x07);
  // The offset is simply linear: column 82 of row 1 is byte 81 * 2 = 162, which is also row 2,
  // column 2.
  EXPECT_EQ(videoChar(m, 2, 2), 'Z');
}

TEST_F(Bios, WriteStringWrapsAtTheLineWidth) {
  // From column 5 a line has room for 76 characters, so two of the 78 go on to row 5.
  const std::string text(78, 'x');
  int row = 4, col = 5;
  biosWriteString(t.pc, text, row, col, 0x1E, 80);
  EXPECT_EQ(rowText(4, 1, 4), "    ");
  EXPECT_EQ(rowText(4, 5, 76), std::string(76, 'x'));
  EXPECT_EQ(rowText(5, 1, 3), "xx ");
  EXPECT_EQ(videoAttr(m, 5, 2), 0x1E);
  // The cell behind the text still has attribute 7 from the clearing in SetUp.
  EXPECT_EQ(videoAttr(m, 5, 3), 0x07);
  // The variables end 0-based, behind the text.
  EXPECT_EQ(row, 4);
  EXPECT_EQ(col, 2);
  // The hardware cursor stays where the last character went.
  EXPECT_EQ(m.pc.cursorRow, 4);
  // One less than col: the cursor marks the last character written, col the place for the next
  // one.
  EXPECT_EQ(m.pc.cursorCol, 1);
}

TEST_F(Bios, WriteStringAtFortyColumns) {
  biosSetVideoMode(t.pc, 1);
  int row = 1, col = 38;
  biosWriteString(t.pc, "ABCDE", row, col, 0x07, 40);
  EXPECT_EQ(rowText(1, 38, 3), "ABC");
  EXPECT_EQ(rowText(2, 1, 3), "DE ");
  // Row 1 counted from 0 is the second line, and column 2 is the cell behind "DE".
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 2);
}

TEST_F(Bios, WriteStringWithAttributeZeroKeepsTheAttributes) {
  directWriteString(t.pc, "....", 2, 1, 0x4E);
  int row = 2, col = 2;
  biosWriteString(t.pc, "ab", row, col, 0, 80);
  EXPECT_EQ(rowText(2, 1, 4), ".ab.");
  // Covers the two cells written and their neighbours on both sides.
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(videoAttr(m, 2, c), 0x4E) << c;
}

TEST_F(Bios, WriteStringReachingTheLineWidthExactlyMovesToTheNextRow) {
  // The two characters fill columns 79 and 80. The position still moves on to the start of the
  // second line, though nothing is written there.
  int row = 1, col = 79;
  biosWriteString(t.pc, "ab", row, col, 0x07, 80);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 0);
}

TEST_F(Bios, DirectWriteContinuesOnTheNextRowAfterColumnEighty) {
  directWriteString(t.pc, "ABCD", 1, 79, 0x2F);
  EXPECT_EQ(rowText(1, 79, 2), "AB");
  EXPECT_EQ(rowText(2, 1, 3), "CD ");
  EXPECT_EQ(videoAttr(m, 2, 2), 0x2F);
  EXPECT_EQ(m.pc.video[160], 'C');
  EXPECT_EQ(m.pc.video[161], 0x2F);
}

TEST_F(Bios, DirectWriteAlwaysUsesTheEightyColumnPitch) {
  biosSetVideoMode(t.pc, 1);
  directWriteString(t.pc, "W", 2, 1, 0x07);
  EXPECT_EQ(m.pc.video[160], 'W');
  // Byte 160 is two rows of 80 bytes in, so what was written as row 2 shows up as row 3.
  EXPECT_EQ(videoChar(m, 3, 1), 'W');  // row 3 of a 40-column screen
}

TEST_F(Bios, DirectWritePastTheEndOfVideoMemoryIsDropped) {
  // Row 205 starts at byte 32640: 64 cells remain.
  const int16_t cursorRow = m.pc.cursorRow;
  // Six characters more than the 64 cells that remain.
  const std::string text(70, 'y');
  directWriteString(t.pc, text, 205, 1, 0x5A);
  EXPECT_EQ(m.pc.video[kVideoBytes - 2], 'y');
  EXPECT_EQ(m.pc.video[kVideoBytes - 1], 0x5A);
  EXPECT_EQ(m.pc.cursorRow, cursorRow);  // the member behind the memory is untouched
  // These start at bytes 159840 and 199998, far behind the end of the memory, and must be dropped
  // whole.
  directWriteString(t.pc, "zz", 1000, 1, 0x5A);
  directWriteString(t.pc, "zz", 1, 100000, 0x5A);
  EXPECT_EQ(m.pc.cursorRow, cursorRow);
}

TEST_F(Bios, DirectWriteBeforeTheStartDropsOnlyWhatLiesOutside) {
  directWriteString(t.pc, "ABC", 0, 79, 0x07);  // offsets -4, -2, 0
  EXPECT_EQ(videoChar(m, 1, 1), 'C');
  EXPECT_EQ(videoChar(m, 1, 2), ' ');
}

TEST_F(Bios, WriteStringPastTheEndOfVideoMemoryIsDropped) {
  int row = 205, col = 60;  // cell 59 of row 204 (0-based) is byte 32758
  biosWriteString(t.pc, "ABCDEFGHIJ", row, col, 0x07, 80);
  EXPECT_EQ(m.pc.video[32758], 'A');
  EXPECT_EQ(m.pc.video[32766], 'E');
  // The cursor goes on counting while F to J are dropped: it starts at column 59 (0-based) and J,
  // nine further, leaves it at 68.
  EXPECT_EQ(m.pc.cursorRow, 204);
  EXPECT_EQ(m.pc.cursorCol, 68);
  // Cell (255, 255) would be byte 255 * 160 + 510 = 41310, outside the 32768 bytes. The write is
  // dropped but the cursor keeps its place.
  biosSetCursor(t.pc, 0, 0);  // (255, 255): far outside
  biosWriteCharAttr(t.pc, 'X', 0x07);
  EXPECT_EQ(m.pc.cursorRow, 255);
  EXPECT_EQ(m.pc.cursorCol, 255);
}

TEST_F(Bios, ReadingOutsideTheMemoryGivesZero) {
  EXPECT_EQ(videoChar(m, 0, 1), 0);
  EXPECT_EQ(videoAttr(m, 1, 0), 0);
  // Column 65 of row 205 is byte 32768, the first one outside; column 64 is the last cell inside.
  EXPECT_EQ(videoChar(m, 205, 65), 0);
  EXPECT_EQ(videoChar(m, 205, 64), ' ');
}

TEST_F(Bios, ReadKeyWithNoKeyWaiting) {
  int ch = 0x1200, scan = 0x3456;
  biosReadKey(t.pc, ch, scan);
  // An empty keyboard is reported as 0xFF in the low byte of ch alone; scan is not written at all.
  EXPECT_EQ(ch, 0x12FF);
  EXPECT_EQ(scan, 0x3456);
}

TEST_F(Bios, ReadKeyWritesOnlyTheLowBytes) {
  t.keyboard.push({'A', 30});
  t.keyboard.pushExtended(72);
  int ch = 0x1200, scan = 0x3400;
  biosReadKey(t.pc, ch, scan);
  // 'A' is 0x41 and its scan code 30 is 0x1E; the high bytes passed in survive.
  EXPECT_EQ(ch, 0x1241);
  EXPECT_EQ(scan, 0x341E);
  ch = 0;
  scan = 0;
  biosReadKey(t.pc, ch, scan);
  // An extended key gives character 0, and its scan code tells which key it was.
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(scan, 72);
  EXPECT_EQ(t.keyboard.pending(), 0u);
}

TEST_F(Bios, PrinterByteSendsTheLowByteAndReturnsTheStatus) {
  int value = 0x0141;
  biosPrinterByte(t.pc, value);
  EXPECT_EQ(t.printer.bytes, "A");
  // The status replaces the low byte that was sent, while the high byte 0x01 stays.
  EXPECT_EQ(value, 0x0100 | Printer::kReady);
  t.printer.offline = true;
  value = 0x42;
  biosPrinterByte(t.pc, value);
  EXPECT_EQ(value, Printer::kTimeOut);
  // The byte sent to the offline printer is not taken.
  EXPECT_EQ(t.printer.bytes, "A");
}

TEST_F(Bios, BellCounts) {
  const uint8_t before = m.pc.bellCount;
  biosBell(t.pc);
  biosBell(t.pc);
  // The sum is an int, so it is cut back to a byte to match the counter when that wraps, as from
  // 255 to 1.
  EXPECT_EQ(m.pc.bellCount, static_cast<uint8_t>(before + 2));
}

TEST_F(Bios, ScreenTextOfAKnownScreen) {
  biosSetVideoMode(t.pc, 1);
  directWriteString(t.pc, "Hello", 1, 1, 0x07);  // 80-column pitch: row 1 of a 40-column screen
  int row = 2, col = 3;
  biosWriteString(t.pc, "\xC9\xCD\xBB", row, col, 0x07, 40);
  row = 3;
  col = 3;
  // The zero byte between the two lines comes out as a blank. The strings are built with their
  // lengths because a literal would end at the zero.
  biosWriteString(t.pc, std::string("\xB3", 1) + std::string(1, '\0') + "\xB3", row, col, 0x07, 40);
  const std::string blank40(40, ' ');
  const std::string want = "Hello" + std::string(35, ' ') + "\n" + "  \u2554\u2550\u2557" +
                           std::string(35, ' ') + "\n" + "  \u2502 \u2502" + std::string(35, ' ') +
                           "\n" + blank40 + "\n";
  EXPECT_EQ(screenText(m, 4), want);
}

TEST_F(Bios, ScreenTextKeepsTrailingBlanksToTheModeWidth) {
  directWriteString(t.pc, "A", 1, 80, 0x07);
  directWriteString(t.pc, "B", 2, 1, 0x07);
  // Rows are not trimmed: A stands behind 79 blanks, and B is followed by 79.
  const std::string want = std::string(79, ' ') + "A\nB" + std::string(79, ' ') + "\n";
  EXPECT_EQ(screenText(m, 2), want);
  biosSetVideoMode(t.pc, 0);
  EXPECT_EQ(screenText(m, 1), std::string(40, ' ') + "\n");
  EXPECT_EQ(screenText(m, 0), "");
}

TEST_F(Bios, ScreenTextOfRowsPastTheMemoryIsBlank) {
  const std::string text = screenText(m, 300);
  // Each row is 80 blanks and a newline. At this width the memory ends within row 205, so the rows
  // behind it have to be made up of blanks.
  EXPECT_EQ(text.size(), 300u * 81u);
}

TEST(Cp437, KnownCharacters) {
  const struct {
    int pc;
    char32_t u;
  } cases[] = {
      {0, U' '},        {1, U'\u263A'},   {2, U'\u263B'},   {3, U'\u2665'},   {7, U'\u2022'},
      {10, U'\u25D9'},  {16, U'\u25BA'},  {24, U'\u2191'},  {31, U'\u25BC'},  {32, U' '},
      {65, U'A'},       {126, U'~'},      {127, U'\u2302'}, {128, U'\u00C7'}, {155, U'\u00A2'},
      {158, U'\u20A7'}, {176, U'\u2591'}, {179, U'\u2502'}, {196, U'\u2500'}, {201, U'\u2554'},
      {205, U'\u2550'}, {219, U'\u2588'}, {224, U'\u03B1'}, {225, U'\u00DF'}, {227, U'\u03C0'},
      {230, U'\u00B5'}, {248, U'\u00B0'}, {251, U'\u221A'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437ToUnicode(static_cast<uint8_t>(c.pc)), c.u) << c.pc;
}

TEST(Cp437, EveryCharacterButZeroComesBack) {
  // Starts at 1 because 0 and 32 both become a space, and the way back can give only one of them.
  for (int c = 1; c < 256; ++c)
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<uint8_t>(c))), c) << c;
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1);  // the euro sign is not in the set
  // A newline is accepted as code 10, although code 10 itself is shown as U+25D9.
  EXPECT_EQ(unicodeToCp437(U'\n'), '\n');
}

TEST(Cp437, Utf8OfAText) {
  // Code 1 turns into its picture character, not into a control character, and codes above 127
  // take several bytes in UTF-8.
  EXPECT_EQ(cp437ToUtf8(std::string("a\x81\xDB\x01z", 5)), "a\u00FC\u2588\u263Az");
  EXPECT_EQ(cp437ToUtf8(""), "");
}

}  // namespace
}  // namespace plix
