// Tests of LOAD through the keys a user types: the file name and its
// defaults, files that are missing or no sheet, All, Part and Consolidate,
// the question about a sheet that is not empty, going back and leaving at
// every prompt, and a key pressed while the cells are read.
#include "files/load_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos_files.h"
#include "files/save_command.h"
#include "files/sheet_file.h"
#include "sheet/cell_store.h"
#include "tests/files/files_test_util.h"
#include "tests/sheet/store_check.h"
#include "tests/support/memory_dir.h"
#include "tests/support/screen_text.h"
#include "tests/support/sheet_lines.h"

namespace plix {
namespace {

using filestest::cellCount;
using filestest::CommandPc;
using filestest::messageOf;
using filestest::prepare;
using filestest::putFormula;
using filestest::putText;
using filestest::putValue;
using testsupport::MemoryDir;
using testsupport::sheetFile;
using testsupport::trimmedRowOf;

constexpr int kEntryRow = 25;

// A 4 x 4 grid of values (10 * column + row), a text in A5, column widths
// 6 and 7, and settings that put the cursor on C4.
std::string gridFile() {
  std::vector<std::string> lines = {"PLIX 3.0"};
  for (int row = 1; row <= 4; ++row)
    for (int col = 1; col <= 4; ++col)
      lines.insert(lines.end(), {std::to_string(col), std::to_string(row), "V",
                                 std::to_string(10 * col + row), ""});
  lines.insert(lines.end(), {"1", "5", "T", "a text", "", "END", "6", "7", "END", "3", "4"});
  return sheetFile(lines);
}

Decimal valueAt(CommandPc& c, int col, int row) {
  RETRIEVE(c.pc, col, row);
  return c.ws.cellValue;
}

class LoadTest : public ::testing::Test {
 protected:
  LoadTest() { dir.write("GRID.CAL", gridFile()); }
  MemoryDir dir;
};

TEST_F(LoadTest, AllIntoAnEmptySheet) {
  for (const char* keys : {"GRID.CAL{Enter}A", "GRID.CAL{Enter}{Enter}", "GRID.CAL,,"}) {
    CommandPc c(dir.files, keys);
    prepare(c.pc);
    LOAD(c.pc);
    EXPECT_EQ(c.keyboard.pending(), 0u) << keys;
    EXPECT_EQ(cellCount(c.ws), 17) << keys;
    EXPECT_EQ(valueAt(c, 3, 2), Decimal::fromInt(32)) << keys;
    RETRIEVE(c.pc, 1, 5);
    EXPECT_EQ(c.ws.cellText, "a text") << keys;
    EXPECT_EQ(c.ws.colWidth[2], 7) << keys;
    EXPECT_EQ(c.ws.curCol, 3) << keys;
    EXPECT_EQ(c.ws.curRow, 4) << keys;
    EXPECT_EQ(c.ws.sheetName, "GRID.CAL") << keys;
    EXPECT_FALSE(dosIsOpen(c.pc, c.ws.fileNo)) << keys;
    EXPECT_EQ(c.ws.redrawPending, 1) << keys;
    EXPECT_EQ(testing::storeProblems(c.pc), "") << keys;
  }
}

TEST_F(LoadTest, ThePromptsOnTheScreen) {
  CommandPc c(dir.files, "GRID.CAL{Enter}A");
  prepare(c.pc);
  LOAD(c.pc);
  ASSERT_EQ(c.keyboard.screens.size(), 10u);
  EXPECT_EQ(trimmedRowOf(c.keyboard.screens[0], kEntryRow), "      /Load,");
  EXPECT_EQ(messageOf(c.keyboard.screens[0]), "Load which file?");
  EXPECT_EQ(trimmedRowOf(c.keyboard.screens[9], kEntryRow), "      /Load,GRID.CAL,ALL");
  EXPECT_EQ(messageOf(c.keyboard.screens[9]), "All, Part or Consolidate?");
  // The progress coordinate: the row of the last cell read.
  EXPECT_EQ(trimmedRowOf(screenText(*c.t.machine, 25), kEntryRow).substr(0, 5), "A5   ");
}

TEST_F(LoadTest, TheDefaultExtension) {
  CommandPc c(dir.files, "GRID{Enter}A");
  prepare(c.pc);
  c.ws.defaultExt = "CAL";
  LOAD(c.pc);
  EXPECT_EQ(c.ws.sheetName, "GRID.CAL");
  EXPECT_EQ(cellCount(c.ws), 17);
}

TEST_F(LoadTest, NoSuchFileAsksAgainWithTheName) {
  CommandPc c(dir.files, "NOPE{Enter}{Esc}");
  prepare(c.pc);
  LOAD(c.pc);
  const std::string& again = c.keyboard.screens.back();
  EXPECT_EQ(messageOf(again), "There is no file with this name.");
  EXPECT_EQ(trimmedRowOf(again, kEntryRow), "      /Load,NOPE");
  EXPECT_EQ(cellCount(c.ws), 0);
  EXPECT_EQ(c.ws.sheetName, "");
}

// A drive that is not ready: the error routine's message, ENTER, and the
// command ends (no second prompt for the name); the sheet is as it was.
TEST_F(LoadTest, ADiskErrorEndsTheCommand) {
  CommandPc c(dir.files, "Q:GRID.CAL{Enter}{Enter}");
  prepare(c.pc);
  LOAD(c.pc);
  EXPECT_EQ(c.keyboard.pending(), 0u);
  ASSERT_FALSE(c.keyboard.screens.empty());
  EXPECT_EQ(messageOf(c.keyboard.screens.back()),
            "Disk drive door open, or no disk in drive. Press ENTER.");
  EXPECT_EQ(cellCount(c.ws), 0);
}

TEST_F(LoadTest, FilesThatAreNoSheet) {
  dir.write("JUNK.CAL", "hello\r\n1\r\n");
  dir.write("MSGLIKE.CAL", "PLIX.MSG\r\n1\r\n1\r\nV\r\n5\r\n5\r\nEND\r\n");
  for (const char* keys : {"JUNK.CAL{Enter}{Esc}", "MSGLIKE.CAL{Enter}{Esc}"}) {
    CommandPc c(dir.files, keys);
    prepare(c.pc);
    LOAD(c.pc);
    EXPECT_EQ(messageOf(c.keyboard.screens.back()), "File is not a PLIX spreadsheet.") << keys;
    EXPECT_EQ(cellCount(c.ws), 0) << keys;
    EXPECT_FALSE(dosIsOpen(c.pc, c.ws.fileNo)) << keys;
  }
}

TEST_F(LoadTest, AnEmptyNameListsTheDirectory) {
  CommandPc c(dir.files, "{Enter}{Esc}");
  prepare(c.pc);
  LOAD(c.pc);
  EXPECT_NE(c.keyboard.screens.back().find("GRID.CAL"), std::string::npos);
  EXPECT_EQ(trimmedRowOf(c.keyboard.screens.back(), kEntryRow), "      /Load,");
}

TEST_F(LoadTest, LeavingAndGoingBack) {
  struct Case {
    const char* keys;
    const char* lastEntryRow;  // the prompt before the last key
  } cases[] = {
      {"{Esc}", "      /Load,"},
      {"{BS}", "      /Load,"},
      {"GRID.CAL{Enter}{BS}{Esc}", "      /Load,GRID.CAL"},        // back from the mode
      {"GRID.CAL{Enter}{Esc}{Esc}", "      /Load,GRID.CAL"},       // Esc at the mode restarts
      {"GRID.CAL{Enter}P{BS}{Esc}{Esc}", "      /Load,GRID.CAL"},  // range: back, then restart
      {"GRID.CAL{Enter}P{Esc}{Esc}", "      /Load,GRID.CAL"},      // Esc at the range restarts
  };
  for (const Case& k : cases) {
    CommandPc c(dir.files, k.keys);
    prepare(c.pc);
    LOAD(c.pc);
    EXPECT_EQ(c.keyboard.pending(), 0u) << k.keys;
    EXPECT_EQ(trimmedRowOf(c.keyboard.screens.back(), kEntryRow), k.lastEntryRow) << k.keys;
    EXPECT_EQ(cellCount(c.ws), 0) << k.keys;
    EXPECT_FALSE(dosIsOpen(c.pc, c.ws.fileNo)) << k.keys;
  }
}

TEST_F(LoadTest, AWrongKeyAtTheModeRingsAndAsksAgain) {
  CommandPc c(dir.files, "GRID.CAL{Enter}XA");
  prepare(c.pc);
  const int bells = c.t.machine->pc.bellCount;
  LOAD(c.pc);
  EXPECT_EQ(c.t.machine->pc.bellCount, bells + 1);
  EXPECT_EQ(cellCount(c.ws), 17);
}

// Only a sheet with nothing in it loads without the question: content in A1
// alone makes the sheet used, as it does for the sheet-size command.
TEST_F(LoadTest, OnlyASheetWithNothingInItSkipsTheZapQuestion) {
  {
    CommandPc c(dir.files, "GRID.CAL{Enter}A");
    prepare(c.pc);
    LOAD(c.pc);
    EXPECT_EQ(c.keyboard.pending(), 0u);
    EXPECT_EQ(valueAt(c, 1, 1), Decimal::fromInt(11));
  }
  {
    CommandPc c(dir.files, "GRID.CAL{Enter}A{Enter}");
    prepare(c.pc);
    putValue(c.pc, 1, 1, "99");
    LOAD(c.pc);
    EXPECT_EQ(c.keyboard.pending(), 0u);  // the Enter answered the question
    EXPECT_EQ(valueAt(c, 1, 1), Decimal::fromInt(11));
  }
}

TEST_F(LoadTest, TheZapQuestion) {
  struct Case {
    const char* keys;
    bool loaded;
    bool oldCellKept;
  } cases[] = {
      {"GRID.CAL{Enter}A{Enter}", true, true},       // load over the cells
      {"GRID.CAL{Enter}AZ", true, false},            // clear the sheet first
      {"GRID.CAL{Enter}Az", true, false},            // in either case
      {"GRID.CAL{Enter}A{Esc}{Esc}", false, true},   // start again, then leave
      {"GRID.CAL{Enter}A{BS}A{Enter}", true, true},  // back to the mode question
      {"GRID.CAL{Enter}AQ{Enter}", true, true},      // other keys ask again
  };
  for (const Case& k : cases) {
    CommandPc c(dir.files, k.keys);
    prepare(c.pc);
    putValue(c.pc, 6, 9, "123");
    LOAD(c.pc);
    EXPECT_EQ(c.keyboard.pending(), 0u) << k.keys;
    RETRIEVE(c.pc, 6, 9);
    EXPECT_EQ(c.ws.cellType != 0, k.oldCellKept) << k.keys;
    EXPECT_EQ(cellCount(c.ws), (k.loaded ? 17 : 0) + (k.oldCellKept ? 1 : 0)) << k.keys;
    EXPECT_FALSE(dosIsOpen(c.pc, c.ws.fileNo)) << k.keys;
  }
  CommandPc c(dir.files, "GRID.CAL{Enter}A{Enter}");
  prepare(c.pc);
  putValue(c.pc, 6, 9, "123");
  LOAD(c.pc);
  const std::string& asked = c.keyboard.screens.back();
  EXPECT_EQ(messageOf(asked),
            "Spreadsheet area is not empty. Press Z to zap, or ENTER to load over it.");
  EXPECT_EQ(trimmedRowOf(asked, kEntryRow), "      /Load,GRID.CAL,ALL,");
}

TEST_F(LoadTest, AStoreThatRanFullTakesCellsAgainAfterZap) {
  CommandPc c(dir.files, "GRID.CAL{Enter}AZ");
  prepare(c.pc);
  putValue(c.pc, 6, 9, "123");
  c.ws.memFull = c.ws.trueValue;  // left over from an earlier command
  LOAD(c.pc);
  EXPECT_EQ(cellCount(c.ws), 17);
  EXPECT_FALSE(isTrue(c.ws, c.ws.memFull));
}

TEST_F(LoadTest, PartLoadsOnlyTheRange) {
  CommandPc c(dir.files, "GRID.CAL{Enter}PB2:C3{Enter}");
  prepare(c.pc);
  LOAD(c.pc);
  EXPECT_EQ(c.keyboard.pending(), 0u);
  EXPECT_EQ(cellCount(c.ws), 4);
  EXPECT_EQ(valueAt(c, 2, 2), Decimal::fromInt(22));
  EXPECT_EQ(valueAt(c, 2, 3), Decimal::fromInt(23));
  EXPECT_EQ(valueAt(c, 3, 2), Decimal::fromInt(32));
  EXPECT_EQ(valueAt(c, 3, 3), Decimal::fromInt(33));
  EXPECT_EQ(c.ws.colWidth[1], 6);  // the file's widths and settings all the same
  EXPECT_EQ(c.ws.curCol, 3);
  EXPECT_EQ(trimmedRowOf(c.keyboard.screens.back(), kEntryRow).substr(0, 26),
            "      /Load,GRID.CAL,Part,");
  EXPECT_EQ(messageOf(c.keyboard.screens.back()), "Enter the range of cells to be loaded.");
}

TEST_F(LoadTest, PartLoadOfAll) {
  CommandPc c(dir.files, "GRID.CAL{Enter}PALL{Enter}");
  prepare(c.pc);
  LOAD(c.pc);
  EXPECT_EQ(cellCount(c.ws), 17);
}

TEST_F(LoadTest, ConsolidateAddsTheValues) {
  CommandPc c(dir.files, "GRID.CAL{Enter}C");
  prepare(c.pc);
  putValue(c.pc, 1, 1, "7");
  RETRIEVE(c.pc, 1, 1);
  c.ws.cellJust = 3;
  packAttributes(c.ws);
  UPDATE(c.pc, 1, 1);
  putText(c.pc, 2, 1, "label");
  putFormula(c.pc, 3, 1, "A1*2", "14");
  putValue(c.pc, 8, 8, "1");  // a sheet that is not empty: still no question
  c.ws.sheetChanged = c.ws.falseValue;
  LOAD(c.pc);
  EXPECT_EQ(c.keyboard.pending(), 0u);
  RETRIEVE(c.pc, 1, 1);
  EXPECT_EQ(c.ws.cellValue, Decimal::fromInt(18));
  EXPECT_EQ(c.ws.cellText, "18");
  EXPECT_EQ(c.ws.cellJust, 3);  // its attributes stay
  RETRIEVE(c.pc, 2, 1);
  EXPECT_EQ(c.ws.cellText, "label");
  EXPECT_EQ(valueAt(c, 3, 1), Decimal::fromInt(14));
  EXPECT_EQ(valueAt(c, 4, 4), Decimal::fromInt(44));  // an empty cell takes the value
  RETRIEVE(c.pc, 1, 5);
  EXPECT_EQ(c.ws.cellType, 0);  // texts in the file are not added
  EXPECT_EQ(c.ws.colWidth[1], 6);
  EXPECT_EQ(c.ws.curCol, 3);
  EXPECT_TRUE(isTrue(c.ws, c.ws.sheetChanged));
  EXPECT_EQ(trimmedRowOf(screenText(*c.t.machine, 25), kEntryRow).substr(0, 25),
            "A5    /Load,GRID.CAL,Cons");
}

TEST_F(LoadTest, EscWhileLoadingKeepsTheCellsReadSoFar) {
  CommandPc c(dir.files, "GRID.CAL{Enter}A");
  prepare(c.pc);
  c.keyboard.pressDuringWork("{Esc}", 4);  // before the fourth group
  LOAD(c.pc);
  EXPECT_EQ(cellCount(c.ws), 3);
  EXPECT_EQ(valueAt(c, 3, 1), Decimal::fromInt(31));
  RETRIEVE(c.pc, 4, 1);
  EXPECT_EQ(c.ws.cellType, 0);
  EXPECT_EQ(c.ws.colWidth[1], 11);  // the old widths and settings
  EXPECT_EQ(c.ws.curCol, 1);
  EXPECT_EQ(c.ws.sheetName, "GRID.CAL");
  EXPECT_FALSE(dosIsOpen(c.pc, c.ws.fileNo));
}

TEST_F(LoadTest, OtherKeysWhileLoadingAreKeptForLater) {
  CommandPc c(dir.files, "GRID.CAL{Enter}A");
  prepare(c.pc);
  c.keyboard.pressDuringWork("x", 2);
  LOAD(c.pc);
  EXPECT_EQ(cellCount(c.ws), 17);
  // The key waits on the keyboard, first in line for the next prompt.
  EXPECT_TRUE(c.ws.keyQueue.empty());
  KeyStroke next;
  ASSERT_TRUE(c.keyboard.poll(*c.t.machine, &next));
  EXPECT_EQ(next.ch, 'x');
}

TEST_F(LoadTest, SheetChangedIsLeftAsItWas) {
  for (int16_t before : {0, 1}) {
    CommandPc c(dir.files, "GRID.CAL{Enter}A");
    prepare(c.pc);
    c.ws.sheetChanged = before;
    LOAD(c.pc);
    EXPECT_EQ(c.ws.sheetChanged, before);
  }
}

TEST_F(LoadTest, WithoutCellMemoryNothingIsAsked) {
  CommandPc c(dir.files, "");
  prepare(c.pc);
  c.ws.memAvail = 0;
  LOAD(c.pc);
  EXPECT_TRUE(isTrue(c.ws, c.ws.memFull));
  EXPECT_TRUE(c.keyboard.screens.empty());
}

TEST_F(LoadTest, SaveLoadSaveGivesTheSameBytes) {
  {
    CommandPc c(dir.files, "ONE{Enter}");
    prepare(c.pc);
    putText(c.pc, 1, 1, "  Budget 1990");
    putText(c.pc, 1, 2, "END");
    putValue(c.pc, 2, 2, "1234.5");
    putValue(c.pc, 2, 3, "-.25");
    putFormula(c.pc, 2, 4, "B2+B3", "1234.25");
    c.ws.colWidth[1] = 15;
    SAVE(c.pc);
  }
  const std::string first = dir.read("ONE");
  CommandPc c(dir.files, "ONE{Enter}A{Enter}O");
  prepare(c.pc);
  LOAD(c.pc);
  c.ws.windowLeftCol = 1;  // the main program's redraw puts the window back
  SAVE(c.pc);
  EXPECT_EQ(dir.read("ONE"), first);
  EXPECT_EQ(c.keyboard.pending(), 0u);
}

// Lines longer than 255 characters are cut, counted and named in the one
// notice of the load, with whatever else it could not take.
TEST_F(LoadTest, LongLinesAreCountedInTheOneNoticeOfTheLoad) {
  const std::string longText(300, 'w');
  dir.write("LONG.CAL", sheetFile({"PLIX 3.0",
                                   "1",
                                   "1",
                                   "T",
                                   longText,
                                   "",
                                   "1",
                                   "2",
                                   "F",
                                   "3",
                                   "1+" + std::string(290, '1'),
                                   "END",
                                   "END",
                                   "1",
                                   "1",
                                   "0",
                                   "1",
                                   "2",
                                   " ",
                                   " ",
                                   " ",
                                   "80",
                                   "66",
                                   longText}));
  CommandPc c(dir.files, "LONG.CAL{Enter}A{Enter}");
  prepare(c.pc);
  LOAD(c.pc);
  EXPECT_EQ(c.keyboard.pending(), 0u);  // one wait for Enter
  RETRIEVE(c.pc, 1, 1);
  EXPECT_GT(c.ws.cellText.size(), 100u);  // as much as the store keeps of a text
  EXPECT_EQ(c.ws.cellText.view().find_first_not_of('w'), std::string_view::npos);
  ASSERT_FALSE(c.keyboard.screens.empty());
  EXPECT_EQ(messageOf(c.keyboard.screens.back()), "Short: cut: 3.");
  EXPECT_EQ(messageOf(c.keyboard.screens.back(), 24), "Press ENTER.");

  // Cut lines, a cell outside the sheet and a file that ends in the cells:
  // still one notice.
  dir.write("MORE.CAL", sheetFile({"PLIX 3.0", "1", "1", "T", longText, "", "65", "1", "V", "2",
                                   "2", "1", "2"}));
  CommandPc d(dir.files, "MORE.CAL{Enter}A{Enter}");
  prepare(d.pc);
  LOAD(d.pc);
  EXPECT_EQ(d.keyboard.pending(), 0u);
  EXPECT_EQ(messageOf(d.keyboard.screens.back()), "Short: ends early, outside: 1, cut: 1.");
}

// Cells beyond the sheet's size (BM1 and A300 on a 64 x 256 sheet, and a
// row that reads as 0) are skipped, and the user is told how many before
// the sheet is shown again; Load waits for ENTER under the message.
TEST_F(LoadTest, CellsOutsideTheSheetAreCountedAndShown) {
  dir.write("OUT.CAL",
            sheetFile({"PLIX 3.0", "1",   "1", "V", "1", "1", "65", "1", "V",    "2", "2",
                       "1",        "300", "V", "3", "3", "2", "x",  "T", "lost", "",  "END"}));
  CommandPc c(dir.files, "OUT.CAL{Enter}A{Enter}");
  prepare(c.pc);
  LOAD(c.pc);
  EXPECT_EQ(c.keyboard.pending(), 0u);
  EXPECT_EQ(cellCount(c.ws), 1);
  ASSERT_FALSE(c.keyboard.screens.empty());
  EXPECT_EQ(messageOf(c.keyboard.screens.back()), "3 cells outside the sheet. Press ENTER.");
  // A file whose cells all fit shows nothing of the kind.
  CommandPc d(dir.files, "GRID.CAL{Enter}A");
  prepare(d.pc);
  LOAD(d.pc);
  EXPECT_EQ(d.keyboard.pending(), 0u);
  for (const std::string& screen : d.keyboard.screens)
    EXPECT_EQ(screen.find("outside"), std::string::npos);
}

// A value cell with an external reference whose value line is too large for
// the decimal type (and whose file is not there) reads back as Load left it,
// the same in the memory-saving mode, without an error at any read; the
// sheet then saves, the same in either mode.
TEST_F(LoadTest, AnExternalValueTooLargeReadsTheSameInEitherMode) {
  dir.write("BIG.CAL", sheetFile({"PLIX 3.0", "1", "1", "V       Y", "7E63", "X.CAL A1", "END"}));
  std::vector<std::string> savedLines[2];
  Decimal values[2];
  for (const bool keep : {true, false}) {
    const std::string saved = keep ? "KEPT.CAL" : "SAVING.CAL";
    CommandPc c(dir.files, "BIG.CAL{Enter}A" + saved + "{Enter}");
    prepare(c.pc);
    c.ws.keepCompiled = keep ? c.ws.trueValue : c.ws.falseValue;
    c.ws.errCode = 0;
    LOAD(c.pc);
    RETRIEVE(c.pc, 1, 1);
    values[keep] = c.ws.cellValue;
    for (int read = 0; read < 2; ++read) {
      c.ws.errCode = 0;
      RETRIEVE(c.pc, 1, 1);
      EXPECT_EQ(c.ws.errCode, 0) << keep;
      EXPECT_EQ(c.ws.cellValue, values[keep]) << keep;
      quickRetrieve(c.pc, 1, 1);
      EXPECT_EQ(c.ws.errCode, 0) << keep;
      EXPECT_EQ(c.ws.cellValue, values[keep]) << keep;
    }
    SAVE(c.pc);
    EXPECT_EQ(c.keyboard.pending(), 0u) << keep;
    savedLines[keep] = testsupport::fileLines(dir.read(saved));
    ASSERT_GT(savedLines[keep].size(), 5u) << keep;
    EXPECT_EQ(savedLines[keep][5], "X.CAL A1") << keep;
  }
  EXPECT_EQ(values[0], values[1]);
  EXPECT_EQ(savedLines[0], savedLines[1]);
}

// A full 64 x 256 sheet of 14-digit numbers, tiny ones among them, written
// as Save writes it: the value line and the entry text the same.
std::string fullSheetOfNumbers() {
  std::vector<std::string> lines = {"PLIX 3.0"};
  uint64_t x = 88172645463325252ULL;  // xorshift: the same numbers every run
  for (int row = 1; row <= 256; ++row)
    for (int col = 1; col <= 64; ++col) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      const long long digits = static_cast<long long>(x % 90000000000000ULL) + 10000000000000LL;
      const int exponent = static_cast<int>((x >> 50) % 24) - 12;
      std::string text =
          valueText(Decimal::parse(std::to_string(digits) + "E" + std::to_string(exponent)));
      if ((x >> 40) % 3 == 0) text = "-" + text;
      lines.insert(lines.end(), {std::to_string(col), std::to_string(row), "V", text, text});
    }
  lines.insert(lines.end(), {"END", "END"});
  for (int n = 1; n <= kSettingsLines; ++n) lines.push_back(n <= 2 ? "1" : "0");
  return sheetFile(lines);
}

// The value lines of a sheet file's cell section.
std::vector<std::string> valueLines(const std::string& bytes) {
  const std::vector<std::string> lines = testsupport::fileLines(bytes);
  std::vector<std::string> values;
  for (size_t i = 1; i + 4 < lines.size() && lines[i] != "END"; i += 5)
    values.push_back(lines[i + 3]);
  return values;
}

// Loading and saving a full sheet of numbers gives back the file's values
// exactly, whether the store keeps compiled forms or is in (or runs into)
// the memory-saving mode, and every value reads back as it was loaded.
TEST_F(LoadTest, AFullSheetOfNumbersKeepsItsValuesInEitherMode) {
  dir.write("FULL.CAL", fullSheetOfNumbers());
  const std::vector<std::string> loaded = valueLines(dir.read("FULL.CAL"));
  ASSERT_EQ(loaded.size(), 16384u);
  for (const bool keep : {true, false}) {
    const std::string saved = keep ? "KEPT.CAL" : "SAVING.CAL";
    CommandPc c(dir.files, "FULL.CAL{Enter}A" + saved + "{Enter}");
    prepare(c.pc);
    c.ws.keepCompiled = keep ? c.ws.trueValue : c.ws.falseValue;
    LOAD(c.pc);
    ASSERT_EQ(cellCount(c.ws), 16384) << keep;
    EXPECT_FALSE(isTrue(c.ws, c.ws.memFull)) << keep;
    for (int row = 1, i = 0; row <= 256; ++row)
      for (int col = 1; col <= 64; ++col, ++i) {
        RETRIEVE(c.pc, col, row);
        ASSERT_EQ(valueText(c.ws.cellValue), loaded[static_cast<size_t>(i)]) << col << "," << row;
        ASSERT_EQ(c.ws.cellText.str(), loaded[static_cast<size_t>(i)]);
        ASSERT_TRUE(c.ws.cellCompiled.empty());  // a constant has no compiled form
      }
    SAVE(c.pc);
    EXPECT_EQ(valueLines(dir.read(saved)), loaded) << keep;
    EXPECT_EQ(testing::storeProblems(c.pc), "") << keep;
  }
}

// The sample sheets of examples/ load, every formula translates, and saving
// them again gives their bytes.
TEST_F(LoadTest, TheSampleSheets) {
  const std::filesystem::path examples =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "examples";
  int sheets = 0;
  for (const auto& e : std::filesystem::directory_iterator(examples)) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() != ".CAL") continue;
    ++sheets;
    dir.copyFrom(e.path(), name);
    const std::string bytes = dir.read(name);
    CommandPc c(dir.files, name + "{Enter}A{Enter}O");
    prepare(c.pc);
    LOAD(c.pc);
    EXPECT_GT(cellCount(c.ws), 10) << name;
    EXPECT_EQ(c.ws.sheetName, name);
    for (int row = 1; row <= c.ws.usedRows; ++row)
      for (int col = 1; col <= c.ws.usedCols; ++col) {
        RETRIEVE(c.pc, col, row);
        if (c.ws.cellType == c.ws.typeFormula) {
          EXPECT_FALSE(c.ws.cellCompiled.empty()) << name << " " << col << "," << row;
        }
      }
    c.ws.windowLeftCol = 1;  // the main program's redraw puts the window back
    SAVE(c.pc);
    EXPECT_EQ(dir.read(name), bytes) << name;
    EXPECT_EQ(c.keyboard.pending(), 0u) << name;
  }
  EXPECT_GE(sheets, 3);
}

}  // namespace
}  // namespace plix
