// tests/ui/error_routine_test.cpp: the trap and ERROR: each error number's
// message or the program-error notice, the quiet width reset, the deleted
// partial file, the wait for ENTER, nested errors and a vanished message file.
#include "ui/error_routine.h"

#include <gtest/gtest.h>

#include <string>

#include "base/decimal.h"
#include "dos/bios.h"
#include "dos/dos_files.h"
#include "dos/dos_replace.h"
#include "tests/support/memory_dir.h"
#include "tests/support/message_file_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"
#include "tests/ui/ui_test_util.h"
#include "ui/message_rows.h"

namespace plix {
namespace {

using testsupport::rowText;

constexpr int kMessage = 0x2E;
constexpr int kCursor = 0x4C;

std::string shortDecimal(const uint8_t bytes[4]) {
  return Decimal::fromShortBytes(bytes).toPlainText();
}

struct Errors : ::testing::Test {
  Errors() {
    biosSetVideoMode(t.pc, 3);
    ws.scrWidth = 80;
    ws.messageRow = 23;
    ws.entryRow = 25;
    ws.displayTopRow = 1;
    ws.messageColor = kMessage;
    ws.cursorColor = kCursor;
    ws.displayMode = 1;
    testsupport::openMessageFile(t.pc, uitest::kTestMessages);
  }
  ~Errors() override {
    dosClose(t.pc, ws.msgFile);
    dosClose(t.pc, ws.fileNo);
  }
  // Runs a trapped body that raises `code` at `line`; returns trap's answer.
  bool fail(int code, int line) {
    return trap(t.pc, [&] { raiseAt(code, line); });
  }
  std::string shown(int row) { return rowText(*t.machine, row, 6, 75); }
  std::string line(const std::string& text) { return text + std::string(75 - text.size(), ' '); }

  testsupport::MemoryDir dir;
  TestPc t{dir.files};
  Workspace& ws = t.ws;
};

TEST_F(Errors, TrapRunsTheBodyAndReportsSuccess) {
  int ran = 0;
  EXPECT_TRUE(trap(t.pc, [&] { ++ran; }));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(ws.errCode, 0);
}

TEST_F(Errors, TrapRecordsTheNumberAndTheLineAndAbandonsTheBody) {
  t.keyboard.pushChar(13);
  int after = 0;
  EXPECT_FALSE(trap(t.pc, [&] {
    raiseAt(err::kFileNotFound, 1234);
    ++after;
  }));
  EXPECT_EQ(after, 0);
  EXPECT_EQ(ws.errCode, 53);
  EXPECT_EQ(shortDecimal(ws.errLine), "1234");
  uint8_t expected[4];
  Decimal::fromInt(1234).toShortBytes(expected);
  EXPECT_EQ(std::string(ws.errLine, ws.errLine + 4), std::string(expected, expected + 4));
}

TEST_F(Errors, TrapLetsOtherExceptionsThrough) {
  EXPECT_THROW(trap(t.pc, [] { throw RunEnded{3}; }), RunEnded);
  EXPECT_EQ(ws.errCode, 0);
}

TEST_F(Errors, EachErrorNumberShowsItsMessage) {
  struct Case {
    int code;
    std::string first;   // message row 1 from column 6
    std::string second;  // message row 2
    int firstColor;
  } cases[] = {
      {57, "Disk I/O error has occurred. Press ENTER.", "", kMessage},
      {72, "Disk I/O error has occurred. Press ENTER.", "", kMessage},
      {71, "Disk drive door open, or no disk in drive. Press ENTER.", "", kMessage},
      {61, "Disk full message", "", kMessage},
      {62, "Past end message", "", kMessage},
      {64, "Bad name message", "", kMessage},
      {67, "Too many message", "", kMessage},
      {68, "Unavailable message", "", kMessage},
      {70, "Protected message", "", kMessage},
      {53, "Not found message", "", kMessage},
      {5, "A program error has occurred in PLIX. Please notify Brindlemark.",
       "Error 5 at line 321. Press ENTER to continue.", kCursor},
      {6, "A program error has occurred in PLIX. Please notify Brindlemark.",
       "Error 6 at line 321. Press ENTER to continue.", kCursor},
      {52, "A program error has occurred in PLIX. Please notify Brindlemark.",
       "Error 52 at line 321. Press ENTER to continue.", kCursor},
      {0, "A program error has occurred in PLIX. Please notify Brindlemark.",
       "Error 0 at line 321. Press ENTER to continue.", kCursor},
  };
  for (const Case& c : cases) {
    const int bells = t.machine->pc.bellCount;
    ws.workText = "X";
    ws.redrawPending = 0;
    ws.msgNo = 7;
    t.keyboard.pushChar(13);
    EXPECT_FALSE(fail(c.code, 321)) << c.code;
    EXPECT_EQ(shown(23), line(c.first)) << c.code;
    EXPECT_EQ(shown(24), line(c.second)) << c.code;
    EXPECT_EQ(videoAttr(*t.machine, 23, 6), c.firstColor) << c.code;
    EXPECT_EQ(videoAttr(*t.machine, 23, 80), kMessage) << c.code;
    if (!c.second.empty()) {
      EXPECT_EQ(videoAttr(*t.machine, 24, 6), kCursor) << c.code;
    }
    EXPECT_EQ(t.machine->pc.bellCount, bells + 1) << c.code;
    EXPECT_EQ(ws.errCode, c.code) << c.code;
    EXPECT_EQ(shortDecimal(ws.errLine), "321") << c.code;
    EXPECT_EQ(ws.msgNo, 0) << c.code;
    EXPECT_TRUE(ws.msgText.empty()) << c.code;
    // ENTER ended the wait: titles cleared (workText "B"), redraw asked for.
    EXPECT_EQ(t.keyboard.pending(), 0u) << c.code;
    EXPECT_EQ(ws.workText, "B") << c.code;
    EXPECT_EQ(ws.redrawPending, 1) << c.code;
    EXPECT_TRUE(dosIsOpen(t.pc, ws.msgFile)) << c.code;
    EXPECT_EQ(t.pc.errorNesting, 0) << c.code;
  }
}

// An error raised in the code names its source file beside the line; one
// raised at a location number names none.
TEST_F(Errors, TheProgramErrorNoticeNamesTheSourceFile) {
  t.keyboard.pushChar(13);
  int line = 0;
  trap(t.pc, [&] {
    line = __LINE__ + 1;
    raise(err::kSubscript);
  });
  EXPECT_EQ(shown(24), this->line("Error 9 at line " + std::to_string(line) +
                                  " of ui/error_routine_test.cpp. Press ENTER to continue."));
  t.keyboard.pushChar(13);
  trap(t.pc, [] { Decimal::parse("7E63"); });
  EXPECT_NE(shown(24).find(" of base/decimal.cpp. Press ENTER"), std::string::npos) << shown(24);
  t.keyboard.pushChar(13);
  fail(err::kSubscript, 12);
  EXPECT_EQ(shown(24), this->line("Error 9 at line 12. Press ENTER to continue."));
}

TEST_F(Errors, ErrorFiveAtLocation31000OnlyResetsTheWidth) {
  ws.scrWidth = 40;
  t.keyboard.pushChar(13);
  EXPECT_FALSE(fail(err::kIllegalFunction, kWidthResetLocation));
  EXPECT_EQ(ws.scrWidth, 80);
  EXPECT_EQ(t.machine->pc.bellCount, 0);
  EXPECT_EQ(t.keyboard.pending(), 1u);  // no wait for ENTER
  EXPECT_EQ(shown(23), std::string(75, ' '));
  EXPECT_EQ(ws.errCode, 5);
  EXPECT_EQ(shortDecimal(ws.errLine), "31000");
}

TEST_F(Errors, ErrorFiveElsewhereIsAProgramError) {
  ws.scrWidth = 40;
  t.keyboard.pushChar(13);
  fail(err::kIllegalFunction, 31001);
  EXPECT_EQ(ws.scrWidth, 40);
  EXPECT_EQ(t.machine->pc.bellCount, 1);
  // The notice wraps at the 40th column, as any text does on such a screen.
  EXPECT_EQ(rowText(*t.machine, 23, 6, 35), "A program error has occurred in PLI");
  EXPECT_EQ(rowText(*t.machine, 24, 6, 35), "Error 5 at line 31001. Press ENTER ");
}

TEST_F(Errors, DiskFullDeletesThePartlyWrittenFile) {
  const std::vector<std::string> before = dir.names();
  dosOpenReplacement(t.pc, ws.fileNo, "PARTIAL.CAL");
  dosWriteLine(t.pc, ws.fileNo, "PLIX 3.0");
  t.keyboard.pushChar(13);
  fail(err::kDiskFull, 77);
  EXPECT_EQ(dir.names(), before);  // no temporary file, no PARTIAL.CAL
  EXPECT_FALSE(dosIsOpen(t.pc, ws.fileNo));
  EXPECT_EQ(shown(23), line("Disk full message"));
}

// The name last typed (still in workText) is the user's file, never the
// partial one: a full disk leaves it alone.
TEST_F(Errors, DiskFullNeverDeletesTheFileLastTyped) {
  dir.write("KEEP.CAL", "x");
  ws.workText = "KEEP.CAL      ";
  t.keyboard.pushChar(13);
  fail(err::kDiskFull, 77);
  EXPECT_TRUE(dir.exists("KEEP.CAL"));
  EXPECT_EQ(shown(23), line("Disk full message"));
  EXPECT_EQ(ws.errCode, 61);
}

TEST_F(Errors, TheWaitTakesOnlyEnterAndThenClosesTheCommandsFile) {
  dir.write("DATA.CAL", "x\r\n");
  dosOpenInput(t.pc, ws.fileNo, "DATA.CAL");
  t.keyboard.pushChar('a');
  t.keyboard.pushChar(27);
  t.keyboard.pushExtended(59);  // F1: no debug mode, ignored
  t.keyboard.pushChar(' ');
  t.keyboard.pushChar(13);
  t.keyboard.pushChar('z');
  fail(err::kFileNotFound, 5);
  EXPECT_EQ(t.keyboard.pending(), 1u);  // 'z' is still there
  EXPECT_FALSE(dosIsOpen(t.pc, ws.fileNo));
  EXPECT_TRUE(dosIsOpen(t.pc, ws.msgFile));
}

TEST_F(Errors, TheWaitReadsTheKeyboardWithoutTranslation) {
  // A smart key defined for ENTER would turn it into text; the error routine
  // reads the BIOS directly, so ENTER still ends the wait.
  ws.keyTransCode[1] = 13;
  ws.keyTransText[1] = "HELLO";
  t.keyboard.pushChar(13);
  fail(err::kFileNotFound, 5);
  EXPECT_EQ(t.keyboard.pending(), 0u);
  EXPECT_TRUE(ws.keyQueue.empty());
  EXPECT_EQ(ws.workText, "B");
}

TEST_F(Errors, AUsedUpKeyScriptEndsTheRunFromTheWait) {
  EXPECT_THROW(fail(err::kFileNotFound, 5), RunEnded);
  EXPECT_EQ(t.pc.errorNesting, 0);  // the next error is handled in full
  t.keyboard.pushChar(13);
  fail(err::kBadFileName, 6);
  EXPECT_EQ(shown(23), line("Bad name message"));
  EXPECT_EQ(t.keyboard.pending(), 0u);
}

TEST_F(Errors, ProgramErrorsReopenTheMessageFile) {
  dosClose(t.pc, ws.msgFile);
  t.keyboard.pushChar(13);
  fail(err::kOverflow, 9);
  ASSERT_TRUE(dosIsOpen(t.pc, ws.msgFile));
  ws.msgNo = 3;
  showMessage(t.pc);
  EXPECT_EQ(shown(23), line("Plain one-line message"));
}

TEST_F(Errors, NumberedMessagesReopenTheMessageFileFirst) {
  dosClose(t.pc, ws.msgFile);
  t.keyboard.pushChar(13);
  fail(err::kFileNotFound, 9);
  EXPECT_EQ(shown(23), line("Not found message"));
}

TEST_F(Errors, AVanishedMessageFileNeverChainsErrors) {
  // The file goes while the program runs.  The next error closes it, cannot
  // open it again, and shows its message by number; later messages do too.
  dir.remove("PLIX.MSG");
  t.keyboard.pushChar(13);
  fail(err::kFileNotFound, 11);
  EXPECT_FALSE(dosIsOpen(t.pc, ws.msgFile));
  EXPECT_EQ(shown(23), line(missingMessageText(98)));
  EXPECT_EQ(ws.errCode, 53);
  EXPECT_EQ(t.machine->pc.bellCount, 1);
  EXPECT_EQ(t.keyboard.pending(), 0u);

  ws.errCode = 0;
  ws.msgNo = 14;
  showMessage(t.pc);
  EXPECT_EQ(shown(23), line(missingMessageText(14)));
  EXPECT_EQ(ws.errCode, 0);
  EXPECT_EQ(t.machine->pc.bellCount, 1);

  t.keyboard.pushChar(13);
  fail(err::kSubscript, 12);
  EXPECT_EQ(shown(23), line("A program error has occurred in PLIX. Please notify Brindlemark."));
  EXPECT_EQ(shown(24), line("Error 9 at line 12. Press ENTER to continue."));
  EXPECT_EQ(t.machine->pc.bellCount, 2);
  EXPECT_EQ(t.pc.errorNesting, 0);
}

// A keyboard that fails when it is read.
class FailingKeyboard : public Keyboard {
 public:
  bool poll(Machine&, KeyStroke*) override {
    ++polls;
    raiseAt(err::kDeviceIo, 4242);
  }
  void waitForKey(Machine&) override {}
  int polls = 0;
};

TEST_F(Errors, AnErrorInsideTheErrorRoutineIsOnlyRecorded) {
  FailingKeyboard keyboard;
  Pc pc(*t.machine, keyboard, t.display, t.printer, t.clock, *t.pc.fs);
  EXPECT_FALSE(trap(pc, [] { raiseAt(err::kFileNotFound, 10); }));
  EXPECT_EQ(keyboard.polls, 1);  // the wait failed once; ERROR did not run again
  EXPECT_EQ(ws.errCode, 57);
  EXPECT_EQ(shortDecimal(ws.errLine), "4242");
  EXPECT_EQ(shown(23), line("Not found message"));  // not the disk I/O text
  EXPECT_TRUE(ws.msgText.empty());
  EXPECT_EQ(t.machine->pc.bellCount, 1);
  EXPECT_EQ(pc.errorNesting, 0);
}

TEST_F(Errors, ErrorCalledWhileRunningReturnsAtOnce) {
  t.pc.errorNesting = 1;
  ws.errCode = 53;
  ws.msgNo = 7;
  ERROR(t.pc);
  EXPECT_EQ(ws.msgNo, 7);
  EXPECT_EQ(t.machine->pc.bellCount, 0);
  EXPECT_EQ(shown(23), std::string(75, ' '));
  t.pc.errorNesting = 0;
}

TEST_F(Errors, AnExtendedKeyInDebugModeHandsOverToDebug) {
  // No program DEBUG beside the test binary: the hand-over fails with 53,
  // which inside the error routine is only recorded; the wait ends there.
  ws.debugMode = 1;
  t.keyboard.pushExtended(59);
  t.keyboard.pushChar(13);
  fail(err::kBadFileName, 20);
  EXPECT_EQ(ws.errCode, 53);
  EXPECT_EQ(t.keyboard.pending(), 1u);  // ENTER was never read
  EXPECT_EQ(t.pc.errorNesting, 0);
}

}  // namespace
}  // namespace plix
