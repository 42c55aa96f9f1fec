// PRSEQ end to end on key scripts: the editing keys, the fields' limits, the
// Alt-key table and the program files written by F10 and F9.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "prseq/com_file.h"
#include "tests/prseq/prseq_fixture.h"

namespace plix::prseq_test {
namespace {

// The colours of the screen: yellow text and a light blue label for the
// current field, grey for the rest, bright white for the notices.
constexpr int kCurrentText = 14, kCurrentLabel = 9, kGrey = 7, kBright = 15;

const std::string kSkeletonTail = "BB 11 01 8A 17 B4 05 CD 21 43 E2 F7 CD 20";

std::string repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// 130 different printable codes.
std::string codes130() {
  std::string s;
  for (int i = 0; i < 130; ++i) s += static_cast<char>('!' + i % 90);
  return s;
}

// Script text that types `codes` literally (no braces among them).
std::string typed(const std::string& codes) {
  std::string s;
  for (char c : codes) {
    if (c == '{')
      s += "{{";
    else
      s += c;
  }
  return s;
}

TEST_F(PrseqTest, ResetExampleWritesTheNineteenBytes) {
  run("A:{Down}RESET{Down}{Alt+7}@{F10}");
  EXPECT_TRUE(scriptUsedUp);
  ASSERT_TRUE(driveA.exists("RESET.com"));
  EXPECT_EQ(toHex(driveA.read("RESET.com")),
            "B9 02 00 BB 11 01 8A 17 B4 05 CD 21 43 E2 F7 CD 20 1B 40");
  EXPECT_EQ(driveA.entries(), 1);
  // Field 1 keeps the "\" the save added; F10 keeps the contents and makes
  // field 1 current again, cursor before its first character.
  EXPECT_EQ(shownField(1), "A:\\");
  EXPECT_EQ(shownField(2), "RESET");
  EXPECT_EQ(attr(6, 24), kCurrentText);
  EXPECT_EQ(attr(6, 1), kCurrentLabel);
  EXPECT_EQ(attr(8, 1), kGrey);
  EXPECT_EQ(cursorRow(), 6);
  EXPECT_EQ(cursorCol(), 24);
}

TEST_F(PrseqTest, PathEndingInBackslashGetsNoSecondOne) {
  run("A:\\{Down}RESET{Down}x{F10}");
  EXPECT_EQ(toHex(driveA.read("RESET.com")), "B9 01 00 " + kSkeletonTail + " 78");
  EXPECT_EQ(shownField(1), "A:\\");
}

TEST_F(PrseqTest, EmptyPathMeansTheCurrentDirectory) {
  const fs::path before = fs::current_path();
  fs::current_path(driveA.path());
  run("{Down}HERE{Down}z{F10}");
  fs::current_path(before);
  EXPECT_EQ(toHex(driveA.read("HERE.com")), "B9 01 00 " + kSkeletonTail + " 7A");
  EXPECT_EQ(shownField(1), "");
}

TEST_F(PrseqTest, OneHundredThirtyCodesMakeA147ByteFile) {
  const std::string codes = codes130();
  run("A:{Down}FULL{Down}" + typed(codes) + "{F10}");
  const std::string file = driveA.read("FULL.com");
  ASSERT_EQ(file.size(), 147u);
  EXPECT_EQ(toHex(file.substr(0, 17)), "B9 82 00 " + kSkeletonTail);
  EXPECT_EQ(file.substr(17), codes);
}

TEST_F(PrseqTest, A131stCodeInReplaceModeAtTheEndIsRefused) {
  const std::string codes = codes130();
  run("A:{Down}FULL{Down}" + typed(codes) + "Q{F10}");
  EXPECT_EQ(driveA.read("FULL.com").substr(17), codes);
}

TEST_F(PrseqTest, A131stCodeInInsertModePushesTheLastOneOut) {
  const std::string codes = codes130();
  run("A:{Down}FULL{Down}" + typed(codes) + "{Home}{Ins}Q{F10}");
  const std::string file = driveA.read("FULL.com");
  ASSERT_EQ(file.size(), 147u);
  EXPECT_EQ(file.substr(17), "Q" + codes.substr(0, 129));
}

TEST_F(PrseqTest, InsertingAtTheMaximumLeavesTheCursorWhereItWas) {
  // The character goes in and the cursor moves right; dropping the last
  // character moves it back.
  run("{Down}{Down}" + typed(codes130()) + "{Home}{Right}{Right}{Ins}Q");
  EXPECT_EQ(cursorRow(), 8);
  EXPECT_EQ(cursorCol(), 26);
}

TEST_F(PrseqTest, FieldThreeRunsOnToLineNine) {
  const std::string codes = codes130();
  run("{Down}{Down}" + typed(codes.substr(0, 57)));
  // 57 codes fill columns 24 to 80; the cursor lies beyond column 80.
  EXPECT_EQ(line(8, 24), codes.substr(0, 57));
  EXPECT_EQ(cursorRow(), 9);
  EXPECT_EQ(cursorCol(), 1);
  run("{Down}{Down}" + typed(codes));
  EXPECT_EQ(line(9).substr(0, 73), codes.substr(57));
  EXPECT_EQ(cursorRow(), 9);
  EXPECT_EQ(cursorCol(), 74);
  EXPECT_EQ(attr(9, 1), kCurrentText);
}

TEST_F(PrseqTest, AltZeroEntersCodeZeroShownAsABlackOnColourZero) {
  run("{Up}{Alt+0}");  // field 3 current: black on yellow
  EXPECT_EQ(videoChar(*machine, 8, 24), '0');
  EXPECT_EQ(attr(8, 24), kCurrentText << 4);
  EXPECT_EQ(attr(8, 25), kCurrentText);  // the blank behind the last code
  run("A:{Down}ZERO{Down}{Alt+0}{F10}");
  EXPECT_EQ(toHex(driveA.read("ZERO.com")), "B9 01 00 " + kSkeletonTail + " 00");
  // After F10 field 3 is drawn plainly: black on grey.
  EXPECT_EQ(videoChar(*machine, 8, 24), '0');
  EXPECT_EQ(attr(8, 24), 0x70);
}

TEST_F(PrseqTest, EveryAltKeyOfTheTableEntersItsControlCode) {
  run("A:{Down}ALT{Down}{Alt+0}{Alt+A}{Alt+B}{Alt+C}{Alt+D}{Alt+E}{Alt+F}{Alt+G}{Alt+H}"
      "{Alt+I}{Alt+J}{Alt+K}{Alt+L}{Alt+M}{Alt+N}{Alt+O}{Alt+P}{Alt+Q}{Alt+R}{Alt+S}"
      "{Alt+T}{Alt+U}{Alt+V}{Alt+W}{Alt+X}{Alt+Y}{Alt+Z}{Alt+7}{Alt+8}{Alt+9}{Alt+-}"
      "{Alt+=}{F10}");
  EXPECT_EQ(line(8, 24).substr(0, 32), "0ABCDEFGHIJKLMNOPQRSTUVWXYZ789-=");
  for (int col = 24; col < 24 + 32; ++col) EXPECT_EQ(attr(8, col), 0x70) << col;
  std::string expected;
  for (int code = 0; code < 32; ++code) expected += static_cast<char>(code);
  EXPECT_EQ(driveA.read("ALT.com").substr(17), expected);
}

TEST_F(PrseqTest, FieldThreeTakesAnySingleCharacterAndIgnoresOtherExtendedKeys) {
  // Alt with the keypad gives 128..255 as themselves; Tab, Esc and Ctrl+A
  // are characters; F2, PgUp, Alt+1 and an unknown scan code are not in the
  // Alt-key table.
  run("A:{Down}MIX{Down}{#200}{#128}{#255}{Tab}{Esc}{Ctrl+A} {F2}{PgUp}{Alt+1}{@3}~{F10}");
  EXPECT_EQ(toHex(driveA.read("MIX.com").substr(17)), "C8 80 FF 09 1B 01 20 7E");
  EXPECT_EQ(videoChar(*machine, 8, 24), 200);
  EXPECT_EQ(attr(8, 24), kGrey);               // field 3 is drawn plainly after F10
  EXPECT_EQ(videoChar(*machine, 8, 29), 'A');  // Ctrl+A is code 1, shown as A
  EXPECT_EQ(attr(8, 29), 0x70);
}

TEST_F(PrseqTest, BackspaceAtTheStartOfFieldThreeEntersCodeEight) {
  run("A:{Down}BS{Down}{BS}xy{BS}{Left}{Left}{BS}{F10}");
  // {BS} at column 24 enters 8; "xy" follow; {BS} deletes "y"; the cursor
  // goes back to column 24, where {BS} enters 8 again (replacing the first).
  EXPECT_EQ(toHex(driveA.read("BS.com").substr(17)), "08 78");
}

TEST_F(PrseqTest, F10WithAnEmptyNameWritesNothing) {
  run("A:{Down}{Down}abc{F10}");
  EXPECT_EQ(driveA.entries(), 0);
  EXPECT_TRUE(scriptUsedUp);
  EXPECT_EQ(shownField(1), "A:\\");
  EXPECT_EQ(line(8, 24).substr(0, 4), "abc ");
  EXPECT_EQ(trimmed(24), "");  // no notice: there was nothing to save
}

TEST_F(PrseqTest, AnEmptyCodeListIsRefusedWithANotice) {
  run("A:{Down}EMPTY{F10}");
  EXPECT_EQ(driveA.entries(), 0);
  EXPECT_EQ(trimmed(24, 1), std::string(20, ' ') + "Nothing saved: the code list is empty.");
  EXPECT_EQ(attr(24, 21), kBright);
  // The next key clears the notice.
  run("A:{Down}EMPTY{F10}{Down}");
  EXPECT_EQ(trimmed(24), "");
  EXPECT_EQ(shownField(2), "EMPTY");
}

TEST_F(PrseqTest, F9WithAnEmptyCodeListKeepsTheFields) {
  run("A:{Down}EMPTY{F9}");
  EXPECT_EQ(driveA.entries(), 0);
  EXPECT_EQ(shownField(1), "A:\\");
  EXPECT_EQ(shownField(2), "EMPTY");
  EXPECT_NE(trimmed(24), "");
  // Codes added afterwards save as usual.
  run("A:{Down}EMPTY{F9}{Down}{Down}x{F10}");
  EXPECT_EQ(toHex(driveA.read("EMPTY.com")), "B9 01 00 " + kSkeletonTail + " 78");
}

TEST_F(PrseqTest, ALongerFileOfTheSameNameIsCutToTheNewLength) {
  driveA.write("RESET.com", repeat('\x55', 300));
  run("A:{Down}RESET{Down}{Alt+7}@{F10}");
  EXPECT_EQ(toHex(driveA.read("RESET.com")),
            "B9 02 00 BB 11 01 8A 17 B4 05 CD 21 43 E2 F7 CD 20 1B 40");
}

TEST_F(PrseqTest, F9SavesAndStartsAfresh) {
  run("A:{Down}ONE{Down}1{F9}");
  EXPECT_EQ(toHex(driveA.read("ONE.com")), "B9 01 00 " + kSkeletonTail + " 31");
  EXPECT_EQ(shownField(1), "");
  EXPECT_EQ(shownField(2), "");
  EXPECT_EQ(trimmed(8, 24), "");
  EXPECT_EQ(cursorRow(), 6);
  EXPECT_EQ(cursorCol(), 24);
  // The insert flag is off again and the fields start empty.
  run("A:{Down}ONE{Down}1{Ins}{F9}A:{Down}TWO{Down}2{Home}3{F10}");
  EXPECT_EQ(toHex(driveA.read("TWO.com")), "B9 01 00 " + kSkeletonTail + " 33");
}

TEST_F(PrseqTest, SavingTwiceWithF10KeepsTheFields) {
  run("A:{Down}SAME{Down}a{F10}{F10}");
  EXPECT_EQ(toHex(driveA.read("SAME.com")), "B9 01 00 " + kSkeletonTail + " 61");
  EXPECT_EQ(shownField(1), "A:\\");  // still one "\"
}

// A file that cannot be created (drive B: is not ready): line 24 says so,
// nothing typed is lost, and once the path is corrected the save succeeds
// and says where and how much.  PRSEQ goes on all the while.
TEST_F(PrseqTest, AFileThatCannotBeCreatedIsReportedAndThePathCanBeCorrected) {
  for (const char* save : {"{F10}", "{F9}"}) {
    SCOPED_TRACE(save);
    run(std::string("B:{Down}LOST{Down}x{Alt+7}") + save);
    EXPECT_TRUE(scriptUsedUp);  // PRSEQ waits for the next key
    EXPECT_EQ(end.report, "");
    EXPECT_EQ(driveA.entries(), 0);
    EXPECT_EQ(trimmed(24, 1).substr(trimmed(24, 1).find_first_not_of(' ')),
              "Not saved: B:\\LOST.com: disk not ready (no such drive) (error 71).");
    EXPECT_EQ(attr(24, 20), kBright);
    EXPECT_EQ(shownField(1), "B:\\");
    EXPECT_EQ(shownField(2), "LOST");
    EXPECT_EQ(line(8, 24).substr(0, 3), "x7 ");
    EXPECT_EQ(cursorRow(), 6);  // field 1 current, for the correction
    // The correction: "A" over the "B", and the save again.
    run(std::string("B:{Down}LOST{Down}x{Alt+7}") + save + "A" + save);
    EXPECT_TRUE(scriptUsedUp);
    EXPECT_EQ(toHex(driveA.read("LOST.com")), "B9 02 00 " + kSkeletonTail + " 78 1B");
    EXPECT_NE(trimmed(24).find("Saved A:\\LOST.com: 19 bytes."), std::string::npos) << trimmed(24);
    std::filesystem::remove(driveA.path() / "LOST.com");
  }
}

TEST_F(PrseqTest, F1EndsAndAsksForHomeback) {
  run("A:{Down}X{Down}y{F1}z");
  EXPECT_FALSE(scriptUsedUp);
  EXPECT_EQ(end.status, 0);
  EXPECT_TRUE(end.toHomeback);
  EXPECT_TRUE(end.report.empty());
  EXPECT_EQ(driveA.entries(), 0);
}

// Field 1 (and 2) editing, read back from the screen.
struct EditCase {
  const char* keys;
  const char* shown;
};

const EditCase kEditCases[] = {
    {"ABC", "ABC"},
    {"ABC{Left}{Left}X", "AXC"},        // replace mode
    {"ABC{Left}{Left}{Ins}X", "AXBC"},  // insert mode
    {"ABC{Ins}{Ins}{Home}X", "XBC"},    // Ins toggles back
    {"ABC{Home}{Del}", "BC"},
    {"ABC{Left}{Del}", "AB"},
    {"ABC{Del}", "ABC"},  // nothing under the cursor
    {"ABC{BS}", "AB"},
    {"ABC{Left}{BS}", "AC"},
    {"ABC{Home}{BS}", "ABC"},     // Backspace at column 24 is not a name character
    {"ABC{Home}{Left}X", "XBC"},  // Left at column 24 does nothing
    {"ABC{Right}X", "ABCX"},      // Right at the end does nothing
    {"ABC{Home}{Right}{Right}{Right}{Right}X", "ABCX"},
    {"ABC{Home}{End}X", "ABCX"},
    {"a-$%:\\09Zz", "a-$%:\\09Zz"},                    // accepted characters
    {"A.B C/!;{Tab}{Esc}{#200}{Alt+A}{@3}*?", "ABC"},  // refused ones
    {"AB{Down}{Up}X", "XB"},                           // back to field 1, cursor at column 24
    {"{Up}{Up}{Up}AB", "AB"},                          // Up wraps 1 -> 3 -> 2 -> 1
    {"{Down}{Down}{Down}AB", "AB"},                    // Down wraps 3 -> 1
    {"{Enter}{Enter}{Enter}AB", "AB"},
};

TEST_F(PrseqTest, FieldOneEditing) {
  for (const EditCase& c : kEditCases) {
    SCOPED_TRACE(c.keys);
    machine = newMachine();
    run(c.keys);
    EXPECT_EQ(shownField(1), c.shown);
  }
}

TEST_F(PrseqTest, NamesStopAtFiftyFiveCharacters) {
  run(repeat('a', 60));
  EXPECT_EQ(shownField(1), repeat('a', 55));
  EXPECT_EQ(cursorCol(), 79);
  machine = newMachine();
  run("{Down}" + repeat('b', 55) + "{Home}{Ins}c");
  EXPECT_EQ(shownField(2), "c" + repeat('b', 54));
}

TEST_F(PrseqTest, AFullPathFieldStillSavesUnderItsFolder) {
  // 55 characters leave no room for the "\": the file still goes into the
  // folder, and the field stays at its maximum.
  fs::create_directory(driveA.path() / repeat('d', 52));
  run("A:\\" + repeat('d', 52) + "{Down}DEEP{Down}x{F10}{End}");
  EXPECT_EQ(driveA.read(repeat('d', 52) + "/DEEP.com").size(), 18u);
  EXPECT_EQ(shownField(1), "A:\\" + repeat('d', 52));
  EXPECT_EQ(cursorCol(), 79);
}

TEST_F(PrseqTest, CursorShapeFollowsTheInsertFlag) {
  run("");
  EXPECT_EQ(machine->pc.cursorStart, 6);
  EXPECT_EQ(machine->pc.cursorEnd, 7);
  run("{Ins}");
  EXPECT_EQ(machine->pc.cursorStart, 0);
  EXPECT_EQ(machine->pc.cursorEnd, 7);
  run("{Ins}{Down}");  // the flag stays with the run, not with the field
  EXPECT_EQ(machine->pc.cursorStart, 0);
}

TEST_F(PrseqTest, CurrentAndPlainColours) {
  run("AB{Down}CD");
  EXPECT_EQ(attr(6, 1), kGrey);
  EXPECT_EQ(attr(6, 24), kGrey);
  EXPECT_EQ(attr(7, 1), kCurrentLabel);
  EXPECT_EQ(attr(7, 24), kCurrentText);
  EXPECT_EQ(attr(7, 25), kCurrentText);
  EXPECT_EQ(cursorRow(), 7);
  EXPECT_EQ(cursorCol(), 26);
}

}  // namespace
}  // namespace plix::prseq_test
