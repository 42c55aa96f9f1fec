// tests/base/decimal_test.cpp: the 14-digit decimal number: its 8-byte
// form, reading and writing text, arithmetic and rounding, ordering.
#include "base/decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/error.h"
#include "tests/support/hex_text.h"

namespace plix {
namespace {

// Parses from the front and drops what it can't read, so a mistyped literal in a table turns into
// its readable start ("12abc" is 12) or into 0 and raises nothing. A literal beyond the range
// raises overflow right here.
Decimal D(const char* text) { return Decimal::parse(text); }

using testsupport::toHex;

// Gives two hex digits a byte with single spaces between, the layout in which the tables below
// write their expected bytes.
std::string hexBytes(const Decimal& d) {
  uint8_t b[8];
  d.toBytes(b);
  return toHex(b, 8);
}

// The inverse of hexBytes. The step of 3 covers two hex digits and one space, and the loop
// condition amounts to i < hex.size(), so the last pair is read although no space follows it.
// Pairs must be separated by exactly one character.
std::vector<uint8_t> bytesOf(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size() + 1; i += 3)
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// The error number a computation raises, or 0.
template <typename F>
int raised(F f) {
  // Only PlixError is caught. Anything else thrown by f leaves this function and fails the test,
  // so it can't pass for a 0.
  try {
    f();
  } catch (const PlixError& e) {
    return e.code;
  }
  return 0;
}

// Fourteen nines: 0.99999999999999 x 10^63, the highest exponent the first byte can hold (7Fh = 64
// + 63).
const char* const kLargest = "9.9999999999999D+62";
// 0.1 x 10^-64, whose exponent byte is 00 (64 - 64). Zero has the same first byte, so only the
// digit bytes tell the two apart.
const char* const kSmallest = "1D-65";

// ---- The 8-byte form ----

TEST(DecimalBytes, FormsOfValues) {
  // The first byte is the exponent plus 64, with 80h added for a negative value; seven bytes of
  // two decimal digits each follow, read as 0.d1d2d3... For example 123.456 is 0.123456 x 10^3, so
  // 43 12 34 56. And -1E-15 is -0.1 x 10^-14: 64 - 14 = 50 = 32h, plus 80h gives B2.
  struct Case {
    const char* value;
    const char* bytes;
  } cases[] = {
      {"0", "00 00 00 00 00 00 00 00"},
      {"1", "41 10 00 00 00 00 00 00"},
      {"-1", "C1 10 00 00 00 00 00 00"},
      {"0.5", "40 50 00 00 00 00 00 00"},
      {"123.456", "43 12 34 56 00 00 00 00"},
      {"-1E-15", "B2 10 00 00 00 00 00 00"},
      {"12345678901234", "4E 12 34 56 78 90 12 34"},
      {".012345678901234", "3F 12 34 56 78 90 12 34"},
      {kLargest, "7F 99 99 99 99 99 99 99"},
      {"-9.9999999999999D+62", "FF 99 99 99 99 99 99 99"},
      {kSmallest, "00 10 00 00 00 00 00 00"},
      {"-1D-65", "80 10 00 00 00 00 00 00"},
  };
  for (const Case& c : cases) EXPECT_EQ(hexBytes(D(c.value)), c.bytes) << c.value;
}

TEST(DecimalBytes, ErrorMarker) {
  // The marker is an ordinary number, so a parsed or computed -1D-15 counts as the error marker
  // too. The checks below change the sign, the exponent and the digits one at a time to show that
  // all three must match.
  EXPECT_EQ(hexBytes(Decimal::errorMarker()), "B2 10 00 00 00 00 00 00");
  EXPECT_TRUE(Decimal::errorMarker().isErrorMarker());
  EXPECT_TRUE(D("-1D-15").isErrorMarker());
  EXPECT_FALSE(D("1D-15").isErrorMarker());
  EXPECT_FALSE(D("-1D-14").isErrorMarker());
  EXPECT_FALSE(D("-1.1D-15").isErrorMarker());
  EXPECT_FALSE(Decimal().isErrorMarker());
}

// Each way to a zero that could keep a sign or an exponent is tried: negation, the text "-0",
// cancellation and a product with a negative factor. All must end in eight zero bytes, since a
// sign bit left behind would make two zeros with different bytes.
TEST(DecimalBytes, ZeroHasOneForm) {
  EXPECT_EQ(hexBytes(Decimal()), "00 00 00 00 00 00 00 00");
  EXPECT_EQ(hexBytes(-Decimal()), "00 00 00 00 00 00 00 00");
  EXPECT_EQ(hexBytes(D("-0")), "00 00 00 00 00 00 00 00");
  EXPECT_EQ(hexBytes(D("1") - D("1")), "00 00 00 00 00 00 00 00");
  EXPECT_EQ(hexBytes(D("-1") * Decimal()), "00 00 00 00 00 00 00 00");
  EXPECT_FALSE((-Decimal()).isNegative());
  EXPECT_TRUE(Decimal() == -Decimal());
}

TEST(DecimalBytes, ReadingOddForms) {
  // Forms never written here, read as the digits they hold, normalised.
  struct Case {
    // A nibble above 9 counts with its full value at its place and carries to the left. In 40 99
    // 99 99 99 99 99 9A the digits are thirteen nines and a 10, and 99999999999990 + 10 = 10^14,
    // which is 1. With F at the end the sum is 10^14 + 5, one digit too long, and the 5 rounds up
    // to 1.0000000000001. Values outside the range become zero or the largest number here; nothing
    // is raised.
    const char* bytes;
    const char* normalised;
  } cases[] = {
      {"45 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00"},  // zero digits, exponent set
      {"80 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00"},  // negative zero
      {"41 05 00 00 00 00 00 00", "40 50 00 00 00 00 00 00"},  // first digit 0
      {"41 A0 00 00 00 00 00 00", "42 10 00 00 00 00 00 00"},  // nibble 10: 0.(10) x 10
      {"C1 0A 00 00 00 00 00 00", "C1 10 00 00 00 00 00 00"},  // 0.0(10) x 10
      {"00 05 00 00 00 00 00 00", "00 00 00 00 00 00 00 00"},  // below the smallest
      {"7F FF FF FF FF FF FF FF", "7F 99 99 99 99 99 99 99"},  // beyond the largest
      {"FF A0 00 00 00 00 00 00", "FF 99 99 99 99 99 99 99"},
      {"40 99 99 99 99 99 99 9A", "41 10 00 00 00 00 00 00"},  // carries
      {"40 99 99 99 99 99 99 9F", "41 10 00 00 00 00 00 01"},  // 1.00000000000005
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = bytesOf(c.bytes);
    EXPECT_EQ(hexBytes(Decimal::fromBytes(b.data())), c.normalised) << c.bytes;
  }
}

TEST(DecimalBytes, RoundTripOfValidForms) {
  // The fixed seed makes each run draw the same forms, so a failure can be repeated.
  std::mt19937_64 rng(20240607);
  for (int i = 0; i < 20000; ++i) {
    uint8_t b[8];
    b[0] = static_cast<uint8_t>(rng() & 0xFF);
    // Digits past this count are written as 0, so short numbers with trailing zeros turn up as
    // well as full ones of 14 digits.
    int digitsUsed = 1 + static_cast<int>(rng() % 14);
    for (int k = 1; k < 8; ++k) {
      int hi = 2 * (k - 1) < digitsUsed ? static_cast<int>(rng() % 10) : 0;
      int lo = 2 * (k - 1) + 1 < digitsUsed ? static_cast<int>(rng() % 10) : 0;
      b[k] = static_cast<uint8_t>(hi << 4 | lo);
    }
    // A valid form has a first digit other than 0. A leading 0 becomes 1 here (05 turns into 15);
    // otherwise fromBytes would shift the digits and the bytes written back would differ from b.
    if ((b[1] >> 4) == 0) b[1] = static_cast<uint8_t>(b[1] | 0x10);
    Decimal d = Decimal::fromBytes(b);
    uint8_t back[8];
    d.toBytes(back);
    ASSERT_TRUE(std::equal(b, b + 8, back)) << hexBytes(d);
  }
}

// Whole numbers of every length, at the edges of each digit count and with
// runs of trailing zeros: their 8-byte form, text, digits and exponent.
TEST(DecimalBytes, WholeNumbersOfEveryLength) {
  // "d1d2..." as the 8-byte form's digit bytes, padded with zeros.
  auto digitBytes = [](std::string nibbles) {
    // Pads to the full 14 digits, so "123" becomes " 12 30 00 00 00 00 00". The leading space lets
    // the result be appended directly to the exponent byte.
    nibbles.resize(14, '0');
    std::string out;
    for (size_t i = 0; i < 14; i += 2) out += " " + nibbles.substr(i, 2);
    return out;
  };
  auto exponentByte = [](int e) {
    char b[3];
    // For k from 1 to 14 this gives 41 to 4E. The buffer holds exactly two digits and the
    // terminator.
    std::snprintf(b, sizeof b, "%02X", 64 + e);
    return std::string(b);
  };
  for (int k = 1; k <= 14; ++k) {
    SCOPED_TRACE(k);
    const std::string nines(static_cast<size_t>(k), '9');
    const Decimal allNines = D(nines.c_str());
    EXPECT_EQ(allNines.toText(), " " + nines);
    EXPECT_EQ(allNines.digits(), nines);
    EXPECT_EQ(allNines.exponent(), k);
    EXPECT_EQ(hexBytes(allNines), exponentByte(k) + digitBytes(nines));
    // 10^(k-1) has k digits, so its exponent equals that of k nines while its only stored digit is
    // 1. The trailing zeros must come back from the exponent when the text is written.
    const std::string power = "1" + std::string(static_cast<size_t>(k - 1), '0');
    const Decimal tenPower = D(power.c_str());
    EXPECT_EQ(tenPower.toText(), " " + power);
    EXPECT_EQ(tenPower.digits(), "1");
    EXPECT_EQ(tenPower.exponent(), k);
    EXPECT_EQ(hexBytes(tenPower), exponentByte(k) + digitBytes("1"));
    // This has k + 1 digits, so at k = 14 the text is 15 digits long, one more than is stored.
    // Only zeros fall away, and the digits stay "12" with exponent 15.
    const std::string tail = "12" + std::string(static_cast<size_t>(k - 1), '0');  // k - 1 zeros
    EXPECT_EQ(D(tail.c_str()).digits(), "12");
    EXPECT_EQ(D(tail.c_str()).exponent(), k + 1);
    uint8_t b[8];
    allNines.toBytes(b);
    EXPECT_EQ(Decimal::fromBytes(b), allNines);
    tenPower.toBytes(b);
    EXPECT_EQ(Decimal::fromBytes(b), tenPower);
  }
  // Fifteen digits round to fourteen; fifteen nines carry into a new digit.
  EXPECT_EQ(D("999999999999999").toText(), " 1D+15");
  EXPECT_EQ(D("123456789012345").toText(), " 1.2345678901235D+14");
  EXPECT_EQ(D("100000000000000").toText(), " 1D+14");
  EXPECT_EQ(hexBytes(D("100000000000000")), "4F 10 00 00 00 00 00 00");
}

TEST(DecimalBytes, ShortForm) {
  // The short form keeps the exponent byte and six digits, rounded half away from zero: 123.4565
  // becomes 123.457 and -123.4565 becomes -123.457. Rounding can carry into the exponent, as with
  // .99999951, whose six nines turn into 1.
  struct Case {
    const char* value;
    const char* shortBytes;
    const char* readBack;
  } cases[] = {
      {"0", "00 00 00 00", " 0"},
      {"123.456", "43 12 34 56", " 123.456"},
      {"123.4565", "43 12 34 57", " 123.457"},
      {"123.4564999", "43 12 34 56", " 123.456"},
      {"-123.4565", "C3 12 34 57", "-123.457"},
      {".99999951", "41 10 00 00", " 1"},
      {"-1D-15", "B2 10 00 00", "-1D-15"},
      {"9.99999D+62", "7F 99 99 99", " 9.99999D+62"},
  };
  for (const Case& c : cases) {
    uint8_t b[4];
    D(c.value).toShortBytes(b);
    EXPECT_EQ(toHex(b, 4), c.shortBytes) << c.value;
    EXPECT_EQ(Decimal::fromShortBytes(b).toText(), c.readBack) << c.value;
  }
  uint8_t b[4];
  // This value fits the 8-byte form, but cutting it to six digits rounds it up to 1D+63.
  // Shortening can thus raise overflow for a valid number.
  EXPECT_EQ(raised([&] { D("9.9999951D+62").toShortBytes(b); }), err::kOverflow);
}

// ---- Reading text ----

TEST(DecimalParse, Table) {
  // The used count includes leading blanks and the sign but nothing after the number, and it is 0
  // when no digit was found, even if a sign or a point was read. An exponent letter belongs to the
  // number only if a digit follows it, with or without a sign between: "1E+" uses 1 character.
  // Leading zeros don't take up any of the 14 digits, and only the final value has to lie in the
  // range: 10^-101 with E+95 reads as .000001. Values too small become 0 with the whole text used.
  struct Case {
    std::string text;
    const char* value;  // as toText writes it
    size_t used;
  } cases[] = {
      {"12", " 12", 2},
      {"   12", " 12", 5},
      {"\t3", " 3", 2},
      {"12abc", " 12", 2},
      {"12 ", " 12", 2},
      {"1 2", " 1", 1},
      {"abc", " 0", 0},
      {"", " 0", 0},
      {"   ", " 0", 0},
      {"-", " 0", 0},
      {"+", " 0", 0},
      {".", " 0", 0},
      {"-.", " 0", 0},
      {"-.E5", " 0", 0},
      {"E5", " 0", 0},
      {".5", " .5", 2},
      {"5.", " 5", 2},
      {"+7", " 7", 2},
      {"-0", " 0", 2},
      {"0.000", " 0", 5},
      {"007.50", " 7.5", 6},
      {"1.2.3", " 1.2", 3},
      {"-.5E3", "-500", 5},
      {"1D+5", " 100000", 4},
      {"1d5", " 100000", 3},
      {"1e-2", " .01", 4},
      {"2E+03x", " 2000", 5},
      {"1E5.5", " 100000", 3},
      {"  -12x", "-12", 5},
      {"1E", " 1", 1},
      {"1E+", " 1", 1},
      {"1E-x", " 1", 1},
      {"1D", " 1", 1},
      {"1 E5", " 1", 1},
      {"123456789012345", " 1.2345678901235D+14", 15},
      {"123456789012344", " 1.2345678901234D+14", 15},
      {"12345678901234.5", " 12345678901235", 16},
      {"-12345678901234.5", "-12345678901235", 17},
      {"12345678901234.4999999", " 12345678901234", 22},
      {"99999999999999.5", " 1D+14", 16},
      {"1234567890123456789012345678901234567890", " 1.2345678901235D+39", 40},
      {"0.00000000000001", " .00000000000001", 16},
      {"." + std::string(60, '0') + "1", " 1D-61", 62},
      {"0." + std::string(100, '0') + "1E+95", " .000001", 107},
      {std::string(80, '0') + "42", " 42", 82},
      {"1" + std::string(50, '0') + "E-40", " 10000000000", 55},
      {"9.9999999999999D+62", " 9.9999999999999D+62", 19},
      {"1D-65", " 1D-65", 5},
      {"1D-66", " 0", 5},
      {"9.99999999999999D-66", " 1D-65", 20},  // rounds up into the range
      {"1E-99999999999999999999", " 0", 23},
      {"0E99999999999999999999", " 0", 22},
      {"-0.0E+7", " 0", 7},
  };
  for (const Case& c : cases) {
    // Preset to a count that no case expects, so a parse that leaves it unwritten is noticed.
    size_t used = 999;
    Decimal d = Decimal::parse(c.text, &used);
    EXPECT_EQ(d.toText(), c.value) << '"' << c.text << '"';
    EXPECT_EQ(used, c.used) << '"' << c.text << '"';
  }
}

TEST(DecimalParse, TooLargeRaisesOverflow) {
  // The limit applies after rounding: 9.99999999999999D62 has fifteen nines, carries to 1E63 and
  // is refused. The long digit strings show that a number can be too large without any exponent in
  // its text.
  const std::string cases[] = {
      "1E63",
      "-1E63",
      "9.99999999999999D62",
      "1D+99999999999999999999",
      "1" + std::string(63, '0'),
      ".1E64",
      "-" + std::string(70, '9'),
  };
  for (const std::string& text : cases)
    EXPECT_EQ(raised([&] { Decimal::parse(text); }), err::kOverflow) << text;
  EXPECT_EQ(raised([] { Decimal::parse("1E62"); }), 0);
  EXPECT_EQ(Decimal::parse("1E62").toText(), " 1D+62");
}

// tryParse reads as parse does and reports a number too large instead of
// raising; parseOrZero reads such a number as 0 with nothing used.
TEST(DecimalParse, TryParseReportsOverflowWithoutRaising) {
  // The ok flag speaks of the range only: "abc" is ok with value 0 and nothing used. A caller who
  // needs to know whether a number was there must look at used. With parseOrZero, "abc" and "7E63"
  // give the same result, 0 and 0 used.
  struct Case {
    const char* text;
    bool ok;
    const char* value;
    size_t used;
  } cases[] = {
      {"7E63", false, " 0", 0},      {"-1E63", false, " 0", 0},
      {" 1D+99999", false, " 0", 0}, {"1E62", true, " 1D+62", 4},
      {"12.5xyz", true, " 12.5", 4}, {"abc", true, " 0", 0},
      {"", true, " 0", 0},           {"123456789012345", true, " 1.2345678901235D+14", 15},
  };
  for (const Case& c : cases) {
    // Starts at 99 so that a failed tryParse must be seen to set the value to 0 and not just leave
    // it alone.
    Decimal d = Decimal::fromInt(99);
    size_t used = 999;
    bool ok = false;
    EXPECT_EQ(raised([&] { ok = Decimal::tryParse(c.text, &d, &used); }), 0) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
    EXPECT_EQ(d.toText(), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
    used = 999;
    EXPECT_EQ(Decimal::parseOrZero(c.text, &used).toText(), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
}

TEST(DecimalParse, UsedIsOptional) {
  EXPECT_EQ(Decimal::parse("42").toText(), " 42");
  // The view ends after "42" though more digits follow in memory, so parse must go by the length
  // and not look for a terminator.
  EXPECT_EQ(Decimal::parse(std::string_view("4271", 2)).toText(), " 42");
}

// ---- Writing text ----

// The positional text never switches to the exponent form.
TEST(DecimalText, PositionalText) {
  const struct {
    const char* value;
    const char* text;
  } cases[] = {
      {"0", " 0"},
      {"5", " 5"},
      {"-0.5", "-.5"},
      {"1234.5", " 1234.5"},
      {"1E-15", " .000000000000001"},
      {"1E17", " 100000000000000000"},
      {"-1.2345678901234E-3", "-.0012345678901234"},
  };
  for (const auto& c : cases) EXPECT_EQ(D(c.value).positionalText(), c.text) << c.value;
}

// Half a unit of the n-th decimal added away from zero, exactly, then cut
// toward zero to 14 digits: the text cut at n decimals is the value rounded
// half away from zero, and a 14-digit value never gains one in its last
// digit.
TEST(DecimalArithmetic, PlusHalfUnit) {
  // The half is 5 x 10^-(n+1) with the sign of the value, and positive for zero. For 0.45 and n =
  // 1 that is 0.45 + 0.05 = 0.5; for -2.345 and n = 2 it is -2.35. Where the sum needs more than
  // 14 digits the rest is cut: 3.1415926535898 with n = 13 would be 3.14159265358985 and stays as
  // it was.
  const struct {
    const char* value;
    int n;
    const char* sum;
  } cases[] = {
      {"0.45", 1, "0.5"},
      {"0.495", 2, "0.5"},
      {"0.25", 0, "0.75"},
      {"-0.45", 1, "-0.5"},
      {"9.96", 1, "10.01"},
      {"0", 2, "0.005"},
      {"0", 0, "0.5"},
      {"3.1415926535898", 13, "3.1415926535898"},  // the half lies below the 14 digits: cut
      {"3.1415926535898", 12, "3.1415926535903"},
      {".02696358801188", 14, ".026963588011885"},  // 14 digits: nothing to cut
      {"12345678901234", 0, "12345678901234"},
      {"-2.345", 2, "-2.35"},
      {"1E+10", 13, "1E+10"},  // the half 24 places below the value: cut
      {"1E+10", 14, "1E+10"},  // 25 places below
      {"1E-30", 2, "0.005"},   // the value 27 places below the half: cut
      {"1E-40", 2, "0.005"},   // 37 places below
  };
  for (const auto& c : cases)
    EXPECT_EQ(D(c.value).plusHalfUnit(c.n), D(c.sum)) << c.value << " " << c.n;
  // The ordinary + can round the largest number out of the range. Here the half is cut off, so
  // nothing is raised.
  EXPECT_EQ(raised([] { D("9.9999999999999E+62").plusHalfUnit(0); }), 0);
}

TEST(DecimalText, Table) {
  // Plain digits are used while the value needs no more than 14 places on either side of the
  // point. 99999999999999 is written out and 1D14 is not; 0.00000000000123 has 14 decimals and
  // stays, while 0.000000000001234 has 15 and becomes 1.234D-12. The exponent has a sign and at
  // least two digits, and a leading space stands where a negative number has its minus.
  struct Case {
    Decimal value;
    const char* text;
  } cases[] = {
      {Decimal(), " 0"},
      {D("0.5"), " .5"},
      {D("-0.25"), "-.25"},
      {D("123"), " 123"},
      {D("-123"), "-123"},
      {D("123.45"), " 123.45"},
      {D("1000"), " 1000"},
      {D("1e20"), " 1D+20"},
      {D("1.5e-20"), " 1.5D-20"},
      {D("-1.5e-20"), "-1.5D-20"},
      {D("99999999999999"), " 99999999999999"},
      {D("1D14"), " 1D+14"},
      {D("123456789012345"), " 1.2345678901235D+14"},
      {D("12345678901234D1"), " 1.2345678901234D+14"},
      {D("1234567.8901234"), " 1234567.8901234"},
      {D(".12345678901234"), " .12345678901234"},
      {D(".012345678901234"), " 1.2345678901234D-02"},
      {D(".0123"), " .0123"},
      {D("0.00000000000123"), " .00000000000123"},
      {D("0.000000000001234"), " 1.234D-12"},
      {D("1D-14"), " .00000000000001"},
      {D("1D-15"), " 1D-15"},
      {Decimal::errorMarker(), "-1D-15"},
      {D(kLargest), " 9.9999999999999D+62"},
      {D(kSmallest), " 1D-65"},
      {D("-5D-9"), "-.000000005"},
      {D("5D+9"), " 5000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.toText(), c.text) << c.text;
}

TEST(DecimalText, PlainText) {
  // The same text as toText gives, without the space before a number that isn't negative.
  EXPECT_EQ(Decimal().toPlainText(), "0");
  EXPECT_EQ(D("5").toPlainText(), "5");
  EXPECT_EQ(D("-5").toPlainText(), "-5");
  EXPECT_EQ(D(".5").toPlainText(), ".5");
  EXPECT_EQ(D("1e20").toPlainText(), "1D+20");
  EXPECT_EQ(D("-1e20").toPlainText(), "-1D+20");
}

TEST(DecimalText, DigitsAndExponent) {
  // The two parts describe 0.digits x 10^exponent without the sign: 123.45 is 0.12345 x 10^3, and
  // 0.001 is 0.1 x 10^-2. Trailing zeros are dropped, so 1000 has the single digit "1" and
  // exponent 4.
  struct Case {
    const char* value;
    const char* digits;
    int exponent;
  } cases[] = {
      {"0", "0", 0},
      {"123.45", "12345", 3},
      {"-123.45", "12345", 3},
      {"0.001", "1", -2},
      {"1000", "1", 4},
      {"1", "1", 1},
      {kLargest, "99999999999999", 63},
      {kSmallest, "1", -64},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(D(c.value).digits(), c.digits) << c.value;
    EXPECT_EQ(D(c.value).exponent(), c.exponent) << c.value;
  }
}

// Builds a random valid value: 1 to 14 digits, any exponent, either sign.
Decimal randomValue(std::mt19937_64& rng, int minExp = Decimal::kMinExponent,
                    int maxExp = Decimal::kMaxExponent) {
  // Must start as zeros, since the digits are combined into it with OR and unused places have to
  // stay 0.
  uint8_t b[8] = {};
  int n = 1 + static_cast<int>(rng() % 14);
  // Both bounds are included. They must stay within -64 to 63, because e + 64 shares its byte with
  // the sign bit.
  int e = minExp + static_cast<int>(rng() % static_cast<unsigned>(maxExp - minExp + 1));
  b[0] = static_cast<uint8_t>(((rng() & 1) ? 0x80 : 0) | (e + 64));
  for (int i = 0; i < n; ++i) {
    int d = static_cast<int>(rng() % 10);
    // A first digit of 0 is drawn again from 1 to 9, so the result is never zero and its exponent
    // is exactly e. The sum tests rely on this when they place b relative to a.
    if (i == 0 && d == 0) d = 1 + static_cast<int>(rng() % 9);
    // Even places go into the high half of a byte and odd ones into the low half: digits 0 and 1
    // share b[1], digits 2 and 3 share b[2].
    b[1 + i / 2] = static_cast<uint8_t>(b[1 + i / 2] | (i % 2 ? d : d << 4));
  }
  return Decimal::fromBytes(b);
}

TEST(DecimalText, TextReadsBackToTheSameValue) {
  std::mt19937_64 rng(19870314);
  std::vector<Decimal> values = {
      Decimal(),
      D(kLargest),
      -D(kLargest),
      D(kSmallest),
      -D(kSmallest),
      Decimal::errorMarker(),
      D("99999999999999"),
      D("1D14"),
      D("1D-14"),
      D("1D-15"),
      D("12345678901234"),
      D(".12345678901234"),
      D(".012345678901234"),
  };
  for (int i = 0; i < 50000; ++i) values.push_back(randomValue(rng));
  // Fourteen-digit mantissas around the switch to the exponent form.
  for (int i = 0; i < 5000; ++i) {
    Decimal v = randomValue(rng, -16, 16);
    values.push_back(v);
  }
  for (const Decimal& v : values) {
    std::string text = v.toText();
    size_t used = 0;
    Decimal back = Decimal::parse(text, &used);
    ASSERT_TRUE(back == v) << text << " read back as " << back.toText();
    // The whole text must be used, the leading space of a positive number included. Equal values
    // alone would not show a tail that parse ignored.
    ASSERT_EQ(used, text.size()) << text;
    ASSERT_TRUE(Decimal::parse(v.toPlainText()) == v) << v.toPlainText();
    // The longest exponent form takes 20 characters: the sign, 14 digits, the point and four for
    // the exponent, as in "D+62".
    ASSERT_LE(text.size(), 21u) << text;
  }
}

// ---- Arithmetic ----

TEST(DecimalArithmetic, Table) {
  // Results are the exact value rounded half away from zero to 14 digits, so digits far below the
  // last place still count. 1D14 - 0.5 is 99999999999999.5 and rounds back to 1D+14, but taking
  // off .50000000000001 leaves a little less than the half and gives 99999999999999. A result too
  // small for the range becomes 0 without an error.
  struct Case {
    const char* a;
    char op;
    const char* b;
    const char* result;
  } cases[] = {
      {"1", '/', "3", " .33333333333333"},
      {"2", '/', "3", " .66666666666667"},
      {"-2", '/', "3", "-.66666666666667"},
      {"2", '/', "-3", "-.66666666666667"},
      {"-1", '/', "-3", " .33333333333333"},
      {"1", '/', "7", " .14285714285714"},
      {"10", '/', "4", " 2.5"},
      {"1", '/', "8", " .125"},
      {"99999999999999", '/', "99999999999999", " 1"},
      {"1", '/', "99999999999999", " .00000000000001"},  // 1.00000000000001D-14
      {"99999999999999", '+', "1", " 1D+14"},
      {"0.1", '+', "0.2", " .3"},
      {"1", '-', "0.99999999999999", " .00000000000001"},
      {"1e20", '+', "1", " 1D+20"},
      {"10000000000000", '+', "0.5", " 10000000000001"},
      {"10000000000000", '+', "0.4", " 10000000000000"},
      {"-10000000000000", '-', "0.5", "-10000000000001"},
      {"99999999999999", '+', "0.5", " 1D+14"},
      {"1D14", '-', "0.5", " 1D+14"},  // 99999999999999.5 rounds away
      {"1D14", '-', "0.50000001", " 99999999999999"},
      {"1D14", '-', ".50000000000001", " 99999999999999"},
      {"1D14", '-', "1.5", " 99999999999999"},  // 99999999999998.5 rounds up
      {"1", '-', "1D-30", " 1"},
      {"0.1", '-', "1D-30", " .1"},
      {"1", '+', "1D-60", " 1"},
      {"-1D40", '+', "1D-40", "-1D+40"},
      {"5", '-', "7", "-2"},
      {"-5", '-', "-7", " 2"},
      {"-5", '+', "5", " 0"},
      {"1.23456789012345", '+', "0", " 1.2345678901235"},
      {"1.5", '*', "1.5", " 2.25"},
      {"0.5", '*', "-0.5", "-.25"},
      {"12345678901234", '*', "10", " 1.2345678901234D+14"},
      {"99999999999999", '*', "99999999999999", " 9.9999999999998D+27"},
      {"33333333333333", '*', "3", " 99999999999999"},
      {"66666666666667", '*', "3", " 2D+14"},  // 200000000000001
      {"1D-40", '*', "1D-40", " 0"},
      {kSmallest, '/', "10", " 0"},
      {kSmallest, '*', "1", " 1D-65"},
      {kLargest, '-', kLargest, " 0"},
      {kLargest, '+', "1", " 9.9999999999999D+62"},
      {"0", '/', "5", " 0"},
  };
  for (const Case& c : cases) {
    Decimal a = D(c.a), b = D(c.b), r;
    switch (c.op) {
      case '+': r = a + b; break;
      case '-': r = a - b; break;
      case '*': r = a * b; break;
      case '/': r = a / b; break;
    }
    EXPECT_EQ(r.toText(), c.result) << c.a << ' ' << c.op << ' ' << c.b;
  }
}

TEST(DecimalArithmetic, ExactResults) {
  EXPECT_TRUE(D("0.1") + D("0.2") == D("0.3"));
  EXPECT_TRUE(D("0.3") - D("0.1") == D("0.2"));
  // The quotient is rounded to .33333333333333 before the multiplication, so the product falls
  // short of 1. Each operation rounds on its own.
  EXPECT_EQ((D("1") / D("3") * D("3")).toText(), " .99999999999999");
  EXPECT_EQ((-D("3")).toText(), "-3");
  EXPECT_EQ((-D("-3")).toText(), " 3");
}

TEST(DecimalArithmetic, Errors) {
  EXPECT_EQ(raised([] { D("1") / Decimal(); }), err::kDivisionByZero);
  EXPECT_EQ(raised([] { Decimal() / Decimal(); }), err::kDivisionByZero);
  EXPECT_EQ(raised([] { D("-1D-65") / Decimal(); }), err::kDivisionByZero);
  EXPECT_EQ(raised([] { D(kLargest) + D(kLargest); }), err::kOverflow);
  EXPECT_EQ(raised([] { -D(kLargest) - D(kLargest); }), err::kOverflow);
  EXPECT_EQ(raised([] { D(kLargest) * D("2"); }), err::kOverflow);
  EXPECT_EQ(raised([] { D("1D62") * D("10"); }), err::kOverflow);
  EXPECT_EQ(raised([] { D("1D40") * D("-1D40"); }), err::kOverflow);
  EXPECT_EQ(raised([] { D("1") / D(kSmallest); }), err::kOverflow);
  // The last digit of the largest number is worth 10^49, so 5D48 is exactly half of it and rounds
  // up to 1D+63. The 4D48 on the next line lies below the half and is dropped.
  EXPECT_EQ(raised([] { D(kLargest) + D("5D48"); }), err::kOverflow);  // rounding carries out
  EXPECT_EQ(raised([] { D(kLargest) + D("4D48"); }), 0);
  EXPECT_EQ(raised([] { D("1D62") * D("9.9999999999999"); }), 0);
}

// A reference for addition: exact digit arithmetic on long digit strings,
// then rounding half away from zero to 14 digits.
struct Exact {
  bool negative;
  std::string digits;  // most significant first, no leading zeros
  int scale;           // value = digits x 10^scale
};

Exact exactOf(const Decimal& d) {
  // digits() reads as a fraction after the point, so the length is taken off to get a whole
  // number: 123.45 has "12345" and exponent 3, hence 12345 x 10^-2.
  return {d.isNegative(), d.digits(), d.exponent() - static_cast<int>(d.digits().size())};
}

int compareMagnitude(const std::string& a, const std::string& b) {
  // Without leading zeros the longer string is the larger number; at equal length the order of the
  // characters is the order of the values.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::string addDigits(const std::string& a, const std::string& b) {
  std::string out;
  int carry = 0;
  // Works from the last digit forward and goes on while a carry is left, so "99" + "1" gets its
  // third digit. The digits are gathered in reverse and turned round at the end.
  for (size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
    int s = carry;
    if (i < a.size()) s += a[a.size() - 1 - i] - '0';
    if (i < b.size()) s += b[b.size() - 1 - i] - '0';
    out += static_cast<char>('0' + s % 10);
    carry = s / 10;
  }
  std::reverse(out.begin(), out.end());
  return out;
}

std::string subDigits(const std::string& a, const std::string& b) {  // a >= b
  std::string out;
  int borrow = 0;
  // Runs over the digits of a only, and a borrow left at the end would be lost, hence the need for
  // a >= b. For "100" - "1" the digits come out as 9, 9, 0; the 0 is then dropped as a leading
  // zero, leaving "99". Equal numbers leave a single "0".
  for (size_t i = 0; i < a.size(); ++i) {
    int s = (a[a.size() - 1 - i] - '0') - borrow - (i < b.size() ? b[b.size() - 1 - i] - '0' : 0);
    borrow = s < 0;
    out += static_cast<char>('0' + (s + 10) % 10);
  }
  while (out.size() > 1 && out.back() == '0') out.pop_back();
  std::reverse(out.begin(), out.end());
  return out;
}

// The expected text of a + b, or "" when the exact sum is zero.
std::string referenceSum(const Decimal& x, const Decimal& y) {
  Exact a = exactOf(x), b = exactOf(y);
  // Both numbers are brought to the smaller scale by appending zeros, which keeps them exact: 12 x
  // 10^1 and 5 x 10^-1 become "1200" and "5" at scale -1.
  int scale = std::min(a.scale, b.scale);
  a.digits.append(static_cast<size_t>(a.scale - scale), '0');
  b.digits.append(static_cast<size_t>(b.scale - scale), '0');
  bool negative;
  std::string sum;
  // Equal signs add the magnitudes. Otherwise the smaller is taken from the larger, whose sign the
  // result gets, and subDigits always has its larger number first.
  if (a.negative == b.negative) {
    negative = a.negative;
    sum = addDigits(a.digits, b.digits);
  } else if (compareMagnitude(a.digits, b.digits) >= 0) {
    negative = a.negative;
    sum = subDigits(a.digits, b.digits);
  } else {
    negative = b.negative;
    sum = subDigits(b.digits, a.digits);
  }
  // An exact zero has no digit to scale or round, so it returns directly with the text that toText
  // writes for it.
  if (sum == "0") return " 0";
  // Goes back to the form 0.digits x 10^exponent: "1205" at scale -1 is 120.5, which is 0.1205 x
  // 10^3, and 4 - 1 = 3.
  int exponent = static_cast<int>(sum.size()) + scale;
  std::string kept = sum.substr(0, 14);
  // The sum is still exact, so the 15th digit alone decides: 5 or more is at least half a unit.
  // Working on magnitudes makes this rounding away from zero for both signs.
  if (sum.size() > 14 && sum[14] >= '5') {
    kept = addDigits(kept, "1");
    // Fourteen nines plus 1 give 15 digits, a 1 and zeros. Keeping "1" and raising the exponent
    // states the same value.
    if (kept.size() > 14) {
      kept = "1";
      ++exponent;
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  // At most 14 digits are left, so parse has nothing to round. It serves only to get the layout of
  // toText, and the rounding under test stays out of the reference.
  std::string text = (negative ? "-." : " .") + kept + "E" + std::to_string(exponent);
  return Decimal::parse(text).toText();
}

TEST(DecimalArithmetic, SumsMatchExactDigitArithmetic) {
  std::mt19937_64 rng(31415926);
  for (int i = 0; i < 40000; ++i) {
    Decimal a = randomValue(rng, -25, 25);
    // Mostly near a's size, so carries, borrows and cut-off digits all occur.
    int eb = a.exponent() - static_cast<int>(rng() % 40);
    // In about a quarter of the runs both numbers have the same exponent, so their digits line up
    // fully and the sum can carry or cancel in the first place.
    if (rng() % 4 == 0) eb = a.exponent();
    Decimal b = randomValue(rng, eb, eb);
    // One run in eight builds b from -a, so that a + b cancels leading digits, which independent
    // random digits would seldom do.
    if (rng() % 8 == 0) b = -a + randomValue(rng, eb - 20, eb - 14);
    ASSERT_EQ((a + b).toText(), referenceSum(a, b)) << a.toText() << " + " << b.toText();
    ASSERT_EQ((b + a).toText(), referenceSum(a, b)) << b.toText() << " + " << a.toText();
    // The difference is checked against the reference sum with -b, so subtraction must round just
    // as adding the negated number does.
    ASSERT_EQ((a - b).toText(), referenceSum(a, -b)) << a.toText() << " - " << b.toText();
  }
}

TEST(DecimalArithmetic, ProductsAndQuotientsRoundTheExactValue) {
  // (a / b) x b is within one unit in the 14th digit of a; a x b / b == a
  // whenever the product needs no rounding.
  std::mt19937_64 rng(2718281828);
  for (int i = 0; i < 20000; ++i) {
    Decimal a = randomValue(rng, -20, 20), b = randomValue(rng, -20, 20);
    Decimal q = a / b;
    Decimal back = q * b;
    Decimal diff = back - a;
    if (!diff.isZero()) {
      // A value with exponent e is below 10^e, so the difference stays under one unit of a's 13th
      // digit. A zero difference is skipped because its exponent says nothing about size.
      ASSERT_LE(diff.exponent(), a.exponent() - 13) << a.toText() << " / " << b.toText();
    }
    // The factors run from 1 to 10,000,000. The 1 added keeps the divisor from being zero, and the
    // largest product, 10^14, is a single digit with zeros and is still held exactly.
    Decimal small1 = Decimal::fromInt(static_cast<long long>(rng() % 10000000) + 1);
    Decimal small2 = Decimal::fromInt(static_cast<long long>(rng() % 10000000) + 1);
    ASSERT_TRUE(small1 * small2 / small2 == small1) << small1.toText() << ' ' << small2.toText();
  }
}

// ---- Ordering ----

TEST(DecimalOrder, AscendingValues) {
  // Must be strictly ascending without duplicates, because the loops take the order of the indexes
  // as the expected answer. A new value has to go in at its place. The error marker sorts as the
  // plain number it is, between -.5 and the negative number nearest zero.
  std::vector<Decimal> v = {
      -D(kLargest),
      D("-1D20"),
      D("-99999999999999"),
      D("-1.0000000000001"),
      D("-1"),
      D("-.99999999999999"),
      D("-.5"),
      Decimal::errorMarker(),
      -D(kSmallest),
      Decimal(),
      D(kSmallest),
      D("1D-15"),
      D(".5"),
      D("1"),
      D("1.0000000000001"),
      D("2"),
      D("10"),
      D("99999999999999"),
      D("1D14"),
      D("1D20"),
      D(kLargest),
  };
  for (size_t i = 0; i < v.size(); ++i) {
    for (size_t j = 0; j < v.size(); ++j) {
      std::strong_ordering want = i <=> j;
      EXPECT_TRUE((v[i] <=> v[j]) == want) << v[i].toText() << " vs " << v[j].toText();
      EXPECT_EQ(v[i] == v[j], i == j) << v[i].toText() << " vs " << v[j].toText();
      EXPECT_EQ(v[i] < v[j], i < j);
    }
  }
}

TEST(DecimalOrder, EqualValuesFromDifferentTexts) {
  // Equality goes by value: trailing zeros and the way the exponent was written leave no trace
  // after parsing.
  EXPECT_TRUE(D("1.50") == D("1.5"));
  EXPECT_TRUE(D("150E-2") == D("1.5"));
  EXPECT_TRUE(D("0.000") == Decimal());
  EXPECT_TRUE((D("-0") <=> Decimal()) == std::strong_ordering::equal);
}

// ---- Whole numbers ----

TEST(DecimalWhole, IntAndFloorParts) {
  // intPart cuts toward zero and floorPart goes down, so they differ only for negative numbers
  // with a fraction: -3.7 gives -3 and -4. Even -1D-20 has the floor -1, while its whole part is a
  // zero without a sign. 1D20 has no digits behind the point and comes back unchanged.
  struct Case {
    const char* value;
    const char* intPart;
    const char* floorPart;
  } cases[] = {
      {"0", " 0", " 0"},
      {"3.7", " 3", " 3"},
      {"-3.7", "-3", "-4"},
      {"-3", "-3", "-3"},
      {"3", " 3", " 3"},
      {".5", " 0", " 0"},
      {"-.5", " 0", "-1"},
      {"-1D-20", " 0", "-1"},
      {"1D-20", " 0", " 0"},
      {"1D20", " 1D+20", " 1D+20"},
      {"-1D20", "-1D+20", "-1D+20"},
      {"-1234567890123.5", "-1234567890123", "-1234567890124"},
      {"-9999999999999.9", "-9999999999999", "-10000000000000"},
      {"99999999999.999", " 99999999999", " 99999999999"},
      {kSmallest, " 0", " 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(D(c.value).intPart().toText(), c.intPart) << c.value;
    EXPECT_EQ(D(c.value).floorPart().toText(), c.floorPart) << c.value;
  }
}

TEST(DecimalWhole, PowerOfTen) {
  EXPECT_EQ(Decimal::powerOfTen(0).toText(), " 1");
  EXPECT_EQ(Decimal::powerOfTen(2).toText(), " 100");
  EXPECT_EQ(Decimal::powerOfTen(-3).toText(), " .001");
  EXPECT_EQ(Decimal::powerOfTen(62).toText(), " 1D+62");
  EXPECT_EQ(Decimal::powerOfTen(-65).toText(), " 1D-65");
  EXPECT_TRUE(Decimal::powerOfTen(-66).isZero());
  // The extreme arguments must end as zero or as overflow, like the nearest ones outside the
  // range, and not wrap round to a valid exponent.
  EXPECT_TRUE(Decimal::powerOfTen(INT_MIN).isZero());
  EXPECT_EQ(raised([] { Decimal::powerOfTen(63); }), err::kOverflow);
  EXPECT_EQ(raised([] { Decimal::powerOfTen(INT_MAX); }), err::kOverflow);
  EXPECT_TRUE(Decimal::powerOfTen(5) == D("100000"));
}

TEST(DecimalWhole, ToInt) {
  // Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3. A value outside long long gives
  // the nearest limit and ok = false instead of raising. The cases around 9.22D18 are neighbours
  // in 14 digits, one just inside the range and one just outside.
  struct Case {
    const char* value;
    long long result;
    bool ok;
  } cases[] = {
      {"0", 0, true},
      {"2.5", 3, true},
      {"-2.5", -3, true},
      {"2.4999", 2, true},
      {".5", 1, true},
      {"-.5", -1, true},
      {".49999999999999", 0, true},
      {"1D-20", 0, true},
      {"12345678901234", 12345678901234LL, true},
      {"1D18", 1000000000000000000LL, true},
      {"-9.2233720368547D18", -9223372036854700000LL, true},
      {"9.2233720368548D18", LLONG_MAX, false},
      {"-9.2233720368548D18", LLONG_MIN, false},
      {"1D19", LLONG_MAX, false},
      {kLargest, LLONG_MAX, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected flag, so a call that doesn't write it fails.
    bool ok = !c.ok;
    EXPECT_EQ(D(c.value).toInt(&ok), c.result) << c.value;
    EXPECT_EQ(ok, c.ok) << c.value;
  }
  EXPECT_EQ(D("7.5").toInt(), 8);
}

TEST(DecimalWhole, FromInt) {
  EXPECT_EQ(Decimal::fromInt(0).toText(), " 0");
  EXPECT_EQ(Decimal::fromInt(-5).toText(), "-5");
  EXPECT_EQ(Decimal::fromInt(1000).toText(), " 1000");
  EXPECT_EQ(Decimal::fromInt(99999999999999LL).toText(), " 99999999999999");
  // fromInt rounds to 14 digits, here upward past the largest long long. By the table above, toInt
  // would report this Decimal as out of range, so large integers don't survive the way there and
  // back.
  EXPECT_EQ(Decimal::fromInt(LLONG_MAX).toText(), " 9.2233720368548D+18");
  EXPECT_EQ(Decimal::fromInt(LLONG_MIN).toText(), "-9.2233720368548D+18");
  EXPECT_TRUE(Decimal::fromInt(32767) == D("32767"));
}

// The running sum gives what adding one by one gives, in every kind of run:
// figures of a few decimals, sums that pass 14 digits and round, scales far
// apart, cancellation to zero, and sums near the top of the range (which
// overflow at the same step).
TEST(DecimalArithmetic, RunningSumEqualsAddingOneByOne) {
  std::mt19937_64 random(11);
  const auto pick = [&](int kind) -> std::string {
    switch (kind) {
      // Whole parts from -1000000 to 1000000 with one or two decimals, so these sums mostly stay
      // exact.
      case 0:
        return std::to_string(static_cast<long long>(random() % 2000001) - 1000000) + "." +
               std::to_string(random() % 100);
      case 1:
        // Up to 14 digits, half of them moved up by three places, so running sums outgrow 14
        // digits and must round.
        return std::to_string(static_cast<long long>(random() % 99999999999999ULL)) +
               (random() % 2 ? "" : "E3");
      case 2:
        return (random() % 2 ? "-" : "") + std::to_string(random() % 1000) + "E" +
               std::to_string(static_cast<int>(random() % 40) - 20);
      default:
        // These lie just below the top of the range, so two of the same sign already overflow,
        // while opposite signs nearly cancel.
        return (random() % 2 ? "-" : "") + std::string("9.9999999999") +
               std::to_string(random() % 100) + "E62";
    }
  };
  for (int run = 0; run < 4000; ++run) {
    const int kind = run % 4, count = 1 + static_cast<int>(random() % 80);
    DecimalSum sum;
    Decimal byOne;
    bool overflowAtOne = false, overflowInSum = false;
    std::string terms;
    // Stops at the first overflow, as there is no valid running value to go on from.
    for (int i = 0; i < count && !overflowAtOne; ++i) {
      const Decimal v =
          Decimal::parse(pick(random() % 5 == 0 ? static_cast<int>(random() % 3) : kind));
      terms += v.toText();
      // The two additions have separate handlers, so each overflow is recorded for itself and the
      // check below can demand that both occur at the same term.
      try {
        byOne = byOne + v;
      } catch (const PlixError&) {
        overflowAtOne = true;
      }
      try {
        sum.add(v);
      } catch (const PlixError&) {
        overflowInSum = true;
      }
      ASSERT_EQ(overflowAtOne, overflowInSum) << terms;
    }
    if (overflowAtOne) continue;
    const Decimal got = sum.value();
    // Adding one by one rounds at each step, and the running sum must show the same rounding
    // rather than the exact total. 99999999999999 + 0.5 - 0.5 gives 1D+14 step by step, though the
    // exact total is 99999999999999.
    ASSERT_TRUE(got == byOne) << terms << " gives " << got.toText() << ", not " << byOne.toText();
  }
  DecimalSum cancelled;
  // The sum passes through zero twice, the second time with the same value written in two ways,
  // and must start afresh from there without a leftover scale or sign.
  for (const char* t : {"1.5", "-1.5", "2E-3", "-.002", "7"}) cancelled.add(Decimal::parse(t));
  EXPECT_EQ(cancelled.value().toText(), " 7");
  EXPECT_TRUE(DecimalSum().value().isZero());
}

}  // namespace
}  // namespace plix
