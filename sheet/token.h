// sheet/token.h: the 4-byte tokens of encoded text and the 9-byte encoded
// range, shared by ENCODE/DECODE, the range prompt, Arrange, the formula
// translator and the formatter.
//
// A token is refMark (the character with code 255), then the column byte
// (1..255; 0 for a keyword token), then the row as a signed 16-bit integer,
// low byte first.  A keyword token's row is -(argument x 256 + kind).
// An encoded range is the first cell's token, ":", the last cell's token.
//
// Pure byte helpers: no workspace, no errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plix {

inline constexpr uint8_t kRefMark = 255;  // the same as the workspace's refMark
inline constexpr int kTokenBytes = 4;
inline constexpr int kRangeBytes = 9;

// Keyword kinds of keyword tokens.
namespace keyword {
inline constexpr int kNoPrint = 1;  // "NOPRINT"
inline constexpr int kNoLf = 2;     // "NOLF"
inline constexpr int kPage = 4;     // "PAGE", "PAGE(n)"
inline constexpr int kLpi = 5;      // "LPI(6)", "LPI(8)"
inline constexpr int kCpi = 6;      // "CPI(10)", "CPI(12)", "CPI(17)"
}  // namespace keyword

// The reference token of (col, row): col is taken as its low byte, row as a
// 16-bit integer.
std::string referenceToken(int col, int row);

// The keyword token of kind and argument (row field -(argument*256 + kind)).
// REQUIRES: argument * 256 + kind <= 32768.
std::string keywordToken(int kind, int argument);

// The readable text of a keyword token's row field (NOPRINT, NOLF, PAGE,
// PAGE(n), LPI(n), CPI(n)), or empty when its kind is none of the keywords.
std::string keywordText(int row);

// Reads the token that starts at bytes[0]: false when fewer than 4 bytes are
// there or bytes[0] is not refMark.
bool readToken(std::string_view bytes, int* col, int* row);

// An encoded entry that is one keyword token and nothing else: the formula of
// one print keyword (NOPRINT, PAGE(2), ...), whose compiled form is that
// token itself.
bool isLoneKeyword(std::string_view encoded);

// The 9-byte encoded range from (col1, row1) to (col2, row2).
std::string encodedRange(int col1, int row1, int col2, int row2);

// Reads an encoded range: false unless it is 9 bytes, both tokens begin with
// refMark and byte 5 is ":".
bool readRange(std::string_view range, int* col1, int* row1, int* col2, int* row2);

}  // namespace plix
