// tests/support/hex_text.h: bytes written out for comparing in tests, as
// pairs of upper-case hex digits between blanks ("B9 02 00").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plix::testsupport {

inline std::string toHex(const uint8_t* bytes, size_t count) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) out += ' ';
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 15];
  }
  return out;
}

inline std::string toHex(std::string_view bytes) {
  return toHex(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace plix::testsupport
