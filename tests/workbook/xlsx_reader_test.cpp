// tests/workbook/xlsx_reader_test.cpp: workbooks read into the sheet: the
// kinds of cells, shared formulas, the starting cell, what is counted, and
// damaged or hostile files, which leave the sheet as it was.
#include "workbook/xlsx_reader.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/decimal.h"
#include "machine/pc.h"
#include "sheet/cell_store.h"
#include "sheet/encode.h"
#include "tests/support/cell_writers.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_pc.h"
#include "workbook/xlsx_writer.h"

namespace plix {
namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

// A zip archive of the members, as bytes.
std::string zipOf(const Members& members) {
  testsupport::TempDir dir;
  const std::string path = (dir.path() / "book.xlsx").string();
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  EXPECT_NE(z, nullptr);
  std::vector<std::string> keep;
  // zip_source_buffer is given 0 as its last argument, so libzip neither copies nor frees the
  // bytes: they must stay put until zip_close reads them. Reserving the full count keeps push_back
  // from reallocating, which would move the strings and leave earlier sources pointing at dead
  // memory.
  keep.reserve(members.size());
  for (const auto& [name, body] : members) {
    keep.push_back(body);
    zip_source_t* src = zip_source_buffer(z, keep.back().data(), keep.back().size(), 0);
    zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
  }
  // The archive is written to disk only here, so the close has to come before the file is read
  // back, and while keep is still alive.
  EXPECT_EQ(zip_close(z), 0);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string kBook =
    "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" sheetId=\"1\" "
    "r:id=\"rId1\"/></sheets></workbook>";
// The Id must match the r:id in kBook. The target is relative to xl/, so it names the member
// xl/worksheets/sheet1.xml that bookOf adds.
const std::string kRels =
    "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";

// A workbook of one sheet whose sheetData is `rows`; strings the shared ones.
std::string bookOf(const std::string& rows, const std::string& strings = "",
                   const std::string& extra = "") {
  Members m = {{"xl/workbook.xml", kBook},
               {"xl/_rels/workbook.xml.rels", kRels},
               {"xl/worksheets/sheet1.xml",
                "<worksheet>" + extra + "<sheetData>" + rows + "</sheetData></worksheet>"}};
  // With no strings given the part is absent altogether, not present and empty, so most tests here
  // also read a book that has no shared string table.
  if (!strings.empty()) m.push_back({"xl/sharedStrings.xml", "<sst>" + strings + "</sst>"});
  return zipOf(m);
}

// A copy of what RETRIEVE leaves in the workspace. The next RETRIEVE overwrites those fields, so a
// test that compares several cells needs its own copies.
struct Cell {
  int type;
  std::string text;  // a text's text, a formula's entry
  Decimal value;
};

// RETRIEVE has to run first, since the type, the value and the text are all taken from the
// workspace it fills. Anything but a text goes through decodedCellText, which gives a formula as
// its readable entry.
Cell cellAt(TestPc& t, int col, int row) {
  RETRIEVE(t.pc, col, row);
  Cell c{t.ws.cellType, "", t.ws.cellValue};
  c.text = t.ws.cellType == t.ws.typeText ? t.ws.cellText.str() : decodedCellText(t.pc);
  return c;
}

bool read(TestPc& t, const std::string& bytes, WorkbookReadReport* report, std::string* error,
          int col = 1, int row = 1, const WorkbookLimits& limits = {}) {
  return readWorkbookBytes(t.pc, bytes, col, row, true, report, error, limits);
}

TEST(XlsxReader, ReadsEveryKindOfCell) {
  TestPc t;
  ZAP(t.pc);
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\"><v>1.5</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
      "<c r=\"C1\" t=\"inlineStr\"><is><t>in line</t></is></c><c r=\"D1\" t=\"b\"><v>1</v></c>"
      "<c r=\"E1\" t=\"e\"><v>#DIV/0!</v></c></row>"
      "<row r=\"2\"><c r=\"A2\"><f>A1*2</f><v>3</v></c><c r=\"B2\"><f>CONCAT(B1)</f><v>7</v></c>"
      "<c r=\"C2\" t=\"str\"><f>B1&amp;C1</f><v>twoin line</v></c></row>";
  WorkbookReadReport report;
  std::string error;
  ASSERT_TRUE(read(t, bookOf(rows, "<si><t>one</t></si><si><r><t>tw</t></r><r><t>o</t></r></si>"),
                   &report, &error))
      << error;
  EXPECT_EQ(cellAt(t, 1, 1).value, Decimal::parse("1.5"));
  // Shared strings are counted from 0, so index 1 is the second entry, and its two formatted runs
  // "tw" and "o" are joined into "two".
  EXPECT_EQ(cellAt(t, 2, 1).text, "two");
  EXPECT_EQ(cellAt(t, 3, 1).text, "in line");
  EXPECT_EQ(cellAt(t, 4, 1).value, Decimal::fromInt(1));
  EXPECT_TRUE(cellAt(t, 5, 1).value.isErrorMarker());
  const Cell f = cellAt(t, 1, 2);
  EXPECT_EQ(f.type, t.ws.typeFormula);
  EXPECT_EQ(f.text, "A1*2");
  EXPECT_EQ(f.value, Decimal::fromInt(3));
  EXPECT_EQ(cellAt(t, 2, 2).type, t.ws.typeValue);  // no translation: its value
  EXPECT_EQ(cellAt(t, 2, 2).value, Decimal::fromInt(7));
  // The formula B1&C1 is not kept either; its cached text is stored in its place.
  EXPECT_EQ(cellAt(t, 3, 2).text, "twoin line");
  EXPECT_EQ(report.formulas, 1);
  // B2 and C2 are the two formulas that became values; A2 is the one that stayed a formula. Plain
  // constants count in neither total.
  EXPECT_EQ(report.keptValues, 2);
  EXPECT_EQ(readRemarks(report), "2 formulas were kept as their values");
}

TEST(XlsxReader, SharedFormulasAndTheStartingCellMoveTheReferences) {
  TestPc t;
  ZAP(t.pc);
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><f t=\"shared\" ref=\"B1:B3\" "
      "si=\"0\">A1*$A$1</f><v>1</v></c></row>"
      "<row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"B2\"><f t=\"shared\" "
      "si=\"0\"/><v>2</v></c></row>"
      "<row r=\"3\"><c r=\"A3\"><v>3</v></c><c r=\"B3\"><f t=\"shared\" "
      "si=\"0\"/><v>3</v></c></row>";
  WorkbookReadReport report;
  std::string error;
  // Starting at column 3, row 2 moves everything 2 columns right and 1 row down: A1 lands in C2
  // and the formulas of column B land in column D.
  ASSERT_TRUE(read(t, bookOf(rows), &report, &error, 3, 2)) << error;
  EXPECT_EQ(cellAt(t, 4, 2).text, "C2*C2");
  // B2 holds only the index of the shared formula. Its relative A1 first becomes A2, one row below
  // the master, and then C3 by the move. The absolute $A$1 ignores the first step but not the
  // second, so it is C2 in all three rows.
  EXPECT_EQ(cellAt(t, 4, 3).text, "C3*C2");
  EXPECT_EQ(cellAt(t, 4, 4).text, "C4*C2");
  // The cell at the file's own A1 position stays empty, which reads as type 0.
  EXPECT_EQ(cellAt(t, 1, 1).type, 0);
}

TEST(XlsxReader, CountsWhatCouldNotComeOver) {
  TestPc t;
  ZAP(t.pc);
  const std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                           std::string(300, 'x') +
                           "\xE2\x82\xAC</t></is></c><c r=\"IV1\"><v>1</v></c></row>";
  WorkbookReadReport report;
  std::string error;
  // The text is 300 letters and a euro sign. The sign lies past the 255 characters that are kept
  // but is still counted as replaced, and its three UTF-8 bytes count as one character.
  ASSERT_TRUE(read(t, bookOf(rows), &report, &error)) << error;
  EXPECT_EQ(cellAt(t, 1, 1).text.substr(0, 100),
            std::string(100, 'x'));  // the store keeps what it can
  EXPECT_EQ(report.cutTexts, 1);
  // IV is column 9 * 26 + 22 = 256, beyond the sheet. Such a cell is skipped and counted, and the
  // rest of the file still loads.
  EXPECT_EQ(report.outside, 1);
  EXPECT_EQ(readRemarks(report),
            "1 text was cut to 255 characters; 1 character without a DOS equivalent became \"?\"; "
            "1 cell beyond the sheet was left out");
}

TEST(XlsxReader, WidthsAndFrozenPanesComeBack) {
  TestPc t;
  ZAP(t.pc);
  WorkbookReadReport report;
  std::string error;
  ASSERT_TRUE(read(
      t,
      bookOf("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", "",
             "<sheetViews><sheetView><pane xSplit=\"1\" ySplit=\"2\" state=\"frozen\"/></sheetView>"
             "</sheetViews><cols><col min=\"2\" max=\"3\" width=\"20.71\"/></cols>"),
      &report, &error))
      << error;
  // The fraction of 20.71 is dropped, and the one col element covers both columns 2 and 3.
  EXPECT_EQ(t.ws.colWidth[2], 20);
  EXPECT_EQ(t.ws.colWidth[3], 20);
  EXPECT_EQ(t.ws.titleRowFirst, 1);
  // Two frozen rows make row 3 the first that scrolls, and one frozen column makes column 2 the
  // first.
  EXPECT_EQ(t.ws.firstScrollRow, 3);
  EXPECT_EQ(t.ws.firstScrollCol, 2);
}

struct Hostile {
  const char* what;
  std::string bytes;
  const char* reason;  // the start of the reason given
};

TEST(XlsxReader, DamagedAndHostileFilesAreRefusedAndTheSheetStaysAsItWas) {
  std::string laughs =
      "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;\">]>";
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "<row>";
  // Each case must fail for its own reason. The first has a zip signature but no archive behind
  // it. The 200 open rows are also malformed, yet the depth has to be reported first. XFE is
  // column 16385, one past the last column of the xlsx format, so it is refused, unlike IV1 above,
  // which is merely left out.
  const std::vector<Hostile> cases = {
      {"no zip", "PK\x03\x04 not really", "the file is no workbook"},
      {"empty", "", "the file holds no worksheet"},
      {"no workbook part", zipOf({{"a.txt", "x"}}), "the file holds no worksheet"},
      {"entities",
       zipOf({{"xl/workbook.xml", laughs + kBook}, {"xl/_rels/workbook.xml.rels", kRels}}),
       "a document type declaration"},
      {"deep XML", bookOf(deep), "XML nested too deep"},
      {"huge reference", bookOf("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"),
       "a cell reference beyond"},
      {"huge row", bookOf("<row r=\"99999999\"><c><v>1</v></c></row>"), "a row number beyond"},
      {"damaged XML", bookOf("<row r=\"1\"><c r=\"A1\"><v>1</c></row>"), "damaged XML"},
      {"missing sheet", zipOf({{"xl/workbook.xml", kBook}, {"xl/_rels/workbook.xml.rels", kRels}}),
       "the first worksheet is missing"},
  };
  for (const Hostile& h : cases) {
    TestPc t;
    ZAP(t.pc);
    // A known value put in before the read. Finding 42 afterwards shows that the refused file
    // neither cleared nor overwrote the cell.
    testsupport::putValue(t.pc, 1, 1, "42");
    WorkbookReadReport report;
    std::string error;
    EXPECT_FALSE(read(t, h.bytes, &report, &error)) << h.what;
    // A search from the end that may match only at position 0 tests whether the message starts
    // with the reason; what follows it is left open.
    EXPECT_EQ(error.rfind(h.reason, 0), 0u) << h.what << ": " << error;
    EXPECT_EQ(cellAt(t, 1, 1).value, Decimal::fromInt(42)) << h.what;
  }
}

TEST(XlsxReader, AMemberLargerUnpackedThanTheLimitIsRefused) {
  // 2 MB of blanks pack into a few kilobytes: a bomb for a limit of 1 MB.
  const std::string bomb =
      bookOf("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + std::string(2 << 20, ' '));
  // The packed file is under 65,536 bytes, far below the limit of 1,048,576, so the refusal below
  // can only come from the unpacked size of 2,097,152 blanks and more.
  EXPECT_LT(bomb.size(), 64u << 10);
  TestPc t;
  ZAP(t.pc);
  WorkbookReadReport report;
  std::string error;
  WorkbookLimits limits;
  limits.partBytes = 1 << 20;
  EXPECT_FALSE(read(t, bomb, &report, &error, 1, 1, limits));
  EXPECT_EQ(error, "xl/worksheets/sheet1.xml is too large when unpacked");
  EXPECT_EQ(cellAt(t, 1, 1).type, 0);
  EXPECT_TRUE(read(t, bomb, &report, &error)) << error;  // under the real limit it loads
}

// A sheet written by the writer reads back with every entry and format.
TEST(XlsxReader, WhatTheWriterWroteComesBackExactly) {
  testsupport::TempDir dir;
  const std::string path = (dir.path() / "BOOK.XLSX").string();
  TestPc a;
  ZAP(a.pc);
  testsupport::putValue(a.pc, 1, 1, "450");
  testsupport::putText(a.pc, 1, 2, "Rent");
  // The last argument is the cached result: 450 MOD 7 is 2, and the sum in the next line is 450 +
  // 2 = 452.
  testsupport::putFormula(a.pc, 2, 1, "IF A1>1 THEN A1 MOD 7 ELSE -A1", "2");
  testsupport::putFormula(a.pc, 3, 1, "SUM(A1:B1)  ", "452");
  a.ws.colWidth[2] = 17;
  WorkbookWriteReport written;
  std::string error;
  ASSERT_TRUE(writeWorkbook(a.pc, path, dir.path().string(), &written, &error)) << error;
  EXPECT_EQ(written.formulas, 2);
  std::ifstream in(path, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  TestPc b;
  ZAP(b.pc);
  WorkbookReadReport report;
  ASSERT_TRUE(readWorkbookBytes(b.pc, bytes, 1, 1, true, &report, &error)) << error;
  EXPECT_EQ(cellAt(b, 2, 1).text, "IF A1>1 THEN A1 MOD 7 ELSE -A1");  // the entry as typed
  // The two trailing blanks show that the entry is restored from its typed form, since a formula
  // rebuilt from its translation would lose them.
  EXPECT_EQ(cellAt(b, 3, 1).text, "SUM(A1:B1)  ");
  EXPECT_EQ(cellAt(b, 1, 2).text, "Rent");
  EXPECT_EQ(b.ws.colWidth[2], 17);
  // Moved, the entries are the translations, moved too.
  TestPc c;
  ZAP(c.pc);
  ASSERT_TRUE(readWorkbookBytes(c.pc, bytes, 2, 3, true, &report, &error)) << error;
  // Starting at column 2, row 3 moves references 1 column right and 2 rows down, so A1 becomes B3.
  // The typed entry no longer fits there, hence the function form of IF and the added parentheses.
  EXPECT_EQ(cellAt(c, 3, 3).text, "IF(B3>1,B3 MOD 7,(-B3))");
  EXPECT_EQ(cellAt(c, 4, 3).text, "SUM(B3:C3)");
}

}  // namespace
}  // namespace plix
