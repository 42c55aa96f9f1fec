// Tests of the sort keys (each kind of entry, both directions, the case
// modes, the priorities) and of the shell sort (its gaps, its passes, byte
// order).
#include "arrange/sort_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "tests/support/hex_text.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

using testsupport::toHex;

class KeyPart : public ::testing::Test {
 protected:
  enum Kind { kEmpty, kText, kValue, kFormula };

  std::string part(Kind kind, const std::string& content, bool descending, bool firstKey = true) {
    ws.cellType = 0;
    ws.cellText.clear();
    ws.cellValue = Decimal();
    if (kind == kText) {
      ws.cellType = ws.typeText;
      ws.cellText = content;
    } else if (kind == kValue || kind == kFormula) {
      ws.cellType = kind == kValue ? ws.typeValue : ws.typeFormula;
      ws.cellValue = content == "error" ? Decimal::errorMarker() : Decimal::parse(content);
      ws.cellText = kind == kValue ? content : std::string("\xFF\x01\x01\x00", 4);
    }
    std::string key;
    appendKeyPart(ws, descending, firstKey, key);
    return toHex(key);
  }

  TestPc t;
  Workspace& ws = t.ws;
};

// With the profile's default priorities: spaces 20 (14h), special 30 (1Eh),
// letters 40 (28h), numerals 50 (32h), negative 60 (3Ch), zero 70 (46h),
// positive 80 (50h), empty 90 (5Ah); lower case first.
TEST_F(KeyPart, DefaultSettings) {
  struct Case {
    Kind kind;
    const char* content;
    bool descending;
    bool firstKey;
    const char* bytes;
  };
  const Case cases[] = {
      {kEmpty, "", false, true, "5A 00"},
      {kEmpty, "", true, true, "5A 00"},
      {kEmpty, "", false, false, "5A"},
      {kEmpty, "", true, false, "5A"},
      // 3 = 0.3 x 10^1: exponent byte 41h, digits 30h.
      {kValue, "3", false, true, "50 41 30 00 00 00 00 00 00"},
      {kValue, "3", true, true, "3C BE CF FF FF FF FF FF FF"},
      {kValue, "-2", false, true, "3C 3E DF FF FF FF FF FF FF"},
      {kValue, "-2", true, true, "50 C1 20 00 00 00 00 00 00"},
      {kValue, "0", false, true, "46 00 00 00 00 00 00 00 00"},
      {kValue, "0", true, true, "46 00 00 00 00 00 00 00 00"},
      {kValue, "12.5", false, false, "50 42 12 50 00 00 00 00 00"},
      {kFormula, "3", false, true, "50 41 30 00 00 00 00 00 00"},
      // The error marker -1 x 10^-15 is a negative number.
      {kFormula, "error", false, true, "3C 4D EF FF FF FF FF FF FF"},
      // a, A, b, B, ...: 2c - 193 for lower case, 2c - 128 for upper case.
      {kText, "apple", false, true, "28 01 50 50 4C 45"},
      {kText, "Apple", false, true, "28 02 50 50 4C 45"},
      {kText, "Banana", false, true, "28 04 41 4E 41 4E 41"},
      {kText, "zed", false, true, "28 33 45 44"},
      {kText, "Zed", false, true, "28 34 45 44"},
      {kText, "apple", true, true, "28 FE AF AF B3 BA"},
      {kText, "12x", false, true, "32 31 32 58"},
      {kText, "12x", true, true, "32 CE CD A7"},
      {kText, " b", false, true, "14 20 42"},
      {kText, "", false, true, "14"},
      {kText, "", true, false, "14"},
      {kText, "#x", false, true, "1E 23 58"},
      {kText, "\x82x", false, true, "1E 82 58"},
      // Only letters a..z are raised: other characters stay.
      {kText, "a\x82-b", false, true, "28 01 82 2D 42"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(part(c.kind, c.content, c.descending, c.firstKey), c.bytes)
        << "kind " << c.kind << " \"" << c.content << "\" descending " << c.descending;
  }
}

TEST_F(KeyPart, CaseModes) {
  struct Case {
    int mode;
    const char* text;
    const char* bytes;
  };
  const Case cases[] = {
      {0, "apple", "28 01 50 50 4C 45"},
      {0, "Apple", "28 02 50 50 4C 45"},
      {1, "apple", "28 02 50 50 4C 45"},
      {1, "Apple", "28 01 50 50 4C 45"},
      {1, "b", "28 04"},
      {1, "B", "28 03"},
      {2, "apple", "28 41 50 50 4C 45"},
      {2, "Apple", "28 41 50 50 4C 45"},
      // A mode the profile never sets is read as lower case first.
      {7, "apple", "28 01 50 50 4C 45"},
  };
  for (const Case& c : cases) {
    ws.sortCaseMode = static_cast<int16_t>(c.mode);
    EXPECT_EQ(part(kText, c.text, false), c.bytes) << "mode " << c.mode << " " << c.text;
  }
}

TEST_F(KeyPart, LettersInClassesOfTheirOwn) {
  // Upper and lower case in different places: each letter keeps its class
  // and its first character.
  ws.sortUpper = 45;
  EXPECT_EQ(part(kText, "apple", false), "28 61 50 50 4C 45");
  EXPECT_EQ(part(kText, "Apple", false), "2D 41 50 50 4C 45");
  // Every text in one place: the first character is not replaced either.
  ws.sortUpper = ws.sortLower = ws.sortSpaces = ws.sortSpecial = ws.sortNumerals = 40;
  EXPECT_EQ(part(kText, "apple", false), "28 61 50 50 4C 45");
  EXPECT_EQ(part(kText, "Apple", false), "28 41 50 50 4C 45");
  // Three of them equal, one not: replaced.
  ws.sortNumerals = 41;
  EXPECT_EQ(part(kText, "apple", false), "28 01 50 50 4C 45");
}

TEST_F(KeyPart, PrioritiesAreTheClassBytes) {
  ws.sortEmpty = 0;
  ws.sortPositive = 255;
  ws.sortNegative = 1;
  ws.sortZero = 300;  // only its low byte fits the class byte
  EXPECT_EQ(part(kEmpty, "", false), "00 00");
  EXPECT_EQ(part(kValue, "1", false), "FF 41 10 00 00 00 00 00 00");
  EXPECT_EQ(part(kValue, "-1", false), "01 3E EF FF FF FF FF FF FF");
  EXPECT_EQ(part(kValue, "0", false), "2C 00 00 00 00 00 00 00 00");
}

TEST(ItemNumber, HighByteFirst) {
  std::string key;
  appendItemNumber(1, key);
  appendItemNumber(258, key);
  appendItemNumber(9999, key);
  EXPECT_EQ(toHex(key), "00 01 01 02 27 0F");
}

TEST(ShellGaps, FromTheSeries) {
  struct Case {
    int n;
    std::vector<int> gaps;
  };
  const Case cases[] = {
      {0, {}},
      {1, {}},
      {2, {1}},
      {3, {1}},
      {9, {1}},  // t = 1: the single pass has gap 1, not 9 / 5 + 1
      {10, {3, 1}},
      {41, {9, 1}},
      {42, {9, 5, 1}},
      {169, {34, 5, 1}},
      {170, {35, 21, 5, 1}},
      {682, {137, 85, 21, 5, 1}},
      {2729, {546, 85, 21, 5, 1}},  // 2729 / 2 = 1364.5: 1365 is not taken
      {2730, {547, 341, 85, 21, 5, 1}},
      {9999, {2000, 341, 85, 21, 5, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(shellGaps(c.n), c.gaps) << "n = " << c.n;
}

SortKeys keysOf(const std::vector<std::string>& keys) {
  SortKeys k;
  for (const std::string& key : keys) k.add(key);
  return k;
}

std::vector<std::string> keysIn(const SortKeys& k) {
  std::vector<std::string> out;
  for (int i = 1; i <= k.size(); ++i) out.emplace_back(k.key(i));
  return out;
}

bool byUnsignedBytes(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

TEST(ShellSort, SortsAndCarriesThePlaces) {
  std::mt19937 rng(4711);
  for (int n : {0, 1, 2, 3, 7, 10, 41, 42, 200, 1000}) {
    std::vector<std::string> original;
    for (int i = 1; i <= n; ++i) {
      std::string k;
      // Short keys and keys with long common beginnings, bytes 0, FF and
      // letters: the first eight bytes alone often do not decide.
      const int len = static_cast<int>(rng() % 14);
      for (int j = 0; j < len; ++j) {
        const unsigned r = rng() % 6;
        k += r == 0 ? '\xFF' : r == 1 ? '\0' : static_cast<char>('a' + rng() % 2);
      }
      appendItemNumber(i, k);
      original.push_back(k);
    }
    std::vector<std::string> expected = original;
    std::sort(expected.begin(), expected.end(), byUnsignedBytes);
    SortKeys keys = keysOf(original);
    std::vector<int> passes;
    shellSort(keys, [&](int pass) { passes.push_back(pass); });
    EXPECT_EQ(keysIn(keys), expected) << "n = " << n;
    for (int k = 1; k <= n; ++k)
      EXPECT_EQ(std::string(keys.key(k)), original[static_cast<size_t>(keys.place(k) - 1)]);
    EXPECT_EQ(keys.places().size(), static_cast<size_t>(n));
    std::vector<int> counted;
    for (size_t p = 1; p <= shellGaps(n).size(); ++p) counted.push_back(static_cast<int>(p));
    EXPECT_EQ(passes, counted) << "n = " << n;
  }
}

TEST(ShellSort, BytesCompareUnsignedAndPrefixesFirst) {
  const std::vector<std::string> cases[] = {
      {std::string("\xFF", 1), std::string("\x01", 1), std::string("\x01\x00", 2),
       std::string("\x80", 1)},
      // Equal in their first eight bytes (zeros where the shorter ends).
      {std::string("abcdefgh\x02", 9), std::string("abcdefgh\x01", 9), std::string("abcdefgh", 8),
       std::string("abcdefgh\x01\x00", 10)},
      {std::string("ab\0\0", 4), std::string("ab", 2), std::string("ab\0", 3),
       std::string("ab\0\x01", 4)},
  };
  const std::vector<int> expected[] = {{2, 3, 4, 1}, {3, 2, 4, 1}, {2, 3, 1, 4}};
  for (int c = 0; c < 3; ++c) {
    SortKeys keys = keysOf(cases[c]);
    keys.pass(1);
    EXPECT_EQ(keys.places(), expected[c]) << "case " << c;
  }
}

TEST(ShellSort, PassMessages) {
  EXPECT_EQ(std::string(kSortingText), "Sorting. Stand by . . . ");
  EXPECT_EQ(sortPassText(1), "Sorting. Stand by . . . [Sort pass 1]");
  EXPECT_EQ(sortPassText(6), "Sorting. Stand by . . . [Sort pass 6]");
}

TEST(ShellSort, OnePassWithAGap) {
  // Gap 2 sorts the odd and the even places each on their own.
  SortKeys keys = keysOf({"e", "d", "c", "b", "a"});
  keys.pass(2);
  EXPECT_EQ(keysIn(keys), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(keys.places(), (std::vector<int>{5, 4, 3, 2, 1}));
  keys = keysOf({"c", "z", "a", "y", "b"});
  keys.pass(2);
  EXPECT_EQ(keysIn(keys), (std::vector<std::string>{"a", "y", "b", "z", "c"}));
  EXPECT_EQ(keys.places(), (std::vector<int>{3, 4, 5, 2, 1}));
  EXPECT_EQ(keys.bytes(), 5u);
}

}  // namespace
}  // namespace plix
