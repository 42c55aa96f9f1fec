// sheet/dos_charset.cpp: the DOS character set and today's encodings (see
// dos_charset.h).
#include "sheet/dos_charset.h"

#include <array>
#include <cstdint>

#include "dos/bios.h"

namespace plix {
namespace {

// Windows-1252 codes 128 to 159 (0: unassigned); 160 to 255 are Latin-1.
constexpr std::array<char32_t, 32> kWindows1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr char32_t kByteOrderMark = 0xFEFF;

// One UTF-8 sequence at s[i]: its code point and length; false when it is
// malformed.
bool decodeUtf8(std::string_view s, size_t i, char32_t* u, size_t* len) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(s[i + k]); };
  const uint8_t c = b(0);
  if (c < 0x80) {
    *u = c;
    *len = 1;
    return true;
  }
  size_t n;
  char32_t v, min;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, v = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, v = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, v = c & 0x07, min = 0x10000;
  } else {
    return false;
  }
  if (i + n > s.size()) return false;
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return false;
    v = (v << 6) | (b(k) & 0x3F);
  }
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
  *u = v;
  *len = n;
  return true;
}

// The DOS code of a character read from a file, or -1 for none.
int dosCodeOf(char32_t u) {
  if (u >= 0x20 && u < 0x7F) return static_cast<int>(u);
  switch (u) {
    case '\t':
    case '\n':
    case '\r':
    case 0x00A0: return ' ';
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2039:
    case 0x203A: return '\'';
    case 0x201C:
    case 0x201D:
    case 0x201E: return '"';
    case 0x2013:
    case 0x2014:
    case 0x2212: return '-';
    default: break;
  }
  if (u < 0x80) return -1;  // control characters
  const int c = unicodeToCp437(u);
  // The PC's symbols for control codes are shown, but a text holds no
  // control code; 255, the token mark of formulas, is left to the blank.
  return c >= 0x80 && c < 0xFF ? c : -1;
}

void appendDos(std::string& out, char32_t u, int* unmapped) {
  const int c = dosCodeOf(u);
  if (c < 0) {
    out += '?';
    if (unmapped) ++*unmapped;
  } else {
    out += static_cast<char>(c);
  }
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    char32_t u;
    size_t len;
    if (!decodeUtf8(bytes, i, &u, &len)) return false;
    i += len;
  }
  return true;
}

std::string toDosText(std::string_view bytes, int* unmapped) {
  std::string out;
  out.reserve(bytes.size());
  if (isValidUtf8(bytes)) {
    for (size_t i = 0; i < bytes.size();) {
      char32_t u;
      size_t len;
      decodeUtf8(bytes, i, &u, &len);
      if (!(i == 0 && u == kByteOrderMark)) appendDos(out, u, unmapped);
      i += len;
    }
    return out;
  }
  for (char ch : bytes) {
    const auto b = static_cast<uint8_t>(ch);
    const char32_t u = b >= 0x80 && b < 0xA0 ? kWindows1252[b - 0x80] : b;
    appendDos(out, u == 0 && b != 0 ? char32_t{0xFFFD} : u, unmapped);
  }
  return out;
}

}  // namespace plix
