// The cell listing (option C): one line per non-empty cell with its
// attribute letters and its entry, a second line for an external
// reference, pages of linesPerPage lines.
#include "print/cell_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "base/decimal.h"
#include "tests/print/print_support.h"

namespace plix::printtest {
namespace {

const std::string kEnd = "\r\n";

std::string padded(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

class Listing : public PrintSheet {
 protected:
  void SetUp() override {
    PrintSheet::SetUp();
    text(1, 1, "Hello", "TL");
    value(2, 1, "12.5", "V.2Y");
    formula(1, 2, "B1*2", Decimal::parse("25"), "");
    cell(2, 2, "T.......Y", "Lookup", sheetRef);
    cell(1, 3, "V..N.Y..Y.Y", "5000", databaseRef);
    text(2, 3, "secret", "TC.....N.BYN");
  }

  void cell(int col, int row, std::string_view attrs, std::string_view lineA,
            std::string_view lineB) {
    displaytest::takeCell(t.pc, attrs, lineA, lineB);
    UPDATE(t.pc, col, row);
  }

  // A reference to cell B12 of BUDGET.CAL, and one to the SALARY# field of
  // the second record of STAFF whose NAME is SMITH.
  const std::string sheetRef = "X" + padded("BUDGET.CAL", 14) + "B12";
  const std::string databaseRef = "F" + padded("STAFF", 14) + padded("NAME", 12) +
                                  padded("\"SMITH\"", 25) + padded("2", 3) + padded("SALARY#", 12);
};

const std::string kA1 = "A1    T L          \"Hello";
const std::string kB1 = "B1    V2 Y         12.5";
const std::string kA2 = "A2    F            B1*2";
const std::string kB2 = "B2    T       Y    \"Lookup";
const std::string kB2x = std::string(15, ' ') + "(External) PLIX,BUDGET.CAL,B12";
const std::string kA3 = "A3    V  N Y  Y Y  5000";
const std::string kA3x = std::string(15, ' ') + "(External) FILE,STAFF,NAME,\"SMITH\",2,SALARY#";
const std::string kB3 = "B3    T C    N BYN \"secret";

TEST_F(Listing, EveryCellWithItsAttributesAndExternalReferences) {
  ws.printOptions = "C";
  EXPECT_EQ(printed({1, 1, 2, 3}), kA1 + kEnd + kB1 + kEnd + kA2 + kEnd + kB2 + kEnd + kB2x + kEnd +
                                       kA3 + kEnd + kA3x + kEnd + kB3 + kEnd + "\f");
}

TEST_F(Listing, OffsetDoubleSpacingPagesAndTheBorderLine) {
  ws.printOptions = "CDB";
  ws.printerOffset = 2;
  ws.linesPerPage = 4;
  ws.copies = 3;  // a listing is printed once
  ws.colWidth[1] = ws.colWidth[2] = 3;
  // The border line is a line of the page like the others, doubled too.
  const std::string top = "        A  B" + kEnd + kEnd;
  EXPECT_EQ(printed({1, 1, 2, 1}),
            top + "  " + kA1 + kEnd + kEnd + "\f" + top + "  " + kB1 + kEnd + kEnd + "\f");
}

}  // namespace
}  // namespace plix::printtest
