// base/decimal.h: the decimal number of cell values, 14 significant digits.
//
// Inside, a Decimal is a sign, an integer mantissa of at most 14 digits and a
// power of ten; it is trivially copyable and holds no pointer, so it can live
// in the shared machine.  At the boundary (the cell store, files) it takes the
// 8-byte form:
//   byte 1: bit 7 the sign (1 = negative), bits 0..6 the exponent + 64;
//   bytes 2..8: 14 decimal digits, two per byte, high digit in the high half,
//   first digit first; the value is 0.d1d2...d14 x 10^exponent, d1 non-zero.
//   Zero is eight 0 bytes.  The short form is the first 4 bytes (6 digits).
// The value -1 x 10^-15 (B2 10 00 00 00 00 00 00) is the error marker.
//
// Arithmetic keeps 14 significant digits, rounding half away from zero.
// A result too large for the 8-byte form raises err::kOverflow; division by
// zero raises err::kDivisionByZero.  A result too small underflows to zero.
// Never binary floating point.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace plix {

class Decimal {
 public:
  static constexpr int kDigits = 14;
  static constexpr int kMinExponent = -64;  // of the 0.d1... form
  static constexpr int kMaxExponent = 63;

  constexpr Decimal() = default;  // zero

  static Decimal fromInt(long long v);
  // Reads the 8-byte form.  Bytes that do not hold a valid form (a digit
  // nibble above 9, a first digit of 0 with a non-zero exponent byte) read as
  // the digits they hold, normalised; such a form is never produced here.
  // Reading never raises: digits that would exceed the largest magnitude
  // read as the largest magnitude of their sign.
  static Decimal fromBytes(const uint8_t bytes[8]);
  void toBytes(uint8_t bytes[8]) const;
  static Decimal fromShortBytes(const uint8_t bytes[4]);
  // Rounded to 6 digits; raises err::kOverflow when the rounding carries
  // beyond the largest exponent (0.9999995 x 10^63).
  void toShortBytes(uint8_t bytes[4]) const;

  static Decimal errorMarker();  // -1 x 10^-15
  bool isErrorMarker() const;

  // The tolerant reading of numbers in files and answers: leading blanks
  // (spaces, tabs) are skipped, an optional sign, digits with one optional
  // point, an optional exponent ("E" or "D" in either case, optional sign,
  // digits); conversion stops at the first character that cannot continue
  // the number, so "1E+" reads 1 and leaves "E+" unread; text that holds no
  // number reads as 0.  More than 14 digits are rounded.  *used (optional)
  // receives the number of characters consumed (0 when nothing was read).
  // A magnitude too large raises err::kOverflow; one too small reads as 0.
  static Decimal parse(std::string_view text, size_t* used = nullptr);
  // The same reading without raising: false when the magnitude is too large
  // for the decimal type; *out is then 0 and *used 0.
  static bool tryParse(std::string_view text, Decimal* out, size_t* used = nullptr);
  // The same reading where a number too large counts as no number: 0, and
  // *used 0 (the sheet file's value lines, a value cell's digits).
  static Decimal parseOrZero(std::string_view text, size_t* used = nullptr);

  // The number text: a blank for zero and positive numbers, "-" for negative
  // ones; the shortest exact digits; a point only when there is a fraction;
  // no 0 before the point below 1 (0.5 is " .5"); and where the number cannot
  // be written in 14 digits without an exponent, a mantissa, "D", the sign
  // and at least two exponent digits (" 1.2345678901234D+20").  Zero is " 0".
  // The plain form is used whenever it needs at most 14 digits: a whole
  // number of up to 14 digits (99999999999999 is plain, 10^14 is " 1D+14"),
  // a number with a fraction whose digits after the point, leading zeros
  // included, are at most 14 (.00000000000123 is plain, 10^-15 is " 1D-15").
  // The exponent form has one digit before the point.  parse reads every
  // text made here back to the same value.
  std::string toText() const;
  // The number text without the leading blank of non-negative numbers.
  std::string toPlainText() const;
  // The number text always in positional form, never with an exponent: the
  // sign position, every digit, a point only when there is a fraction, no 0
  // before the point below 1 (" .000000000000001", " 100000000000000000").
  // For formatters that cut the text at a number of decimals.
  std::string positionalText() const;

  // Half a unit of the n-th decimal added away from zero (v + 0.5 x 10^-n for
  // v >= 0, v - 0.5 x 10^-n for v < 0), the sum made exactly and then cut
  // toward zero to 14 digits: cutting the result's positional text at n
  // decimals gives v rounded half away from zero to n decimals, and those
  // digits always lie within the first 14, so the last digit shown never
  // gains one from a rounding of the sum.  Zero gives 0.5 x 10^-n.
  // REQUIRES: 0 <= n <= 64.
  Decimal plusHalfUnit(int n) const;

  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend class DecimalSum;
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  friend Decimal operator/(const Decimal& a, const Decimal& b);
  Decimal operator-() const;

  friend bool operator==(const Decimal& a, const Decimal& b);
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

  Decimal intPart() const;    // the whole part, toward zero
  Decimal floorPart() const;  // the largest whole number not above the value
  // 10^n; raises kOverflow for n above 62, and is zero for n below -65.
  static Decimal powerOfTen(int n);

  bool isZero() const { return mantissa_ == 0; }
  bool isNegative() const { return negative_ && mantissa_ != 0; }

  // The whole number nearest to the value (half away from zero), if it fits
  // in a long long; *ok (optional) is false when it does not, and the
  // result is then the long long limit of the value's sign.
  long long toInt(bool* ok = nullptr) const;

  // The significant digits (no leading or trailing zeros, "0" for zero) and
  // the exponent e such that the value is 0.digits x 10^e.  For formatters.
  std::string digits() const;
  int exponent() const;  // 0 for zero

 private:
  // Stores parts that are already normalised (see below).
  static Decimal fromParts(bool negative, int64_t mantissa, int32_t scale);

  // value = (negative_ ? -1 : 1) * mantissa_ * 10^scale_, with mantissa_ < 10^14
  // and, for a non-zero value, no trailing zero digit (the form is unique).
  int64_t mantissa_ = 0;
  int32_t scale_ = 0;
  bool negative_ = false;
};

static_assert(std::is_trivially_copyable_v<Decimal>);

// A running sum of many numbers that gives exactly what adding them one by
// one with + gives (each step rounded to 14 digits), made faster: while the
// sum has at most 14 digits no step rounds, so it is kept exact in 64 bits
// and packed once; from the first step that would round on, + is used.
class DecimalSum {
 public:
  void add(const Decimal& v);
  Decimal value() const;

 private:
  bool exact_ = true;  // the sum is mantissa_ x 10^scale_, |mantissa_| < 10^14
  int64_t mantissa_ = 0;
  int32_t scale_ = 0;
  Decimal rounded_;  // the sum once it is no longer exact
};

}  // namespace plix
