// tests/support/sheet_lines.h: sheet files (and the other text files the
// commands write) as lines: each line ended by CR LF.
#pragma once

#include <string>
#include <vector>

namespace plix::testsupport {

// A sheet file from its lines, each ended by CR LF.
inline std::string sheetFile(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// The lines of a file ended by CR LF, without their ends.
inline std::vector<std::string> fileLines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t begin = 0;
  while (begin < bytes.size()) {
    size_t end = bytes.find("\r\n", begin);
    if (end == std::string::npos) end = bytes.size();
    out.push_back(bytes.substr(begin, end - begin));
    begin = end + 2;
  }
  return out;
}

}  // namespace plix::testsupport
