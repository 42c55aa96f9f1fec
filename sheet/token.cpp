// sheet/token.cpp: building and reading tokens and encoded ranges.
#include "sheet/token.h"

namespace plix {

// Packs cell positions and print keywords into fixed-size tokens and unpacks them. referenceToken
// and readToken are the inverse pair beneath the other functions; keywords pass through them as
// column 0 with a negative row. Reading checks length, mark and separator, not whether the cell
// lies on the sheet, which is left to callers.
std::string referenceToken(int col, int row) {
  const auto r = static_cast<uint16_t>(static_cast<int16_t>(row));
  std::string t(kTokenBytes, '\0');
  t[0] = static_cast<char>(kRefMark);
  t[1] = static_cast<char>(col & 0xFF);
  t[2] = static_cast<char>(r & 0xFF);
  t[3] = static_cast<char>(r >> 8);
  return t;
}

std::string keywordToken(int kind, int argument) {
  return referenceToken(0, -(argument * 256 + kind));
}

std::string keywordText(int row) {
  // For PAGE(2) the row is -516, so v is 516: 516 % 256 gives kind 4 and 516 / 256 gives argument
  // 2.
  const int v = -row;
  const int kind = v % 256;
  const int argument = v / 256;
  switch (kind) {
    case keyword::kNoPrint: return "NOPRINT";
    case keyword::kNoLf: return "NOLF";
    case keyword::kPage: return argument == 0 ? "PAGE" : "PAGE(" + std::to_string(argument) + ")";
    case keyword::kLpi: return "LPI(" + std::to_string(argument) + ")";
    case keyword::kCpi: return "CPI(" + std::to_string(argument) + ")";
    default: return {};
  }
}

bool readToken(std::string_view bytes, int* col, int* row) {
  if (bytes.size() < kTokenBytes || static_cast<uint8_t>(bytes[0]) != kRefMark) return false;
  *col = static_cast<uint8_t>(bytes[1]);
  // The bytes are widened unsigned, since a negative char would set the high bits; FE FF gives
  // 0xFFFE, which is row -2.
  const auto r =
      static_cast<uint16_t>(static_cast<uint8_t>(bytes[2]) | (static_cast<uint8_t>(bytes[3]) << 8));
  *row = static_cast<int16_t>(r);
  return true;
}

std::string encodedRange(int col1, int row1, int col2, int row2) {
  return referenceToken(col1, row1) + ":" + referenceToken(col2, row2);
}

bool readRange(std::string_view range, int* col1, int* row1, int* col2, int* row2) {
  if (range.size() != kRangeBytes || range[4] != ':') return false;
  // When only the second token is bad, col1 and row1 have already been written.
  return readToken(range.substr(0, 4), col1, row1) && readToken(range.substr(5, 4), col2, row2);
}

bool isLoneKeyword(std::string_view encoded) {
  int col = 0, row = 0;
  return encoded.size() == static_cast<size_t>(kTokenBytes) && readToken(encoded, &col, &row) &&
         col == 0 && row < 0;
}

}  // namespace plix
