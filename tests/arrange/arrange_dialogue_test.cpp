// Tests of the Arrange dialogue, typed key by key: the prompts and the
// command path at each depth, the defaults, the back key and Esc, the reset
// of later answers, refused answers, ranges, and the sort they start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arrange/arrange.h"
#include "dos/bios.h"
#include "tests/arrange/arrange_fixture.h"

namespace plix {
namespace {

using arrangetest::SheetTest;
using arrangetest::Typist;
using Lines = std::vector<std::string>;

constexpr int kAbort2 = 3;  // Ctrl-C

class Dialogue : public SheetTest {
 protected:
  // Column A holds 2, 3, 1 in rows 1 to 3; column B c, a, b; column C the
  // row numbers.
  void SetUp() override {
    SheetTest::SetUp();
    const char* a[] = {"2", "3", "1"};
    const char* b[] = {"c", "a", "b"};
    for (int r = 1; r <= 3; ++r) {
      putValue(1, r, a[r - 1]);
      putText(2, r, b[r - 1]);
      putValue(3, r, std::to_string(r));
    }
    ws.sheetChanged = ws.falseValue;
    bells = t.machine->pc.bellCount;
  }

  // At each key typed, the prompt the user saw: the message number (or the message text) and
  // the entry row behind the coordinate corner.
  Lines prompts() const {
    Lines out;
    for (const Typist::Prompt& p : typist.seen) {
      std::string message = p.message;
      const size_t at = message.find("Message ");
      if (at != std::string::npos) {
        message = message.substr(at + 8);
        message = message.substr(0, message.find(' '));
      }
      const std::string entry = p.entry.size() > 6 ? p.entry.substr(6) : "";
      out.push_back(message + " " + entry);
    }
    return out;
  }

  int bellsRung() const { return static_cast<uint8_t>(t.machine->pc.bellCount - bells); }

  // Column C, rows 1..3: where the rows went.
  Lines order() { return column(3, 1, 3); }

  uint8_t bells = 0;
};

const Lines kUnsorted = {"V:1", "V:2", "V:3"};

TEST_F(Dialogue, DefaultsAllTheWay) {
  typist.text("C");
  typist.enter();  // key 1: the current cell's column, A
  typist.enter();  // Ascending
  typist.enter();  // no key 2: sort
  ARRANGE(person);
  EXPECT_EQ(prompts(),
            (Lines{"74 /Arrange,Column", "75 /Arrange,Column,A", "77 /Arrange,Column,A,Ascending",
                   "78 /Arrange,Column,A,Ascending,"}));
  EXPECT_EQ(order(), (Lines{"V:3", "V:1", "V:2"}));
  EXPECT_EQ(typist.pending(), 0u);
  EXPECT_TRUE(isTrue(ws, ws.sheetChanged));
  EXPECT_TRUE(isTrue(ws, ws.recomputePending));
  EXPECT_EQ(ws.redrawPending, 1);
  EXPECT_EQ(bellsRung(), 0);
  // The path of the answers stays on the entry row while sorting.
  EXPECT_EQ(Typist::rowText(*t.machine, ws.entryRow).substr(6), "/Arrange,Column,A,Ascending,");
  EXPECT_NE(Typist::rowsText(*t.machine, ws.messageRow, 2).find("Adjusting formulas"),
            std::string::npos);
}

TEST_F(Dialogue, EnterAndTheAcceptKeyTakeTheDefaults) {
  for (const char* accept : {"\r", ","}) {
    SetUp();
    typist.seen.clear();
    typist.text(accept);  // Column
    typist.text("B");     // key 1 B: over the default A
    typist.text(accept);
    typist.text(accept);  // Ascending
    typist.text(accept);  // no key 2
    ARRANGE(person);
    EXPECT_EQ(prompts().back(), "78 /Arrange,Column,B,Ascending,") << int(accept[0]);
    EXPECT_EQ(order(), (Lines{"V:2", "V:3", "V:1"})) << int(accept[0]);  // a, b, c
  }
}

TEST_F(Dialogue, LowerCaseAnswersCountAsCapitals) {
  typist.text("c");
  typist.text("b");
  typist.enter();
  typist.text("d");
  typist.enter();
  ARRANGE(person);
  EXPECT_EQ(prompts().back(), "78 /Arrange,Column,B,Descending,");
  EXPECT_EQ(order(), (Lines{"V:1", "V:3", "V:2"}));  // c, b, a
}

TEST_F(Dialogue, RowDirectionTakesTheCurrentRow) {
  ws.curRow = 2;
  ws.curCol = 3;
  typist.text("R");
  typist.enter();  // key 1: row 2 (3, a, 2)
  typist.text("D");
  typist.enter();
  ARRANGE(person);
  EXPECT_EQ(prompts(), (Lines{"74 /Arrange,Column", "76 /Arrange,Row,2",
                              "77 /Arrange,Row,2,Ascending", "79 /Arrange,Row,2,Descending,"}));
  // Columns by row 2 descending: the text first, then 3, then 2.
  EXPECT_EQ(row(2, 1, 3), (Lines{"T:a", "V:3", "V:2"}));
  EXPECT_EQ(row(1, 1, 3), (Lines{"T:c", "V:2", "V:1"}));
}

TEST_F(Dialogue, ColumnDefaultFromTwoLetterColumns) {
  ws.curCol = 28;
  typist.text("C");
  typist.esc();
  typist.esc();
  ARRANGE(person);
  EXPECT_EQ(prompts(),
            (Lines{"74 /Arrange,Column", "75 /Arrange,Column,AB", "74 /Arrange,Column"}));
}

TEST_F(Dialogue, EscOrBackAtTheFirstQuestionLeaves) {
  for (int key : {27, 8, kAbort2}) {
    SetUp();
    typist.seen.clear();
    typist.key(key);
    ARRANGE(person);
    EXPECT_EQ(prompts(), (Lines{"74 /Arrange,Column"})) << key;
    EXPECT_EQ(order(), kUnsorted);
    EXPECT_FALSE(isTrue(ws, ws.sheetChanged));
    EXPECT_EQ(typist.pending(), 0u);
  }
}

TEST_F(Dialogue, EscLaterStartsAgainWithEveryAnswerReset) {
  typist.text("R");
  typist.enter();
  typist.text("D");
  typist.esc();  // at key 2
  typist.text("C");
  typist.enter();
  typist.esc();    // at the order
  typist.enter();  // Column again
  typist.text("B");
  typist.esc();  // in the key field
  typist.enter();
  typist.enter();
  typist.enter();
  typist.enter();
  ARRANGE(person);
  EXPECT_EQ(prompts(),
            (Lines{"74 /Arrange,Column", "76 /Arrange,Row,1", "77 /Arrange,Row,1,Ascending",
                   "79 /Arrange,Row,1,Descending,", "74 /Arrange,Column", "75 /Arrange,Column,A",
                   "77 /Arrange,Column,A,Ascending", "74 /Arrange,Column", "75 /Arrange,Column,A",
                   "75 /Arrange,Column,B", "74 /Arrange,Column", "75 /Arrange,Column,A",
                   "77 /Arrange,Column,A,Ascending", "78 /Arrange,Column,A,Ascending,"}));
  EXPECT_EQ(order(), (Lines{"V:3", "V:1", "V:2"}));
}

TEST_F(Dialogue, TheBackKeyStepsBackAndShowsTheAnswers) {
  typist.text("C");
  typist.text("B");
  typist.enter();
  typist.text("D");
  typist.back();   // key 2 -> order 1
  typist.back();   // order 1 -> key 1
  typist.enter();  // B again
  typist.enter();  // keeps Descending
  typist.enter();  // no key 2
  ARRANGE(person);
  EXPECT_EQ(prompts(),
            (Lines{"74 /Arrange,Column", "75 /Arrange,Column,A", "75 /Arrange,Column,B",
                   "77 /Arrange,Column,B,Ascending", "78 /Arrange,Column,B,Descending,",
                   "77 /Arrange,Column,B,Descending", "75 /Arrange,Column,B",
                   "77 /Arrange,Column,B,Descending", "78 /Arrange,Column,B,Descending,"}));
  EXPECT_EQ(order(), (Lines{"V:1", "V:3", "V:2"}));  // c, b, a
}

TEST_F(Dialogue, AnotherFirstAnswerResetsTheLaterOnes) {
  typist.text("C");
  typist.text("B");
  typist.enter();
  typist.text("D");
  typist.text("C");
  typist.enter();  // key 2 C
  typist.back();   // order 2 -> key 2
  typist.back();   // key 2 -> order 1
  typist.back();   // -> key 1
  typist.back();   // -> the first question, which shows Column
  typist.text("R");
  typist.enter();  // key 1 = the current row, 1
  typist.enter();  // the order was reset: Ascending
  typist.esc();
  typist.esc();
  ARRANGE(person);
  const Lines seen = prompts();
  ASSERT_EQ(seen.size(), 15u);
  EXPECT_EQ(seen[6], "77 /Arrange,Column,B,Descending,C,Ascending");
  EXPECT_EQ(seen[7], "78 /Arrange,Column,B,Descending,C");
  EXPECT_EQ(seen[8], "77 /Arrange,Column,B,Descending");
  EXPECT_EQ(seen[9], "75 /Arrange,Column,B");
  EXPECT_EQ(seen[10], "74 /Arrange,Column");
  EXPECT_EQ(seen[11], "76 /Arrange,Row,1");
  EXPECT_EQ(seen[12], "77 /Arrange,Row,1,Ascending");
  EXPECT_EQ(seen[13], "79 /Arrange,Row,1,Ascending,");
  EXPECT_EQ(order(), kUnsorted);
}

TEST_F(Dialogue, TheSameFirstAnswerKeepsTheLaterOnes) {
  typist.text("C");
  typist.text("B");
  typist.enter();
  typist.text("D");
  typist.back();
  typist.back();
  typist.back();
  typist.text("C");  // the same: key 1 is the current cell's column again
  typist.enter();
  typist.enter();  // Descending is kept
  typist.enter();
  ARRANGE(person);
  const Lines seen = prompts();
  ASSERT_EQ(seen.size(), 11u);
  EXPECT_EQ(seen[7], "74 /Arrange,Column");
  EXPECT_EQ(seen[8], "75 /Arrange,Column,A");
  EXPECT_EQ(seen[9], "77 /Arrange,Column,A,Descending");
  EXPECT_EQ(seen[10], "78 /Arrange,Column,A,Descending,");
  EXPECT_EQ(order(), (Lines{"V:2", "V:1", "V:3"}));  // 3, 2, 1
}

TEST_F(Dialogue, RefusedKeyOneRingsAndAsksAgain) {
  struct Case {
    const char* direction;
    const char* answer;
  };
  const Case cases[] = {
      {"C", "1"},     {"C", "#B"},        {"C", " "},        {"R", "0"},    {"R", "257"},
      {"R", "AB"},    {"R", "ABC"},       {"R", "X"},        {"R", "-3"},   {"C", "C3:A1"},
      {"C", "A3.A1"}, {"C", "A1:IV1"},    {"C", "A1:A300"},  {"C", "A1:B"}, {"C", "A1."},
      {"R", "B1:A2"}, {"C", "NOLF:NOLF"}, {"C", "A1:B2:C3"},
  };
  for (const Case& c : cases) {
    SetUp();
    typist.seen.clear();
    typist.text(c.direction);
    typist.key(256 + 117);  // Ctrl-End: blank the default from the cursor on
    typist.text(c.answer);
    typist.enter();
    typist.esc();  // the same prompt again: leave it
    typist.esc();
    ARRANGE(person);
    const std::string path = *c.direction == 'C' ? " /Arrange,Column," : " /Arrange,Row,";
    // A range refused says why: reversed (20) or no range of this sheet (19).
    const std::string answer = c.answer;
    const bool range = answer.find_first_of(":.") != std::string::npos;
    const bool reversed = answer == "C3:A1" || answer == "A3.A1" || answer == "B1:A2";
    const std::string number = reversed ? "20" : range ? "19" : *c.direction == 'C' ? "75" : "76";
    const Lines seen = prompts();
    ASSERT_GE(seen.size(), 2u) << c.answer;
    EXPECT_EQ(seen[seen.size() - 2], number + path + std::string(trimBlanks(c.answer))) << c.answer;
    EXPECT_EQ(bellsRung(), 1) << c.answer;
    EXPECT_EQ(order(), kUnsorted) << c.answer;
    EXPECT_EQ(typist.pending(), 0u) << c.answer;
  }
}

TEST_F(Dialogue, RefusedLaterKeysAndOneKeyAnswers) {
  typist.text("X");  // not R or C
  typist.text("C");
  typist.enter();
  typist.text("Q");  // not A or D
  typist.enter();
  typist.text("1");  // key 2 must be a column name
  typist.enter();
  typist.back();  // the field again with "1": back to the order
  typist.esc();
  typist.esc();
  ARRANGE(person);
  EXPECT_EQ(prompts(), (Lines{"74 /Arrange,Column", "74 /Arrange,Column", "75 /Arrange,Column,A",
                              "77 /Arrange,Column,A,Ascending", "77 /Arrange,Column,A,Ascending",
                              "78 /Arrange,Column,A,Ascending,", "78 /Arrange,Column,A,Ascending,1",
                              "78 /Arrange,Column,A,Ascending,1", "77 /Arrange,Column,A,Ascending",
                              "74 /Arrange,Column"}));
  EXPECT_EQ(bellsRung(), 3);
  EXPECT_EQ(order(), kUnsorted);
}

TEST_F(Dialogue, RowKeyFieldsDropLettersAndKeepTheirWidth) {
  // Row 12 as key 2, typed with its column letters.
  putValue(1, 12, "5");
  putValue(2, 12, "5");
  putValue(3, 12, "4");
  typist.text("R");
  typist.key(256 + 117);
  typist.text("12");
  typist.enter();
  typist.enter();
  typist.text("AB12");
  typist.text("3");  // a fifth character does not fit the field: the bell
  typist.enter();
  typist.enter();
  typist.enter();  // no key 3
  ARRANGE(person);
  const Lines seen = prompts();
  EXPECT_EQ(seen.back(), "83 /Arrange,Row,12,Ascending,AB12,Ascending,");
  EXPECT_EQ(bellsRung(), 1);
  // Columns by row 12 (5, 5, 4), twice: C first, then A and B as they were.
  EXPECT_EQ(row(12, 1, 3), (Lines{"V:4", "V:5", "V:5"}));
  EXPECT_EQ(row(1, 1, 3), (Lines{"V:1", "V:2", "T:c"}));
}

TEST_F(Dialogue, ColumnNamesKeepTwoCharacters) {
  putValue(28, 1, "9");
  putValue(28, 2, "7");
  putValue(28, 3, "8");
  typist.text("C");
  typist.text("ABC");  // column AB
  typist.enter();
  typist.enter();
  typist.text("B7");  // key 2: column B, the 7 is ignored
  typist.enter();
  typist.enter();
  typist.enter();
  ARRANGE(person);
  EXPECT_EQ(prompts().back(), "80 /Arrange,Column,AB,Ascending,B7,Ascending,");
  EXPECT_EQ(order(), (Lines{"V:2", "V:3", "V:1"}));  // 7, 8, 9
}

TEST_F(Dialogue, ThreeKeys) {
  // Ties in A broken by B descending, then C descending.
  ZAP(pc);
  const char* rows[][3] = {{"1", "'x", "1"}, {"1", "'y", "2"}, {"1", "'x", "3"}, {"0", "'z", "4"}};
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 3; ++c) put(c, r, rows[r - 1][c - 1]);
  typist.text("C");
  typist.enter();
  typist.enter();
  typist.text("B");
  typist.enter();
  typist.text("D");
  typist.text("C");
  typist.enter();
  typist.text("D");
  ARRANGE(person);
  EXPECT_EQ(prompts().back(), "77 /Arrange,Column,A,Ascending,B,Descending,C,Ascending");
  EXPECT_EQ(Typist::rowText(*t.machine, ws.entryRow).substr(6),
            "/Arrange,Column,A,Ascending,B,Descending,C,Descending,");
  EXPECT_EQ(column(3, 1, 4), (Lines{"V:4", "V:2", "V:3", "V:1"}));
  EXPECT_EQ(typist.pending(), 0u);
}

TEST_F(Dialogue, RangeAnswers) {
  putValue(1, 4, "0");
  putValue(3, 4, "4");
  // Rows 2 to 4 by column A, given as a range with a point.
  typist.text("C");
  typist.key(256 + 117);
  typist.text("A2.B4");
  typist.enter();
  typist.enter();
  typist.enter();
  ARRANGE(person);
  EXPECT_EQ(prompts().back(), "78 /Arrange,Column,A2.B4,Ascending,");
  EXPECT_EQ(column(3, 1, 4), (Lines{"V:1", "V:4", "V:3", "V:2"}));

  // Columns B and C by row 1, given by their range: column A stays.
  ZAP(pc);
  putValue(1, 1, "9");
  putValue(2, 1, "8");
  putValue(3, 1, "7");
  typist.seen.clear();
  typist.text("R");
  typist.key(256 + 117);
  typist.text("B1:C3");
  typist.enter();
  typist.enter();
  typist.enter();
  ARRANGE(person);
  EXPECT_EQ(prompts().back(), "79 /Arrange,Row,B1:C3,Ascending,");
  EXPECT_EQ(row(1, 1, 3), (Lines{"V:9", "V:7", "V:8"}));
}

TEST_F(Dialogue, AnEmptySpanEndsWithoutChanges) {
  ws.firstScrollRow = 4;  // the titles cover every used row
  typist.text("C");
  typist.enter();
  typist.enter();
  typist.enter();
  ARRANGE(person);
  EXPECT_EQ(order(), kUnsorted);
  EXPECT_FALSE(isTrue(ws, ws.sheetChanged));
  EXPECT_FALSE(isTrue(ws, ws.recomputePending));
}

TEST_F(Dialogue, TooLittleMemoryThroughTheCommand) {
  typist.text("C");
  typist.enter();
  typist.enter();
  typist.enter();
  typist.text("x");  // for message 127
  ArrangeOptions small;
  small.keyMemory = 1000;
  runArrange(person, small);
  EXPECT_EQ(prompts().back().substr(0, 4), "127 ");
  EXPECT_EQ(order(), kUnsorted);
  EXPECT_FALSE(isTrue(ws, ws.sheetChanged));
  EXPECT_EQ(bellsRung(), 1);
}

}  // namespace
}  // namespace plix
