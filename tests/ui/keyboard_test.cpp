// Tests of KEYBOARD: readKey (smart keys, playback, translation), getKey
// (pending message, type-ahead, showOnly), the line editor and its flags,
// and the redraw's interrupt-key poll.  Keys are written in the key-script
// notation of posix/key_script.h.
#include "ui/keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dos/bios.h"
#include "posix/key_script.h"
#include "tests/support/prompt_keyboard.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"
#include "workspace/start_values.h"

namespace plix {
namespace {

using namespace keycode;

// An extended key's code is 256 plus its scan code: Alt+1 has scan code 120 (0x78), which gives
// 376.
constexpr int kAlt1 = 376, kAlt2 = 377;

using testsupport::keysOf;
using testsupport::PromptKeyboard;
using testsupport::rowOf;

// Runs the keyboard routines on an in-memory PC. Tests set flags in the workspace, type keys ahead
// with type(), call a routine and then look at the workspace, the screen and the keys still
// waiting. Tests that need the routine to reach its wait use a PromptKeyboard instead, since keys
// typed ahead are found before any wait.
class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() { biosSetVideoMode(t.pc, 3); }

  // The whole script is waiting before the code under test runs. It must hold enough keys, because
  // a wait on the emptied keyboard ends in RunEnded.
  void type(std::string_view script) {
    for (KeyStroke k : keysOf(script)) t.keyboard.push(k);
  }
  int bells() const { return t.machine->pc.bellCount; }
  // The returned string counts from 0 while screen columns count from 1, so column 6 is found at
  // substr(5).
  std::string row(int r) const { return rowOf(screenText(*t.machine, 25), r); }
  // A field on the entry row from column col.
  void field(std::string_view text, int col = 10) {
    // The length of the text is also the width of the field: four blanks make an empty field of
    // four columns.
    ws.workText = text;
    ws.scrRow = ws.entryRow;
    ws.inputCol = static_cast<int16_t>(col);
    ws.editPos = 1;
  }
  // The text may hold bracket codes, such as [13] for Enter; they are turned into keys when the
  // smart key plays. A code of 0 marks a free slot.
  void smartKey(int slot, int code, std::string_view text) {
    ws.keyTransCode[slot] = static_cast<int16_t>(code);
    ws.keyTransText[slot] = text;
  }
  // Collects one result for each read, zeros included, because readKey returns at once with 0 when
  // it has no key to give.
  std::vector<int> readAll(int reads) {
    std::vector<int> got;
    for (int i = 0; i < reads; ++i) {
      readKey(t.pc);
      got.push_back(ws.cmdKey);
    }
    return got;
  }

  // Must stay declared before ws, which is bound to a member of it; members are initialised in
  // order of declaration.
  TestPc t;
  Workspace& ws = t.ws;
};

// --- readKey ----------------------------------------------------------------

TEST_F(KeyboardTest, ReadKeyGivesCharactersExtendedKeysAndZeroWhenNothingIsTyped) {
  type("a{F1}");
  EXPECT_EQ(readAll(3), (std::vector<int>{'a', kF1, 0}));
  // The third read found nothing, and so it did not push F1 and the a one place further back.
  EXPECT_EQ(ws.lastKey, kF1);
  EXPECT_EQ(ws.previousKey, 'a');
}

TEST_F(KeyboardTest, ReadKeyWithNothingTypedLeavesLastKeysAlone) {
  ws.lastKey = 'x';
  ws.previousKey = 'y';
  readKey(t.pc);
  EXPECT_EQ(ws.cmdKey, 0);
  EXPECT_EQ(ws.lastKey, 'x');
  EXPECT_EQ(ws.previousKey, 'y');
}

struct TranslationCase {
  const char* script;
  // When set, the two arrow keys keep codes of their own instead of turning into the codes of the
  // editing keys.
  bool arrowsExit;
  int expected;
};

TEST_F(KeyboardTest, ReadKeyTranslatesTheEditingKeys) {
  // Ctrl+D and Ctrl+E come through as their plain codes 4 and 5. The line editor gives them their
  // meaning, which for Ctrl+E depends on exitOnVertical.
  const TranslationCase cases[] = {
      {"{#127}", false, kLeft},    {"{Home}", false, kLeft},     {"{Ctrl+S}", false, kLeft},
      {"{Ctrl+A}", false, kLeft2}, {"{Ctrl+F}", false, kRight},  {"{Left}", false, kLeft},
      {"{Right}", false, kRight},  {"{Left}", true, kLeftArrow}, {"{Right}", true, kRightArrow},
      {"{BS}", false, kLeft},      {"{Tab}", false, kRight},     {"{Ctrl+D}", false, 4},
      {"{Up}", false, kUp},        {"{Ctrl+E}", false, 5},       {"x", false, 'x'},
  };
  for (const TranslationCase& c : cases) {
    SCOPED_TRACE(c.script);
    // Set on every pass, as all the cases share one workspace and a read does not reset this flag.
    ws.arrowsExit = c.arrowsExit ? 1 : 0;
    type(c.script);
    readKey(t.pc);
    EXPECT_EQ(ws.cmdKey, c.expected);
  }
}

TEST_F(KeyboardTest, RawKeyOnceSkipsTranslationForOneKey) {
  type("{#127}{#127}");
  ws.rawKeyOnce = 1;
  // The first 127 comes through as it is and uses up the flag; the second is translated to the
  // back key.
  EXPECT_EQ(readAll(2), (std::vector<int>{127, kLeft}));
  EXPECT_EQ(ws.rawKeyOnce, 0);
}

TEST_F(KeyboardTest, RawKeyOnceWaitsForAKeyThatIsRead) {
  ws.rawKeyOnce = 1;
  readKey(t.pc);  // nothing typed
  // Only a read that delivers a key uses the flag up. Otherwise an idle poll would cancel it
  // before the user had typed anything.
  EXPECT_EQ(ws.rawKeyOnce, 1);
}

TEST_F(KeyboardTest, SmartKeyWithBracketCodeAndLetterDeliversEscapeThenX) {
  smartKey(1, kAlt1, "[27]X");
  type("{Alt+1}");
  // The two characters come from one typed key: the first read expands the text and leaves the X
  // in the queue for the second. The third read shows that nothing follows.
  EXPECT_EQ(readAll(3), (std::vector<int>{27, 'X', 0}));
  EXPECT_TRUE(ws.keyQueue.empty());
}

TEST_F(KeyboardTest, SmartKeyOfCode331DeliversTheExtendedKey) {
  // 331 is 256 plus 75, the scan code of the left arrow.
  smartKey(1, kAlt1, "[331]");
  ws.arrowsExit = 1;  // untranslated: the left arrow itself
  type("{Alt+1}");
  readKey(t.pc);
  EXPECT_EQ(ws.cmdKey, 331);
  ws.arrowsExit = 0;  // translated like a typed left arrow
  type("{Alt+1}");
  readKey(t.pc);
  EXPECT_EQ(ws.cmdKey, kLeft);
}

// Freeing the key in slot 1 (code 0) must not silence the keys behind it.
TEST_F(KeyboardTest, SmartKeysPlayWhenSlotOneIsFree) {
  smartKey(2, kAlt1, "hi");
  type("{Alt+1}");
  EXPECT_EQ(readAll(3), (std::vector<int>{'h', 'i', 0}));
}

TEST_F(KeyboardTest, SmartKeyMayStartWithAnotherSmartKey) {
  smartKey(1, kAlt1, "[377]B");
  smartKey(2, kAlt2, "A");
  type("{Alt+1}c");
  // Only the first key of the outer text is expanded again, when it is read. The A therefore comes
  // from slot 2, the B is the rest of slot 1, and the typed c waits until both have played.
  EXPECT_EQ(readAll(4), (std::vector<int>{'A', 'B', 'c', 0}));
}

TEST_F(KeyboardTest, FirstMatchingSlotWins) {
  smartKey(1, kAlt1, "one");
  smartKey(2, kAlt1, "two");
  type("{Alt+1}");
  // The slots are searched from the lowest upward, so a second definition of the same key never
  // plays.
  EXPECT_EQ(readAll(3), (std::vector<int>{'o', 'n', 'e'}));
}

TEST_F(KeyboardTest, CharacterKeysCanBeTranslatedToo) {
  smartKey(1, 'q', "[13]");
  type("q");
  readKey(t.pc);
  EXPECT_EQ(ws.cmdKey, kEnter);
  // The last key recorded is the one delivered after expansion, not the q that was pressed.
  EXPECT_EQ(ws.lastKey, kEnter);
}

TEST_F(KeyboardTest, SmartKeyThatLeadsBackToItselfGivesNoKeyInsteadOfHanging) {
  // The text begins with the key that plays it, so expanding it would never come to an end. The
  // read gives up with 0 and drops the queue with its A, and the next typed key is read as usual.
  smartKey(1, kAlt1, "[376]A");
  type("{Alt+1}z");
  readKey(t.pc);
  EXPECT_EQ(ws.cmdKey, 0);
  EXPECT_TRUE(ws.keyQueue.empty());
  readKey(t.pc);
  EXPECT_EQ(ws.cmdKey, 'z');
}

TEST_F(KeyboardTest, SmartKeyWithEmptyTextIsSwallowed) {
  smartKey(1, kAlt1, "");
  type("{Alt+1}");
  readKey(t.pc);
  // The typed key is used up although it delivers nothing, so a caller must take 0 as no key even
  // after something was pressed.
  EXPECT_EQ(ws.cmdKey, 0);
}

TEST_F(KeyboardTest, QueuedKeysComeBeforeTypedOnesAndZeroStartsAnExtendedKey) {
  // The length is given because a zero byte would end a plain C string. The zero and the byte
  // after it form one extended key, 256 + 59 = 315.
  ws.keyQueue = std::string_view("x\0\x3B", 3);  // x, then F1 (scan 59)
  type("y");
  EXPECT_EQ(readAll(4), (std::vector<int>{'x', kF1, 'y', 0}));
}

TEST_F(KeyboardTest, QueueEndingInALoneZeroGivesNoKey) {
  ws.keyQueue = std::string_view("\0", 1);
  // A zero promises a second byte. With none behind it the zero is thrown away, so it cannot block
  // the queue for later reads.
  readKey(t.pc);
  EXPECT_EQ(ws.cmdKey, 0);
  EXPECT_TRUE(ws.keyQueue.empty());
}

TEST_F(KeyboardTest, QueuedSmartKeyIsExpandedToo) {
  smartKey(1, kAlt1, "hi");
  // The pair stands for 256 + 120 = 376, the code in slot 1, so a queued key is looked up just as
  // a typed one is.
  ws.keyQueue = std::string_view("\0\x78", 2);  // Alt+1
  EXPECT_EQ(readAll(3), (std::vector<int>{'h', 'i', 0}));
}

TEST_F(KeyboardTest, LongSmartKeyTextFillsTheQueueWithoutOverflow) {
  smartKey(1, kAlt1, std::string(255, 'k'));
  ws.keyQueue = std::string_view("\0\x78tail", 6);  // Alt+1, then "tail"
  readKey(t.pc);
  EXPECT_EQ(ws.cmdKey, 'k');
  // One k is delivered and 254 remain in front of the old queue. With the four characters of
  // "tail" that makes 258, three more than the queue holds, so only the t is kept. Positions in
  // at() count from 1.
  EXPECT_EQ(ws.keyQueue.size(), 255);  // the old queue's tail fell off
  EXPECT_EQ(ws.keyQueue.at(254), 'k');
  EXPECT_EQ(ws.keyQueue.at(255), 't');
}

TEST_F(KeyboardTest, QueueSurvivesAHandOver) {
  smartKey(1, kAlt1, "abc");
  type("{Alt+1}");
  readKey(t.pc);
  TestPc next;
  *next.machine = *t.machine;  // the machine is all that a hand-over keeps
  readKey(next.pc);
  // The first PC took the a. The second continues with the b because the queue travels in the
  // copied machine.
  EXPECT_EQ(next.ws.cmdKey, 'b');
}

TEST_F(KeyboardTest, PlaybackDelayOneHoldsEachQueuedKeyFor200Reads) {
  ws.playbackDelay = 1;
  ws.keyQueue = "AB";
  for (char expected : {'A', 'B'}) {
    int reads = 0;
    do {
      readKey(t.pc);
      ++reads;
    } while (ws.cmdKey == 0 && reads < 1000);
    EXPECT_EQ(ws.cmdKey, expected);
    // 199 reads give 0 and the 200th gives the key. The count starts afresh for the B.
    EXPECT_EQ(reads, 200);
  }
  EXPECT_EQ(ws.playbackCountdown, 0);
}

TEST_F(KeyboardTest, PlaybackDelayScalesWithTheSetting) {
  ws.playbackDelay = 3;
  ws.keyQueue = "A";
  // A setting of 3 means 3 x 200 = 600 reads, so index 598 is still empty and the last one, index
  // 599, holds the key.
  const std::vector<int> got = readAll(600);
  EXPECT_EQ(got[598], 0);
  EXPECT_EQ(got[599], 'A');
}

TEST_F(KeyboardTest, DelayedPlaybackHoldsWhileRedrawIsPending) {
  ws.playbackDelay = 1;
  ws.keyQueue = "A";
  ws.redrawPending = 1;
  const std::vector<int> held = readAll(500);
  EXPECT_EQ(std::count(held.begin(), held.end(), 0), 500);
  // The countdown has not even begun while the redraw is pending. The full 200 reads are therefore
  // still due once the flag is cleared.
  EXPECT_EQ(ws.playbackCountdown, 0);
  ws.redrawPending = 0;
  EXPECT_EQ(readAll(200).back(), 'A');
}

TEST_F(KeyboardTest, PlaybackDelayDoesNotOverflowTheCountdown) {
  ws.playbackDelay = 32000;  // 200 x 32000 does not fit 16 bits
  ws.keyQueue = "A";
  readKey(t.pc);
  EXPECT_EQ(ws.cmdKey, 0);
  // The product 6,400,000 is held at 32767, the largest signed 16-bit value, and this first read
  // has already counted one down.
  EXPECT_EQ(ws.playbackCountdown, 32766);
}

TEST_F(KeyboardTest, TypedKeysWaitWhileQueuedKeysPlayBack) {
  ws.playbackDelay = 1;
  ws.keyQueue = "A";
  type("b");
  readKey(t.pc);
  // The b stays in the keyboard during the delay. If it were read now it would overtake the A that
  // was queued before it.
  EXPECT_EQ(t.keyboard.pending(), 1u);
}

// --- getKey -----------------------------------------------------------------

TEST_F(KeyboardTest, GetKeyWaitsForAKey) {
  PromptKeyboard slow("q");
  // This second PC has its own keyboard but shares the machine, so the results of its calls can be
  // read through the fixture's ws.
  Pc pc(*t.machine, slow, t.display, t.printer, t.clock, *t.pc.fs);
  getKey(pc);
  EXPECT_EQ(ws.cmdKey, 'q');
  // One screen is recorded for each wait, so this proves that getKey waited exactly once.
  EXPECT_EQ(slow.screens.size(), 1u);
}

// With no key left the wait throws instead of blocking, so a test with too short a script fails
// rather than hangs.
TEST_F(KeyboardTest, GetKeyAtAUsedUpScriptEndsTheRun) { EXPECT_THROW(getKey(t.pc), RunEnded); }

TEST_F(KeyboardTest, GetKeyUpperCasesLettersOnly) {
  ws.upperCaseKeys = 1;
  type("a");
  getKey(t.pc);
  EXPECT_EQ(ws.cmdKey, 'A');
  type("1");
  getKey(t.pc);
  EXPECT_EQ(ws.cmdKey, '1');
  type("{#160}");  // a-acute stays
  getKey(t.pc);
  EXPECT_EQ(ws.cmdKey, 160);
}

TEST_F(KeyboardTest, GetKeyUpperSetsUpperCaseForOneRead) {
  type("zz");
  getKeyUpper(t.pc);
  EXPECT_EQ(ws.cmdKey, 'Z');
  // The flag is reset after the read; the second z, read by plain getKey, keeps its case.
  EXPECT_EQ(ws.upperCaseKeys, 0);
  getKey(t.pc);
  EXPECT_EQ(ws.cmdKey, 'z');
}

TEST_F(KeyboardTest, GetKeyTurnsAbortIntoEscapeUnlessDoubleAbort) {
  type("{Ctrl+C}{Ctrl+C}");
  getKey(t.pc);
  EXPECT_EQ(ws.cmdKey, kEsc);
  ws.doubleAbort = 1;
  getKey(t.pc);
  // With doubleAbort set the key keeps its own code, which lets the line editor ask for it twice
  // before it ends.
  EXPECT_EQ(ws.cmdKey, kAbort2);
}

TEST_F(KeyboardTest, GetKeyShowsThePendingMessageBeforeWaiting) {
  PromptKeyboard slow("k");
  Pc pc(*t.machine, slow, t.display, t.printer, t.clock, *t.pc.fs);
  ws.msgText = "Enter a name.";
  ws.scrRow = ws.entryRow;
  ws.scrCol = 12;
  ws.scrColor = 5;
  getKey(pc);
  EXPECT_EQ(ws.cmdKey, 'k');
  ASSERT_EQ(slow.screens.size(), 1u);
  // Messages start at column 6, which is index 5 in the row.
  EXPECT_EQ(rowOf(slow.screens[0], ws.messageRow).substr(5, 13), "Enter a name.");
  EXPECT_TRUE(ws.msgText.empty());
  EXPECT_EQ(ws.msgNo, 0);
  EXPECT_EQ(ws.scrRow, ws.entryRow);  // the output register is given back
  EXPECT_EQ(ws.scrCol, 12);
  EXPECT_EQ(ws.scrColor, 5);
  // The machine's cursor position counts from 0 while scrRow and scrCol count from 1, so column 12
  // is 11 here.
  EXPECT_EQ(t.machine->pc.cursorRow, ws.entryRow - 1);
  EXPECT_EQ(t.machine->pc.cursorCol, 11);
}

TEST_F(KeyboardTest, GetKeyWithPendingMessageAndTypedKeyReturnsTheKeyAndKeepsTheMessage) {
  ws.msgNo = msg::kInvalidRange;
  type("x");
  getKey(t.pc);
  EXPECT_EQ(ws.cmdKey, 'x');
  EXPECT_EQ(ws.msgNo, msg::kInvalidRange);
  // A key was already waiting, so the message was not drawn. It stays pending and can still appear
  // at a later wait.
  EXPECT_EQ(row(ws.messageRow), std::string(80, ' '));
}

TEST_F(KeyboardTest, MessageTextCancelsMessageNumber) {
  ws.msgNo = msg::kInvalidRange;
  ws.msgText = "typed ahead";
  type("x");
  getKey(t.pc);
  // A message text takes precedence over a number. The number is dropped even though the waiting
  // key keeps the text off the screen.
  EXPECT_EQ(ws.msgNo, 0);
  EXPECT_EQ(ws.msgText, "typed ahead");  // still pending, as text
}

TEST_F(KeyboardTest, ShowOnlyShowsTheMessageAndReadsNoKey) {
  ws.msgText = "Loading . . .";
  ws.showOnly = 1;
  // An arbitrary value that shows whether getKey stored a key: it must still be there afterwards,
  // with the typed z unread.
  ws.cmdKey = 77;
  type("z");
  getKey(t.pc);
  EXPECT_EQ(ws.cmdKey, 77);
  EXPECT_EQ(ws.showOnly, 0);
  EXPECT_EQ(t.keyboard.pending(), 1u);
  EXPECT_EQ(row(ws.messageRow).substr(5, 13), "Loading . . .");
}

TEST_F(KeyboardTest, ShowOnlyDuringPlaybackDropsTheMessage) {
  ws.msgText = "Loading . . .";
  ws.showOnly = 1;
  ws.keyQueue = "k";
  getKey(t.pc);
  // Queued keys make getKey discard the message, unlike a key typed ahead, which leaves it
  // pending. The queue itself is not touched.
  EXPECT_TRUE(ws.msgText.empty());
  EXPECT_EQ(ws.msgNo, 0);
  EXPECT_EQ(row(ws.messageRow), std::string(80, ' '));
  EXPECT_EQ(ws.keyQueue, "k");
}

TEST_F(KeyboardTest, ShowOnlyWithoutMessageJustClearsTheFlag) {
  ws.showOnly = 1;
  // No keys were typed, so going on to the wait would have thrown RunEnded.
  getKey(t.pc);
  EXPECT_EQ(ws.showOnly, 0);
}

TEST_F(KeyboardTest, GetKeyDoesNotHangOnDelayedPlaybackWhileRedrawIsPending) {
  ws.playbackDelay = 1;
  ws.redrawPending = 1;
  ws.keyQueue = "Q";
  // readKey holds delayed keys back for as long as a redraw is pending, and nothing clears that
  // flag during the wait. getKey must therefore get past the hold by itself or it would loop for
  // ever.
  getKey(t.pc);
  EXPECT_EQ(ws.cmdKey, 'Q');
}

// --- editLine ---------------------------------------------------------------

struct EditCase {
  const char* name;
  const char* before;  // workText at the start (its length is the width)
  const char* script;
  const char* after;  // workText at the end
  int cmdKey;
  // The cursor's place when the edit ended, counted from 1. It may be one more than the width: a
  // full field of eight ends at 9.
  int lastEditPos;
  // The exact number of rings expected; each refused key rings once.
  int bells;
  // Sets the flags or the starting position for the case; null means that the case runs with the
  // defaults.
  void (*setup)(Workspace&) = nullptr;
};

void upper(Workspace& ws) { ws.upperCaseKeys = 1; }
void word(Workspace& ws) { ws.wordEntry = 1; }
void accept(Workspace& ws) { ws.acceptKeyEnds = 1; }
void digits(Workspace& ws) { ws.digitsOnly = 1; }
void controls(Workspace& ws) { ws.allowControlChars = 1; }
void oneKey(Workspace& ws) { ws.oneKeyAnswer = 1; }
// Covers the quote as a one-key answer that is inserted: "ABC" becomes a quote and "AB", losing
// the C at the field's end.
void oneKeyInsert(Workspace& ws) {
  ws.oneKeyAnswer = 1;
  ws.insertMode = 1;
}
void dblAbort(Workspace& ws) { ws.doubleAbort = 1; }
void autoEnter(Workspace& ws) { ws.autoEnter = 1; }
void vertical(Workspace& ws) { ws.exitOnVertical = 1; }
void arrows(Workspace& ws) { ws.arrowsExit = 1; }
void oneSpace(Workspace& ws) { ws.insertOneSpace = 1; }
void startAt3(Workspace& ws) { ws.editPos = 3; }
// In a field of four this counts as 5, the place just behind the last character, where typing is
// refused.
void startFarOut(Workspace& ws) { ws.editPos = 50; }
void startAt0(Workspace& ws) { ws.editPos = 0; }

// Example for Ctrl-V on "ABCD": Tab moves to 2, the x gives "AxBC", the y gives "AxyB", and the
// cursor ends at 4. With doubleAbort the first Ctrl-C rings and the second ends the edit as Esc,
// but a key between them starts the count again. With wordEntry a typed blank clears the rest and
// leaves the cursor where it is.
const EditCase kEditCases[] = {
    {"eight letters fill the field", "        ", "abcdefgh{Enter}", "abcdefgh", kEnter, 9, 0},
    {"a ninth letter rings the bell", "        ", "abcdefghi{Enter}", "abcdefgh", kEnter, 9, 1},
    {"autoEnter ends on the ninth letter", "        ", "abcdefghi", "abcdefgh", kEnter, 9, 0,
     autoEnter},
    {"back key at position 1 ends the edit", "ABC", "{BS}", "ABC", kLeft, 1, 0},
    {"left arrow at position 1 ends it as the back key", "ABC", "{Left}", "ABC", kLeft, 1, 0},
    {"Ctrl-S is the back key", "ABC", "{Ctrl+S}", "ABC", kLeft, 1, 0},
    {"back steps left before it ends", "    ", "ab{BS}{BS}{BS}", "ab  ", kLeft, 1, 0},
    {"back and overwrite", "        ", "abc{BS}{BS}X{Enter}", "aXc     ", kEnter, 3, 0},
    {"Home steps left one place", "        ", "ab{Home}X{Enter}", "aX      ", kEnter, 3, 0},
    {"Ctrl-A steps left one place", "        ", "ab{Ctrl+A}X{Enter}", "aX      ", kEnter, 3, 0},
    {"right moves over a character", "ABC", "{Right}X{Enter}", "AXC", kEnter, 3, 0},
    {"Tab moves right", "ABC", "{Tab}X{Enter}", "AXC", kEnter, 3, 0},
    {"Ctrl-D moves right", "ABC", "{Ctrl+D}X{Enter}", "AXC", kEnter, 3, 0},
    {"Ctrl-F moves right", "ABC", "{Ctrl+F}X{Enter}", "AXC", kEnter, 3, 0},
    {"right behind the field rings", "AB", "{Tab}{Tab}{Tab}{Enter}", "AB", kEnter, 3, 1},
    {"insert in a full field loses the last character", "ABCDEFGH", "{Ins}x{Enter}", "xABCDEFG",
     kEnter, 2, 0},
    {"insert toggled off again overwrites", "ABCDEFGH", "{Ins}{Ins}x{Enter}", "xBCDEFGH", kEnter, 2,
     0},
    {"Ctrl-V toggles insert", "ABCD", "{Tab}{Ctrl+V}xy{Enter}", "AxyB", kEnter, 4, 0},
    {"insert one space opens a blank", "ABCDEFGH", "{Tab}{Ins}{Enter}", "A BCDEFG", kEnter, 2, 0,
     oneSpace},
    {"delete at the last position blanks it", "ABCDEFGH",
     "{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Del}{Enter}", "ABCDEFG ", kEnter, 8, 0},
    {"delete shifts the rest left", "ABCDEFGH", "{Tab}{Del}{Enter}", "ACDEFGH ", kEnter, 2, 0},
    {"Ctrl-G deletes", "ABCD", "{Ctrl+G}{Enter}", "BCD ", kEnter, 1, 0},
    {"delete behind the field rings", "AB", "{Tab}{Tab}{Del}{Enter}", "AB", kEnter, 3, 1},
    {"clear to end from the cursor", "ABCDEFGH", "{Tab}{Tab}{Ctrl+End}{Enter}", "AB      ", kEnter,
     3, 0},
    {"clear to end at position 1 blanks the field", "ABCD", "{Ctrl+End}{Enter}", "    ", kEnter, 1,
     0},
    {"a blank is typed without wordEntry", "ABCD", "{Tab} {Enter}", "A CD", kEnter, 3, 0},
    {"wordEntry: a blank clears to the end", "ABCDEFGH", "{Tab}{Tab} {Enter}", "AB      ", kEnter,
     3, 0, word},
    {"wordEntry: right stops at a blank", "AB      ", "{Tab}{Tab}{Tab}X{Enter}", "ABX     ", kEnter,
     4, 0, word},
    {"without wordEntry right passes a blank", "AB      ", "{Tab}{Tab}{Tab}X{Enter}", "AB X    ",
     kEnter, 5, 0},
    {"upperCaseKeys", "    ", "ab1{Enter}", "AB1 ", kEnter, 4, 0, upper},
    {"acceptKeyEnds: the comma ends as Enter", "    ", "ab,", "ab  ", kEnter, 3, 0, accept},
    {"without acceptKeyEnds the comma is typed", "    ", "ab,{Enter}", "ab, ", kEnter, 4, 0},
    {"digitsOnly refuses letters", "    ", "1a2{Enter}", "12  ", kEnter, 3, 1, digits},
    {"control characters are refused", "    ", "{Ctrl+B}{#200}{Enter}", "    ", kEnter, 1, 2},
    {"allowControlChars types them", "    ", "{Ctrl+B}{#200}{Enter}", "\x02\xC8  ", kEnter, 3, 0,
     controls},
    {"allowControlChars still refuses extended keys", "    ", "{F1}{Enter}", "    ", kEnter, 1, 1,
     controls},
    {"extended keys are refused", "    ", "{F1}{Up}{PgDn}{Enter}", "    ", kEnter, 1, 3},
    {"code 10 is Enter", "    ", "ab{#10}", "ab  ", kEnter, 3, 0},
    {"Esc ends the edit", "    ", "ab{Esc}", "ab  ", kEsc, 3, 0},
    {"Ctrl-C ends as Esc", "    ", "ab{Ctrl+C}", "ab  ", kEsc, 3, 0},
    {"doubleAbort needs Ctrl-C twice", "    ", "a{Ctrl+C}{Ctrl+C}", "a   ", kEsc, 2, 1, dblAbort},
    {"doubleAbort: Ctrl-C, a key, Ctrl-C does not end", "    ", "{Ctrl+C}a{Ctrl+C}{Enter}", "a   ",
     kEnter, 2, 2, dblAbort},
    {"arrowsExit: right arrow ends", "ABC", "{Tab}{Right}", "ABC", kRightArrow, 2, 0, arrows},
    {"arrowsExit: left arrow ends", "ABC", "{Tab}{Left}", "ABC", kLeftArrow, 2, 0, arrows},
    {"arrowsExit: Ctrl-D moves", "ABC", "{Ctrl+D}X{Enter}", "AXC", kEnter, 3, 0, arrows},
    {"exitOnVertical: up", "ABC", "{Right}{Up}", "ABC", kUp, 2, 0, vertical},
    {"exitOnVertical: down", "ABC", "{Down}", "ABC", kDown, 1, 0, vertical},
    {"exitOnVertical: Ctrl-E", "ABC", "{Ctrl+E}", "ABC", kUp, 1, 0, vertical},
    {"exitOnVertical: Ctrl-X", "ABC", "{Ctrl+X}", "ABC", kDown, 1, 0, vertical},
    {"exitOnVertical: Home", "ABC", "{Right}{Home}", "ABC", kLeft2, 2, 0, vertical},
    {"exitOnVertical: Tab", "ABC", "{Tab}", "ABC", kRight, 1, 0, vertical},
    {"exitOnVertical: right arrow still moves", "ABC", "{Right}X{Enter}", "AXC", kEnter, 3, 0,
     vertical},
    {"oneKeyAnswer: slash ends", "    ", "/", "/   ", '/', 2, 0, oneKey},
    {"oneKeyAnswer: plus ends", "    ", "+", "+   ", '+', 2, 0, oneKey},
    {"oneKeyAnswer: equals ends", "    ", "=", "=   ", '=', 2, 0, oneKey},
    {"oneKeyAnswer: quote ends", "    ", "\"", "\"   ", '"', 2, 0, oneKey},
    {"oneKeyAnswer: other keys go on", "    ", "x/{Enter}", "x/  ", kEnter, 3, 0, oneKey},
    {"oneKeyAnswer: only at position 1", "    ", "{Tab}/{Enter}", " /  ", kEnter, 3, 0, oneKey},
    {"oneKeyAnswer: quote in insert mode", "ABC", "\"", "\"AB", '"', 2, 0, oneKeyInsert},
    {"an empty field refuses typing", "", "x{Enter}", "", kEnter, 1, 1},
    {"an empty field ends on the back key", "", "{BS}", "", kLeft, 1, 0},
    {"edit starts at editPos", "ABCD", "X{Enter}", "ABXD", kEnter, 4, 0, startAt3},
    {"editPos 0 counts as 1", "ABCD", "X{Enter}", "XBCD", kEnter, 2, 0, startAt0},
    {"editPos beyond the field starts behind it", "ABCD", "X{BS}Y{Enter}", "ABCY", kEnter, 5, 1,
     startFarOut},
};

TEST_F(KeyboardTest, EditLineKeySequences) {
  for (const EditCase& c : kEditCases) {
    SCOPED_TRACE(c.name);
    // A new PC for each case keeps flags, bell counts and keys left by one case from reaching the
    // next.
    TestPc fresh;
    biosSetVideoMode(fresh.pc, 3);
    Workspace& w = fresh.ws;
    w.workText = std::string_view(c.before);
    w.scrRow = w.entryRow;
    w.inputCol = 10;
    w.editPos = 1;
    // Must come after the defaults above, since some cases replace editPos.
    if (c.setup) c.setup(w);
    for (KeyStroke k : keysOf(c.script)) fresh.keyboard.push(k);
    editLine(fresh.pc);
    EXPECT_EQ(w.workText.str(), std::string(c.after));
    EXPECT_EQ(w.cmdKey, c.cmdKey);
    EXPECT_EQ(w.lastEditPos, c.lastEditPos);
    EXPECT_EQ(fresh.machine->pc.bellCount, c.bells);
    // The start position holds for one edit only and returns to 1. Where the cursor ended is
    // reported in lastEditPos alone.
    EXPECT_EQ(w.editPos, 1);
    // The edit must end on the last key of the script. Ending early would leave keys here, and
    // ending late would throw RunEnded.
    EXPECT_EQ(fresh.keyboard.pending(), 0u);
  }
}

// A proposed answer: the first character typed replaces it; an editing key
// first keeps it for editing.
const EditCase kReplacingCases[] = {
    {"a name typed over a longer one keeps none of its tail", "MY.CSV    ", "MY.WS{Enter}",
     "MY.WS     ", kEnter, 6, 0},
    {"digits typed over a wider number", "132", "80{Enter}", "80 ", kEnter, 3, 0, digits},
    {"Enter keeps the answer", "132", "{Enter}", "132", kEnter, 1, 0, digits},
    {"a refused key decides nothing", "132", "x8{Enter}", "8  ", kEnter, 2, 1, digits},
    {"an arrow first keeps the answer", "MY.CSV    ", "{Right}{Left}W{Enter}", "WY.CSV    ", kEnter,
     2, 0},
    {"Del first keeps the answer", "MY.CSV    ", "{Del}A{Enter}", "A.CSV     ", kEnter, 2, 0},
    {"Ins first keeps the answer", "AB  ", "{Ins}X{Enter}", "XAB ", kEnter, 2, 0},
    {"the back key first leaves", "AB  ", "{BS}", "AB  ", kLeft, 1, 0},
    {"only the first character replaces", "ABCD", "xy{BS}z{Enter}", "xz  ", kEnter, 3, 0},
};

// Typing 80 over "132" shows the rule: the 8 first blanks the field, giving "8  ", and the 0 then
// makes "80 ". A refused letter neither replaces nor keeps the answer, so a digit after it still
// replaces.
TEST_F(KeyboardTest, EditLineReplacingKeySequences) {
  for (const EditCase& c : kReplacingCases) {
    SCOPED_TRACE(c.name);
    TestPc fresh;
    biosSetVideoMode(fresh.pc, 3);
    Workspace& w = fresh.ws;
    w.workText = std::string_view(c.before);
    w.scrRow = w.entryRow;
    w.inputCol = 10;
    w.editPos = 1;
    if (c.setup) c.setup(w);
    for (KeyStroke k : keysOf(c.script)) fresh.keyboard.push(k);
    editLineReplacing(fresh.pc);
    EXPECT_EQ(w.workText.str(), std::string(c.after));
    EXPECT_EQ(w.cmdKey, c.cmdKey);
    EXPECT_EQ(w.lastEditPos, c.lastEditPos);
    EXPECT_EQ(fresh.machine->pc.bellCount, c.bells);
    EXPECT_EQ(fresh.keyboard.pending(), 0u);
  }
  // On the screen the replaced answer is gone too.
  type("MY.CSV");
  // The old answer is ten columns wide, so the six characters typed must leave four blanks where
  // ".OLD" was.
  field("MY.CSV.OLD");
  type("{Enter}");
  editLineReplacing(t.pc);
  EXPECT_EQ(row(25).substr(9, 10), "MY.CSV    ");
}

TEST_F(KeyboardTest, EditLineClearsItsOneEditFlags) {
  field("    ");
  // All the flags are set together, so the script must suit every one of them: the 1 passes
  // digitsOnly and is not one of the characters that end a oneKeyAnswer edit.
  ws.upperCaseKeys = ws.wordEntry = ws.acceptKeyEnds = ws.digitsOnly = 1;
  ws.allowControlChars = ws.oneKeyAnswer = ws.doubleAbort = 1;
  ws.autoEnter = ws.exitOnVertical = ws.arrowsExit = 1;
  ws.insertMode = 1;
  ws.msgNo = msg::kInvalidRange;
  type("1{Enter}");
  editLine(t.pc);
  for (int16_t flag :
       {ws.upperCaseKeys, ws.wordEntry, ws.acceptKeyEnds, ws.digitsOnly, ws.allowControlChars,
        ws.oneKeyAnswer, ws.doubleAbort, ws.insertMode, ws.msgNo})
    EXPECT_EQ(flag, 0);
  // These stay until they fire (or, arrowsExit, for good).
  EXPECT_EQ(ws.autoEnter, 1);
  EXPECT_EQ(ws.exitOnVertical, 1);
  EXPECT_EQ(ws.arrowsExit, 1);
}

TEST_F(KeyboardTest, FlagsThatFireAreCleared) {
  field("AB");
  ws.autoEnter = 1;
  // The field holds two characters, so x and y fill it and the z is the key that sets autoEnter
  // off.
  type("xyz");
  editLine(t.pc);
  EXPECT_EQ(ws.autoEnter, 0);
  field("AB");
  ws.exitOnVertical = 1;
  type("{Up}");
  editLine(t.pc);
  EXPECT_EQ(ws.exitOnVertical, 0);
}

TEST_F(KeyboardTest, InsertModeSurvivesOnlyTheQuoteAnswer) {
  field("    ");
  ws.insertMode = 1;
  ws.oneKeyAnswer = 1;
  type("\"");
  editLine(t.pc);
  // The quote ends the edit as a one-key answer and leaves insert mode on. The second edit ends
  // with Esc and switches it off.
  EXPECT_EQ(ws.insertMode, 1);
  field("    ");
  type("{Esc}");
  editLine(t.pc);
  EXPECT_EQ(ws.insertMode, 0);
}

TEST_F(KeyboardTest, EditWordAndEditCommandWordSetTheirFlags) {
  field("ABCDEFGH");
  type("ab cd{Enter}");
  editWord(t.pc);
  EXPECT_EQ(ws.workText, "ABCD    ");  // the blank cleared to the end, then "cd"
  EXPECT_EQ(ws.cmdKey, kEnter);

  field("        ");
  // The x comes out in upper case and the comma ends the word as Enter, without being stored.
  type("x,");
  editCommandWord(t.pc);
  EXPECT_EQ(ws.workText, "X       ");
  EXPECT_EQ(ws.cmdKey, kEnter);
  // The flags set by the wrapper are gone after its edit, so a plain editLine that follows is not
  // affected.
  EXPECT_EQ(ws.upperCaseKeys, 0);
  EXPECT_EQ(ws.wordEntry, 0);
  EXPECT_EQ(ws.acceptKeyEnds, 0);
}

TEST_F(KeyboardTest, EditLineDrawsWhatIsTypedInTheEntryColour) {
  field("    ", 10);
  type("ab{Enter}");
  editLine(t.pc);
  EXPECT_EQ(row(ws.entryRow).substr(9, 2), "ab");
  EXPECT_EQ(videoAttr(*t.machine, ws.entryRow, 10), ws.entryColor);
  // The cursor column counts from 0, so 9 is column 10, where the field starts.
  EXPECT_EQ(t.machine->pc.cursorCol, 9);  // back at inputCol
  EXPECT_EQ(t.machine->pc.cursorRow, ws.entryRow - 1);
}

TEST_F(KeyboardTest, EditLineRedrawsTheFieldAfterDeleteAndInsert) {
  field("ABCD", 20);
  // The old text is put on the screen first, so that any character the edit fails to redraw would
  // show up in the row.
  ws.prtText = "ABCD";
  ws.scrCol = 20;
  printEntry(t.pc);
  // Set back to the start of the field after the print.
  ws.scrCol = 20;
  type("{Del}{Ins}xy{Enter}");
  editLine(t.pc);
  EXPECT_EQ(ws.workText, "xyBC");
  // Del gives "BCD ", then the inserted x gives "xBCD" and the y "xyBC", which loses the D. The
  // fifth column read lies behind the field and must stay blank.
  EXPECT_EQ(row(ws.entryRow).substr(19, 5), "xyBC ");
}

TEST_F(KeyboardTest, InsertKeyShowsTheTallCursor) {
  field("    ");
  PromptKeyboard slow("{Ins}a{Enter}");
  Pc pc(*t.machine, slow, t.display, t.printer, t.clock, *t.pc.fs);
  editLine(pc);
  // There is one entry for each of the three waits: the normal cursor before Ins, then the tall
  // one before the a and again before Enter.
  EXPECT_EQ(slow.cursorTops, (std::vector<int>{ws.cursorTop, 2, 2}));
  EXPECT_EQ(ws.insertMode, 0);  // an edit that ends normally leaves insert mode
  EXPECT_EQ(ws.workText, "a   ");
}

TEST_F(KeyboardTest, EditLineShowsThePendingMessage) {
  field("    ");
  ws.msgText = "Type it.";
  PromptKeyboard slow("a{Enter}");
  Pc pc(*t.machine, slow, t.display, t.printer, t.clock, *t.pc.fs);
  editLine(pc);
  // One screen for each of the two keys. The message must already be on the first, before anything
  // is typed.
  ASSERT_EQ(slow.screens.size(), 2u);
  EXPECT_EQ(rowOf(slow.screens[0], ws.messageRow).substr(5, 8), "Type it.");
}

TEST_F(KeyboardTest, SmartKeyTypesIntoTheEditor) {
  smartKey(1, kAlt1, "hi[13]");
  field("    ");
  type("{Alt+1}");
  editLine(t.pc);
  // The [13] at the end of the text arrives as Enter, so one smart key both types the answer and
  // ends the edit.
  EXPECT_EQ(ws.workText, "hi  ");
  EXPECT_EQ(ws.cmdKey, kEnter);
}

TEST_F(KeyboardTest, SmartKeyArrowReachesTheEditorUntranslated) {
  smartKey(1, kAlt1, "[331]");
  ws.arrowsExit = 1;
  field("ABC");
  type("{Tab}{Alt+1}");
  editLine(t.pc);
  // Tab is not affected by arrowsExit and moves to position 2. The arrow from the smart key then
  // ends the edit just as a typed one would.
  EXPECT_EQ(ws.cmdKey, kLeftArrow);
}

// --- pollInterruptKey -------------------------------------------------------

TEST_F(KeyboardTest, InterruptKeyStopsTheRedraw) {
  // The poll works only with no key in hand, so cmdKey has to be 0 beforehand.
  ws.cmdKey = 0;
  type("{Down}");
  pollInterruptKey(t.pc);
  EXPECT_EQ(ws.cmdKey, kDown);
  EXPECT_EQ(ws.redrawInterrupted, 1);
}

TEST_F(KeyboardTest, OtherKeysDoNotInterruptAndStayFirstInLine) {
  ws.cmdKey = 0;
  type("a{Down}");
  pollInterruptKey(t.pc);
  pollInterruptKey(t.pc);  // the Down behind the "a" is never looked at
  EXPECT_EQ(ws.cmdKey, 0);
  EXPECT_EQ(ws.redrawInterrupted, 0);
  // A key that does not interrupt stays in the keyboard, and since it is first in line it also
  // hides the Down behind it. Both are read later in the order they were typed.
  EXPECT_EQ(t.keyboard.pending(), 2u);
  getKey(t.pc);
  EXPECT_EQ(ws.cmdKey, 'a');
}

TEST_F(KeyboardTest, ASmartKeyTypedDuringARedrawWaitsForItsExpansion) {
  smartKey(1, kAlt1, "/x");
  ws.cmdKey = 0;
  type("{Alt+1}");
  pollInterruptKey(t.pc);
  EXPECT_EQ(ws.redrawInterrupted, 0);
  // The poll must not take the key or start playing its text; it is expanded by the next normal
  // read.
  EXPECT_EQ(t.keyboard.pending(), 1u);
}

TEST_F(KeyboardTest, AKeyScriptNeverCutsARedrawShort) {
  std::string error;
  auto script = ScriptKeyboard::fromText("{Down}", "keys", &error);
  // Stops the test here if the script was not accepted, because the PC below dereferences the
  // pointer.
  ASSERT_TRUE(script) << error;
  Pc pc(*t.machine, *script, t.display, t.printer, t.clock, *t.pc.fs);
  pc.ws.cmdKey = 0;
  pollInterruptKey(pc);
  EXPECT_EQ(pc.ws.redrawInterrupted, 0);
  // The position has not moved, so the Down is still there for the next normal read, although the
  // same key typed by a user would stop the redraw.
  EXPECT_EQ(pc.m.pc.keyScriptPos, 0u);
}

// --- a resize at the wait -----------------------------------------------------

int resizesSeen = 0;
// The count is kept outside the test body because the hook receives nothing but the PC.
void countResize(Pc&) { ++resizesSeen; }

TEST_F(KeyboardTest, AResizeDuringTheWaitRedrawsAndTheWaitGoesOn) {
  testsupport::PromptKeyboard keys("x");
  Pc pc(*t.machine, keys, t.display, t.printer, t.clock, *t.pc.fs);
  // Reset here so that running the test again in the same process starts from zero.
  resizesSeen = 0;
  pc.onResize = countResize;
  // Stands for a window that changed size before the wait. The wait must clear the flag, or it
  // would redraw on every pass.
  t.display.resized = true;
  getKey(pc);
  EXPECT_EQ(resizesSeen, 1);
  EXPECT_EQ(pc.ws.cmdKey, 'x');  // the key typed after it is read as before
  EXPECT_FALSE(t.display.resized);
}

// --- pollStopKey --------------------------------------------------------------

TEST_F(KeyboardTest, StopPollTakesOnlyTheNextKeyAndOnlyWhenItStops) {
  struct Case {
    const char* keys;
    bool stops;
    size_t left;  // keys still waiting afterwards
  };
  const Case cases[] = {
      {"{Esc}x", true, 1},     // Esc first: taken
      {"{Ctrl+C}x", true, 1},  // the second abort key
      {"x{Esc}", false, 2},    // Esc behind another key is not looked at
      {"{Enter}", false, 1},  {"", false, 0},
  };
  for (const Case& c : cases) {
    // A keyboard for each case, so keys that one case leaves waiting are not counted in the next.
    FakeKeyboard keys;
    for (KeyStroke k : testsupport::keysOf(c.keys)) keys.push(k);
    Pc pc(*t.machine, keys, t.display, t.printer, t.clock, *t.pc.fs);
    EXPECT_EQ(pollStopKey(pc), c.stops) << c.keys;
    EXPECT_EQ(keys.pending(), c.left) << c.keys;
    // A key that does not stop the work stays in the keyboard; it must not be moved into the
    // playback queue.
    EXPECT_TRUE(pc.ws.keyQueue.empty()) << c.keys;
  }
}

TEST_F(KeyboardTest, NoKeyNeverInterruptsEvenWithAFreeTableEntry) {
  // With nothing typed the read gives 0, which equals this free entry. The poll has to rule 0 out,
  // or every redraw would stop at once.
  ws.interruptKeys[17] = 0;
  ws.cmdKey = 0;
  pollInterruptKey(t.pc);
  EXPECT_EQ(ws.cmdKey, 0);
  EXPECT_EQ(ws.redrawInterrupted, 0);
}

TEST_F(KeyboardTest, PollReadsNothingOnceInterruptedOrWithAKeyInHand) {
  type("{Down}");
  ws.redrawInterrupted = 1;
  ws.cmdKey = 0;
  pollInterruptKey(t.pc);
  // Down would interrupt if it were read. It stays in the keyboard because the redraw is already
  // marked as interrupted.
  EXPECT_EQ(t.keyboard.pending(), 1u);
  ws.redrawInterrupted = 0;
  // Now the flag is clear but a key is in hand. Reading another would overwrite it before the
  // caller had used it.
  ws.cmdKey = 'a';
  pollInterruptKey(t.pc);
  EXPECT_EQ(t.keyboard.pending(), 1u);
  EXPECT_EQ(ws.redrawInterrupted, 0);
}

TEST_F(KeyboardTest, PollTurnsCode127IntoTheBackKey) {
  ws.rawKeyOnce = 1;  // so that readKey itself leaves 127 alone
  ws.cmdKey = 0;
  type("{#127}");
  pollInterruptKey(t.pc);
  // The poll translates 127 itself, and the resulting back key is one of those that stop a redraw.
  EXPECT_EQ(ws.cmdKey, kLeft);
  EXPECT_EQ(ws.redrawInterrupted, 1);
}

}  // namespace
}  // namespace plix
