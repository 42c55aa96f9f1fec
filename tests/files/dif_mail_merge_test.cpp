// Tests of the DIF and mail-merge files: the lines written for a small
// range by rows and by columns, the placing of what is read (at another
// cell, by columns, past the area, unreadable numbers, quoted and unquoted
// fields), long lines, and a sheet that goes through DIF and comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/dos_files.h"
#include "files/dif_file.h"
#include "files/mail_merge_file.h"
#include "tests/files/side_test_util.h"
#include "tests/support/sheet_lines.h"

namespace plix {
namespace {

using filestest::prepare;
using filestest::putFormula;
using filestest::putText;
using filestest::putValue;
using sidetest::Cell;
using sidetest::cellAt;
using sidetest::CommandPc;
using sidetest::from;
using sidetest::rangeOf;
using sidetest::text;
using sidetest::value;
using testsupport::fileLines;
using testsupport::MemoryDir;

// The expected Cell of a position that holds nothing: a blank type, no text and the value 0.
const Cell kEmpty{' ', "", "0"};

// Googletest builds a new fixture object for a test, so a name such as X.DIF or IN.WS can be used
// again in another test without meeting old data. Within a test, the PCs made on dir.files share
// these files, which is how one writes and another reads.
class SideFilesTest : public ::testing::Test {
 protected:
  // 1 in A1, x in B1, nothing in A2, a formula worth 5 in B2.
  void fillA1B2(CommandPc& c) {
    // Must come before the cells are put, since prepare clears the sheet.
    prepare(c.pc);
    putValue(c.pc, 1, 1, "1");
    putText(c.pc, 2, 1, "x");
    putFormula(c.pc, 2, 2, "2+3", "5");
  }
  std::vector<std::string> dataLines(const std::string& name) {
    std::vector<std::string> lines = fileLines(dir.read(name));
    const auto data = std::find(lines.begin(), lines.end(), "DATA");
    // Skips the three lines of the DATA header item ("DATA", "0,0" and the empty string), so the
    // result begins at the first "-1,0". The file must have a DATA line.
    return {data + 3, lines.end()};
  }
  MemoryDir dir;
};

TEST_F(SideFilesTest, DifOfA1B2ByRows) {
  CommandPc c{dir.files, ""};
  fillA1B2(c);
  ASSERT_TRUE(saveSideFile(c.pc, "X.DIF", FileKind::kDif, rangeOf(1, 1, 2, 2), false));
  const std::vector<std::string> lines = fileLines(dir.read("X.DIF"));
  // Both counts are 2 here, so these lines cannot tell vectors from tuples;
  // DifByColumnsSwapsTheCounts uses an uneven range for that.
  const std::vector<std::string> header = {"TABLE",  "0,1", "\"\"", "VECTORS", "0,2", "\"\"",
                                           "TUPLES", "0,2", "\"\"", "DATA",    "0,0", "\"\""};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 12), header);
  // The empty A2 is written as an empty string item, which keeps 5 in the second place of its
  // tuple. The formula in B2 goes out as its value, without its text.
  EXPECT_EQ(dataLines("X.DIF"),
            (std::vector<std::string>{"-1,0", "BOT", "0,1", "V", "1,0", "\"x\"", "-1,0", "BOT",
                                      "1,0", "\"\"", "0,5", "V", "-1,0", "EOD"}));
  // Checked on the raw bytes, because fileLines has already taken the line ends away.
  EXPECT_EQ(dir.read("X.DIF").substr(0, 7), "TABLE\r\n");
  EXPECT_TRUE(isTrue(c.ws, c.ws.sheetChanged));  // a side format is no save of the sheet
}

TEST_F(SideFilesTest, DifByColumnsSwapsTheCounts) {
  CommandPc c{dir.files, ""};
  fillA1B2(c);
  // A third row makes the range 2 columns by 3 rows, so counts in the wrong order would show.
  putValue(c.pc, 1, 3, "-0.25");
  ASSERT_TRUE(saveSideFile(c.pc, "X.DIF", FileKind::kDif, rangeOf(1, 1, 2, 3, true), false));
  const std::vector<std::string> lines = fileLines(dir.read("X.DIF"));
  EXPECT_EQ(lines[4], "0,3");  // vectors: cells per tuple (a column's rows)
  EXPECT_EQ(lines[7], "0,2");  // tuples: the columns
  // A tuple is now a column read downward: 1, empty, -0.25 for A, then x, 5, empty for B.
  EXPECT_EQ(
      dataLines("X.DIF"),
      (std::vector<std::string>{"-1,0", "BOT", "0,1", "V", "1,0", "\"\"", "0,-0.25", "V", "-1,0",
                                "BOT", "1,0", "\"x\"", "0,5", "V", "1,0", "\"\"", "-1,0", "EOD"}));
}

TEST_F(SideFilesTest, DifIsPlacedByTheArea) {
  CommandPc writer{dir.files, ""};
  fillA1B2(writer);
  ASSERT_TRUE(saveSideFile(writer.pc, "X.DIF", FileKind::kDif, rangeOf(1, 1, 2, 2), false));
  // The file holds the tuples (1, x) and (empty, 5). By rows the empty item falls on C4 and x on
  // D3; by columns they change places. Both cells start as "keep", so the one under the empty item
  // must still hold it and the other must be overwritten.
  struct Case {
    bool byColumns;
    Cell c3, d3, c4, d4;
  } cases[] = {
      {false, value("1"), text("x"), text("keep"), value("5")},
      {true, value("1"), text("keep"), text("x"), value("5")},
  };
  for (const Case& k : cases) {
    CommandPc c{dir.files, ""};
    prepare(c.pc);
    putText(c.pc, 3, 4, "keep");
    putText(c.pc, 4, 3, "keep");
    // Reset after the cells are put, so that the check below speaks for the load alone.
    c.ws.sheetChanged = c.ws.falseValue;
    ASSERT_TRUE(loadSideFile(c.pc, "X.DIF", FileKind::kDif, from(c.ws, 3, 3, k.byColumns)));
    EXPECT_EQ(cellAt(c, 3, 3), k.c3);
    EXPECT_EQ(cellAt(c, 4, 3), k.d3);
    EXPECT_EQ(cellAt(c, 3, 4), k.c4);
    EXPECT_EQ(cellAt(c, 4, 4), k.d4);  // a value now, no longer a formula
    EXPECT_FALSE(isTrue(c.ws, c.ws.sheetChanged));
    EXPECT_EQ(c.ws.sheetName, "X.DIF");
    EXPECT_EQ(c.ws.redrawPending, 1);
    EXPECT_FALSE(dosIsOpen(c.pc, c.ws.fileNo));
  }
}

TEST_F(SideFilesTest, DifItemsAsRead) {
  // Builds a short header and opens one tuple. No EOD is added: a case that brings none of its own
  // ends with the file, which is a normal end of the data.
  auto dif = [](const std::vector<std::string>& items) {
    std::vector<std::string> lines = {"TABLE", "0,1",  "\"t\"", "DATA",
                                      "0,0",   "\"\"", "-1,0",  "BOT"};
    lines.insert(lines.end(), items.begin(), items.end());
    return testsupport::sheetFile(lines);
  };
  // An item is a pair of lines, and EOD counts by its place in the pair. In "other types advance",
  // type 2 passes A1, the pair "EOD" and "" passes B1, and "c" lands in C1. After "-1,0" the same
  // word ends the data, and it also ends the search when it stands before the DATA line.
  struct Case {
    const char* what;
    std::string file;
    // A1 holds "keep" before the load. Finding it again means that the item stored nothing there:
    // an empty string moves on to the next column without clearing the cell.
    std::vector<Cell> row1;  // A1, B1, C1
  } cases[] = {
      {"an error string",
       dif({"1,0", "ERROR", "1,0", "\"ERROR\""}),
       {text("ERROR"), text("ERROR"), kEmpty}},
      {"unreadable numbers",
       dif({"0,TRUE", "V", "0,10/11/14", "V", "0, 7 ", "V"}),
       {{'V', "ERROR", "ERR"}, {'V', "ERROR", "ERR"}, value("7")}},
      {"an empty string places nothing",
       dif({"1,0", "\"\"", "1,0", "\"b\""}),
       {text("keep"), text("b"), kEmpty}},
      {"inner quotes stay",
       dif({"1,0", "\"say \"hi\"\"", "0,.5", "NA"}),
       {text("say \"hi\""), value(".5"), kEmpty}},
      {"other types advance",
       dif({"2,0", "\"x\"", "EOD", "", "1,0", "\"c\""}),
       {text("keep"), kEmpty, text("c")}},
      {"EOD ends the data",
       dif({"0,1", "V", "-1,0", "EOD", "0,2", "V"}),
       {value("1"), kEmpty, kEmpty}},
      {"a file ending inside an item", dif({"0,1", "V", "1,0"}), {value("1"), kEmpty, kEmpty}},
      {"no DATA line",
       testsupport::sheetFile({"TABLE", "0,1", "\"\"", "0,1", "V"}),
       {text("keep"), kEmpty, kEmpty}},
      {"EOD before DATA",
       testsupport::sheetFile({"EOD", "DATA", "0,0", "\"\"", "-1,0", "BOT", "0,1", "V"}),
       {text("keep"), kEmpty, kEmpty}},
      {"bare CR line ends",
       "DATA\r0,0\r\"\"\r-1,0\rBOT\r0,1\rV\r1,0\r\"b\"\r",
       {value("1"), text("b"), kEmpty}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    dir.write("IN.DIF", k.file);
    CommandPc c{dir.files, ""};
    prepare(c.pc);
    putText(c.pc, 1, 1, "keep");
    // The load succeeds even where the file has no DATA line or ends inside an item; it just
    // places fewer cells.
    ASSERT_TRUE(loadSideFile(c.pc, "IN.DIF", FileKind::kDif, from(c.ws, 1, 1)));
    for (int col = 1; col <= 3; ++col) EXPECT_EQ(cellAt(c, col, 1), k.row1[col - 1]) << col;
  }
}

// Items past the area's last column are dropped; a tuple past its last row
// ends the load.
TEST_F(SideFilesTest, DifTuplesWiderAndLongerThanTheArea) {
  std::vector<std::string> lines = {"TABLE", "0,1", "\"\"", "DATA", "0,0", "\"\""};
  for (int row = 1; row <= 4; ++row) {
    lines.insert(lines.end(), {"-1,0", "BOT"});
    // The value names its place in the file: 32 is tuple 3, item 2.
    for (int col = 1; col <= 4; ++col)
      lines.insert(lines.end(), {"0," + std::to_string(10 * row + col), "V"});
  }
  lines.insert(lines.end(), {"-1,0", "EOD"});
  dir.write("W.DIF", testsupport::sheetFile(lines));
  CommandPc c{dir.files, ""};
  prepare(c.pc);
  ASSERT_TRUE(loadSideFile(c.pc, "W.DIF", FileKind::kDif, rangeOf(2, 2, 3, 4)));
  // The area B2 to C4 has 2 columns and 3 rows. Items 3 and 4 of a tuple would fall on D and E,
  // and tuple 4 on row 5.
  EXPECT_EQ(filestest::cellCount(c.ws), 6);
  EXPECT_EQ(cellAt(c, 2, 2), value("11"));
  EXPECT_EQ(cellAt(c, 3, 4), value("32"));
  EXPECT_EQ(cellAt(c, 4, 2), kEmpty);
  EXPECT_EQ(cellAt(c, 2, 5), kEmpty);
}

// A line longer than a text is cut, and the load says how many were.
TEST_F(SideFilesTest, LongLinesAreCutAndCounted) {
  const std::string longText(300, 'w');
  dir.write("L.DIF", testsupport::sheetFile({"DATA", "0,0", "\"\"", "-1,0", "BOT", "1,0",
                                             "\"" + longText + "\"", "1,0", "\"" + longText + "\"",
                                             "0,1", "V"}));
  // The Enter answers the message about cut texts; the check of pending() at the end shows that it
  // was used.
  CommandPc c(dir.files, "{Enter}");
  prepare(c.pc);
  ASSERT_TRUE(loadSideFile(c.pc, "L.DIF", FileKind::kDif, from(c.ws, 1, 1)));
  // The text as the store keeps it (a long text is cut by the store too).
  const std::string kept = cellAt(c, 1, 1).text;
  EXPECT_GT(kept.size(), 100u);
  // The opening quote is removed although the cut took the closing one away.
  EXPECT_EQ(kept, std::string(kept.size(), 'w'));
  // The number reaches C1 only if the rest of a cut line is skipped; read as further lines, it
  // would upset the pairs that follow.
  EXPECT_EQ(cellAt(c, 3, 1), value("1"));
  EXPECT_EQ(filestest::messageOf(c.keyboard.screens.back()),
            "2 texts were cut to 255 characters. Press ENTER.");
  EXPECT_EQ(c.keyboard.pending(), 0u);
}

// A line of megabytes neither hangs nor overruns a load: it is cut, and
// the lines after it are read.
TEST_F(SideFilesTest, ALineOfMegabytes) {
  // 3 << 20 is 3,145,728 characters.
  const std::string huge(3 << 20, 'h');
  struct Case {
    const char* name;
    FileKind kind;
    std::string bytes;
  } cases[] = {
      {"H.DIF", FileKind::kDif,
       testsupport::sheetFile(
           {"DATA", "0,0", "\"\"", "-1,0", "BOT", "1,0", "\"" + huge + "\"", "0,7", "V"})},
      {"H.WS", FileKind::kMailMerge, testsupport::sheetFile({"\"" + huge, "7"})},
      {"H.CSV", FileKind::kCsv, testsupport::sheetFile({huge, "7"})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    dir.write(k.name, k.bytes);
    CommandPc c(dir.files, "{Enter}");
    prepare(c.pc);
    ASSERT_TRUE(loadSideFile(c.pc, k.name, k.kind, from(c.ws, 1, 1)));
    const Cell first = cellAt(c, 1, 1);
    EXPECT_EQ(first.text, std::string(first.text.size(), 'h'));
    // In DIF the 7 is the second item of the same tuple, so it goes to B1. In the other two kinds
    // it is a line of its own and goes to A2.
    EXPECT_EQ(cellAt(c, k.kind == FileKind::kDif ? 2 : 1, k.kind == FileKind::kDif ? 1 : 2),
              value("7"));
    EXPECT_EQ(filestest::messageOf(c.keyboard.screens.back()),
              "1 text was cut to 255 characters. Press ENTER.");
  }
}

// Values and texts go through DIF and come back the same.
TEST_F(SideFilesTest, DifRoundTrip) {
  CommandPc c{dir.files, ""};
  prepare(c.pc);
  // Texts that could upset the format: blanks at the start, quotes inside the quotes, a comma, a
  // word that looks like an end mark, and bytes above 127. The t is no hexadecimal digit, so it
  // ends the escape before it.
  const char* texts[] = {"plain", "  leading blanks", "with \"quotes\"", "a,b", "END", "\x82t\xe9"};
  const char* values[] = {"0", "-1", ".5", "-.25", "12345678901234", "1.5E+20", "1E-10"};
  for (int i = 0; i < 6; ++i) putText(c.pc, 1, i + 1, texts[i]);
  for (int i = 0; i < 7; ++i) putValue(c.pc, 2, i + 1, values[i]);
  putFormula(c.pc, 3, 1, "B1+B2", "-1");
  ASSERT_TRUE(saveSideFile(c.pc, "R.DIF", FileKind::kDif, rangeOf(1, 1, 3, 7), false));
  CommandPc back{dir.files, ""};
  prepare(back.pc);
  ASSERT_TRUE(loadSideFile(back.pc, "R.DIF", FileKind::kDif, from(back.ws, 1, 1)));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(cellAt(back, 1, i + 1), text(texts[i]));
  // The value alone is compared, so a number may come back spelled differently.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(cellAt(back, 2, i + 1).value, cellAt(c, 2, i + 1).value);
  EXPECT_EQ(cellAt(back, 3, 1), value("-1"));
  // 6 texts, 7 values and the former formula. A7 and C2 to C7 went out as empty strings and store
  // nothing on the way back.
  EXPECT_EQ(filestest::cellCount(back.ws), 14);
}

TEST_F(SideFilesTest, MailMergeLineOfARow) {
  CommandPc c{dir.files, ""};
  prepare(c.pc);
  putText(c.pc, 1, 1, "say \"hi\"");
  putValue(c.pc, 2, 1, "1.5");
  putText(c.pc, 4, 1, "end");
  putFormula(c.pc, 1, 2, "1/0", "0");
  c.ws.cellValue = Decimal::errorMarker();  // a formula in error
  // The error value is put into A2 by hand. RETRIEVE fills the workspace's cell fields from the
  // store, so the marker has to be set after it and before UPDATE writes the cell back.
  RETRIEVE(c.pc, 1, 2);
  c.ws.cellValue = Decimal::errorMarker();
  prepareRewrite(c.ws);
  UPDATE(c.pc, 1, 2);
  putValue(c.pc, 2, 2, "-3");
  ASSERT_TRUE(saveSideFile(c.pc, "M.WS", FileKind::kMailMerge, rangeOf(1, 1, 4, 2), false));
  // A quote inside a text would end the field, so it is written as a blank. An empty cell and a
  // formula in error leave their field empty but keep the comma: row 2 is nothing, -3, nothing,
  // nothing.
  EXPECT_EQ(dir.read("M.WS"), "\"say  hi \",1.5,,\"end\"\r\n,-3,,\r\n");
  RETRIEVE(c.pc, 1, 1);
  EXPECT_EQ(c.ws.cellText, "say \"hi\"");  // the cell keeps its quotes
  ASSERT_TRUE(saveSideFile(c.pc, "C.WS", FileKind::kMailMerge, rangeOf(1, 1, 2, 2, true), false));
  EXPECT_EQ(dir.read("C.WS"), "\"say  hi \",\r\n1.5,-3\r\n");
}

TEST_F(SideFilesTest, MailMergeFieldsAsRead) {
  // An unquoted field that is not a number is stored as a formula with its blanks trimmed. A valid
  // one such as 2+3 has the value 0 after the load, as it is not calculated here; one that cannot
  // be parsed keeps its text and has the value ERR.
  struct Case {
    const char* what;
    // The closing quote ends a field, together with a comma directly after it. Anything else there
    // starts a new field: in "a" ,"b" the blank is a field of its own, so b goes to C1, and in
    // "a"5,6 the 5 goes to B1.
    const char* line;
    // A1 and D1 start as "keep". An empty field without quotes leaves the cell alone, while a
    // quoted empty one clears it, as the line ,,,"" shows in its first and last place.
    std::vector<Cell> row1;  // A1 .. D1
  } cases[] = {
      {"quoted, a formula, a number",
       "\"abc\", 2+3 ,7",
       {text("abc"), {'F', "2+3", "0"}, value("7"), text("keep")}},
      {"blanks inside quotes go",
       "\"  a b  \",\"x\"",
       {text("a b"), text("x"), kEmpty, text("keep")}},
      {"an unquoted word is no formula", "x", {{'F', "x", "ERR"}, kEmpty, kEmpty, text("keep")}},
      {"an invalid formula", "2+*,1", {{'F', "2+*", "ERR"}, value("1"), kEmpty, text("keep")}},
      {"a blank after the closing quote",
       "\"a\" ,\"b\"",
       {text("a"), kEmpty, text("b"), text("keep")}},
      {"characters after the closing quote",
       "\"a\"5,6",
       {text("a"), value("5"), value("6"), text("keep")}},
      {"an empty quoted field clears", ",,,\"\"", {text("keep"), kEmpty, kEmpty, kEmpty}},
      {"no closing quote",
       "\"open, to the end ",
       {text("open, to the end "), kEmpty, kEmpty, text("keep")}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    dir.write("IN.WS", std::string(k.line) + "\r\n");
    CommandPc c{dir.files, ""};
    prepare(c.pc);
    putText(c.pc, 1, 1, "keep");
    putText(c.pc, 4, 1, "keep");
    ASSERT_TRUE(loadSideFile(c.pc, "IN.WS", FileKind::kMailMerge, from(c.ws, 1, 1)));
    for (int col = 1; col <= 4; ++col) {
      Cell got = cellAt(c, col, 1);
      // The stored text of a formula is in encoded form, so it is decoded before the comparison.
      // decodedCellText is given no position and works on the cell that cellAt has just fetched.
      if (got.type == 'F') got.text = decodedCellText(c.pc);
      EXPECT_EQ(got, k.row1[col - 1]) << col;
    }
  }
}

TEST_F(SideFilesTest, MailMergeLinesByColumnsAndPastTheArea) {
  dir.write("IN.WS", "1,2,3\r\n\"a\",\"b\",\"c\"\r\n4,5,6\r\n");
  CommandPc c{dir.files, ""};
  prepare(c.pc);
  // By columns a line fills a column downward from row 2: 1 and 2 go to B2 and B3, a and b to C2
  // and C3.
  ASSERT_TRUE(loadSideFile(c.pc, "IN.WS", FileKind::kMailMerge, rangeOf(2, 2, 3, 3, true)));
  EXPECT_EQ(cellAt(c, 2, 2), value("1"));
  EXPECT_EQ(cellAt(c, 2, 3), value("2"));
  EXPECT_EQ(cellAt(c, 3, 2), text("a"));
  EXPECT_EQ(filestest::cellCount(c.ws),
            4);  // 3 and c past the last row, the third line past the last column
}

}  // namespace
}  // namespace plix
