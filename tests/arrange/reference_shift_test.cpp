// Tests of rewriting reference tokens: rows and columns inside the sorted
// span follow their entries, everything else stays, byte by byte.
#include "arrange/reference_shift.h"

#include <gtest/gtest.h>

#include <string>

#include "formula/compiled_form.h"
#include "base/text.h"
#include "sheet/token.h"

namespace plix {
namespace {

// Rows 5..9 sorted so that row 5 went to 9, 6 to 5, 7 to 8, 8 to 6, 9 to 7.
ReferenceShift rowsFiveToNine() {
  ReferenceShift s;
  s.columns = false;
  s.first = 5;
  s.last = 9;
  s.newPlace = {9, 5, 8, 6, 7};
  return s;
}

ReferenceShift columnsTwoToFour() {
  ReferenceShift s;
  s.columns = true;
  s.first = 2;
  s.last = 4;
  s.newPlace = {4, 2, 3};  // B to D, C to B, D to C
  return s;
}

std::string ref(int col, int row) { return referenceToken(col, row); }

std::string shiftedText(const std::string& text, const ReferenceShift& s) {
  Text t(text);
  shiftEntryText(t, s);
  return t.str();
}

TEST(ReferenceShift, Moved) {
  const ReferenceShift s = rowsFiveToNine();
  EXPECT_EQ(s.moved(4), 4);
  EXPECT_EQ(s.moved(5), 9);
  EXPECT_EQ(s.moved(7), 8);
  EXPECT_EQ(s.moved(9), 7);
  EXPECT_EQ(s.moved(10), 10);
  EXPECT_EQ(s.moved(-1), -1);
}

TEST(ReferenceShift, EntryTextRows) {
  const ReferenceShift s = rowsFiveToNine();
  struct Case {
    std::string before, after;
  };
  const Case cases[] = {
      {ref(2, 7) + "+1", ref(2, 8) + "+1"},
      {"SUM(" + ref(2, 5) + ":" + ref(2, 9) + ")", "SUM(" + ref(2, 9) + ":" + ref(2, 7) + ")"},
      {ref(1, 4) + "*" + ref(1, 10), ref(1, 4) + "*" + ref(1, 10)},
      {ref(255, 6), ref(255, 5)},
      // A keyword token (column 0, row -1 = FF FF) is no reference, and its
      // FF bytes start no token.
      {keywordToken(1, 0) + ref(3, 5), keywordToken(1, 0) + ref(3, 9)},
      {keywordToken(4, 12) + "x", keywordToken(4, 12) + "x"},
      // Bytes inside a token are never read as the start of another: here
      // an FF row byte followed by 07 00 would read as a row 7.
      {keywordToken(1, 0) + std::string("\x02\x07\x00", 3),
       keywordToken(1, 0) + std::string("\x02\x07\x00", 3)},
      {ref(1, 0x06FF) + std::string("\x07\x00", 2), ref(1, 0x06FF) + std::string("\x07\x00", 2)},
      // A marker with fewer than three bytes behind it stays as it is.
      {"A" + std::string("\xFF\x02\x07", 3), "A" + std::string("\xFF\x02\x07", 3)},
      {ref(2, 6) + std::string("\xFF", 1), ref(2, 5) + std::string("\xFF", 1)},
      {"", ""},
      {"plain text", "plain text"},
  };
  for (const Case& c : cases) {
    const std::string got = shiftedText(c.before, s);
    EXPECT_EQ(got, c.after);
    EXPECT_EQ(got.size(), c.before.size());
  }
}

TEST(ReferenceShift, RowsAboveTheLimitsOfAByte) {
  ReferenceShift s;
  s.first = 250;
  s.last = 260;
  s.newPlace = {260, 259, 258, 257, 256, 255, 254, 253, 252, 251, 250};
  EXPECT_EQ(shiftedText(ref(1, 255), s), ref(1, 255));
  EXPECT_EQ(shiftedText(ref(1, 256), s), ref(1, 254));
  EXPECT_EQ(shiftedText(ref(1, 250), s), ref(1, 260));
}

TEST(ReferenceShift, EntryTextColumns) {
  const ReferenceShift s = columnsTwoToFour();
  EXPECT_EQ(shiftedText(ref(2, 1) + "-" + ref(3, 200) + "-" + ref(5, 3),
                        s),
            ref(4, 1) + "-" + ref(2, 200) + "-" + ref(5, 3));
  // The row bytes are never read as a column.
  EXPECT_EQ(shiftedText(ref(1, 0x0203), s), ref(1, 0x0203));
}

TEST(ReferenceShift, CompiledFormSkipsTheConstants) {
  const ReferenceShift s = rowsFiveToNine();
  // -1 x 10^62 has FF as its first byte: a constant is never read as tokens.
  const std::string constant("\xFF\x10\xFF\x07\x05\x00\x00\x00", 8);
  const std::string program = ref(2, 7) + fml::constantToken(1) + "+";
  Text form(std::string("\x01", 1) + constant + program);
  shiftCompiledForm(form, s);
  EXPECT_EQ(form.str(),
            std::string("\x01", 1) + constant + ref(2, 8) + fml::constantToken(1) + "+");

  // Without constants the program starts at byte 1.
  Text bare(ref(2, 5) + ref(2, 9) + "\x84");
  shiftCompiledForm(bare, s);
  EXPECT_EQ(bare.str(), ref(2, 9) + ref(2, 7) + "\x84");

  // A constant token's index (column 0) stays, even where it lies in the span.
  Text constants(std::string("\x02", 1) + std::string(16, '\x11') + fml::constantToken(6) +
                 fml::constantToken(2) + "*");
  const std::string before = constants.str();
  shiftCompiledForm(constants, s);
  EXPECT_EQ(constants.str(), before);

  // A form cut short inside its constants changes nothing.
  Text cut(std::string("\x03", 1) + std::string("\xFF\x02\x07\x00", 4));
  const std::string cutBefore = cut.str();
  shiftCompiledForm(cut, s);
  EXPECT_EQ(cut.str(), cutBefore);

  Text empty;
  shiftCompiledForm(empty, s);
  EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace plix
