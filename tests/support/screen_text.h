// tests/support/screen_text.h: reading the screen back in tests, from the
// video memory (PC characters) or from a screen dump (screenText of
// dos/bios.h: one line per row, trailing blanks kept).  Rows and columns
// are 1-based.
#pragma once

#include <string>
#include <vector>

#include "dos/bios.h"
#include "machine/machine.h"

namespace plix::testsupport {

// count characters of video row `row` from column col.
inline std::string rowText(const Machine& m, int row, int col, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += static_cast<char>(videoChar(m, row, col + i));
  return s;
}

// s without its trailing blanks.
inline std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Row r of a screen dump, as the dump holds it.
inline std::string rowOf(const std::string& screen, int r) {
  size_t begin = 0;
  for (int i = 1; i < r; ++i) begin = screen.find('\n', begin) + 1;
  return screen.substr(begin, screen.find('\n', begin) - begin);
}

// The rows of a screen dump, one string each.
inline std::vector<std::string> screenRows(const std::string& screen) {
  std::vector<std::string> rows;
  size_t begin = 0;
  while (begin < screen.size()) {
    size_t end = screen.find('\n', begin);
    if (end == std::string::npos) end = screen.size();
    rows.push_back(screen.substr(begin, end - begin));
    begin = end + 1;
  }
  return rows;
}

// Row r of a screen dump without its trailing blanks.
inline std::string trimmedRowOf(const std::string& screen, int r) {
  return trimRight(rowOf(screen, r));
}

}  // namespace plix::testsupport
