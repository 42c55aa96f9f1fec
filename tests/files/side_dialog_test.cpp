// Tests of the side-format steps of Load and Save through the keys a user
// types: the range and direction prompts with their defaults, Esc and the
// back key, a single cell reaching to the used area (Save) or the sheet's
// end (Load), the name that a side-format load leaves, and the question
// before the sheet format replaces a file that is no sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos_files.h"
#include "files/load_command.h"
#include "files/save_command.h"
#include "tests/files/side_test_util.h"
#include "tests/support/screen_text.h"
#include "tests/support/sheet_lines.h"

namespace plix {
namespace {

using filestest::cellCount;
using filestest::messageOf;
using filestest::prepare;
using filestest::putText;
using filestest::putValue;
using sidetest::cellAt;
using sidetest::CommandPc;
using sidetest::text;
using sidetest::value;
using testsupport::fileLines;
using testsupport::MemoryDir;
using testsupport::trimmedRowOf;

constexpr int kEntryRow = 25;

class SideDialogTest : public ::testing::Test {
 protected:
  // A 3 x 3 sheet: the values 10 * column + row.
  void fill(CommandPc& c) {
    prepare(c.pc);
    for (int row = 1; row <= 3; ++row)
      for (int col = 1; col <= 3; ++col) putValue(c.pc, col, row, std::to_string(10 * col + row));
  }
  // The lines of a mail-merge file as written.
  std::vector<std::string> lines(const std::string& name) { return fileLines(dir.read(name)); }
  MemoryDir dir;
};

TEST_F(SideDialogTest, SaveAsksForTheRangeAndTheDirection) {
  struct Case {
    const char* keys;
    std::vector<std::string> want;
  } cases[] = {
      {"X.WS{Enter}{Enter}{Enter}", {"11,21,31", "12,22,32", "13,23,33"}},  // ALL, by rows
      {"X.WS{Enter}B2{Ctrl+End}{Enter}C", {"22,23", "32,33"}},  // B2 to the used end, by columns
      {"X.WS{Enter}A1:B1{Enter}R", {"11,21"}},
      {"X.WS{Enter}{Enter}X{Enter}",
       {"11,21,31", "12,22,32", "13,23,33"}},  // a wrong key asks again
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.keys);
    dir.remove("X.WS");
    CommandPc c(dir.files, k.keys);
    fill(c);
    SAVE(c.pc);
    EXPECT_EQ(c.keyboard.pending(), 0u);
    EXPECT_EQ(lines("X.WS"), k.want);
    EXPECT_EQ(c.ws.sheetName, "X.WS");
    EXPECT_TRUE(isTrue(c.ws, c.ws.sheetChanged));
  }
}

TEST_F(SideDialogTest, SavePromptsAndPath) {
  CommandPc c(dir.files, "X.DIF{Enter}{Enter}C");
  fill(c);
  SAVE(c.pc);
  const std::vector<std::string>& s = c.keyboard.screens;
  ASSERT_GE(s.size(), 3u);
  EXPECT_EQ(messageOf(s[s.size() - 2]),
            "Saving a DIF file. Enter the cell range to be saved (or ALL).");
  EXPECT_EQ(messageOf(s.back()), "Enter R to save by Rows, C to save by columns.");
  EXPECT_EQ(trimmedRowOf(s.back(), kEntryRow), "      /Save,X.DIF,ALL,R");
  EXPECT_EQ(lines("X.DIF")[4], "0,3");
  EXPECT_EQ(messageOf(screenText(*c.t.machine, 25)), "Saving DIF format file . . .");
}

// Esc starts the command again, the back key steps back; nothing is written
// until the direction is given.
TEST_F(SideDialogTest, SaveEscAndBack) {
  const char* keysList[] = {
      "X.DIF{Enter}{Esc}{Esc}",             // Esc at the range: the name again; Esc leaves
      "X.DIF{Enter}{BS}{Esc}",              // the back key at the range: the name
      "X.DIF{Enter}{Enter}{Esc}{Esc}",      // Esc at the direction: the name again
      "X.DIF{Enter}{Enter}{BS}{Esc}{Esc}",  // the back key at the direction: the range
  };
  for (const char* keys : keysList) {
    SCOPED_TRACE(keys);
    CommandPc c(dir.files, keys);
    fill(c);
    SAVE(c.pc);
    EXPECT_EQ(c.keyboard.pending(), 0u);
    EXPECT_FALSE(dir.exists("X.DIF"));
  }
}

TEST_F(SideDialogTest, SaveOverAnOldFileKeepsABackup) {
  dir.write("X.WS", "old\r\n");
  CommandPc c(dir.files, "X.WS{Enter}B{Enter}{Enter}");
  fill(c);
  SAVE(c.pc);
  EXPECT_EQ(dir.read("X.BAK"), "old\r\n");
  EXPECT_EQ(lines("X.WS")[0], "11,21,31");
}

TEST_F(SideDialogTest, LoadAsksWhereAndHow) {
  dir.write("IN.WS", "1,2\r\n3,4\r\n");
  struct Case {
    const char* keys;
    int col, row;    // where 1 lands
    int col2, row2;  // where 2 lands
  } cases[] = {
      {"IN.WS{Enter}{Enter}{Enter}", 1, 1, 2, 1},
      {"IN.WS{Enter}C3{Enter}C", 3, 3, 3, 4},
      {"IN.WS{Enter}ALL{Enter}{Enter}", 1, 1, 2, 1},
      {"IN.WS{Enter}B2{Enter}{BS}D4{Enter}R", 4, 4, 5, 4},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.keys);
    CommandPc c(dir.files, k.keys);
    prepare(c.pc);
    putText(c.pc, 9, 9, "old");
    LOAD(c.pc);
    EXPECT_EQ(c.keyboard.pending(), 0u);
    EXPECT_EQ(cellAt(c, k.col, k.row), value("1"));
    EXPECT_EQ(cellAt(c, k.col2, k.row2), value("2"));
    EXPECT_EQ(cellCount(c.ws), 5);  // the old cell stays: no zap question for side formats
    EXPECT_EQ(c.ws.sheetName, "IN.WS");
  }
  CommandPc c(dir.files, "IN.WS{Enter}{Enter}C");
  prepare(c.pc);
  LOAD(c.pc);
  const std::vector<std::string>& s = c.keyboard.screens;
  EXPECT_EQ(messageOf(s[s.size() - 2]),
            "Loading a Mail-merge file. Enter the starting cell (or cell range).");
  EXPECT_EQ(messageOf(s.back()), "Enter R to load by Rows, C to load by columns.");
  EXPECT_EQ(trimmedRowOf(s.back(), kEntryRow), "      /Load,IN.WS,A1,R");
}

// After a database load the sheet's name is the header's, so Save proposes
// it; writing the sheet format over it asks first, and Enter keeps it.
TEST_F(SideDialogTest, SaveAsksBeforeReplacingAFileThatIsNoSheet) {
  dir.write("DB.HDR", "NAME\r\n4\r\n");
  struct Case {
    const char* keys;
    bool replaced;
  } cases[] = {
      {"{Enter}{Enter}{Esc}", false},  // Enter: keep it; Esc at the name leaves
      {"{Enter}N{Esc}", false},
      {"{Enter}YO", true},  // yes, then Overwrite
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.keys);
    dir.write("DB.HDR", "NAME\r\n4\r\n");
    CommandPc c(dir.files, k.keys);
    prepare(c.pc);
    putText(c.pc, 1, 1, "x");
    c.ws.sheetName = "DB.HDR";
    SAVE(c.pc);
    EXPECT_EQ(c.keyboard.pending(), 0u);
    EXPECT_EQ(messageOf(c.keyboard.screens[1]), "DB.HDR is not a PLIX spreadsheet: overwrite it?");
    EXPECT_EQ(dir.read("DB.HDR") != "NAME\r\n4\r\n", k.replaced);
  }
}

}  // namespace
}  // namespace plix
