// Tests of coordinateText and ROUND.
#include "sheet/coord_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/decimal.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

// Column names run from A to ZZ, so 702 (26 * 26 + 26) is the last with a name of its own and 1000
// gives ZZ too. Column 0 gives @, the character before A, and rows are written as plain signed
// numbers.
TEST(CoordinateText, Table) {
  struct Case {
    int col, row;
    const char* text;
  };
  const Case cases[] = {
      {1, 1, "A1"},     {26, 1, "Z1"},    {27, 1, "AA1"}, {52, 1, "AZ1"},
      {53, 1, "BA1"},   {78, 5, "BZ5"},   {79, 5, "CA5"}, {255, 9999, "IU9999"},
      {27, 10, "AA10"}, {5, 5, "E5"},     {2, 22, "B22"}, {702, 3, "ZZ3"},
      {0, 5, "@5"},     {1000, 1, "ZZ1"}, {3, 0, "C0"},   {4, -4, "D-4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(coordinateText(c.col, c.row), c.text) << c.col << "," << c.row;
    Text out;
    coordinateText(c.col, c.row, out);
    EXPECT_EQ(out.str(), c.text);
    const std::string text = c.text;
    // The expected letters end at the first digit or minus sign; without the minus in the set, D-4
    // would leave D- as the column.
    EXPECT_EQ(columnLetters(c.col), text.substr(0, text.find_first_of("-0123456789"))) << c.col;
  }
}

TEST(Round, Table) {
  struct Case {
    const char* x;
    int n;
    const char* result;
  };
  const Case cases[] = {
      {"2.345", 2, "2.35"},
      {"-2.345", 2, "-2.35"},
      {"2.344", 2, "2.34"},
      {"2.5", 0, "3"},
      {"-2.5", 0, "-3"},
      {"0.5", 0, "1"},
      {"0.4", 0, "0"},
      {"-0.4", 0, "0"},
      {"0", 2, "0"},
      {"0", 0, "0"},
      {"1.005", 2, "1.01"},
      {"99.995", 2, "100"},
      {"123.456", 1, "123.5"},
      {"0.12345678901234", 13, "0.1234567890123"},
      {"0.12345678901235", 13, "0.1234567890124"},
      {"0.12345678901234", 14, "0.12345678901234"},
      {"1.23456789", 15, "1.23456789"},
      {"1.23456789", 16, "1.23456789"},
      {"1.23456789", -1, "1.23456789"},
      {"12345678901234", 2, "12345678901234"},
      {"1E50", 14, "1E50"},
      {"-1E50", 3, "-1E50"},
      {"1E-20", 14, "0"},
      {"-1E-20", 14, "0"},
      {"5E-15", 14, "1E-14"},
  };
  for (const Case& c : cases) {
    TestPc t;
    Decimal x = Decimal::parse(c.x);
    ROUND(t.pc, x, c.n);
    EXPECT_EQ(x, Decimal::parse(c.result)) << c.x << " to " << c.n << " gave " << x.toText();
    // Counts such as -1 and 16 raise no error either.
    EXPECT_EQ(t.ws.errCode, 0);
  }
}

}  // namespace
}  // namespace plix
