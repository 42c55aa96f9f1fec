// Tests of CELRANGE (askRange) and CELCOORD (showCoordinate): answers typed
// at the range prompt, the refusals with messages 19 and 20, leaving with Esc
// and the back key, and the coordinate in the corner of the entry row.
#include "sheet/celrange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/bios.h"
#include "posix/key_script.h"
#include "sheet/celcoord.h"
#include "sheet/token.h"
#include "tests/support/prompt_keyboard.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"
#include "ui/message_rows.h"
#include "ui/prtscrn.h"
#include "workspace/start_values.h"

namespace plix {
namespace {

using namespace keycode;

// The user types each key only once the program waits for it, so that every
// prompt shows its pending message first.
using testsupport::PromptKeyboard;
using testsupport::rowOf;

// The range as "c1,r1:c2,r2", or the word it holds.
std::string rangeOf(const Text& range) {
  // The four numbers are read only after readRange succeeds. A range holding a word such as ALL,
  // VALUES or the "untouched" marker fails there and comes back as its own text, so one expected
  // string covers both kinds of result.
  int c1, r1, c2, r2;
  if (!readRange(range.view(), &c1, &r1, &c2, &r2)) return range.str();
  return std::to_string(c1) + "," + std::to_string(r1) + ":" + std::to_string(c2) + "," +
         std::to_string(r2);
}

// Screen columns count from 1 and string positions from 0, hence the kStartCol - 1 in the substr
// calls below.
constexpr int kStartCol = 16;  // where the answer field begins

// One prompt session on a test machine. The member order matters: pc is built from t and keys, and
// ws refers into t, so both must be declared before them.
struct Prompt {
  TestPc t;
  PromptKeyboard keys;
  Pc pc;
  Workspace& ws;

  // The values set here decide the expected results: 64 columns and 256 rows make BL256 the last
  // valid cell (BL = 2 * 26 + 12 = 64), and the current cell 3,7 is the C7 that an empty answer
  // yields. The "untouched" marker shows whether askRange stored a range at all.
  explicit Prompt(std::string_view script)
      : keys(script), pc(*t.machine, keys, t.display, t.printer, t.clock, *t.pc.fs), ws(t.ws) {
    biosSetVideoMode(pc, 3);
    ws.maxCols = 64;
    ws.maxRows = 256;
    ws.usedCols = 5;
    ws.usedRows = 9;
    ws.curCol = 3;
    ws.curRow = 7;
    ws.range = "untouched";
    // workText carries the default into the prompt and the answer out of it, so a test that wants
    // a default sets it after construction and before run().
    ws.workText.clear();
    ws.scrRow = ws.entryRow;
    ws.scrCol = kStartCol;
  }
  void run() { askRange(pc); }
  // The messages 19 and 20 as they appeared in the first message row, one
  // entry each time the row changed to show one of them.
  std::vector<int> messagesSeen() const {
    std::vector<int> seen;
    std::string before;
    for (const std::string& s : keys.screens) {
      const std::string line = rowOf(s, ws.messageRow);
      // A message stays on the row over several key waits, so an unchanged row is skipped and one
      // refusal counts once. Two equal refusals with no change of the row between them would also
      // count as one.
      if (line == before) continue;
      before = line;
      for (int n : {19, 20})
        if (line.find(missingMessageText(n)) != std::string::npos) seen.push_back(n);
    }
    return seen;
  }
  std::string entryRow() const { return rowOf(screenText(*t.machine, 25), ws.entryRow); }
};

struct RangeCase {
  const char* script;
  const char* defaultAnswer;
  bool allowValues;
  const char* range;  // rangeOf(range) at the end
  int cmdKey;
  // An accepted answer comes back without surrounding blanks, while leaving with Esc or the back
  // key gives the whole field, padded to 13 characters.
  const char* answer;  // workText at the end
  std::vector<int> messages;
};

// Message 20 stands for corners in the wrong order, in either direction: A3:C1 has its columns in
// order but not its rows. The other refusals give 19. After a refusal the cursor is at the start
// of the field, so {Ctrl+End} clears the old text before a new answer. With B2:C3, four tabs reach
// the last 3, which is cleared and replaced by 4. {BS} moves back without erasing and leaves the
// prompt only from the first position, so B{BS}{BS} still returns the B.
const RangeCase kCases[] = {
    {"A5{Enter}", "", false, "1,5:1,5", kEnter, "A5", {}},
    {"{Enter}", "", false, "3,7:3,7", kEnter, "C7", {}},  // the current cell
    {"B2:D9{Enter}", "", false, "2,2:4,9", kEnter, "B2:D9", {}},
    {"A1.C3{Enter}", "", false, "1,1:3,3", kEnter, "A1.C3", {}},
    {"A1:A1{Enter}", "", false, "1,1:1,1", kEnter, "A1:A1", {}},
    {"BL256{Enter}", "", false, "64,256:64,256", kEnter, "BL256", {}},
    {" A5{Enter}", "", false, "1,5:1,5", kEnter, "A5", {}},
    {"ALL{Enter}", "", false, "ALL", kEnter, "ALL", {}},
    {"VALUES{Enter}", "", true, "VALUES", kEnter, "VALUES", {}},
    {"{Enter}", "B2:C3", false, "2,2:3,3", kEnter, "B2:C3", {}},  // the default taken
    {"{Tab}{Tab}{Tab}{Tab}{Ctrl+End}4{Enter}", "B2:C3", false, "2,2:3,4", kEnter, "B2:C4", {}},
    // Refused answers; the field comes back with the text typed.
    {"VALUES{Enter}{Esc}", "", false, "untouched", kEsc, "VALUES       ", {19}},
    {"C3:A1{Enter}{Esc}", "", false, "untouched", kEsc, "C3:A1        ", {20}},
    {"A3:C1{Enter}{Esc}", "", false, "untouched", kEsc, "A3:C1        ", {20}},
    {"C3:A1{Enter}{Ctrl+End}A1:C3{Enter}", "", false, "1,1:3,3", kEnter, "A1:C3", {20}},
    {"A300{Enter}{Esc}", "", false, "untouched", kEsc, "A300         ", {19}},
    {"BM1{Enter}{Esc}", "", false, "untouched", kEsc, "BM1          ", {19}},
    {"IV1{Enter}{Esc}", "", false, "untouched", kEsc, "IV1          ", {19}},
    {"A1:B{Enter}{Esc}", "", false, "untouched", kEsc, "A1:B         ", {19}},
    {"A1:{Enter}{Esc}", "", false, "untouched", kEsc, "A1:          ", {19}},
    {"A1-B2{Enter}{Esc}", "", false, "untouched", kEsc, "A1-B2        ", {19}},
    {"a1{Enter}{Esc}", "", false, "untouched", kEsc, "a1           ", {19}},
    {"hello{Enter}{Esc}", "", false, "untouched", kEsc, "hello        ", {19}},
    {"all{Enter}{Esc}", "", false, "untouched", kEsc, "all          ", {19}},
    {"A1:B2C{Enter}{Esc}", "", false, "untouched", kEsc, "A1:B2C       ", {19}},
    {"NOLF:NOLF{Enter}{Esc}", "", false, "untouched", kEsc, "NOLF:NOLF    ", {19}},
    {"A300{Enter}C3:A1{Enter}{Ctrl+End}B1{Enter}", "", false, "2,1:2,1", kEnter, "B1", {19, 20}},
    // Leaving.
    {"{Esc}", "", false, "untouched", kEsc, "             ", {}},
    {"{BS}", "A1", false, "untouched", kLeft, "A1           ", {}},
    {"B{BS}{BS}", "", false, "untouched", kLeft, "B            ", {}},
};

TEST(AskRange, Answers) {
  for (const RangeCase& c : kCases) {
    SCOPED_TRACE(c.script);
    Prompt p(c.script);
    p.ws.workText = std::string_view(c.defaultAnswer);
    p.ws.allowValues = c.allowValues ? 1 : 0;
    p.run();
    EXPECT_EQ(rangeOf(p.ws.range), c.range);
    EXPECT_EQ(p.ws.cmdKey, c.cmdKey);
    EXPECT_EQ(p.ws.workText.str(), c.answer);
    EXPECT_EQ(p.messagesSeen(), c.messages);
    // No key may be left over: a prompt that ended too early, for instance by accepting an answer
    // it should refuse, would leave the rest of the script pending.
    EXPECT_EQ(p.keys.pending(), 0u);
  }
}

TEST(AskRange, ShowsTheDefaultInAThirteenCharacterField) {
  Prompt p("{Enter}");
  p.ws.workText = "B2:C3";
  // The 64 characters start at column 1 and so run through the answer field and beyond it, which
  // lets the row check show that the prompt blanks what was there.
  p.ws.prtText = std::string(64, 'x');  // something already on the row
  p.ws.scrCol = 1;
  printEntry(p.pc);
  p.ws.scrCol = kStartCol;
  p.run();
  ASSERT_EQ(p.keys.screens.size(), 1u);
  const std::string row = rowOf(p.keys.screens[0], p.ws.entryRow);
  // Five characters and 80 - 16 - 4 = 60 blanks fill columns 16 to 80, so the row must be clear to
  // its end and not just over the 13 columns of the field.
  EXPECT_EQ(row.substr(kStartCol - 1), "B2:C3" + std::string(80 - kStartCol - 4, ' '));
  EXPECT_EQ(p.ws.inputCol, kStartCol);
}

TEST(AskRange, CutsALongDefaultToTheField) {
  Prompt p("{Esc}");
  // Sixteen letters go in and the first thirteen, A to M, remain.
  p.ws.workText = "ABCDEFGHIJKLMNOP";
  p.run();
  EXPECT_EQ(p.ws.workText, "ABCDEFGHIJKLM");
}

TEST(AskRange, EchoesTheAnswerWithAComma) {
  Prompt p("   B2:C3{Enter}");
  p.run();
  // This reads the screen after run() has returned, not one saved at a key wait. The leading
  // blanks are gone, and the comma follows the answer directly: 6 characters and 59 blanks reach
  // column 80.
  EXPECT_EQ(p.entryRow().substr(kStartCol - 1), "B2:C3," + std::string(80 - kStartCol - 5, ' '));
  EXPECT_EQ(videoAttr(*p.t.machine, p.ws.entryRow, kStartCol), p.ws.entryColor);
}

TEST(AskRange, ShowsTheRefusedTextAsTheNewDefault) {
  Prompt p("A300{Enter}{Esc}");
  p.run();
  ASSERT_EQ(p.keys.screens.size(), 6u);  // A, 3, 0, 0, Enter, Esc
  // Screens are saved as the program waits for a key, so index 5 is the state before Esc is
  // handled, with the refused text back in the field.
  EXPECT_EQ(rowOf(p.keys.screens[5], p.ws.entryRow).substr(kStartCol - 1, 13), "A300         ");
}

TEST(AskRange, RebuildsTheUsedRange) {
  Prompt p("{Esc}");
  // The used range is rebuilt from usedCols 5 and usedRows 9 even when the prompt is left without
  // an answer.
  p.ws.usedRange = "stale";
  p.run();
  EXPECT_EQ(rangeOf(p.ws.usedRange), "1,1:5,9");
}

TEST(AskRange, ReferenceBeyondMaxRowsIsRefusedEvenInASmallSheet) {
  // The second answer is typed over the refused A11 from the start of the field. A10 lies below
  // the 9 used rows yet is accepted, so the limit is maxRows and not the used part of the sheet.
  Prompt p("A11{Enter}A10{Enter}");
  p.ws.maxRows = 10;
  p.run();
  EXPECT_EQ(rangeOf(p.ws.range), "1,10:1,10");
  EXPECT_EQ(p.messagesSeen(), (std::vector<int>{19}));
}

// --- showCoordinate ------------------------------------------------------------

struct CoordCase {
  int col, row;
  const char* shown;  // columns 1 to 7 of the entry row
};

// Shorter coordinates are padded to five characters, which wipes the remains of a longer one. A
// longer coordinate is not cut: 255,9999 gives the six characters of IU9999 (9 * 26 + 21 = 255)
// and leaves only column 7 of the old text in view.
TEST(ShowCoordinate, WritesTheCoordinateInAFieldOfFive) {
  const CoordCase cases[] = {
      {1, 1, "A1   xx"},    {27, 10, "AA10 xx"},    {26, 256, "Z256 xx"},
      {52, 999, "AZ999xx"}, {255, 9999, "IU9999x"},
  };
  for (const CoordCase& c : cases) {
    SCOPED_TRACE(c.shown);
    TestPc t;
    biosSetVideoMode(t.pc, 3);
    t.ws.scrRow = t.ws.entryRow;
    t.ws.scrCol = 1;
    t.ws.prtText = "xxxxxxxx";
    printText(t.pc);
    showCoordinate(t.pc, c.col, c.row);
    const std::string row = rowOf(screenText(*t.machine, 25), t.ws.entryRow);
    EXPECT_EQ(row.substr(0, 7), c.shown);
    EXPECT_EQ(videoAttr(*t.machine, t.ws.entryRow, 1), t.ws.entryColor);
    // Bit 0x20 of the cursor start line turns the text cursor off on PC display adapters.
    EXPECT_NE(t.machine->pc.cursorStart & 0x20, 0);  // the cursor is hidden
    EXPECT_EQ(t.ws.scrRow, t.ws.entryRow);
  }
}

}  // namespace
}  // namespace plix
