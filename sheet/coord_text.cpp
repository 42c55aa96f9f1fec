// sheet/coord_text.cpp: coordinate text and rounding.
#include "sheet/coord_text.h"

#include <algorithm>
#include <charconv>

#include "base/decimal.h"
#include "base/error.h"
#include "base/text.h"
#include "machine/pc.h"
#include "ui/error_routine.h"

namespace plix {
namespace {

// x rounded to n decimals (0 <= n <= 14): (x * p + h) cut toward zero, / p.
// A number with no digit below 10^-n is returned as it is, which also keeps
// x * p from overflowing for large x.
Decimal roundTo(const Decimal& x, int n) {
  if (x.isZero() || x.exponent() - static_cast<int>(x.digits().size()) >= -n) return x;
  const Decimal p = Decimal::powerOfTen(n);
  const Decimal half = Decimal::fromInt(5) / Decimal::fromInt(10);
  const Decimal h = x > Decimal() ? half : -half;
  return (x * p + h).intPart() / p;
}

// The letters of the column into out (at least 2 bytes); returns how many.
size_t writeColumn(int col, char* out) {
  col = std::clamp(col, 0, 702);
  size_t n = 0;
  if (col > 26) {
    int first = 64 + col / 26;
    int second = 64 + col % 26;
    if (second == 64) {
      first -= 1;
      second = 90;
    }
    out[n++] = static_cast<char>(first);
    out[n++] = static_cast<char>(second);
  } else {
    out[n++] = static_cast<char>(col + 64);
  }
  return n;
}

// The coordinate text into out (at least 16 bytes); returns its length.
size_t writeCoordinate(int col, int row, char* out) {
  const size_t n = writeColumn(col, out);
  return static_cast<size_t>(std::to_chars(out + n, out + 16, row).ptr - out);
}

}  // namespace

std::string columnLetters(int col) {
  char b[2];
  return std::string(b, writeColumn(col, b));
}

std::string coordinateText(int col, int row) {
  char b[16];
  return std::string(b, writeCoordinate(col, row, b));
}

void coordinateText(int col, int row, Text& out) {
  char b[16];
  out = std::string_view(b, writeCoordinate(col, row, b));
}

void ROUND(Pc& pc, Decimal& x, int n) {
  if (n > 14 || n < 0) return;
  trap(pc, [&] { x = roundTo(x, n); });
}

}  // namespace plix
