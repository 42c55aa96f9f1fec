// Tests of ENCODE, DECODE and the token helpers.
#include "sheet/encode.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "sheet/token.h"
#include "tests/support/hex_text.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

using namespace std::string_literals;

using testsupport::toHex;

// A reference token is four bytes: the mark FF, the column, then the row with its low byte first,
// so A256 is FF 01 00 01. A keyword token has column 0 and the negative row -(keyword + 256 *
// argument): PAGE(12) is -(4 + 3072) = -3076, stored as FC F3.
struct EncodeCase {
  std::string in;
  std::string bytes;  // the encoded text as hex, or "=" for unchanged
  // Not the same as unchanged text: A0 and AB both stay as typed, yet A0 counts as constant and AB
  // does not.
  bool isConst;
  // Set when a reference lies beyond the sheet, which is still encoded and raises no error. A
  // column above 255 does not fit its byte and becomes 255, so IV1 (column 256) decodes to IU1.
  bool outOfRange;
  std::string decoded;  // DECODE of the result; empty: the input itself
};

// The default sheet: 64 columns, 256 rows.
const EncodeCase kEncodeCases[] = {
    {"A1+B22", "FF 01 01 00 2B FF 02 16 00", false, false, ""},
    {"12.5", "=", true, false, ""},
    {"1E5", "=", true, false, ""},
    {"E5", "FF 05 05 00", false, false, ""},
    {"1E5+E5", "31 45 35 2B FF 05 05 00", false, false, ""},
    {"AA10", "FF 1B 0A 00", false, false, ""},
    {"IV1", "FF FF 01 00", false, true, "IU1"},
    {"ZZ1", "FF FF 01 00", false, true, "IU1"},
    {"BL1", "FF 40 01 00", false, false, ""},  // column 64, the last
    {"BM1", "FF 41 01 00", false, true, ""},   // column 65, beyond the sheet
    {"A256", "FF 01 00 01", false, false, ""},
    {"A257", "FF 01 01 01", false, true, ""},
    {"A1234", "FF 01 D2 04", false, true, ""},
    {"AB1234", "FF 1C D2 04", false, true, ""},
    {"A0", "=", true, false, ""},
    {"A01", "=", true, false, ""},
    {"A12345", "=", true, false, ""},
    {"AB12345", "=", true, false, ""},
    {"a1+b2", "=", true, false, ""},
    {"SUM(A1)", "53 55 4D 28 FF 01 01 00 29", false, false, ""},
    {"AB", "=", false, false, ""},
    {"ABC1", "=", false, false, ""},
    {"A1B2", "FF 01 01 00 FF 02 02 00", false, false, ""},
    {"B22*2", "FF 02 16 00 2A 32", false, false, ""},
    {"(C3)", "28 FF 03 03 00 29", false, false, ""},
    {"PAGE(12)", "FF 00 FC F3", false, false, ""},
    {"PAGE", "FF 00 FC FF", false, false, ""},
    {"PAGE(0)", "FF 00 FC FF", false, false, "PAGE"},
    {"PAGE(007)", "FF 00 FC F8", false, false, "PAGE(7)"},
    {"PAGE(127)", "FF 00 FC 80", false, false, ""},
    {"PAGE(", "=", false, false, ""},
    {"PAGE(12", "=", false, false, ""},
    {"PAGE(1234)", "=", false, false, ""},
    {"NOPRINT", "FF 00 FF FF", false, false, ""},
    {"NOLF", "FF 00 FE FF", false, false, ""},
    {"LPI(6)", "FF 00 FB F9", false, false, ""},
    {"LPI(8)", "FF 00 FB F7", false, false, ""},
    {"CPI(10)", "FF 00 FA F5", false, false, ""},
    {"CPI(12)", "FF 00 FA F3", false, false, ""},
    {"CPI(17)", "FF 00 FA EE", false, false, ""},
    {"LPI(7)", "=", false, false, ""},
    {"x NOLF y", "78 20 FF 00 FE FF 20 79", false, false, ""},
    {"NOPRINT A1", "FF 00 FF FF 20 FF 01 01 00", false, false, ""},
    // Character 255 in the text becomes a blank: only tokens carry the mark.
    {"1-\xff"
     "B2",
     "31 2D 20 FF 02 02 00", false, false, "1- B2"},
    {"\xff\x01\x0a\x01", "20 01 0A 01", true, false, " \x01\x0a\x01"},
    {"", "=", true, false, ""},
    {"A", "=", true, false, ""},
};

// DECODE works on the very bytes ENCODE left in fmlText, so each row checks the encoding and the
// round trip together.
TEST(Encode, Table) {
  for (const EncodeCase& c : kEncodeCases) {
    TestPc t;
    t.ws.fmlText = c.in;
    ENCODE(t.pc);
    EXPECT_EQ(toHex(t.ws.fmlText.view()), c.bytes == "=" ? toHex(c.in) : c.bytes) << c.in;
    EXPECT_EQ(t.ws.encIsConst, c.isConst ? 1 : 0) << c.in;
    EXPECT_EQ(t.ws.refOutOfRange, c.outOfRange ? 1 : 0) << c.in;
    EXPECT_EQ(t.ws.errCode, 0) << c.in;
    DECODE(t.pc);
    EXPECT_EQ(t.ws.fmlText.str(), c.decoded.empty() ? c.in : c.decoded) << c.in;
  }
}

// The limits themselves are inside the sheet: IU is 9 * 26 + 21 = 255. Its column byte equals the
// mark FF, so a token has to be read by position, not by searching for marks.
TEST(Encode, WholeSheetWidth) {
  TestPc t;
  t.ws.maxCols = 255;
  t.ws.maxRows = 64;
  t.ws.fmlText = "IU64";
  ENCODE(t.pc);
  EXPECT_EQ(toHex(t.ws.fmlText.view()), "FF FF 40 00");
  EXPECT_EQ(t.ws.refOutOfRange, 0);
}

TEST(Encode, CutsTo100Characters) {
  TestPc t;
  t.ws.fmlText = std::string(150, 'x');
  ENCODE(t.pc);
  EXPECT_EQ(t.ws.fmlText.str(), std::string(100, 'x'));
  // References throughout a long formula: the text grows past 100 bytes
  // after the cut, and DECODE gives back the cut text.
  std::string f;
  while (f.size() < 120) f += "A1+";
  // The 40 copies make 120 characters, and the cut keeps 33 of them plus a lone A. Each A1+
  // encodes to five bytes, giving 33 * 5 + 1 = 166.
  t.ws.fmlText = f;
  ENCODE(t.pc);
  DECODE(t.pc);
  EXPECT_EQ(t.ws.fmlText.str(), f.substr(0, 100));
}

// A keyword token's row is a signed 16-bit number: PAGE(127) gives -(4 + 32512) = -32516, which
// fits, but PAGE(128) gives -32772, below -32768.
TEST(Encode, PageOf128AndAboveOverflows) {
  for (const char* text : {"PAGE(128)", "PAGE(999)"}) {
    TestPc t;
    t.keyboard.pushChar(13);  // the error routine waits for ENTER
    t.ws.fmlText = text;
    ENCODE(t.pc);
    EXPECT_EQ(t.ws.errCode, err::kOverflow) << text;
    EXPECT_EQ(t.ws.fmlText.str(), text);
  }
  // The text is left as far as it was converted.
  TestPc t;
  t.keyboard.pushChar(13);
  t.ws.fmlText = "A1 PAGE(200) B2";
  ENCODE(t.pc);
  EXPECT_EQ(t.ws.errCode, err::kOverflow);
  // A1 is already a token while B2, after the failing keyword, is still plain characters:
  // conversion runs left to right and stops at the error.
  EXPECT_EQ(t.ws.fmlText.str(), referenceToken(1, 1) + " PAGE(200) B2");
}

TEST(Decode, Table) {
  struct Case {
    std::string in, out;
  };
  // The helpers build the tokens, so DECODE is tested without ENCODE. Argument 0 stands for none,
  // hence PAGE without parentheses.
  const Case cases[] = {
      {"plain text", "plain text"},
      {referenceToken(1, 1), "A1"},
      {referenceToken(255, 9999), "IU9999"},
      {"=" + referenceToken(27, 10) + "*" + referenceToken(52, 3), "=AA10*AZ3"},
      {keywordToken(4, 0), "PAGE"},
      {keywordToken(4, 12), "PAGE(12)"},
      {keywordToken(4, 127), "PAGE(127)"},
      {keywordToken(1, 0) + keywordToken(2, 0), "NOPRINTNOLF"},
      {keywordToken(5, 6) + keywordToken(6, 17), "LPI(6)CPI(17)"},
      // A token cut short at the end of the text stays as it is.
      {"ab\xff\x01"s, "ab\xff\x01"s},
      {referenceToken(2, 2) + "\xff"s, "B2\xff"s},
  };
  for (const Case& c : cases) {
    TestPc t;
    t.ws.fmlText = c.in;
    DECODE(t.pc);
    EXPECT_EQ(t.ws.fmlText.str(), c.out) << toHex(c.in);
    EXPECT_EQ(t.ws.errCode, 0);
  }
}

TEST(Decode, LongResultIsCutNotOverrun) {
  TestPc t;
  std::string s;
  // The 63 tokens take 252 bytes but decode to 63 * 6 = 378 characters. The 255 kept are 42 whole
  // references and the first three characters of the next.
  for (int i = 0; i < 63; ++i) s += referenceToken(255, 9999);
  t.ws.fmlText = s;
  DECODE(t.pc);
  EXPECT_EQ(t.ws.fmlText.size(), 255);
  EXPECT_EQ(t.ws.fmlText.str().substr(0, 12), "IU9999IU9999");
}

TEST(Tokens, RangeHelpers) {
  // Two tokens around a colon (3A) make nine bytes; row 300 is 256 + 44, stored as 2C 01.
  const std::string r = encodedRange(1, 1, 3, 300);
  EXPECT_EQ(toHex(r), "FF 01 01 00 3A FF 03 2C 01");
  int c1, r1, c2, r2;
  ASSERT_TRUE(readRange(r, &c1, &r1, &c2, &r2));
  EXPECT_EQ(c1, 1);
  EXPECT_EQ(r1, 1);
  EXPECT_EQ(c2, 3);
  EXPECT_EQ(r2, 300);
  // Eight bytes lack the high byte of the second row, so the range is refused.
  EXPECT_FALSE(readRange(r.substr(0, 8), &c1, &r1, &c2, &r2));
  EXPECT_FALSE(readRange("ALL", &c1, &r1, &c2, &r2));
  int col, row;
  ASSERT_TRUE(readToken(keywordToken(4, 12), &col, &row));
  // Column 0 with a negative row is what tells a keyword from a cell reference.
  EXPECT_EQ(col, 0);
  EXPECT_EQ(row, -3076);
  EXPECT_FALSE(readToken("\xff\x01"s, &col, &row));
  // Four bytes are long enough for a token, but the first is not the mark.
  EXPECT_FALSE(readToken("A1xx", &col, &row));
}

}  // namespace
}  // namespace plix
