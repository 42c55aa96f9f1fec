// base/decimal.cpp: the 14-digit decimal number (see decimal.h).
//
// Every result is built as an exact magnitude (an unsigned 128-bit integer
// times a power of ten) and then packed: rounded half away from zero to 14
// digits, stripped of trailing zeros and checked against the exponent range.
// Rounding half away from zero only needs the first dropped digit, so every
// operation only has to get the digits down to the 15th one exactly.
#include "base/decimal.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

#include "base/error.h"

namespace plix {

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr int kMaxPow = 38;  // 10^38 < 2^128

constexpr u128 pow10(int n) {
  u128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

struct Pow10Table {
  u128 v[kMaxPow + 1];
  constexpr Pow10Table() : v() {
    for (int i = 0; i <= kMaxPow; ++i) v[i] = pow10(i);
  }
};
constexpr Pow10Table kPow10;

constexpr int64_t kMantissaLimit = 100000000000000LL;  // 10^14
constexpr int64_t kLargestMantissa = kMantissaLimit - 1;

constexpr int kMaxPow64 = 19;  // 10^19 < 2^64

// 10^n for the 64-bit arithmetic of the common cases.  REQUIRES: n <= 19.
inline uint64_t pow10u64(int n) { return static_cast<uint64_t>(kPow10.v[n]); }

// The byte of two digits 0..99 in the 8-byte form: high digit, low digit.
struct PackedPairTable {
  uint8_t v[100];
  constexpr PackedPairTable() : v() {
    for (int i = 0; i < 100; ++i) v[i] = static_cast<uint8_t>((i / 10) << 4 | (i % 10));
  }
};
constexpr PackedPairTable kPackedPair;

// Number of decimal digits of a non-zero magnitude.
int digitCount(uint64_t v) {
  if (v == 0) return 1;
  // floor(log10(v)) is t or t - 1, with t from the number of bits.
  const int bits = 64 - __builtin_clzll(v);
  const int t = (bits * 1233) >> 12;  // 1233 / 4096 is just above log10(2)
  return t + (v >= pow10u64(t) ? 1 : 0);
}

int digitCount(u128 v) {
  if ((v >> 64) == 0) return digitCount(static_cast<uint64_t>(v));
  int n = kMaxPow64 + 1;  // v >= 2^64 > 10^19
  while (n <= kMaxPow && v >= kPow10.v[n]) ++n;
  return n;
}

int digitCount(int64_t v) { return digitCount(static_cast<uint64_t>(v)); }

// What packing does with a result beyond the largest magnitude: raise
// err::kOverflow, give the largest magnitude of its sign, or give zero and
// report it through the caller's flag.
enum class OnOverflow { kRaise, kSaturate, kReport };

// The normalised parts of a value: mantissa below 10^14 without trailing
// zeros (0 with scale 0 for zero).
struct Parts {
  bool negative = false;
  int64_t mantissa = 0;
  int32_t scale = 0;
};

// Scales are clamped to this range before packing; anything beyond it is far
// outside the exponent range either way.
constexpr int64_t kScaleClamp = 100000;

Parts pack(bool negative, u128 magnitude, int64_t scale, OnOverflow onOverflow = OnOverflow::kRaise,
           bool* overflowed = nullptr) {
  Parts p;
  if (magnitude == 0) return p;
  scale = std::clamp(scale, -kScaleClamp, kScaleClamp);
  int n = digitCount(magnitude);
  if (n > Decimal::kDigits) {
    int drop = n - Decimal::kDigits;
    u128 kept;
    unsigned firstDropped;
    if ((magnitude >> 64) == 0) {  // the common case, in cheaper 64-bit division
      const uint64_t v = static_cast<uint64_t>(magnitude);
      kept = v / pow10u64(drop);
      firstDropped = static_cast<unsigned>((v / pow10u64(drop - 1)) % 10);
    } else {
      kept = magnitude / kPow10.v[drop];
      firstDropped = static_cast<unsigned>((magnitude / kPow10.v[drop - 1]) % 10);
    }
    if (firstDropped >= 5) ++kept;  // may become 10^14; the strip below handles it
    magnitude = kept;
    scale += drop;
  }
  // Now below 10^15: the rest is done in 64 bits, much cheaper than
  // dividing 128-bit numbers.  Trailing zeros go in steps of 8, 4, 2 and 1:
  // a mantissa of at most 15 digits has at most 14 of them.
  uint64_t m = static_cast<uint64_t>(magnitude);
  if (m % 10 == 0) {
    if (m % 100000000 == 0) {
      m /= 100000000;
      scale += 8;
    }
    if (m % 10000 == 0) {
      m /= 10000;
      scale += 4;
    }
    if (m % 100 == 0) {
      m /= 100;
      scale += 2;
    }
    if (m % 10 == 0) {
      m /= 10;
      scale += 1;
    }
  }
  magnitude = m;
  int64_t exponent = digitCount(m) + scale;
  if (exponent > Decimal::kMaxExponent) {
    if (onOverflow == OnOverflow::kRaise) raise(err::kOverflow);
    if (onOverflow == OnOverflow::kReport) {
      if (overflowed) *overflowed = true;
      return p;
    }
    p.negative = negative;
    p.mantissa = kLargestMantissa;
    p.scale = Decimal::kMaxExponent - Decimal::kDigits;
    return p;
  }
  if (exponent < Decimal::kMinExponent) return p;  // underflow: zero
  p.negative = negative;
  p.mantissa = static_cast<int64_t>(magnitude);
  p.scale = static_cast<int32_t>(scale);
  return p;
}

}  // namespace

Decimal Decimal::fromParts(bool negative, int64_t mantissa, int32_t scale) {
  Decimal d;
  if (mantissa == 0) return d;
  d.negative_ = negative;
  d.mantissa_ = mantissa;
  d.scale_ = scale;
  return d;
}

Decimal Decimal::fromInt(long long v) {
  bool negative = v < 0;
  unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  Parts p = pack(negative, magnitude, 0);
  return fromParts(p.negative, p.mantissa, p.scale);
}

// ---- The 8-byte form ----

Decimal Decimal::fromBytes(const uint8_t bytes[8]) {
  bool negative = (bytes[0] & 0x80) != 0;
  int exponent = (bytes[0] & 0x7F) - 64;
  // Nibbles above 9 count as the values they hold; even fourteen 15s stay
  // far below 2^64.
  uint64_t digits = 0;
  for (int i = 1; i < 8; ++i) {
    digits = digits * 10 + (bytes[i] >> 4);
    digits = digits * 10 + (bytes[i] & 0x0F);
  }
  Parts p = pack(negative, digits, exponent - kDigits, OnOverflow::kSaturate);
  return fromParts(p.negative, p.mantissa, p.scale);
}

void Decimal::toBytes(uint8_t bytes[8]) const {
  if (mantissa_ == 0) {
    std::fill(bytes, bytes + 8, uint8_t{0});
    return;
  }
  const int n = digitCount(mantissa_);
  const uint64_t padded = static_cast<uint64_t>(mantissa_) * pow10u64(kDigits - n);
  bytes[0] = static_cast<uint8_t>((negative_ ? 0x80 : 0) | (n + scale_ + 64));
  // Digits 1..8 into bytes 2..5 and digits 9..14 into bytes 6..8, each half
  // in 32 bits, two digits at a time.
  const uint32_t high = static_cast<uint32_t>(padded / 1000000);
  const uint32_t low = static_cast<uint32_t>(padded % 1000000);
  bytes[1] = kPackedPair.v[high / 1000000];
  bytes[2] = kPackedPair.v[high / 10000 % 100];
  bytes[3] = kPackedPair.v[high / 100 % 100];
  bytes[4] = kPackedPair.v[high % 100];
  bytes[5] = kPackedPair.v[low / 10000];
  bytes[6] = kPackedPair.v[low / 100 % 100];
  bytes[7] = kPackedPair.v[low % 100];
}

Decimal Decimal::fromShortBytes(const uint8_t bytes[4]) {
  uint8_t full[8] = {bytes[0], bytes[1], bytes[2], bytes[3], 0, 0, 0, 0};
  return fromBytes(full);
}

void Decimal::toShortBytes(uint8_t bytes[4]) const {
  constexpr int kShortDigits = 6;
  std::fill(bytes, bytes + 4, uint8_t{0});
  if (mantissa_ == 0) return;
  int n = digitCount(mantissa_);
  int e = exponent();
  int64_t six;
  if (n <= kShortDigits) {
    six = mantissa_ * static_cast<int64_t>(kPow10.v[kShortDigits - n]);
  } else {
    int drop = n - kShortDigits;
    six = mantissa_ / static_cast<int64_t>(kPow10.v[drop]);
    if ((mantissa_ / static_cast<int64_t>(kPow10.v[drop - 1])) % 10 >= 5) ++six;
    if (six == 1000000) {
      six = 100000;
      ++e;
      if (e > kMaxExponent) raise(err::kOverflow);
    }
  }
  bytes[0] = static_cast<uint8_t>((negative_ ? 0x80 : 0) | (e + 64));
  for (int i = 3; i >= 1; --i) {
    int low = static_cast<int>(six % 10);
    six /= 10;
    int high = static_cast<int>(six % 10);
    six /= 10;
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
}

Decimal Decimal::errorMarker() { return fromParts(true, 1, -15); }

bool Decimal::isErrorMarker() const { return negative_ && mantissa_ == 1 && scale_ == -15; }

// ---- Text ----

namespace {

// The digits of a number, with at most one point, from text[*i] on: up to 15
// significant digits kept in *mantissa (the 15th decides the rounding), the
// power of ten in *scale.  False when there is no digit.
bool readDigits(std::string_view text, size_t* i, int64_t* mantissa, int64_t* scale) {
  constexpr int kKept = Decimal::kDigits + 1;
  int kept = 0;
  bool anyDigit = false;
  bool afterPoint = false;
  for (; *i < text.size(); ++*i) {
    const char c = text[*i];
    if (c == '.' && !afterPoint) {
      afterPoint = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    anyDigit = true;
    const int d = c - '0';
    if (kept < kKept && (kept > 0 || d != 0)) {
      *mantissa = *mantissa * 10 + d;
      ++kept;
      if (afterPoint) --*scale;
    } else if (kept == 0) {  // a leading zero
      if (afterPoint) --*scale;
    } else if (!afterPoint) {  // a digit beyond the kept ones, before the point
      ++*scale;
    }
    *scale = std::clamp(*scale, -kScaleClamp, kScaleClamp);
  }
  return anyDigit;
}

// An exponent at text[*i] (E or D, a sign, digits) added to *scale and
// passed over.  It counts only when at least one digit follows the letter.
void readExponent(std::string_view text, size_t* i, int64_t* scale) {
  const size_t len = text.size();
  if (*i >= len) return;
  const char letter = text[*i];
  if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return;
  size_t j = *i + 1;
  bool expNegative = false;
  if (j < len && (text[j] == '+' || text[j] == '-')) {
    expNegative = text[j] == '-';
    ++j;
  }
  if (j >= len || text[j] < '0' || text[j] > '9') return;
  int64_t exp = 0;
  for (; j < len && text[j] >= '0' && text[j] <= '9'; ++j)
    exp = std::min<int64_t>(exp * 10 + (text[j] - '0'), kScaleClamp);
  *scale += expNegative ? -exp : exp;
  *i = j;
}

}  // namespace

bool Decimal::tryParse(std::string_view text, Decimal* out, size_t* used) {
  const size_t len = text.size();
  // The commonest text first: up to 15 digits and nothing else, a whole
  // number that the general reading below keeps whole, at scale 0.
  if (len > 0 && len <= static_cast<size_t>(kDigits + 1)) {
    uint64_t whole = 0;
    size_t k = 0;
    for (; k < len && text[k] >= '0' && text[k] <= '9'; ++k)
      whole = whole * 10 + static_cast<uint64_t>(text[k] - '0');
    if (k == len) {
      if (used) *used = len;
      Parts p = pack(false, static_cast<u128>(whole), 0);  // 15 digits never overflow
      *out = fromParts(p.negative, p.mantissa, p.scale);
      return true;
    }
  }
  if (used) *used = 0;
  size_t i = 0;
  while (i < len && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < len && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int64_t mantissa = 0;
  int64_t scale = 0;
  if (!readDigits(text, &i, &mantissa, &scale)) {
    *out = Decimal();
    return true;
  }
  readExponent(text, &i, &scale);
  bool overflowed = false;
  Parts p = pack(negative, static_cast<u128>(mantissa), scale, OnOverflow::kReport, &overflowed);
  if (overflowed) {
    if (used) *used = 0;
    *out = Decimal();
    return false;
  }
  if (used) *used = i;
  *out = fromParts(p.negative, p.mantissa, p.scale);
  return true;
}

Decimal Decimal::parse(std::string_view text, size_t* used) {
  Decimal d;
  if (!tryParse(text, &d, used)) raise(err::kOverflow);
  return d;
}

Decimal Decimal::parseOrZero(std::string_view text, size_t* used) {
  Decimal d;
  tryParse(text, &d, used);
  return d;
}

std::string Decimal::toText() const {
  if (mantissa_ == 0) return " 0";
  // Built in a buffer: at most a sign, 14 digits, a point and "D+nn", or a
  // point, zeros and digits, 16 characters in all.
  char out[40];
  size_t n = 0;
  out[n++] = negative_ ? '-' : ' ';
  char d[20];
  const int digitsLength = static_cast<int>(std::to_chars(d, d + sizeof d, mantissa_).ptr - d);
  const int e = digitsLength + scale_;  // exponent()
  auto put = [&](const char* from, int count) {
    std::memcpy(out + n, from, static_cast<size_t>(count));
    n += static_cast<size_t>(count);
  };
  auto zeros = [&](int count) {
    std::memset(out + n, '0', static_cast<size_t>(count));
    n += static_cast<size_t>(count);
  };
  if (e >= digitsLength && e <= kDigits) {  // a whole number
    put(d, digitsLength);
    zeros(e - digitsLength);
  } else if (e > 0 && e < digitsLength) {  // a point inside the digits
    put(d, e);
    out[n++] = '.';
    put(d + e, digitsLength - e);
  } else if (e <= 0 && digitsLength - e <= kDigits) {  // below 1
    out[n++] = '.';
    zeros(-e);
    put(d, digitsLength);
  } else {  // exponent form
    out[n++] = d[0];
    if (digitsLength > 1) {
      out[n++] = '.';
      put(d + 1, digitsLength - 1);
    }
    const int x = e - 1;
    out[n++] = 'D';
    out[n++] = x < 0 ? '-' : '+';
    const int ax = x < 0 ? -x : x;
    if (ax < 10) out[n++] = '0';
    n = static_cast<size_t>(std::to_chars(out + n, out + sizeof out, ax).ptr - out);
  }
  return std::string(out, n);
}

std::string Decimal::toPlainText() const {
  std::string t = toText();
  if (t[0] == ' ') t.erase(0, 1);
  return t;
}

std::string Decimal::positionalText() const {
  if (mantissa_ == 0) return " 0";
  const std::string d = digits();
  const int e = exponent();
  const int n = static_cast<int>(d.size());
  std::string t = negative_ ? "-" : " ";
  if (e <= 0) return t + "." + std::string(static_cast<size_t>(-e), '0') + d;
  if (e >= n) return t + d + std::string(static_cast<size_t>(e - n), '0');
  return t + d.substr(0, static_cast<size_t>(e)) + "." + d.substr(static_cast<size_t>(e));
}

namespace {

// a + b for two strings of decimal digits.
std::string addDigitStrings(const std::string& a, const std::string& b) {
  std::string out(std::max(a.size(), b.size()) + 1, '0');
  int carry = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    int s = carry;
    if (i < a.size()) s += a[a.size() - 1 - i] - '0';
    if (i < b.size()) s += b[b.size() - 1 - i] - '0';
    out[out.size() - 1 - i] = static_cast<char>('0' + s % 10);
    carry = s / 10;
  }
  if (out.size() > 1 && out[0] == '0') out.erase(0, 1);
  return out;
}

}  // namespace

Decimal Decimal::plusHalfUnit(int n) const {
  const int halfLow = -n - 1;  // the half is 5 x 10^halfLow
  if (isZero()) return fromParts(false, 5, halfLow);
  {
    // The common case in 128 bits: the mantissa (below 10^14) moved up at
    // most 24 places and the half at most 36 stay below 2^128.  The sum is
    // cut (not rounded) to 14 digits, as the digit-string path below does.
    const int low = std::min(scale_, halfLow);
    const int shiftValue = scale_ - low;
    const int shiftHalf = halfLow - low;
    if (shiftValue <= 24 && shiftHalf <= 36) {
      u128 sum = static_cast<u128>(mantissa_) * kPow10.v[shiftValue] + 5 * kPow10.v[shiftHalf];
      int sumLow = low;
      const int sumDigits = digitCount(sum);
      if (sumDigits > kDigits) {
        sum /= kPow10.v[sumDigits - kDigits];
        sumLow += sumDigits - kDigits;
      }
      Parts p = pack(negative_, sum, sumLow);
      return fromParts(p.negative, p.mantissa, p.scale);
    }
  }
  const std::string d = digits();  // the value is 0.d x 10^exponent
  const int valueLow = exponent() - static_cast<int>(d.size());
  int low = std::min(valueLow, halfLow);
  const std::string a = d + std::string(static_cast<size_t>(valueLow - low), '0');
  const std::string b = "5" + std::string(static_cast<size_t>(halfLow - low), '0');
  std::string sum = addDigitStrings(a, b);
  if (sum.size() > static_cast<size_t>(kDigits)) {
    low += static_cast<int>(sum.size()) - kDigits;
    sum.resize(kDigits);
  }
  // At most 14 digits now: packing strips the trailing zeros, no rounding.
  Parts p = pack(negative_, static_cast<u128>(std::stoull(sum)), low);
  return fromParts(p.negative, p.mantissa, p.scale);
}

// ---- Arithmetic ----

namespace {

struct Operand {
  bool negative;
  int64_t mantissa;
  int32_t scale;
  int exponent;  // of the 0.d form
};

// The exact sum of two non-zero operands, down to the digits that decide
// its rounding.  `a` is the operand with the larger exponent.  Both are
// aligned to a common lowest digit `floor`; floor is kept within 22 places
// of a's exponent so the aligned magnitudes fit in 128 bits.  When b has
// digits below floor, they are cut off and remembered ("sticky"): they can
// never reach the 15th digit of the result, except through the borrow of a
// subtraction, which subtracting one more unit at floor accounts for.
Parts addOperands(Operand a, Operand b) {
  if (a.exponent < b.exponent) std::swap(a, b);
  int32_t floor = std::max(std::min(a.scale, b.scale), a.exponent - 22);
  u128 am = static_cast<u128>(a.mantissa) * kPow10.v[a.scale - floor];
  u128 bm;
  bool sticky = false;
  if (b.scale >= floor) {
    bm = static_cast<u128>(b.mantissa) * kPow10.v[b.scale - floor];
  } else {
    int cut = floor - b.scale;
    if (cut > Decimal::kDigits) {
      bm = 0;
      sticky = true;
    } else {
      bm = static_cast<u128>(b.mantissa) / kPow10.v[cut];
      sticky = static_cast<u128>(b.mantissa) % kPow10.v[cut] != 0;
    }
  }
  if (a.negative == b.negative) return pack(a.negative, am + bm, floor);
  if (am >= bm) return pack(a.negative, am - bm - (sticky ? 1 : 0), floor);
  return pack(b.negative, bm - am, floor);  // only without cut digits
}

}  // namespace

Decimal operator+(const Decimal& a, const Decimal& b) {
  if (a.isZero()) return b;
  if (b.isZero()) return a;
  // Scales at most 4 apart (the sums of a sheet's figures): both aligned
  // magnitudes stay below 10^18, so the exact sum is made in 64 bits; the
  // packing is the same as below.
  const int32_t low = std::min(a.scale_, b.scale_);
  if (a.scale_ - low <= 4 && b.scale_ - low <= 4) {
    const uint64_t am = static_cast<uint64_t>(a.mantissa_) * pow10u64(a.scale_ - low);
    const uint64_t bm = static_cast<uint64_t>(b.mantissa_) * pow10u64(b.scale_ - low);
    Parts p;
    if (a.negative_ == b.negative_)
      p = pack(a.negative_, am + bm, low);
    else if (am >= bm)
      p = pack(a.negative_, am - bm, low);
    else
      p = pack(b.negative_, bm - am, low);
    return Decimal::fromParts(p.negative, p.mantissa, p.scale);
  }
  Parts p = addOperands(Operand{a.negative_, a.mantissa_, a.scale_, a.exponent()},
                        Operand{b.negative_, b.mantissa_, b.scale_, b.exponent()});
  return Decimal::fromParts(p.negative, p.mantissa, p.scale);
}

void DecimalSum::add(const Decimal& v) {
  if (!exact_) {
    rounded_ = rounded_ + v;
    return;
  }
  if (v.isZero()) return;
  const int64_t vm = v.negative_ ? -v.mantissa_ : v.mantissa_;
  if (mantissa_ == 0) {
    mantissa_ = vm;
    scale_ = v.scale_;
    return;
  }
  constexpr int64_t kLimit = 100000000000000;  // 10^14
  // Near the top of the exponent range a step may overflow: + says how.
  constexpr int32_t kHighScale = Decimal::kMaxExponent - Decimal::kDigits - 1;
  const int32_t low = std::min(scale_, v.scale_);
  if (scale_ - low <= 4 && v.scale_ - low <= 4 && std::max(scale_, v.scale_) < kHighScale) {
    const int64_t sum = mantissa_ * static_cast<int64_t>(pow10u64(scale_ - low)) +
                        vm * static_cast<int64_t>(pow10u64(v.scale_ - low));
    if (sum > -kLimit && sum < kLimit) {
      mantissa_ = sum;
      scale_ = low;
      return;
    }
  }
  rounded_ = value() + v;
  exact_ = false;
}

Decimal DecimalSum::value() const {
  if (!exact_) return rounded_;
  const bool negative = mantissa_ < 0;
  Parts p = pack(negative, static_cast<u128>(negative ? -mantissa_ : mantissa_), scale_);
  return Decimal::fromParts(p.negative, p.mantissa, p.scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b) {
  if (a.isZero() || b.isZero()) return Decimal();
  u128 product = static_cast<u128>(a.mantissa_) * static_cast<u128>(b.mantissa_);
  Parts p = pack(a.negative_ != b.negative_, product, static_cast<int64_t>(a.scale_) + b.scale_);
  return Decimal::fromParts(p.negative, p.mantissa, p.scale);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
  if (b.isZero()) raise(err::kDivisionByZero);
  if (a.isZero()) return Decimal();
  // Spread a's mantissa to 14 digits and add 16 more: the quotient then has
  // at least 16 digits, all of them exact (the remainder only lies below).
  int spread = Decimal::kDigits - digitCount(a.mantissa_);
  constexpr int kExtra = 16;
  u128 dividend = static_cast<u128>(a.mantissa_) * kPow10.v[spread + kExtra];
  u128 quotient = dividend / static_cast<u128>(b.mantissa_);
  int64_t scale = static_cast<int64_t>(a.scale_) - spread - kExtra - b.scale_;
  Parts p = pack(a.negative_ != b.negative_, quotient, scale);
  return Decimal::fromParts(p.negative, p.mantissa, p.scale);
}

Decimal Decimal::operator-() const {
  if (mantissa_ == 0) return *this;
  return fromParts(!negative_, mantissa_, scale_);
}

bool operator==(const Decimal& a, const Decimal& b) {
  return a.mantissa_ == b.mantissa_ && a.scale_ == b.scale_ && a.negative_ == b.negative_;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  auto signOf = [](const Decimal& d) { return d.isZero() ? 0 : (d.negative_ ? -1 : 1); };
  int sa = signOf(a);
  int sb = signOf(b);
  if (sa != sb) return sa <=> sb;
  if (sa == 0) return std::strong_ordering::equal;
  std::strong_ordering magnitude = std::strong_ordering::equal;
  int ea = a.exponent();
  int eb = b.exponent();
  if (ea != eb) {
    magnitude = ea <=> eb;
  } else {
    auto padded = [](const Decimal& d) {
      return d.mantissa_ *
             static_cast<int64_t>(kPow10.v[Decimal::kDigits - digitCount(d.mantissa_)]);
    };
    magnitude = padded(a) <=> padded(b);
  }
  if (sa > 0) return magnitude;
  return 0 <=> magnitude;  // reversed for negatives
}

// ---- Whole numbers ----

Decimal Decimal::intPart() const {
  if (mantissa_ == 0 || scale_ >= 0) return *this;
  if (exponent() <= 0) return Decimal();
  int64_t whole = mantissa_ / static_cast<int64_t>(kPow10.v[-scale_]);
  Parts p = pack(negative_, static_cast<u128>(whole), 0);
  return fromParts(p.negative, p.mantissa, p.scale);
}

Decimal Decimal::floorPart() const {
  Decimal whole = intPart();
  if (negative_ && !(whole == *this)) return whole - fromInt(1);
  return whole;
}

Decimal Decimal::powerOfTen(int n) {
  if (n > kMaxExponent - 1) raise(err::kOverflow);
  if (n < kMinExponent - 1) return Decimal();
  return fromParts(false, 1, n);
}

long long Decimal::toInt(bool* ok) const {
  if (ok) *ok = true;
  if (mantissa_ == 0) return 0;
  u128 magnitude;
  bool fits = true;
  if (scale_ >= 0) {
    if (exponent() > 19) {
      fits = false;
      magnitude = 0;
    } else {
      magnitude = static_cast<u128>(mantissa_) * kPow10.v[scale_];
    }
  } else if (-scale_ > Decimal::kDigits) {
    magnitude = 0;  // below 0.1 in magnitude
  } else {
    u128 p = kPow10.v[-scale_];
    magnitude = static_cast<u128>(mantissa_) / p;
    if ((static_cast<u128>(mantissa_) % p) * 2 >= p) ++magnitude;
  }
  const u128 limit = negative_ ? static_cast<u128>(LLONG_MAX) + 1 : static_cast<u128>(LLONG_MAX);
  if (!fits || magnitude > limit) {
    if (ok) *ok = false;
    return negative_ ? LLONG_MIN : LLONG_MAX;
  }
  if (negative_) return static_cast<long long>(0 - static_cast<unsigned long long>(magnitude));
  return static_cast<long long>(magnitude);
}

std::string Decimal::digits() const {
  if (mantissa_ == 0) return "0";
  return std::to_string(mantissa_);
}

int Decimal::exponent() const {
  if (mantissa_ == 0) return 0;
  return digitCount(mantissa_) + scale_;
}

}  // namespace plix
