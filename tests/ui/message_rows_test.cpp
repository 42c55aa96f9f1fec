// tests/ui/message_rows_test.cpp: showMessage on 80- and 40-column screens,
// from the message file and from msgText.
#include "ui/message_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/bios.h"
#include "dos/dos_files.h"
#include "tests/support/memory_dir.h"
#include "tests/support/message_file_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"
#include "tests/ui/ui_test_util.h"
#include "ui/message_file.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

using testsupport::rowText;

// The three attributes differ so that colors() can tell them apart: a cell that still has kOld
// shows up as '?' and fails the comparison.
constexpr int kMessage = 0x2E;
constexpr int kCursor = 0x4C;
constexpr int kOld = 0x70;

// Sets up a screen whose message rows are 23 and 24, with the test messages open as the message
// file. The tests set msgNo or msgText, call showMessage and read the cells back.
struct Messages : ::testing::Test {
  Messages() {
    ws.messageRow = 23;
    ws.entryRow = 25;
    ws.displayTopRow = 1;
    ws.messageColor = kMessage;
    ws.cursorColor = kCursor;
    ws.displayMode = 1;
    screen(80);
    testsupport::openMessageFile(t.pc, uitest::kTestMessages);
  }
  // Runs before the members are destroyed, while the machine still exists. It also runs after a
  // test that has already closed the file itself.
  ~Messages() override { dosClose(t.pc, ws.msgFile); }

  // A screen of `width` columns with the message rows full of 'x'.
  void screen(int width) {
    // BIOS text modes 1 and 3 have 40 and 80 columns. The workspace width must change with the
    // mode, since the helpers below take their lengths from it.
    biosSetVideoMode(t.pc, width == 40 ? 1 : 3);
    ws.scrWidth = static_cast<int16_t>(width);
    for (int r = 23; r <= 24; ++r)
      for (int c = 1; c <= width; ++c) {
        biosSetCursor(t.pc, r, c);
        biosWriteCharAttr(t.pc, 'x', kOld);
      }
  }
  // The row from column 6 to the screen's width.
  std::string shown(int row) { return rowText(*t.machine, row, 6, ws.scrWidth - 5); }
  // Pads to the 75 or 35 cells from column 6 on, so a comparison also proves that the rest of the
  // row was blanked. The text must not be longer than that, or the unsigned subtraction wraps
  // around.
  std::string line(const std::string& text) {
    return text + std::string(static_cast<size_t>(ws.scrWidth - 5) - text.size(), ' ');
  }
  // The attribute of each cell from column 6: M message, C cursor colour.
  std::string colors(int row) {
    std::string s;
    for (int c = 6; c <= ws.scrWidth; ++c) {
      const int a = videoAttr(*t.machine, row, c);
      s += a == kMessage ? 'M' : a == kCursor ? 'C' : '?';
    }
    return s;
  }
  std::string paint(size_t highlighted, char first = 'C') {
    return std::string(highlighted, first) +
           std::string(static_cast<size_t>(ws.scrWidth - 5) - highlighted, 'M');
  }
  // The first five columns must still hold the 'x' that screen() put there.
  void expectLeftColumnsKept() {
    for (int r = 23; r <= 24; ++r) EXPECT_EQ(rowText(*t.machine, r, 1, 5), "xxxxx") << r;
  }

  // The order matters: the machine is built on the directory's files, and ws refers into the
  // machine.
  testsupport::MemoryDir dir;
  TestPc t{dir.files};
  Workspace& ws = t.ws;
};

// The second row must be blanks in the message colour, not just left alone. The number goes back
// to 0, so a message is shown once per request.
TEST_F(Messages, OneLineMessageOnAWideScreenBlanksTheSecondRow) {
  ws.msgNo = 3;
  showMessage(t.pc);
  EXPECT_EQ(shown(23), line("Plain one-line message"));
  EXPECT_EQ(colors(23), paint(0));
  EXPECT_EQ(shown(24), line(""));
  EXPECT_EQ(colors(24), paint(0));
  expectLeftColumnsKept();
  EXPECT_EQ(ws.msgNo, 0);
  EXPECT_EQ(ws.errCode, 0);
  EXPECT_EQ(t.machine->pc.cursorStart, 32);  // the cursor is hidden
}

// The '+' is in the first wide record, the '*' in the second, so only the 22 characters of the
// second row are highlighted.
TEST_F(Messages, PlusFlagShowsTheSecondRecordWithItsOwnFlag) {
  ws.msgNo = 4;
  showMessage(t.pc);
  EXPECT_EQ(shown(23), line("First of two"));
  EXPECT_EQ(colors(23), paint(0));
  EXPECT_EQ(shown(24), line("Second and highlighted"));
  EXPECT_EQ(colors(24), paint(22));
  expectLeftColumnsKept();
}

// The highlight covers the 17 characters of the text, not the blanks after it.
TEST_F(Messages, StarFlagHighlightsTheLine) {
  ws.msgNo = 5;
  showMessage(t.pc);
  EXPECT_EQ(shown(23), line("Highlighted alone"));
  EXPECT_EQ(colors(23), paint(17));
  EXPECT_EQ(shown(24), line(""));
}

// At 40 columns both rows come from the one narrow record, 35 cells each.
TEST_F(Messages, NarrowScreensReadTheThirdRecord) {
  struct Case {
    int n;
    std::string first, second;
    size_t firstHighlighted;
  } cases[] = {{3, "Plain narrow", "", 0},
               {4, "Narrow first", "Narrow second", 0},
               {5, "Narrow highlighted", "", 18}};
  for (const Case& c : cases) {
    // Fills the rows with 'x' again, so that no case can pass on what the one before it left.
    screen(40);
    ws.msgNo = static_cast<int16_t>(c.n);
    showMessage(t.pc);
    EXPECT_EQ(shown(23), line(c.first)) << c.n;
    EXPECT_EQ(colors(23), paint(c.firstHighlighted)) << c.n;
    EXPECT_EQ(shown(24), line(c.second)) << c.n;
    EXPECT_EQ(colors(24), paint(0)) << c.n;
    expectLeftColumnsKept();
    EXPECT_EQ(ws.msgNo, 0);
  }
}

TEST_F(Messages, AOneLineMessageAfterATwoLineOneLeavesNothingBehind) {
  ws.msgNo = 4;
  showMessage(t.pc);
  ws.msgNo = 14;
  showMessage(t.pc);
  EXPECT_EQ(shown(23), line("Returning . . ."));
  EXPECT_EQ(shown(24), line(""));
  EXPECT_EQ(colors(24), paint(0));
}

// Message 1 has no records, as record 1 already belongs to number 2, so the blanks cannot come
// from the file.
TEST_F(Messages, MessageOneClearsBothRowsFromColumnSix) {
  ws.msgNo = msg::kClearRows;
  showMessage(t.pc);
  EXPECT_EQ(shown(23), line(""));
  EXPECT_EQ(shown(24), line(""));
  EXPECT_EQ(colors(23), paint(0));
  EXPECT_EQ(colors(24), paint(0));
  expectLeftColumnsKept();
  EXPECT_EQ(ws.msgNo, 0);
}

// Both the number and the text have to be empty for the rows to stay as they are.
TEST_F(Messages, NothingPendingChangesNothing) {
  ws.msgNo = 0;
  ws.msgText.clear();
  showMessage(t.pc);
  EXPECT_EQ(shown(23), std::string(75, 'x'));
  EXPECT_EQ(shown(24), std::string(75, 'x'));
}

// Message 3 is pending as well and must not appear; both requests are used up by the one call. A
// leading '*' is a flag, neither shown nor counted: "*Starred text" highlights 12 cells.
TEST_F(Messages, DirectTextTakesPrecedenceAndIsEmptied) {
  struct Case {
    std::string text;
    std::string first;
    size_t highlighted;
  } cases[] = {
      {"Plain direct text", "Plain direct text", 0},
      {"*Starred text", "Starred text", 12},
      {"*", "", 0},  // length 0 shows 40 blanks and erases them again
  };
  for (const Case& c : cases) {
    ws.msgNo = 3;
    ws.msgText = c.text;
    showMessage(t.pc);
    EXPECT_EQ(shown(23), line(c.first)) << c.text;
    EXPECT_EQ(colors(23), c.text == "*" ? paint(0) : paint(c.highlighted)) << c.text;
    EXPECT_EQ(shown(24), line("")) << c.text;
    EXPECT_TRUE(ws.msgText.empty()) << c.text;
    EXPECT_EQ(ws.msgNo, 0) << c.text;
  }
}

// From column 6 there is room for 75 characters on the wide screen and 35 on the narrow one. The
// excess is dropped, not carried over to the second row.
TEST_F(Messages, DirectTextIsCutToTheFieldAndTheScreen) {
  std::string ninety;
  for (int i = 0; i < 90; ++i) ninety += static_cast<char>('a' + i % 26);
  ws.msgText = ninety;
  showMessage(t.pc);
  EXPECT_EQ(shown(23), ninety.substr(0, 75));

  // 120 characters: cut to the field too, never to the last two digits of
  // the length, which would leave 20 characters of a composed notice.
  std::string long120(120, 'L');
  ws.msgText = long120;
  showMessage(t.pc);
  EXPECT_EQ(shown(23), std::string(75, 'L'));

  screen(40);
  ws.msgText = ninety;
  showMessage(t.pc);
  EXPECT_EQ(shown(23), ninety.substr(0, 35));
  EXPECT_EQ(shown(24), line(""));
}

// The '*' highlights the 14 characters before the line feed, and the line feed itself is not
// shown.
TEST_F(Messages, ALineFeedInADirectTextStartsTheSecondRow) {
  ws.msgText = "*What happened.\nWhat to do next. Press ENTER.";
  showMessage(t.pc);
  EXPECT_EQ(shown(23), line("What happened."));
  EXPECT_EQ(colors(23), paint(14));
  EXPECT_EQ(shown(24), line("What to do next. Press ENTER."));
  // The next message without a second row leaves nothing of it.
  ws.msgText = "One row";
  showMessage(t.pc);
  EXPECT_EQ(shown(24), line(""));
}

TEST_F(Messages, ABlankLengthFieldShowsFortyCharactersAndErasesThem) {
  dosClose(t.pc, ws.msgFile);
  std::string error;
  // The file is rebuilt from the fixture's own messages so that only the length field differs.
  std::string file = buildMessageFile(uitest::kTestMessages, &error);
  // Message 3's wide record with two blanks as its length.
  const size_t at = static_cast<size_t>(wideFirstRecord(3) - 1) * kMsgRecordLength;
  // Two characters replace two, so the records after it keep their offsets. The text itself stays
  // in the record, yet none of it may remain on the screen.
  file.replace(at, 2, "  ");
  dir.write("PLIX.MSG", file);
  dosOpenRandom(t.pc, ws.msgFile, "PLIX.MSG", kMsgRecordLength);
  ws.msgNo = 3;
  showMessage(t.pc);
  EXPECT_EQ(shown(23), line(""));
  EXPECT_EQ(colors(23), paint(0));
  EXPECT_EQ(shown(24), line(""));
}

// With the file closed, the number is still shown by a substitute text, and the request is used up
// without an error code or a bell.
TEST_F(Messages, AMissingMessageFileShowsTheNumberWithoutAnError) {
  dosClose(t.pc, ws.msgFile);
  ws.msgNo = 14;
  showMessage(t.pc);
  EXPECT_EQ(shown(23), line(missingMessageText(14)));
  EXPECT_EQ(shown(24), line(""));
  EXPECT_EQ(ws.errCode, 0);
  EXPECT_EQ(ws.msgNo, 0);
  EXPECT_EQ(t.machine->pc.bellCount, 0);
}

// Unlike a closed file, a record past the end gives blank rows and no substitute text.
TEST_F(Messages, ANumberBeyondTheFileShowsBlankRows) {
  ws.msgNo = 500;
  showMessage(t.pc);
  EXPECT_EQ(shown(23), line(""));
  EXPECT_EQ(shown(24), line(""));
  EXPECT_EQ(ws.errCode, 0);
}

TEST_F(Messages, OtherMessageRowsFollowTheLayout) {
  ws.messageRow = 2;
  // screen() fills only rows 23 and 24, so the rows used here are filled by hand. Rows 23 and 24
  // then serve as the proof that nothing is written at the usual place.
  for (int r = 2; r <= 3; ++r)
    for (int c = 1; c <= 80; ++c) {
      biosSetCursor(t.pc, r, c);
      biosWriteCharAttr(t.pc, 'x', kOld);
    }
  ws.msgNo = 4;
  showMessage(t.pc);
  EXPECT_EQ(shown(2), line("First of two"));
  EXPECT_EQ(shown(3), line("Second and highlighted"));
  EXPECT_EQ(shown(23), std::string(75, 'x'));
}

}  // namespace
}  // namespace plix
