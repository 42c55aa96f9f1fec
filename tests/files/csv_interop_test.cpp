// Tests of the CSV files (fields as RFC 4180 has them, line ends, the byte
// order mark, UTF-8 and Windows-1252 texts to the DOS set and back) and of
// the DIF and CSV files other programs wrote (tests/files/interop, see its
// SOURCES.md): each loads as the reader rules say.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos_files.h"
#include "files/csv_file.h"
#include "files/side_format.h"
#include "sheet/dos_charset.h"
#include "tests/files/side_test_util.h"

namespace plix {
namespace {

using filestest::cellCount;
using filestest::messageOf;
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
using testsupport::MemoryDir;

const Cell kEmpty{' ', "", "0"};

std::filesystem::path interop() {
  return std::filesystem::path(__FILE__).parent_path() / "interop";
}

class CsvTest : public ::testing::Test {
 protected:
  // Loads bytes as IN.CSV at A1 by rows; keys answer the closing message.
  void load(CommandPc& c, const std::string& bytes) {
    dir.write("IN.CSV", bytes);
    prepare(c.pc);
    ASSERT_TRUE(loadSideFile(c.pc, "IN.CSV", FileKind::kCsv, from(c.ws, 1, 1)));
  }
  // The cells of row `row` from A up to the last one used.
  std::vector<Cell> row(CommandPc& c, int r) {
    std::vector<Cell> out;
    for (int col = 1; col <= c.ws.usedCols; ++col) out.push_back(cellAt(c, col, r));
    while (!out.empty() && out.back() == kEmpty) out.pop_back();
    return out;
  }
  MemoryDir dir;
};

TEST_F(CsvTest, FieldsAsRead) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::vector<Cell>> rows;
  } cases[] = {
      {"numbers and texts",
       "1,-2.5, 3 ,+4,1E3,x1,2+3\r\n",
       {{value("1"), value("-2.5"), value("3"), value("4"), value("1000"), text("x1"),
         text("2+3")}}},
      {"quoted commas and quotes",
       "\"a,b\",\"say \"\"hi\"\"\",\"12\"\r\n",
       {{text("a,b"), text("say \"hi\""), text("12")}}},
      {"empty fields place nothing",
       ",x,,\"\",y\n",
       {{kEmpty, text("x"), kEmpty, kEmpty, text("y")}}},
      {"a line break inside quotes",
       "\"two\r\nlines\",b\r\nc\r\n",
       {{text("two lines"), text("b")}, {text("c")}}},
      {"LF, CR and CR LF line ends",
       "a\nb\rc\r\nd",
       {{text("a")}, {text("b")}, {text("c")}, {text("d")}}},
      {"a byte order mark", "\xEF\xBB\xBFname,1\r\n", {{text("name"), value("1")}}},
      {"UTF-8 letters",
       "caf\xC3\xA9,\xC3\x91o\xC3\xB1o\r\n",
       {{text("caf\x82"), text("\xA5o\xA4o")}}},
      {"Windows-1252 letters", "caf\xE9,N\xBA\r\n", {{text("caf\x82"), text("N\xA7")}}},
      {"blanks of a text stay", " a , \"b\" \r\n", {{text(" a "), text(" \"b\" ")}}},
      {"an open quote runs to the end", "\"open,x\r\ny", {{text("open,x y")}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CommandPc c{dir.files, ""};
    load(c, k.bytes);
    for (size_t r = 0; r < k.rows.size(); ++r)
      EXPECT_EQ(row(c, static_cast<int>(r) + 1), k.rows[r]) << r;
    EXPECT_EQ(c.ws.usedRows, static_cast<int>(k.rows.size()));
    EXPECT_EQ(c.ws.sheetName, "IN.CSV");
  }
}

TEST_F(CsvTest, CharactersWithoutADosEquivalentAreCounted) {
  CommandPc c(dir.files, "{Enter}");
  load(c,
       "\xE2\x82\xAC 5,\xE2\x9C\x93\x01\r\n");  // the euro sign, a check mark, a control character
  EXPECT_EQ(row(c, 1), (std::vector<Cell>{text("? 5"), text("??")}));
  EXPECT_EQ(messageOf(c.keyboard.screens.back()),
            "3 characters without a DOS equivalent became \"?\". Press ENTER.");
}

// The remarks come from the message file, so a narrow screen gets its own
// short texts.
TEST_F(CsvTest, TheLoadRemarksTakeTheScreensTexts) {
  CommandPc c{dir.files, ""};
  prepare(c.pc);
  EXPECT_EQ(loadRemarks(c.pc, 0, 0, 0), "");
  EXPECT_EQ(loadRemarks(c.pc, 1, 2, 1),
            "1 text was cut to 255 characters; 2 characters without a DOS equivalent became "
            "\"?\"; 1 record could not be read. Press ENTER.");
  c.ws.scrWidth = 40;
  EXPECT_EQ(loadRemarks(c.pc, 2, 1, 3),
            "2 texts cut to 255; 1 character became \"?\"; 3 records not read. ENTER.");
}

TEST_F(CsvTest, WrittenAsOtherProgramsReadIt) {
  CommandPc c{dir.files, ""};
  prepare(c.pc);
  putText(c.pc, 1, 1, "plain");
  putText(c.pc, 2, 1, "a,b");
  putText(c.pc, 3, 1, "say \"hi\"");
  putText(c.pc, 4, 1, "007");
  putText(c.pc, 5, 1, " pad");
  putValue(c.pc, 1, 2, ".5");
  putValue(c.pc, 2, 2, "-1234.5");
  putText(c.pc, 3, 2, "caf\x82 \xE1");
  putFormula(c.pc, 4, 2, "1/0", "0");
  RETRIEVE(c.pc, 4, 2);
  c.ws.cellValue = Decimal::errorMarker();
  prepareRewrite(c.ws);
  UPDATE(c.pc, 4, 2);
  ASSERT_TRUE(saveSideFile(c.pc, "OUT.CSV", FileKind::kCsv, rangeOf(1, 1, 5, 2), false));
  EXPECT_EQ(dir.read("OUT.CSV"),
            "plain,\"a,b\",\"say \"\"hi\"\"\",\"007\",\" pad\"\r\n"
            "0.5,-1234.5,caf\xC3\xA9 \xC3\x9F,ERROR,\r\n");
  // And back.
  CommandPc back{dir.files, ""};
  prepare(back.pc);
  ASSERT_TRUE(loadSideFile(back.pc, "OUT.CSV", FileKind::kCsv, from(back.ws, 1, 1)));
  for (int col = 1; col <= 5; ++col) EXPECT_EQ(cellAt(back, col, 1), cellAt(c, col, 1)) << col;
  EXPECT_EQ(cellAt(back, 1, 2).value, ".5");
  EXPECT_EQ(cellAt(back, 3, 2), text("caf\x82 \xE1"));
  EXPECT_EQ(cellAt(back, 4, 2), text("ERROR"));
}

TEST(DosCharset, TextsFromFiles) {
  struct Case {
    std::string bytes, dos;
    int unmapped;
  } cases[] = {
      {"plain ASCII ~", "plain ASCII ~", 0},
      {"\xC3\xA9\xC3\xA8\xC3\xBC\xC2\xA3", "\x82\x8A\x81\x9C", 0},
      {"\xE9\xE8\xFC\xA3", "\x82\x8A\x81\x9C", 0},               // the same in Windows-1252
      {"\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x93", "\"q\" -", 0},  // typographic quotes and dash
      {"\x93q\x94 \x96", "\"q\" -", 0},                          // the same in Windows-1252
      {"\xE2\x94\x80\xE2\x96\x91\xCE\xB1", "\xC4\xB0\xE0", 0},   // box, shade, alpha
      {"\xF0\x9F\x98\x80", "?", 1},                              // an emoji
      {"\xC3", "\xC3", 0},  // not UTF-8: Windows-1252 (Ã is 0xC3 there... )
      {"a\tb", "a b", 0},
      {"\x81", "?", 1},      // unassigned in Windows-1252
      {"\xC2\xA0", " ", 0},  // no-break space
  };
  for (const Case& k : cases) {
    int unmapped = 0;
    const std::string got = toDosText(k.bytes, &unmapped);
    if (k.bytes == "\xC3") {
      EXPECT_EQ(got, "?");  // Ã has no DOS code
      EXPECT_EQ(unmapped, 1);
      continue;
    }
    EXPECT_EQ(got, k.dos) << k.bytes;
    EXPECT_EQ(unmapped, k.unmapped) << k.bytes;
  }
  EXPECT_FALSE(isValidUtf8("\xC0\x80"));      // overlong
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // a surrogate
  EXPECT_TRUE(isValidUtf8("\xF4\x8F\xBF\xBF"));
}

// ---- the files of other programs ----------------------------------------

class InteropTest : public CsvTest {
 protected:
  // Loads a fixture at A1 by rows; Enter answers any closing message.
  void loadFixture(CommandPc& c, const std::string& kindDir, const std::string& file,
                   FileKind kind) {
    dir.copyFrom(interop() / kindDir / file, file);
    prepare(c.pc);
    ASSERT_TRUE(loadSideFile(c.pc, upperAscii(file), kind, from(c.ws, 1, 1))) << file;
  }
};

// Every file loads without a fault into a sound store.
TEST_F(InteropTest, EveryFileLoads) {
  for (const char* kindDir : {"dif", "csv"}) {
    for (const auto& e : std::filesystem::directory_iterator(interop() / kindDir)) {
      const std::string file = e.path().filename().string();
      SCOPED_TRACE(file);
      CommandPc c(dir.files, "{Enter}{Enter}");
      loadFixture(c, kindDir, file,
                  std::string(kindDir) == "dif" ? FileKind::kDif : FileKind::kCsv);
      EXPECT_GT(cellCount(c.ws), 3);
      EXPECT_FALSE(dosIsOpen(c.pc, c.ws.fileNo));
    }
  }
}

// The same data as DIF (written by another program) and as CSV loads into
// the same cells.
TEST_F(InteropTest, TheSameSheetAsDifAndAsCsv) {
  CommandPc dif{dir.files, ""}, csv{dir.files, ""};
  loadFixture(dif, "dif", "r-utils-exDIF.dif", FileKind::kDif);
  loadFixture(csv, "csv", "r-utils-exDIF.csv", FileKind::kCsv);
  EXPECT_EQ(dif.ws.usedRows, 5);
  EXPECT_EQ(dif.ws.usedCols, 2);
  for (int r = 1; r <= 5; ++r)
    for (int col = 1; col <= 2; ++col)
      EXPECT_EQ(cellAt(dif, col, r), cellAt(csv, col, r)) << col << "," << r;
  EXPECT_EQ(cellAt(dif, 1, 5), value("-7"));
  EXPECT_EQ(cellAt(dif, 2, 3), text("B"));
}

TEST_F(InteropTest, WhatTheFilesExercise) {
  struct Case {
    const char* dir;
    const char* file;
    int usedCols, usedRows;
    int col, row;
    Cell want;
  } cases[] = {
      // Errors and booleans are numbers whose value indicator is not looked at.
      {"dif", "sheetjs-excel-ErrorTypes.dif", 10, 14, 1, 2, value("0")},
      {"dif", "sheetjs-excel-ErrorTypes.dif", 10, 14, 3, 2, text("#NULL?")},
      {"dif", "sheetjs-excel-ErrorTypes.dif", 10, 14, 8, 2, value("1")},
      // Words in numeric items do not read as numbers: the error marker.
      {"dif", "python-dif-test.dif", 5, 0, 1, 2, {'V', "ERROR", "ERR"}},
      {"dif", "python-dif-test.dif", 5, 0, 5, 2, {'V', "ERROR", "ERR"}},
      {"dif", "python-dif-test.dif", 5, 0, 2, 5, text("man's")},
      {"dif", "sheetjs-quattropro-write.dif", 4, 4, 1, 1, value("1")},
      {"dif", "libreoffice-tdf150599.dif", 32, 1, 32, 1, value("32")},
      {"dif", "gnumeric-samples-sample.dif", 4, 7, 0, 0, {}},
      // Records separated by bare CRs: all 14 of them.
      {"csv", "sheetjs-excel-ErrorTypes.csv", 10, 14, 7, 14, value("64")},
      {"csv", "sheetjs-Attendance.csv", 0, 0, 2, 1, text("Ben  Ashley")},
      {"csv", "sheetjs-crlf.csv", 2, 3, 2, 2, text("abc def")},
      {"csv", "sheetjs-crlf.csv", 2, 3, 1, 1, text("Normal")},
      {"csv", "sheetjs-LO7322.csv", 0, 0, 9, 2, text("Wednesday, October 18, 1933")},
      {"csv", "sheetjs-2016-apachepoi-form-inscripcion.csv", 0, 0, 0, 0, {}},
      {"csv", "lo-testfiles-skip-spaces.csv", 0, 0, 2, 2, value("20.234")},
      {"csv", "lo-testfiles-skip-spaces.csv", 0, 0, 5, 6, text("   453,594.5332  ")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.file) + " " + std::to_string(k.col) + "," + std::to_string(k.row));
    CommandPc c(dir.files, "{Enter}");
    loadFixture(c, k.dir, k.file, std::string(k.dir) == "dif" ? FileKind::kDif : FileKind::kCsv);
    if (k.usedCols) {
      EXPECT_EQ(c.ws.usedCols, k.usedCols);
    }
    if (k.usedRows) {
      EXPECT_EQ(c.ws.usedRows, k.usedRows);
    }
    if (k.col) {
      EXPECT_EQ(cellAt(c, k.col, k.row), k.want);
    }
  }
}

// Latin-1 bytes of a file that is not UTF-8 come in as their DOS letters.
TEST_F(InteropTest, WindowsLettersBecomeDosLetters) {
  CommandPc c(dir.files, "{Enter}");
  loadFixture(c, "csv", "sheetjs-2016-apachepoi-form-inscripcion.csv", FileKind::kCsv);
  bool sawO = false, sawN = false;
  for (int r = 1; r <= c.ws.usedRows; ++r)
    for (int col = 1; col <= c.ws.usedCols; ++col) {
      const std::string t = cellAt(c, col, r).text;
      sawO |= t.find("repartici\xA2n") != std::string::npos;  // ó
      sawN |= t.find("Mi\xA4o") != std::string::npos;         // ñ
    }
  EXPECT_TRUE(sawO);
  EXPECT_TRUE(sawN);
}

}  // namespace
}  // namespace plix
