// arrange/sort_keys.h: the sort keys of Arrange and the shell sort over them.
//
// Every rule of the order is folded into the key bytes once per item, so the
// sort itself only compares byte strings (as unsigned bytes; a string that is
// a prefix of another comes first).  A key is the key-1 part, then for each
// further key three blanks and that key's part, then the item number (high
// byte, low byte), so that no two keys are equal and equal entries keep the
// order they had.  A part is one class byte, the priority from the profile,
// followed by data:
//   - empty cell (no contents, attributes only): class sortEmpty; the key-1
//     part carries one more byte 0, the other parts nothing;
//   - value or formula, by its current value: ascending negative, zero,
//     positive take sortNegative, sortZero, sortPositive; descending,
//     positive, zero, negative take them.  The data is the value's 8-byte
//     decimal form, each byte b turned into 255 - b whenever the class is
//     sortNegative (negative numbers ascending, positive ones descending);
//   - text, by its first character (an empty text counts as a blank): blank
//     sortSpaces, "A".."Z" sortUpper, "a".."z" sortLower, "0".."9"
//     sortNumerals, anything else sortSpecial.  The data is the text with
//     every character after the first in upper case.  When sortUpper equals
//     sortLower and the three other text classes are not all equal to it, a
//     letter's first character is replaced by sortCaseMode: 2 its upper-case
//     form; 1 (SORT Aa) 2c - 192 for lower and 2c - 129 for upper case (A, a,
//     B, b, ...); any other mode 2c - 193 and 2c - 128 (a, A, b, B, ...).  In a
//     descending part every data byte b becomes 255 - b; the class stays.
//
// Reads:  cellType, cellValue, cellText (the cell RETRIEVE left), the type
//         codes, sortCaseMode and the nine sort priorities.
// Writes: nothing of the workspace.  No routine here fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plix {

struct Workspace;

inline constexpr std::string_view kKeyPartSeparator = "   ";

// Appends the key part of the current cell to key.
void appendKeyPart(const Workspace& ws, bool descending, bool firstKey, std::string& key);

// Appends item number i (1..9999) as two bytes, high byte first.
void appendItemNumber(int i, std::string& key);

// The gaps of the passes for n items: t = how many of 1, 5, 21, 85, 341,
// 1365 are not greater than n / 2; none when t = 0; {1} when t = 1; else
// n / 5 + 1 (whole part) in place of the largest, then the other t - 1
// values from the largest down to 1.
std::vector<int> shellGaps(int n);

// The keys K(1..n) of one sort with their places P(1..n) (P(k): the first
// place of the item whose key is now K(k)), as the shell sort moves them.
// The key bytes live in one block; each entry holds where its key lies, its
// first eight bytes as a number and its place, so that a move copies a few
// bytes and most comparisons never look into the block.  The order is that
// of the bytes (unsigned; a key that begins another comes first).
class SortKeys {
 public:
  void reserve(int n, size_t bytes);
  // Adds the next key K(i), i = size() + 1, with P(i) = i.
  void add(std::string_view key);
  int size() const { return static_cast<int>(entries_.size()); }
  size_t bytes() const { return block_.size(); }  // key bytes held
  std::string_view key(int k) const;              // K(k), 1 <= k <= size()
  int place(int k) const { return entries_[static_cast<size_t>(k - 1)].place; }  // P(k)
  std::vector<int> places() const;                                               // P(1..n)

  // One pass with gap h: for i = h .. n, K(i) (with P(i)) goes down in steps
  // of h past every K(j) it is not greater than.  REQUIRES: h >= 1.
  void pass(int h);

 private:
  struct Entry {
    uint64_t head;    // the first eight bytes, high byte first, zeros after the end
    uint32_t offset;  // where the key lies in block_
    uint16_t length;
    int32_t place;
  };
  bool notGreater(const Entry& a, const Entry& b) const;

  std::string block_;
  std::vector<Entry> entries_;
};

// All passes of shellGaps(keys.size()); afterPass(pass) runs after each
// pass, the passes counted from 1.
void shellSort(SortKeys& keys, const std::function<void(int)>& afterPass);

// The messages while sorting: before the passes, and after pass n (from 1).
inline constexpr std::string_view kSortingText = "Sorting. Stand by . . . ";
std::string sortPassText(int pass);  // "Sorting. Stand by . . . [Sort pass n]"

}  // namespace plix
