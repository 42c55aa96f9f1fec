// Tests of the sheet file's writer and reader: numbers of every magnitude,
// the attribute line as written and as read, lines A and B by cell type, the
// settings lines, and small fixture files where the bytes matter (read
// through loadSheetFile into the cell store).
#include "files/sheet_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/decimal.h"
#include "dos/dos_files.h"
#include "files/load_command.h"
#include "sheet/cell_store.h"
#include "sheet/token.h"
#include "tests/files/files_test_util.h"
#include "tests/sheet/store_check.h"
#include "tests/support/memory_dir.h"
#include "tests/support/sheet_lines.h"

namespace plix {
namespace {

using filestest::cellCount;
using filestest::CommandPc;
using filestest::prepare;
using filestest::putFormula;
using filestest::putText;
using filestest::putValue;
using testsupport::fileLines;
using testsupport::MemoryDir;
using testsupport::sheetFile;

// The settings lines of a workspace at its start values.
const std::vector<std::string> kStartSettings = {
    "1", "1", "1", "1", "2", " ", "Y", " ", "80", "58", "",  "0", " ", " ", " ", " ",
    "0", "0", "0", "1", "0", "0", "0", "0", "1",  "1",  "0", "0", "0", "1", "1"};

// The eight stored bytes, so that a round trip is held to the same representation and not only to
// equal values.
std::string bytesOf(const Decimal& d) {
  uint8_t b[8];
  d.toBytes(b);
  return std::string(reinterpret_cast<const char*>(b), 8);
}

// writeSheetFile expects an open file number, so opening and closing fall to the caller. The
// number is the workspace's own fileNo, the one loadSheetFile must leave closed when it refuses a
// file.
void writeFile(Pc& pc, const char* name) {
  dosOpenOutput(pc, pc.ws.fileNo, name);
  writeSheetFile(pc, pc.ws.fileNo);
  dosClose(pc, pc.ws.fileNo);
}

// The order is first column, first row, last column, last row. The limits are read at the call, so
// a test that changes maxCols or maxRows does so before it loads.
LoadArea whole(const Workspace& ws) { return {1, 1, ws.maxCols, ws.maxRows}; }

// One in-memory directory and one machine per test. load puts bytes through IN.CAL into the sheet,
// written takes the sheet out through OUT.CAL, and the tests compare either the registers after
// RETRIEVE or the bytes.
class SheetFileTest : public ::testing::Test {
 protected:
  SheetFileTest() { prepare(c.pc); }
  // Does not clear the sheet first: cells the file does not name stay as they were, so a test that
  // needs a bare sheet calls ZAP before it.
  LoadOutcome load(const std::string& bytes, LoadMode mode = LoadMode::kAll) {
    dir.write("IN.CAL", bytes);
    return loadSheetFile(c.pc, "IN.CAL", mode, whole(c.ws));
  }
  // Leaves OUT.CAL in the directory, and some tests call this for that file alone and load it by
  // name afterwards.
  std::string written() {
    writeFile(c.pc, "OUT.CAL");
    return dir.read("OUT.CAL");
  }
  // Declared before c because c is built from dir.files, and members are constructed in the order
  // they are declared.
  MemoryDir dir;
  CommandPc c{dir.files, ""};
};

// ---- numbers ---------------------------------------------------------------

TEST(SheetNumbers, EveryMagnitudeRoundTripsToTheSameDecimal) {
  // One digit, the full fourteen digits, fourteen nines, and fourteen digits with zeros inside:
  // the shapes in which a digit could be lost or a zero wrongly trimmed.
  const char* mantissas[] = {"1", "5", "12345678901234", "99999999999999", "10000000000001", "3"};
  int checked = 0;
  // The text has the form 0.mEe with m not starting in zero, so e is the exponent of a fraction
  // from 0.1 up to 1, and the loop walks the type's whole range.
  for (int e = Decimal::kMinExponent; e <= Decimal::kMaxExponent; ++e) {
    for (const char* m : mantissas) {
      for (const char* sign : {"", "-"}) {
        const std::string text = std::string(sign) + "0." + m + "E" + std::to_string(e);
        const Decimal x = Decimal::parse(text);
        ASSERT_FALSE(x.isZero()) << text;
        const std::string written = valueText(x);
        // A positive number gets no leading blank for its sign, and the exponent letter is E. The
        // reader takes both a blank and a D, so only these checks pin the written form.
        EXPECT_EQ(written.find(' '), std::string::npos) << written;
        EXPECT_EQ(written.find('D'), std::string::npos) << written;
        EXPECT_EQ(bytesOf(fileNumber(written)), bytesOf(x)) << text << " written as " << written;
        ++checked;
      }
    }
  }
  // Guards against loops that pass because they hardly ran. Six mantissas with two signs make
  // twelve checks an exponent, so at least 84 exponents must have been covered.
  EXPECT_GT(checked, 1000);
  // The extremes, named.
  EXPECT_EQ(valueText(Decimal::parse("0.99999999999999E63")), "9.9999999999999E+62");
  // The written form has one digit before the point, so its exponent is one less than that of the
  // 0.x form: 0.1E-64 comes out as 1E-65.
  EXPECT_EQ(valueText(Decimal::parse("0.1E-64")), "1E-65");
  // Fourteen digits fit without an exponent, and the next line shows that a fraction loses the
  // zero before its point.
  EXPECT_EQ(valueText(Decimal::parse("-12345678901234")), "-12345678901234");
  EXPECT_EQ(valueText(Decimal::parse("0.5")), ".5");
  EXPECT_EQ(valueText(Decimal()), "0");
  // The error marker is written as an ordinary number, so an error value needs no notation of its
  // own in the file and is an error again once read.
  EXPECT_EQ(valueText(Decimal::errorMarker()), "-1E-15");
}

// fileNumber skips leading blanks and tabs, takes the longest number it finds and ignores the
// rest; without a number it gives 0. Digits past the fourteenth are rounded: 9.99999999999995E62
// would become 10E62, which is beyond the largest magnitude, so it reads as 0, while the same
// number ending in 4 rounds down and stays.
TEST(SheetNumbers, TolerantReading) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"5", "5"},
      {"  12abc", "12"},
      {"", "0"},
      {"abc", "0"},
      {" -2.5 ", "-2.5"},
      {"1E+3", "1000"},
      {"1e3", "1000"},
      {"1D3", "1000"},
      {"1E+", "1"},
      {"+7", "7"},
      {"\t8", "8"},
      {".", "0"},
      {"1E999", "0"},  // too large for the decimal type: reads as 0
      {"1E64", "0"},
      {"9.9999999999999E62", "9.9999999999999E+62"},
      {"9.99999999999995E62", "0"},  // rounds beyond the largest magnitude
      {"9.99999999999994E62", "9.9999999999999E+62"},
      {"0.000001E68", "1E+62"},  // leading zeros count against the exponent
      {"1E-999", "0"},
      {"0E99999999999999999999", "0"},
      {"-1E-15", "-1E-15"},
  };
  // The result is compared in its written form, so the want column holds what valueText makes of
  // the number: 1E3 is expected as 1000.
  for (const Case& c : cases) EXPECT_EQ(valueText(fileNumber(c.text)), c.want) << c.text;
  // Starts at 99 so that the 0 below must have been stored by the call. A number out of range
  // counts as no number, and no character of it is used.
  size_t used = 99;
  fileNumber("1E999", &used);
  EXPECT_EQ(used, 0u);
  // The count includes the skipped blank: one blank and two digits make 3.
  fileNumber(" 12x", &used);
  EXPECT_EQ(used, 3u);
}

// Halves round away from zero, 2.5 to 3 and -2.5 to -3, and what exceeds 16 bits is held at -32768
// or 32767. The result can therefore go into an int16_t field without wrapping.
TEST(SheetNumbers, IntegerLines) {
  struct Case {
    const char* text;
    int want;
  } cases[] = {{"1", 1}, {" 255 ", 255},   {"2.5", 3},         {"-2.5", -3},    {"x", 0},
               {"", 0},  {"99999", 32767}, {"-99999", -32768}, {"1E30", 32767}, {"32767", 32767}};
  for (const Case& c : cases) EXPECT_EQ(fileInteger(c.text), c.want) << c.text;
}

// ---- the attribute line ----------------------------------------------------------

struct AttrCase {
  // The expected output in the writing test and the input in the reading test; the numbers after
  // it are the matching cell registers.
  const char* line;
  int type;  // 0 none, else 1 text, 2 value, 3 formula (the start values' codes)
  // These fields follow the order of the line's positions 2 to 12, except that position 9, the
  // external reference mark, has no column here. Unset is 0, but -1 for decimals, since 0 decimals
  // is a real setting. In most yes/no positions N is 1 and Y is 2; in the protection position Y is
  // 1.
  int just, decimals, commas, graph, dollar, paren, percent, hidden, prot, zero;
};

// Each attribute has a fixed position, unset ones are blanks, and trailing blanks are dropped, so
// a plain value is just "V". Decimals take one character counted up from '0': 10 gives ':' and 13
// gives '=', while 14 and 15 are the letters F and S. Graphics code 1 is N, and codes 2 to 4 are
// the digits 1 to 3.
TEST(SheetAttributes, WrittenAsTheTableSays) {
  const AttrCase cases[] = {
      {"V", 2, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"TL", 1, 3, -1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"TC", 1, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"V :", 2, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0},
      {"V =", 2, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0},
      {"F F", 3, 0, 14, 0, 0, 0, 0, 0, 0, 0, 0},
      {"F S", 3, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0},
      {"V  N", 2, 0, -1, 1, 0, 0, 0, 0, 0, 0, 0},
      {"V   N", 2, 0, -1, 0, 1, 0, 0, 0, 0, 0, 0},
      {"V   1", 2, 0, -1, 0, 2, 0, 0, 0, 0, 0, 0},
      {"V   3", 2, 0, -1, 0, 4, 0, 0, 0, 0, 0, 0},
      {"V        P", 2, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0},
      {"V         Y", 2, 0, -1, 0, 0, 0, 0, 0, 0, 1, 0},
      {"V          N", 2, 0, -1, 0, 0, 0, 0, 0, 0, 0, 1},
      {"VR0Y3NYN BYY", 2, 2, 0, 2, 4, 1, 2, 1, 3, 1, 2},
  };
  TestPc t;
  Workspace& ws = t.ws;
  for (const AttrCase& c : cases) {
    // All the registers are set for each case, so nothing carries over from the case before.
    // attributeLine works from these registers and needs no stored cell.
    ws.cellType = static_cast<int16_t>(c.type);
    ws.cellJust = static_cast<int16_t>(c.just);
    ws.cellDecimals = static_cast<int16_t>(c.decimals);
    ws.cellCommas = static_cast<int16_t>(c.commas);
    ws.cellGraph = static_cast<int16_t>(c.graph);
    ws.cellDollar = static_cast<int16_t>(c.dollar);
    ws.cellParen = static_cast<int16_t>(c.paren);
    ws.cellPercent = static_cast<int16_t>(c.percent);
    ws.cellHidden = static_cast<int16_t>(c.hidden);
    ws.cellProtected = static_cast<int16_t>(c.prot);
    ws.cellZeroBlank = static_cast<int16_t>(c.zero);
    ws.cellHasExtRef = 0;
    EXPECT_EQ(attributeLine(ws), c.line);
  }
  // The registers still hold the last case, so only position 9 may differ: its blank becomes Y.
  ws.cellHasExtRef = 1;
  EXPECT_EQ(attributeLine(ws), "VR0Y3NYNYBYY");
}

// The reverse direction, and more forgiving: a character that its position does not know leaves
// that attribute unset, and the other positions are still read. Without a type letter in position
// 1 the rest is ignored.
TEST(SheetAttributes, ReadAsTheTableSays) {
  const AttrCase cases[] = {
      {"V", 2, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"VR0Y3NYNYBYY", 2, 2, 0, 2, 4, 1, 2, 1, 3, 1, 2},
      {"T   Y", 1, 0, -1, 0, 2, 0, 0, 0, 0, 0, 0},  // "Y" as graphics style 1
      {"T   2", 1, 0, -1, 0, 3, 0, 0, 0, 0, 0, 0},
      {"V <", 2, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0},
      {"VXQ?ZQQQ?QQQ", 2, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0},     // no letter it knows: nothing set
      {"Vr", 2, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0},               // letters are compared exactly
      {"V          YYYY", 2, 0, -1, 0, 0, 0, 0, 0, 0, 0, 2},  // 13..15 are not read
      {"X RYY", 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0},            // no type: the positions are skipped
      {"v", 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"", 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  CommandPc c;
  prepare(c.pc);
  Workspace& ws = c.ws;
  for (const AttrCase& k : cases) {
    // Both lines hold the plain number 1, so a V cell stays a value. The table has no F row
    // because an F cell with this entry would be turned into a value too.
    decodeCellGroup(c.pc, k.line, "1", "1");
    // The type is translated through the workspace's own codes, so the table does not depend on
    // how they are numbered for reading.
    const int type = ws.cellType == ws.typeText      ? 1
                     : ws.cellType == ws.typeValue   ? 2
                     : ws.cellType == ws.typeFormula ? 3
                                                     : 0;
    EXPECT_EQ(type, k.type) << k.line;
    // The same workspace serves all the cases, so the zeros expected after the fully set second
    // row also show that decodeCellGroup resets what the line does not name.
    EXPECT_EQ(ws.cellJust, k.just) << k.line;
    EXPECT_EQ(ws.cellDecimals, k.decimals) << k.line;
    EXPECT_EQ(ws.cellCommas, k.commas) << k.line;
    EXPECT_EQ(ws.cellGraph, k.graph) << k.line;
    EXPECT_EQ(ws.cellDollar, k.dollar) << k.line;
    EXPECT_EQ(ws.cellParen, k.paren) << k.line;
    EXPECT_EQ(ws.cellPercent, k.percent) << k.line;
    EXPECT_EQ(ws.cellHidden, k.hidden) << k.line;
    EXPECT_EQ(ws.cellProtected, k.prot) << k.line;
    EXPECT_EQ(ws.cellZeroBlank, k.zero) << k.line;
  }
}

// ---- lines A and B -----------------------------------------------------------------

TEST(SheetCellLines, ByCellType) {
  CommandPc c;
  prepare(c.pc);
  Workspace& ws = c.ws;

  // For a text, line A is the text itself, leading blanks included. Line B counts only if position
  // 9 carries the Y mark, so here it is ignored.
  decodeCellGroup(c.pc, "T", "   indented", "dropped");
  EXPECT_EQ(ws.cellType, ws.typeText);
  EXPECT_EQ(ws.cellText, "   indented");
  EXPECT_EQ(ws.cellExtRef, "");

  decodeCellGroup(c.pc, "T       Y", "text", "OTHER.CAL A1");
  EXPECT_EQ(ws.cellText, "text");
  EXPECT_EQ(ws.cellExtRef, "OTHER.CAL A1");

  // With the mark, line B of a value is its external reference and not an entry, so the cell's
  // text is made from the number and loses line A's leading blank.
  decodeCellGroup(c.pc, "V       Y", " 12.5", "OTHER.CAL B2");
  EXPECT_EQ(ws.cellType, ws.typeValue);
  EXPECT_EQ(ws.cellValue, Decimal::parse("12.5"));
  EXPECT_EQ(ws.cellText, "12.5");
  EXPECT_EQ(ws.cellExtRef, "OTHER.CAL B2");

  decodeCellGroup(c.pc, "V", "5", "");  // an empty entry comes from the value
  EXPECT_EQ(ws.cellType, ws.typeValue);
  EXPECT_EQ(ws.cellText, "5");
  // An entry of blanks counts as empty too, and the text made from the value keeps the exponent
  // form.
  decodeCellGroup(c.pc, "V", "-1.5E+20", "   ");
  EXPECT_EQ(ws.cellType, ws.typeValue);
  EXPECT_EQ(ws.cellText, "-1.5E+20");

  decodeCellGroup(c.pc, "F", "7", "7");  // a formula that is a plain number is a value
  EXPECT_EQ(ws.cellType, ws.typeValue);
  EXPECT_EQ(ws.cellValue, Decimal::fromInt(7));

  // The type letter does not decide between value and formula: V with the entry 2*3 becomes a
  // formula, as F with the entry 7 became a value above. Line A only supplies the number.
  decodeCellGroup(c.pc, "V", "6", "2*3");  // more than a number: a formula
  EXPECT_EQ(ws.cellType, ws.typeFormula);
  EXPECT_EQ(ws.cellValue, Decimal::fromInt(6));
  EXPECT_EQ(ws.cellText, "2*3");

  // Whether an entry is one number and nothing else, however its value line
  // reads: the entry decides, never the value line.
  const struct {
    const char *lineA, *lineB;
    bool value;
  } entries[] = {
      {" 5 ", "5", true},   {"5", "5.0", true},      {"5", "5x", false},   {"5x", "5x", false},
      {"5x", "5", true},    {"7E63", "7E63", false}, {"1E5", "1E5", true}, {"1E+", "1E+", false},
      {"-.5", "-.5", true}, {"\t5", "\t5", true},    {"5", " 5 ", true},
  };
  // A value needs an entry that is used up by one number in range, apart from blanks and tabs
  // around it. 1E+ reads as 1 with E+ left over, and 7E63 lies above the largest decimal, so both
  // become formulas; line A may be 5x and still the entry 5 gives a value.
  for (const auto& e : entries) {
    decodeCellGroup(c.pc, "V", e.lineA, e.lineB);
    EXPECT_EQ(ws.cellType, e.value ? ws.typeValue : ws.typeFormula) << e.lineA << "/" << e.lineB;
  }

  decodeCellGroup(c.pc, "F", "3", "A1+B22");
  EXPECT_EQ(ws.cellType, ws.typeFormula);
  // References in a formula are held as tokens built from column and row, not as the letters
  // typed: B22 is column 2, row 22. The plus sign stays as it is.
  EXPECT_EQ(ws.cellText, referenceToken(1, 1) + "+" + referenceToken(2, 22));
  EXPECT_EQ(ws.cellExtRef, "");

  decodeCellGroup(c.pc, "F       Y", "3", "A1");  // a formula drops an external reference
  EXPECT_EQ(ws.cellType, ws.typeFormula);
  EXPECT_EQ(ws.cellExtRef, "");

  decodeCellGroup(c.pc, "Q", "some text", "B");  // no type: an empty cell
  EXPECT_EQ(ws.cellType, 0);
  // The packed words are cleared along with the type, so no attribute is left behind for an UPDATE
  // that follows.
  EXPECT_EQ(ws.attrWord1, 0);
  EXPECT_EQ(ws.attrWord2, 0);
}

// decodeCellGroup packs the attributes itself, so its caller can go straight to UPDATE; without
// that the cell would be stored with the words of the cell before.
TEST(SheetCellLines, AttributesArePacked) {
  CommandPc c;
  prepare(c.pc);
  decodeCellGroup(c.pc, "VR3", "1", "1");
  EXPECT_NE(c.ws.attrWord1, 0);
  EXPECT_NE(c.ws.attrWord2, 0);
  putValue(c.pc, 1, 1, "0");  // any cell, to overwrite the registers
  decodeCellGroup(c.pc, "VR3", "1", "1");
  UPDATE(c.pc, 2, 2);
  // Reading the cell back unpacks the words again, so R as 2 and three decimals must have survived
  // the store.
  RETRIEVE(c.pc, 2, 2);
  EXPECT_EQ(c.ws.cellJust, 2);
  EXPECT_EQ(c.ws.cellDecimals, 3);
}

// ---- the settings -------------------------------------------------------------------

TEST(SheetSettings, LinesAsRead) {
  TestPc t;
  Workspace& ws = t.ws;
  struct Case {
    // The number of the line within the settings section, counted from 1.
    int line;
    const char* text;
    // A pointer to member, so that one table can set and check different workspace fields.
    int16_t Workspace::*member;
    // The value put in the field before the line is taken. It differs from want where the line
    // must change the field, and equals it where an unknown letter must leave the field alone.
    int before, want;
  } cases[] = {
      {5, "F", &Workspace::defDecimals, 2, 14},
      {5, "S", &Workspace::defDecimals, 2, 15},
      {5, " 4", &Workspace::defDecimals, 2, 4},
      {5, "99", &Workspace::defDecimals, 2, 15},
      {6, " ", &Workspace::defJust, 3, 0},
      {6, "", &Workspace::defJust, 3, 0},
      {6, "L", &Workspace::defJust, 0, 3},
      {6, "R", &Workspace::defJust, 0, 2},
      {6, "C", &Workspace::defJust, 0, 1},
      {6, "X", &Workspace::defJust, 2, 2},
      {6, " L", &Workspace::defJust, 2, 2},  // compared exactly
      {7, "N", &Workspace::defCommas, 0, 1},
      {7, "Y", &Workspace::defCommas, 0, 2},
      {7, "  ", &Workspace::defCommas, 2, 0},
      {7, "y", &Workspace::defCommas, 1, 1},
      {8, "Y", &Workspace::defZeroBlank, 0, 2},
      {14, "Y", &Workspace::defDollar, 0, 2},
      {15, "N", &Workspace::defParen, 0, 1},
      {16, "Y", &Workspace::defPercent, 0, 2},
      {13, " ", &Workspace::defGraphics, 3, 0},
      {13, "N", &Workspace::defGraphics, 0, 1},
      {13, "Y", &Workspace::defGraphics, 0, 2},
      {13, "1", &Workspace::defGraphics, 0, 2},
      {13, "3", &Workspace::defGraphics, 0, 4},
      {13, "9", &Workspace::defGraphics, 1, 1},
      {4, "0", &Workspace::bordersShown, 1, 0},
      {4, "7", &Workspace::bordersShown, 0, 1},
      {17, "1", &Workspace::manualCalculation, 0, 1},
      {18, "1", &Workspace::globalFormulas, 0, 1},
      {3, "0", &Workspace::calculationOrder, 1, 0},
      {9, "132", &Workspace::printerWidth, 80, 132},
      {10, "66", &Workspace::linesPerPage, 58, 66},
      {12, "5", &Workspace::printerOffset, 0, 5},
      {19, "2", &Workspace::topMargin, 0, 2},
      {20, "3", &Workspace::copies, 1, 3},
      {21, "1", &Workspace::headingTop, 0, 1},
      {22, "2", &Workspace::headingBottom, 0, 2},
      {23, "3", &Workspace::footingTop, 0, 3},
      {24, "4", &Workspace::footingBottom, 0, 4},
      {1, "5", &Workspace::curCol, 1, 5},
      {1, "900", &Workspace::curCol, 1, 64},
      {2, "0", &Workspace::curRow, 5, 1},
      {25, "10", &Workspace::windowTopRow, 1, 10},
      {26, "0", &Workspace::windowLeftCol, 1, 0},
      {27, "3", &Workspace::titleRowFirst, 0, 3},
      {28, "-4", &Workspace::titleColFirst, 2, 0},
      {30, "4", &Workspace::firstScrollCol, 1, 4},
      {31, "300", &Workspace::firstScrollRow, 1, 256},
  };
  // Numbers out of range are held at the nearest limit and not refused: column 900 becomes 64, row
  // 0 becomes 1, and decimals 99 become 15. For bordersShown, a number other than 0 counts as 1.
  for (const Case& c : cases) {
    ws.*c.member = static_cast<int16_t>(c.before);
    takeSettingsLine(ws, c.line, c.text);
    EXPECT_EQ(ws.*c.member, c.want) << "line " << c.line << " '" << c.text << "'";
  }
  // The only text among the settings, so it does not fit the table's 16-bit member pointer.
  takeSettingsLine(ws, 11, "PRINT OPTIONS");
  EXPECT_EQ(ws.printOptions, "PRINT OPTIONS");
}

TEST(SheetSettings, WrittenFromTheStartValues) {
  TestPc t;
  ZAP(t.pc);  // the main program clears the sheet once
  // Settings lines count from 1 and the vector from 0, hence the n - 1.
  for (int n = 1; n <= kSettingsLines; ++n)
    EXPECT_EQ(settingsLine(t.ws, n), kStartSettings[n - 1]) << "line " << n;
  t.ws.defDecimals = 14;
  t.ws.defJust = 3;
  t.ws.defGraphics = 4;
  t.ws.defPercent = 1;
  EXPECT_EQ(settingsLine(t.ws, 5), "F");
  EXPECT_EQ(settingsLine(t.ws, 6), "L");
  EXPECT_EQ(settingsLine(t.ws, 13), "3");
  EXPECT_EQ(settingsLine(t.ws, 16), "N");
  EXPECT_EQ(settingsLine(t.ws, 29), "0");
}

// ---- signatures ------------------------------------------------------------------------

TEST(SheetSignature, Accepted) {
  // The start of the line decides, with capitals and no blank before it; what follows is free, so
  // PLIXY passes. PLIX.MSG is refused only as the whole line: with one blank after it, it is
  // accepted.
  struct Case {
    const char* line;
    bool ok;
  } cases[] = {{"PLIX 3.0", true},  {"PLIX", true},      {"PLIX 9.9 anything", true},
               {"PLIXY", true},     {"TRIVOLA", true},   {"TRIVOLA 2.1 (c)", true},
               {"PLIX.MSG", false}, {"PLIX.MSG ", true}, {"plix 3.0", false},
               {"TRIVOL", false},   {"XPLIX", false},    {"", false},
               {" PLIX", false}};
  for (const Case& c : cases) EXPECT_EQ(acceptsSignature(c.line), c.ok) << "'" << c.line << "'";
}

// ---- files -----------------------------------------------------------------------------

TEST_F(SheetFileTest, TheValueFiveInA1) {
  putValue(c.pc, 1, 1, "5");
  // The whole layout in its smallest form: the signature, then column, row, attributes, line A and
  // line B for the cell, END, one width for each used column, END, and the settings lines.
  std::vector<std::string> want = {"PLIX 3.0", "1", "1", "V", "5", "5", "END", "11", "END"};
  want.insert(want.end(), kStartSettings.begin(), kStartSettings.end());
  EXPECT_EQ(written(), sheetFile(want));
}

TEST_F(SheetFileTest, CellsInRowOrderWithTheirLines) {
  // The arguments are column, then row. C1 has to come out before A2, which shows that the file
  // goes row by row and, within a row, from left to right.
  putText(c.pc, 3, 1, "   Budget");
  putText(c.pc, 1, 2, "END");
  putValue(c.pc, 2, 2, "1.25");
  putFormula(c.pc, 1, 3, "A1+B2*2", "2.5");
  c.ws.colWidth[2] = 4;
  const std::vector<std::string> lines = fileLines(written());
  const std::vector<std::string> cells(lines.begin() + 1, lines.begin() + 21);
  EXPECT_EQ(cells, (std::vector<std::string>{"3", "1", "T", "   Budget", "",      //
                                             "1", "2", "T", "END",       "",      //
                                             "2", "2", "V", "1.25",      "1.25",  //
                                             "1", "3", "F", "2.5",       "A1+B2*2"}));
  EXPECT_EQ(lines[21], "END");
  // Columns A to C are in use, so three widths follow, with the changed one in the middle.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 22, lines.begin() + 26),
            (std::vector<std::string>{"11", "4", "11", "END"}));
  // 26 lines up to and including the second END, then the settings and nothing more.
  EXPECT_EQ(lines.size(), 26u + kSettingsLines);
}

TEST_F(SheetFileTest, EveryFieldRoundTrips) {
  Workspace& ws = c.ws;
  // Content that a careless reader would spoil: leading blanks, a text that looks like the end of
  // a section, fourteen digits with a sign, and numbers near both ends of the range.
  putText(c.pc, 1, 1, "  two blanks first");
  putText(c.pc, 2, 1, "END");
  putValue(c.pc, 3, 1, "-12345678901234");
  putValue(c.pc, 4, 1, "1E-60");
  putValue(c.pc, 5, 1, "9.9999999999999E62");
  putFormula(c.pc, 1, 2, "SUM(A1:E1)+C1/2", "17");
  putFormula(c.pc, 2, 2, "A1+1", "-1E-15");  // the error marker
  // Every attribute on one cell.
  RETRIEVE(c.pc, 3, 1);
  ws.cellJust = 2;
  ws.cellDecimals = 11;
  ws.cellCommas = 2;
  ws.cellGraph = 3;
  ws.cellDollar = 1;
  ws.cellParen = 2;
  ws.cellPercent = 1;
  ws.cellHidden = 2;
  ws.cellProtected = 1;
  ws.cellZeroBlank = 2;
  // The registers have to be packed into the attribute words before UPDATE, which would otherwise
  // store the cell with its old attributes.
  packAttributes(ws);
  UPDATE(c.pc, 3, 1);
  ws.colWidth[1] = 3;
  // E1 makes column 5 the last used one, so this zero width is still within the widths written and
  // must come back as 0, not as the usual width.
  ws.colWidth[5] = 0;
  ws.defDecimals = 15;
  ws.defJust = 1;
  ws.defCommas = 1;
  ws.defGraphics = 3;
  ws.printOptions = "ABC";
  ws.copies = 4;
  ws.curCol = 4;
  ws.curRow = 2;
  const std::string first = written();

  ZAP(c.pc);
  // Both fields are moved off the saved values, so that the checks below can be met only by what
  // the file holds.
  c.ws.defDecimals = 2;
  c.ws.printOptions.clear();
  ASSERT_EQ(loadSheetFile(c.pc, "OUT.CAL", LoadMode::kAll, whole(ws)), LoadOutcome::kLoaded);
  // An empty string means the check of the cell store found nothing wrong.
  EXPECT_EQ(testing::storeProblems(c.pc), "");
  EXPECT_EQ(ws.sheetName, "OUT.CAL");
  EXPECT_TRUE(isTrue(ws, ws.recomputePending));  // the error value asks for a recompute
  RETRIEVE(c.pc, 1, 1);
  EXPECT_EQ(ws.cellText, "  two blanks first");
  RETRIEVE(c.pc, 3, 1);
  EXPECT_EQ(ws.cellDecimals, 11);
  EXPECT_EQ(ws.cellGraph, 3);
  EXPECT_EQ(ws.cellHidden, 2);
  EXPECT_EQ(bytesOf(ws.cellValue), bytesOf(Decimal::parse("-12345678901234")));
  RETRIEVE(c.pc, 1, 2);
  EXPECT_EQ(ws.cellType, ws.typeFormula);
  EXPECT_FALSE(ws.cellCompiled.empty());  // rebuilt by the translator
  EXPECT_EQ(ws.colWidth[1], 3);
  EXPECT_EQ(ws.colWidth[5], 0);
  EXPECT_EQ(ws.printOptions, "ABC");
  EXPECT_EQ(ws.defDecimals, 15);
  EXPECT_EQ(ws.copies, 4);
  EXPECT_EQ(ws.windowLeftCol, 0);  // no titles: the main program places the window
  ws.windowLeftCol = 1;            // as its redraw does
  // Saved again: the same bytes.
  writeFile(c.pc, "AGAIN.CAL");
  EXPECT_EQ(dir.read("AGAIN.CAL"), first);
}

// What Save writes reads back as itself: for odd cells a file may hold, the
// second generation (loaded from the first save and saved again) is the
// first, byte for byte.
TEST_F(SheetFileTest, TheSecondGenerationOfALoadedSheetIsTheFirst) {
  const std::string head = "PLIX 3.0\r\n";
  // One column width, then no settings at all, so the workspace keeps the settings it has.
  const std::string tail = "END\r\n9\r\nEND\r\n";
  struct Case {
    const char* what;
    // A string and not a pointer, because one case contains zero bytes. That case gives its
    // length, 32, itself, since a literal taken as a C string would end at the first zero.
    std::string cells;
  } const cases[] = {
      {"a value with the reference mark and no reference", "1\r\n1\r\nV        Y\r\n5\r\n\r\n"},
      {"a value with the mark and a blank reference", "1\r\n1\r\nV        Y\r\n5\r\n  \r\n"},
      {"a value with the mark, no reference and line A no number",
       std::string("1\r\n1\r\nVR0Y3NYNYB\r\n5\x01\x00\x00Test 1\r\n\r\n", 32)},
      {"a value with the mark and a reference", "1\r\n1\r\nV        Y\r\n5\r\n@X.CAL,A1\r\n"},
      {"a text with the mark and no reference", "1\r\n1\r\nT        Y\r\nabc\r\n\r\n"},
      {"a formula with the mark", "1\r\n1\r\nF        Y\r\n3\r\n1+2\r\n"},
      {"a value whose line A is no number", "1\r\n1\r\nV        Y\r\nabc\r\n\r\n"},
      {"a value with an entry that is no number", "1\r\n1\r\nV\r\n5\r\nabc\r\n"},
      {"a formula with a blank entry", "1\r\n1\r\nF\r\n5\r\n\r\n"},
      // Found by the fuzzer: an entry of characters 255 (the DOS blank)
      // that the translator makes blank.
      {"a formula whose entry is DOS blanks", "1\r\n1\r\nF 2Y\r\n3156.1924\r\n\xff\xff\xff\r\n"},
      {"a formula whose entry becomes a number", "1\r\n1\r\nF\r\n81\r\n81\xff\r\n"},
      // Found by the fuzzer: a cell that a later group of the file empties
      // again still counts in the used area, which the widths cover.
      {"a used column whose cell the file empties again",
       "1\r\n1\r\nV\r\n5\r\n\r\n5\r\n1\r\nV\r\n7\r\n\r\n5\r\n1\r\nX\r\nq\r\n\r\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Loading does not clear the sheet, so cells of the previous case would otherwise be saved
    // again with this one.
    ZAP(c.pc);
    ASSERT_EQ(load(head + k.cells + tail), LoadOutcome::kLoaded);
    c.ws.windowLeftCol = 1;  // as the main program's redraw does
    // The fixture itself need not come back unchanged, as odd cells are put into regular form by
    // the first load. From this save on, the bytes must stay the same.
    const std::string first = written();
    ZAP(c.pc);
    ASSERT_EQ(loadSheetFile(c.pc, "OUT.CAL", LoadMode::kAll, whole(c.ws)), LoadOutcome::kLoaded);
    c.ws.windowLeftCol = 1;
    writeFile(c.pc, "AGAIN.CAL");
    EXPECT_EQ(dir.read("AGAIN.CAL"), first);
  }
}

TEST_F(SheetFileTest, LoadingLeavesTheSheetUnchanged) {
  putValue(c.pc, 1, 1, "5");
  // Called for the OUT.CAL it leaves behind.
  written();
  for (int16_t before : {0, 1}) {
    ZAP(c.pc);
    // Set after ZAP, so that the check covers the load alone. Both values are tried, as a load
    // that cleared the flag would pass with 0 only.
    c.ws.sheetChanged = before;
    ASSERT_EQ(loadSheetFile(c.pc, "OUT.CAL", LoadMode::kAll, whole(c.ws)), LoadOutcome::kLoaded);
    EXPECT_EQ(c.ws.sheetChanged, before);
  }
}

TEST_F(SheetFileTest, SignaturesRefused) {
  for (const char* first : {"PLIX.MSG", "XPLIX 3.0", "plix 3.0", ""}) {
    EXPECT_EQ(load(sheetFile({first, "1", "1", "V", "5", "5", "END"})), LoadOutcome::kNotSheet)
        << first;
    // A refusal must close the file as well, or the file number would stay taken for the next
    // open.
    EXPECT_FALSE(dosIsOpen(c.pc, c.ws.fileNo));
  }
  EXPECT_EQ(load(""), LoadOutcome::kNotSheet);  // an empty file
  // The refused files held a V cell in A1, so an empty cell and an empty sheet name show that
  // nothing was taken over before the signature was judged.
  RETRIEVE(c.pc, 1, 1);
  EXPECT_EQ(c.ws.cellType, 0);
  EXPECT_EQ(c.ws.sheetName, "");
}

TEST_F(SheetFileTest, TrivolaSignatureAccepted) {
  // Line B is empty, so the entry 7 is made from the value. The file stops after the cells' END,
  // without widths or settings, and still counts as loaded.
  ASSERT_EQ(load(sheetFile({"TRIVOLA SPREADSHEET 1.0", "2", "3", "V", "7", "", "END"})),
            LoadOutcome::kLoaded);
  RETRIEVE(c.pc, 2, 3);
  EXPECT_EQ(c.ws.cellValue, Decimal::fromInt(7));
  EXPECT_EQ(c.ws.cellText, "7");
}

TEST_F(SheetFileTest, LineFeedsAloneEndLinesToo) {
  ASSERT_EQ(load("PLIX 3.0\n1\n1\nV\n5\n5\nEND\n8\nEND\n2\n3"), LoadOutcome::kLoaded);
  RETRIEVE(c.pc, 1, 1);
  EXPECT_EQ(c.ws.cellValue, Decimal::fromInt(5));
  EXPECT_EQ(c.ws.colWidth[1], 8);
  EXPECT_EQ(c.ws.curCol, 2);
  EXPECT_EQ(c.ws.curRow, 3);  // a last line without its end
}

TEST_F(SheetFileTest, TextEndIsACellNotTheEnd) {
  // END closes the cells only where a column number is expected. In the place of line A it is
  // ordinary text, so the reader has to keep count of the five lines.
  ASSERT_EQ(load(sheetFile({"PLIX 3.0", "1", "1", "T", "END", "", "1", "2", "T", "after", "", "END",
                            "5", "END"})),
            LoadOutcome::kLoaded);
  RETRIEVE(c.pc, 1, 1);
  EXPECT_EQ(c.ws.cellText, "END");
  RETRIEVE(c.pc, 1, 2);
  EXPECT_EQ(c.ws.cellText, "after");
  EXPECT_EQ(c.ws.colWidth[1], 5);
}

TEST_F(SheetFileTest, SettingsThatStopAfterLineTen) {
  Workspace& ws = c.ws;
  // Values unlike the start values, so that a setting left alone can be told from one reset to its
  // default.
  ws.printOptions = "KEEP";
  ws.copies = 3;
  ws.footingBottom = 2;
  // The two ENDs close an empty cell section and an empty width section. The ten lines after them
  // are column, row, calculation order, borders, decimals, justification, commas, zero blank,
  // printer width and lines per page.
  std::vector<std::string> lines = {"PLIX 3.0", "END", "END", "4", "7",   "0", "0",
                                    "S",        "R",   "N",   "Y", "100", "40"};
  ASSERT_EQ(load(sheetFile(lines)), LoadOutcome::kLoaded);
  EXPECT_EQ(ws.curCol, 4);
  EXPECT_EQ(ws.curRow, 7);
  EXPECT_EQ(ws.calculationOrder, 0);
  EXPECT_EQ(ws.bordersShown, 0);
  EXPECT_EQ(ws.defDecimals, 15);
  EXPECT_EQ(ws.defJust, 2);
  EXPECT_EQ(ws.defCommas, 1);
  EXPECT_EQ(ws.defZeroBlank, 2);
  EXPECT_EQ(ws.printerWidth, 100);
  EXPECT_EQ(ws.linesPerPage, 40);
  EXPECT_EQ(ws.printOptions, "KEEP");  // 11 and later keep their values
  EXPECT_EQ(ws.copies, 3);
  EXPECT_EQ(ws.footingBottom, 2);
  // A file that stops inside the widths keeps the settings too.
  ASSERT_EQ(load(sheetFile({"PLIX 3.0", "END", "9"})), LoadOutcome::kLoaded);
  // The one width read before the end is still applied, while the cursor column stays at the 4 of
  // the load before.
  EXPECT_EQ(ws.colWidth[1], 9);
  EXPECT_EQ(ws.curCol, 4);
}

TEST_F(SheetFileTest, WidthSectionLongerThanTheSheet) {
  Workspace& ws = c.ws;
  // The limits are reduced before ZAP and before load reads them through whole, so both work on
  // the small sheet.
  ws.maxCols = 8;
  ws.maxRows = 100;
  ZAP(c.pc);
  std::vector<std::string> lines = {"PLIX 3.0", "END"};
  for (int n = 1; n <= 300; ++n) lines.push_back(std::to_string(n % 40));
  lines.push_back("END");
  lines.push_back("3");  // curCol
  // The width just past the sheet's last column, taken after ZAP. The load must not write there,
  // though the file offers a 9 for it.
  const int16_t beyond = ws.colWidth[9];
  ASSERT_EQ(load(sheetFile(lines)), LoadOutcome::kLoaded);
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(ws.colWidth[n], n) << n;
  EXPECT_EQ(ws.colWidth[9], beyond);
  // Reading has to go on to the section's END after the eighth column; stopping there would take
  // the next widths for settings.
  EXPECT_EQ(ws.curCol, 3);  // the settings after the long section are read
}

TEST_F(SheetFileTest, WidthsOutOfRangeAreHeld) {
  // Negative or unreadable widths become 0, and large ones the maximum.
  ASSERT_EQ(load(sheetFile({"PLIX 3.0", "END", "-5", "99999", "x", "END"})), LoadOutcome::kLoaded);
  EXPECT_EQ(c.ws.colWidth[1], 0);
  EXPECT_EQ(c.ws.colWidth[2], kMaxColumnWidth);
  EXPECT_EQ(c.ws.colWidth[3], 0);
}

TEST_F(SheetFileTest, GroupsOutsideTheSheetAreSkipped) {
  Workspace& ws = c.ws;  // 64 columns, 256 rows
  std::vector<std::string> lines = {"PLIX 3.0"};
  // Column and row, each just outside its limit, far outside it, negative, or no number at all.
  for (const char* pos : {"0 1", "65 1", "1 0", "1 257", "-3 2", "x 2", "1 99999", "300 300"}) {
    const std::string p = pos;
    lines.push_back(p.substr(0, p.find(' ')));
    lines.push_back(p.substr(p.find(' ') + 1));
    // The three further lines of a skipped group must still be read past, or the value 9 would be
    // taken for the next group's column.
    lines.insert(lines.end(), {"V", "9", "9"});
  }
  lines.insert(lines.end(), {"64", "256", "T", "corner", "", "END", "END", "2"});
  c.keyboard.enter();  // under the count of the cells left out
  ASSERT_EQ(load(sheetFile(lines)), LoadOutcome::kLoaded);
  // The key put in above has been used, so the notice did appear and wait.
  EXPECT_EQ(c.keyboard.pending(), 0u);
  EXPECT_EQ(testing::storeProblems(c.pc), "");
  // The skipped positions must not widen the used area; only the corner cell sets it.
  EXPECT_EQ(ws.usedCols, 64);
  EXPECT_EQ(ws.usedRows, 256);
  RETRIEVE(c.pc, 64, 256);
  EXPECT_EQ(ws.cellText, "corner");
  EXPECT_EQ(cellCount(ws), 1);
  EXPECT_EQ(ws.curRow, 1);  // the settings line "2" was line 1 (curCol)
  EXPECT_EQ(ws.curCol, 2);
}

TEST_F(SheetFileTest, LongLinesAreCutTo255) {
  // The last line has 70000 characters, more than a 16-bit length can count, and no line end. The
  // rest of a long line is dropped, so the next call starts at the next line.
  dir.write("LONG.TXT", std::string(300, 'x') + "\r\nshort\r\n" + std::string(70000, 'y'));
  dosOpenInput(c.pc, c.ws.fileNo, "LONG.TXT");
  std::string line;
  ASSERT_TRUE(readSheetLine(c.pc, c.ws.fileNo, &line));
  EXPECT_EQ(line, std::string(255, 'x'));
  ASSERT_TRUE(readSheetLine(c.pc, c.ws.fileNo, &line));
  EXPECT_EQ(line, "short");
  ASSERT_TRUE(readSheetLine(c.pc, c.ws.fileNo, &line));
  EXPECT_EQ(line, std::string(255, 'y'));
  EXPECT_FALSE(readSheetLine(c.pc, c.ws.fileNo, &line));
  dosClose(c.pc, c.ws.fileNo);

  // Through the store: a text too long for a cell record is cut, never
  // written past it.
  const std::string longEntry = "1+" + std::string(1000, '1');
  c.keyboard.enter();  // the notice of the lines cut
  ASSERT_EQ(
      load(sheetFile({"PLIX 3.0", "1", "1", "T", std::string(300, 'x'), std::string(70000, 'y'),
                      "2", "1", "V", "3", longEntry, "END", std::string(400, '7'), "1E30", "END"})),
      LoadOutcome::kLoaded);
  EXPECT_EQ(testing::storeProblems(c.pc), "");
  RETRIEVE(c.pc, 1, 1);
  // The limit of a cell record is not fixed here, only that a good part of the text is kept and
  // that nothing but x is in it.
  EXPECT_GT(c.ws.cellText.size(), 100);
  EXPECT_EQ(c.ws.cellText.view().find_first_not_of('x'), std::string_view::npos);
  RETRIEVE(c.pc, 2, 1);
  EXPECT_EQ(c.ws.cellType, c.ws.typeFormula);
  EXPECT_EQ(c.ws.cellValue, Decimal::fromInt(3));
  EXPECT_EQ(c.ws.colWidth[1], 0);  // a number too large for the decimal type reads as 0
  EXPECT_EQ(c.ws.colWidth[2], kMaxColumnWidth);
}

// Character 255 starts a token in encoded text.  Read from a file into a
// formula, it must not come back out as a made-up reference whose bytes (a
// line feed here) break the file the sheet is saved to.
TEST_F(SheetFileTest, TheTokenMarkInAnEntryNeverBreaksTheSavedFile) {
  // The entry is put together from pieces because a zero byte would end a plain literal.
  ASSERT_EQ(load(sheetFile({"PLIX 3.0", "4", "13", "F 2Y", "357.75",
                            "D12-\xff" + std::string(1, '\0') + "D10", "5", "13", "T", "after", "",
                            "END"})),
            LoadOutcome::kLoaded);
  const std::string first = written();
  const std::vector<std::string> lines = fileLines(first);
  ASSERT_GE(lines.size(), 11u);
  EXPECT_EQ(lines[5], "D12- " + std::string(1, '\0') + "D10");  // the mark shows as the blank it is
  EXPECT_EQ(lines[9], "after");
  ZAP(c.pc);
  ASSERT_EQ(load(first), LoadOutcome::kLoaded);
  EXPECT_EQ(written(), first);
  // The cell after the odd one must still be found in its place after a second load.
  RETRIEVE(c.pc, 5, 13);
  EXPECT_EQ(c.ws.cellText.str(), "after");
}

TEST_F(SheetFileTest, AnUnknownTypeLetterEmptiesTheCell) {
  // Both cells exist before the load. The file names only A1, so A1 is emptied and B1 must keep
  // its 6.
  putValue(c.pc, 1, 1, "5");
  putValue(c.pc, 2, 1, "6");
  ASSERT_EQ(load(sheetFile({"PLIX 3.0", "1", "1", "Q", "text", "", "END", "END"})),
            LoadOutcome::kLoaded);
  RETRIEVE(c.pc, 1, 1);
  EXPECT_EQ(c.ws.cellType, 0);
  RETRIEVE(c.pc, 2, 1);
  EXPECT_EQ(c.ws.cellValue, Decimal::fromInt(6));
  EXPECT_EQ(testing::storeProblems(c.pc), "");
}

TEST_F(SheetFileTest, AttributeOnlyCellsAreNotWritten) {
  // The cell gets a justification but no type, so the file has nothing to say about it and the
  // cells' END follows the signature directly.
  RETRIEVE(c.pc, 2, 2);
  c.ws.cellJust = 3;
  packAttributes(c.ws);
  UPDATE(c.pc, 2, 2);
  const std::vector<std::string> lines = fileLines(written());
  EXPECT_EQ(lines[1], "END");
}

TEST_F(SheetFileTest, PartAndConsolidateWithoutTheDialogue) {
  // Each value tells its place, ten times the column plus the row, so 32 can only come from column
  // 3, row 2.
  std::vector<std::string> lines = {"PLIX 3.0"};
  for (int row = 1; row <= 4; ++row)
    for (int col = 1; col <= 4; ++col)
      lines.insert(lines.end(), {std::to_string(col), std::to_string(row), "V",
                                 std::to_string(10 * col + row), ""});
  lines.insert(lines.end(), {"1", "5", "T", "a text", "", "END", "6", "END"});
  dir.write("GRID.CAL", sheetFile(lines));
  // Columns 2 to 3 and rows 2 to 3, so four of the sixteen values are taken, and the text in row 5
  // stays out.
  ASSERT_EQ(loadSheetFile(c.pc, "GRID.CAL", LoadMode::kPart, {2, 2, 3, 3}), LoadOutcome::kLoaded);
  EXPECT_EQ(cellCount(c.ws), 4);
  RETRIEVE(c.pc, 3, 2);
  EXPECT_EQ(c.ws.cellValue, Decimal::fromInt(32));
  EXPECT_EQ(c.ws.colWidth[1], 6);  // a Part load takes the widths

  ZAP(c.pc);
  // Row 1 gets a value, a text and a formula, the three kinds of cell that the file's numbers 11,
  // 21 and 31 will meet.
  putValue(c.pc, 1, 1, "7");
  putText(c.pc, 2, 1, "kept");
  putFormula(c.pc, 3, 1, "A1*2", "14");
  c.ws.sheetChanged = c.ws.falseValue;
  ASSERT_EQ(loadSheetFile(c.pc, "GRID.CAL", LoadMode::kConsolidate, whole(c.ws)),
            LoadOutcome::kLoaded);
  RETRIEVE(c.pc, 1, 1);
  EXPECT_EQ(c.ws.cellValue, Decimal::fromInt(18));  // 7 + 11
  // The entry is renewed along with the sum; the old 7 would otherwise contradict the value.
  EXPECT_EQ(c.ws.cellText, "18");
  RETRIEVE(c.pc, 2, 1);
  EXPECT_EQ(c.ws.cellText, "kept");
  RETRIEVE(c.pc, 3, 1);
  // Consolidating leaves a formula alone, so its value is still 14 and not 14 + 31.
  EXPECT_EQ(c.ws.cellType, c.ws.typeFormula);
  EXPECT_EQ(c.ws.cellValue, Decimal::fromInt(14));
  RETRIEVE(c.pc, 4, 4);
  // D4 was empty, so it simply takes the file's number.
  EXPECT_EQ(c.ws.cellValue, Decimal::fromInt(44));
  RETRIEVE(c.pc, 1, 5);
  EXPECT_EQ(c.ws.cellType, 0);                   // a text in the file changes nothing
  EXPECT_TRUE(isTrue(c.ws, c.ws.sheetChanged));  // consolidating is a change
}

TEST_F(SheetFileTest, FileEndingInsideTheCells) {
  // A machine of its own, because the notice waits for a key and this one has Enter ready. It
  // shares the fixture's directory.
  CommandPc u(dir.files, "{Enter}");
  prepare(u.pc);
  // The second group breaks off after its type letter, without lines A and B.
  dir.write("CUT.CAL", sheetFile({"PLIX 3.0", "1", "1", "V", "5", "5", "2", "1", "T"}));
  // The file has no width section, so this width has to survive the load.
  u.ws.colWidth[1] = 7;
  ASSERT_EQ(loadSheetFile(u.pc, "CUT.CAL", LoadMode::kAll, whole(u.ws)), LoadOutcome::kLoaded);
  ASSERT_EQ(u.keyboard.screens.size(), 1u);
  EXPECT_NE(u.keyboard.screens[0].find("File ends in the cells. Press ENTER."), std::string::npos);
  RETRIEVE(u.pc, 1, 1);
  EXPECT_EQ(u.ws.cellValue, Decimal::fromInt(5));
  RETRIEVE(u.pc, 2, 1);
  EXPECT_EQ(u.ws.cellType, 0);  // the cut group is dropped
  EXPECT_EQ(u.ws.colWidth[1], 7);
  EXPECT_EQ(u.ws.sheetName, "CUT.CAL");
}

TEST_F(SheetFileTest, MemoryRunningOut) {
  CommandPc u(dir.files, "{Enter}");
  prepare(u.pc);
  Workspace& ws = u.ws;
  // Set before ZAP, so that the cleared sheet is laid out within the small memory.
  ws.memoryTop = 2000;  // the least memory a sheet runs in
  ZAP(u.pc);
  std::vector<std::string> lines = {"PLIX 3.0"};
  // 2560 cells, far more than fit, so the store fills up in the middle of the file.
  for (int row = 1; row <= 40; ++row)
    for (int col = 1; col <= 64; ++col)
      lines.insert(lines.end(), {std::to_string(col), std::to_string(row), "T", "t", ""});
  lines.insert(lines.end(), {"END", "5", "END", "9"});
  dir.write("BIG.CAL", sheetFile(lines));
  ASSERT_EQ(loadSheetFile(u.pc, "BIG.CAL", LoadMode::kAll, whole(ws)), LoadOutcome::kLoaded);
  // One notice for the whole load, not one for each cell left out.
  ASSERT_EQ(u.keyboard.screens.size(), 1u);
  EXPECT_NE(u.keyboard.screens[0].find("Not all cells loaded. Press ENTER."), std::string::npos);
  EXPECT_TRUE(isTrue(ws, ws.memFull));
  EXPECT_EQ(testing::storeProblems(u.pc), "");
  RETRIEVE(u.pc, 1, 1);
  EXPECT_EQ(ws.cellText, "t");
  RETRIEVE(u.pc, 64, 40);
  // The first cell was stored and the last one was not: what fitted is kept, and the rest is left
  // out.
  EXPECT_EQ(ws.cellType, 0);
  EXPECT_EQ(ws.colWidth[1], 5);  // widths and settings are still read
  EXPECT_EQ(ws.curCol, 9);
}

// The file holds where the titles begin and where scrolling begins; the counts come from the
// difference, with rows 5 - 2 = 3 and columns 3 - 1 = 2.
TEST_F(SheetFileTest, FrozenTitlesAreRebuilt) {
  Workspace& ws = c.ws;
  std::vector<std::string> lines = {"PLIX 3.0", "END", "END"};
  std::vector<std::string> s = kStartSettings;
  s[26] = "2";  // titleRowFirst
  s[27] = "1";  // titleColFirst
  s[29] = "3";  // firstScrollCol
  s[30] = "5";  // firstScrollRow
  lines.insert(lines.end(), s.begin(), s.end());
  const int shown = ws.sheetRowsShown;
  ASSERT_EQ(load(sheetFile(lines)), LoadOutcome::kLoaded);
  EXPECT_EQ(ws.titleRowCount, 3);
  EXPECT_EQ(ws.titleColCount, 2);
  // The three title rows are taken from the rows left for scrolling.
  EXPECT_EQ(ws.sheetRowsShown, shown - 3);
  EXPECT_EQ(ws.windowLeftCol, 1);
  // The borders are marked as not drawn and a redraw is asked for, as the layout of the screen has
  // changed.
  EXPECT_EQ(ws.bordersDrawn, 0);
  EXPECT_EQ(ws.redrawPending, 1);

  // Titles that do not fit are dropped; with none, windowLeftCol is 0.
  s[26] = "9";
  s[30] = "4";  // no rows below the first title row
  // Zero means no title columns; with the title rows dropped as well, nothing is frozen any more.
  s[27] = "0";
  lines = {"PLIX 3.0", "END", "END"};
  lines.insert(lines.end(), s.begin(), s.end());
  ASSERT_EQ(load(sheetFile(lines)), LoadOutcome::kLoaded);
  EXPECT_EQ(ws.titleRowFirst, 0);
  EXPECT_EQ(ws.titleRowCount, 0);
  EXPECT_EQ(ws.titleColCount, 0);
  // The full count returns: the rows held by the earlier titles are given back and not taken off a
  // second time.
  EXPECT_EQ(ws.sheetRowsShown, shown);
  EXPECT_EQ(ws.windowLeftCol, 0);
}

}  // namespace
}  // namespace plix
