// Tests of KEYWORD fields: one table of cell texts, clock readings and page
// numbers against the filled-in picture; which texts are fields.
#include "display/keyword.h"

#include <gtest/gtest.h>

#include <string>

#include "fake/fake_devices.h"
#include "machine/pc.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

// Checks how a cell text starting with KEYWORD( is turned into the text shown, with TODAY, TIME, #
// and the shorter codes filled in from a clock, the page number and the workspace's month names.
// isKeywordText decides whether a text is such a field; expandKeyword then works in place, so
// cellText is both its input and its result. The table drives most cases through a clock fixed per
// row, and the later tests cover changed month names, over-long results and the prefix test alone.
struct Case {
  const char* text;
  const char* date;  // MM-DD-YYYY
  const char* time;  // HH:MM:SS
  // Goes into pageNumber before the expansion; 0 shows as page 1, as the table's last "Page #" row
  // expects.
  int page;
  const char* shown;
};

// In the AM/PM mark the row's own letter does not count, just its style: P.M. at 08:04 gives A.M.,
// and am at 21:05 gives pm. A mark also switches the hour to 12-hour form, so HO gives 21 without
// one and 9 with one.
const Case kCases[] = {
    {"KEYWORD(TODAY)", "03-05-1990", "14:07:09", 1, "March 5, 1990"},
    {"KEYWORD(DATE)", "12-25-2001", "14:07:09", 1, "December 25, 2001"},
    {"keyword(today)", "03-05-1990", "14:07:09", 1, "March 5, 1990"},
    {"KEYWORD(TIME)", "03-05-1990", "14:07:09", 1, "2:07:09 PM"},
    {"KEYWORD(TIME)", "03-05-1990", "00:30:00", 1, "12:30:00 AM"},
    {"KEYWORD(TIME)", "03-05-1990", "09:05:00", 1, "9:05:00 AM"},
    {"KEYWORD(TIME)", "03-05-1990", "12:00:00", 1, "12:00:00 PM"},
    {"KEYWORD(HZ.MI)", "03-05-1990", "09:05:00", 1, "09.05"},
    {"KEYWORD(HO:MI)", "03-05-1990", "21:05:00", 1, "21:05"},  // no AM/PM: 24 hours
    {"KEYWORD(HO:MI am)", "03-05-1990", "21:05:00", 1, "9:05 pm"},
    {"KEYWORD(HZ:MN a.m.)", "03-05-1990", "08:04:00", 1, "08:04 a.m."},
    {"KEYWORD(HO P.M.)", "03-05-1990", "08:04:00", 1, "8 A.M."},
    {"KEYWORD(MONTH DZ)", "03-05-1990", "14:07:09", 1, "MARCH 05"},
    {"KEYWORD(Month DA)", "03-05-1990", "14:07:09", 1, "March 5"},
    {"KEYWORD(month)", "03-05-1990", "14:07:09", 1, "March"},
    {"KEYWORD(Mon)", "03-05-1990", "14:07:09", 1, "Mar"},
    {"KEYWORD(MON)", "03-05-1990", "14:07:09", 1, "MAR"},
    {"KEYWORD(MONT)", "09-05-1990", "14:07:09", 1, "SEPT"},
    {"KEYWORD(Mont)", "09-05-1990", "14:07:09", 1, "Sept"},
    {"KEYWORD(MO/DA/YR)", "03-05-1990", "14:07:09", 1, "3/5/90"},
    {"KEYWORD(MZ-DZ-YE)", "03-05-1990", "14:07:09", 1, "03-05-90"},
    {"KEYWORD(YEAR)", "03-05-2024", "14:07:09", 1, "2024"},
    {"KEYWORD(SE)", "03-05-1990", "14:07:09", 1, "09"},
    {"KEYWORD(Page #)", "03-05-1990", "14:07:09", 1, "Page 1"},
    {"KEYWORD(Page #)", "03-05-1990", "14:07:09", 12, "Page 12"},
    {"KEYWORD(Page #)", "03-05-1990", "14:07:09", 0, "Page 1"},
    {"KEYWORD(Second)", "03-05-1990", "14:07:09", 1, "09cond"},  // Se is the seconds
    {"KEYWORD(Day)", "03-05-1990", "14:07:09", 1, "5y"},         // Da is the day
    {"KEYWORD(", "03-05-1990", "14:07:09", 1, ""},
    {"KEYWORD()", "03-05-1990", "14:07:09", 1, ""},
    {"KEYWORD(Printed on TODAY at TIME, page #)", "03-05-1990", "14:07:09", 3,
     "Printed on March 5, 1990 at 2:07:09 PM, page 3"},
    {"KEYWORD(Am)", "03-05-1990", "14:07:09", 1, "Am"},           // mixed case is no AM form
    {"KEYWORD(xyz", "03-05-1990", "14:07:09", 1, "xyz"},          // no closing bracket
    {"KEYWORD(TODAY)", "13-05-1990", "14:07:09", 1, " 5, 1990"},  // no such month
};

TEST(ExpandKeyword, Table) {
  for (const Case& c : kCases) {
    TestPc t;
    FixedClock clock(c.date, c.time);
    // A second Pc over the same machine, differing in its clock; the result is read back through
    // t.ws, so both must reach the same workspace.
    Pc pc(*t.machine, t.keyboard, t.display, t.printer, clock, *t.pc.fs);
    t.ws.pageNumber = static_cast<int16_t>(c.page);
    t.ws.cellText = c.text;
    ASSERT_TRUE(isKeywordText(t.ws.cellText.view())) << c.text;
    expandKeyword(pc);
    EXPECT_EQ(t.ws.cellText.str(), c.shown) << c.text << " at " << c.date << " " << c.time;
    // Holds for the odd rows too: month 13 and a missing closing bracket leave gaps in the text
    // but raise no error.
    EXPECT_EQ(t.ws.errCode, 0);
  }
}

// Index 3 is March, so the names count from 1. The short form is cut from the full name, Maerz
// giving Mae, and the capitals are made from it as well.
TEST(ExpandKeyword, TheMonthNamesAreTheWorkspaces) {
  TestPc t;
  t.ws.monthName[3] = "Maerz";
  t.ws.cellText = "KEYWORD(MONTH Month Mon)";
  expandKeyword(t.pc);  // the test clock: 03-05-1990 14:07:09
  EXPECT_EQ(t.ws.cellText.str(), "MAERZ Maerz Mae");
}

// The picture itself fits, with 8 + 40 * 5 = 208 characters, but each TODAY grows to the 13 of
// "March 5, 1990", 520 in all. The result stops at 255, which is 19 whole dates and 8 characters
// of the next.
TEST(ExpandKeyword, ALongPictureIsCutToTheTextLength) {
  TestPc t;
  std::string text = "KEYWORD(";
  for (int i = 0; i < 40; ++i) text += "TODAY";
  t.ws.cellText = text;
  expandKeyword(t.pc);
  EXPECT_EQ(t.ws.cellText.size(), 255);
  EXPECT_EQ(t.ws.cellText.str().substr(0, 26), "March 5, 1990March 5, 1990");
}

// The opening bracket belongs to the prefix and case is ignored, but nothing may stand before it.
// No closing bracket is asked for.
TEST(IsKeywordText, FirstLetterAndPrefix) {
  EXPECT_TRUE(isKeywordText("KEYWORD("));
  EXPECT_TRUE(isKeywordText("kEyWoRd(x)"));
  EXPECT_FALSE(isKeywordText("KEYWORD"));
  EXPECT_FALSE(isKeywordText(" KEYWORD(x)"));
  EXPECT_FALSE(isKeywordText("KEYWORDS(x)"));
  EXPECT_FALSE(isKeywordText(""));
}

}  // namespace
}  // namespace plix
