// base/text.h: the DOS text: a byte string of 0 to 255 characters in the
// PC character set, stored inline (a length byte and 255 bytes) so that it can
// live in the shared machine.  Every text member of the workspace is a Text.
//
// Text never owns heap memory and holds no pointer; it is trivially copyable.
// Assigning a longer string cuts it to 255 bytes: a Text can never overflow.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace plix {

struct Text {
  static constexpr int kMax = 255;

  uint8_t len = 0;           // number of bytes in use, 0..255
  uint8_t bytes[kMax] = {};  // the characters; bytes past len are unspecified

  Text() = default;
  Text(std::string_view s) { set(s); }  // NOLINT: implicit by design

  void set(std::string_view s) {
    len = static_cast<uint8_t>(std::min<size_t>(s.size(), kMax));
    if (len) std::memcpy(bytes, s.data(), len);
  }
  Text& operator=(std::string_view s) {
    set(s);
    return *this;
  }
  Text& operator=(const std::string& s) {
    set(s);
    return *this;
  }
  Text& operator=(const char* s) {
    set(s);
    return *this;
  }

  int size() const { return len; }
  bool empty() const { return len == 0; }
  void clear() { len = 0; }
  std::string_view view() const { return {reinterpret_cast<const char*>(bytes), len}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT

  // 1-based character access, as the routines of this system count.
  // REQUIRES: 1 <= i <= size().
  uint8_t at(int i) const { return bytes[i - 1]; }
  void put(int i, uint8_t c) { bytes[i - 1] = c; }

  // Appends what fits; the rest is cut.
  void append(std::string_view s) {
    const size_t n = std::min<size_t>(s.size(), kMax - len);
    if (n) std::memcpy(bytes + len, s.data(), n);
    len = static_cast<uint8_t>(len + n);
  }
  void append(char c) { append(std::string_view(&c, 1)); }

  friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
  friend bool operator==(const Text& a, std::string_view b) { return a.view() == b; }
};

static_assert(sizeof(Text) == 256);
static_assert(std::is_trivially_copyable_v<Text>);

// Helpers shared by the modules that scan texts.
inline bool isUpperLetter(uint8_t c) { return c >= 'A' && c <= 'Z'; }
inline bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }
inline char toUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = toUpperAscii(c);
  return out;
}
inline std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
// The line of text that starts at *pos, without its line end (LF, or CR LF);
// *pos moves past it.  False when *pos is at the end of the text.
inline bool nextLine(std::string_view text, size_t* pos, std::string_view* line) {
  if (*pos >= text.size()) return false;
  size_t end = text.find('\n', *pos);
  if (end == std::string_view::npos) end = text.size();
  *line = text.substr(*pos, end - *pos);
  *pos = end + 1;
  if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
  return true;
}

}  // namespace plix
