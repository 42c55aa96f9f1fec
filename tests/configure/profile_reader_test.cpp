// Reading a profile at start: every line the writer writes comes back as
// the same settings, bad lines are reported and change nothing, and the
// start-up option names the file.
#include "configure/profile_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configure/printer_choice.h"
#include "configure/profile_writer.h"
#include "tests/support/test_pc.h"
#include "workspace/start_values.h"

namespace plix {
namespace {

using Lines = std::vector<std::string>;

// Ends every line with CR LF, the last one too, so element i of the list is line i + 1 of the
// profile.
std::string joined(const Lines& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// A workspace with every setting of the profile away from its built-in
// value, so that every line but the alternatives is written.
void changeEverything(Workspace& w) {
  w.computerName = "Tandy 1000";
  w.printerName = "Okidata";
  w.keepCompiled = 0;
  w.maxCols = 100, w.maxRows = 150;
  w.cursorStyle = 2;
  w.quoteMode = 1;
  w.displayMode = 2;
  w.layoutOrder = "MED";
  // The writer goes by configuredWidth, not scrWidth; both are set to 40 to match what reading
  // SCREEN WIDTH 40 leaves behind.
  w.screenLines = 30, w.configuredWidth = w.scrWidth = 40;
  w.defColWidth = 12;
  // The ten colours all differ, so a line read into the wrong member shows up when the lines are
  // compared. It also keeps help unlike the cursor and protect unlike the display, without which
  // their lines would not be written.
  w.borderColor = 1, w.displayColor = 2, w.messageColor = 3, w.entryColor = 4;
  w.cursorColor = 5, w.graph1Color = 6, w.graph2Color = 7, w.graph3Color = 8;
  w.helpColor = 9, w.protectColor = 10;
  w.bordersShown = 0;
  w.calculationOrder = 0;
  w.defDecimals = 4;
  w.defJust = 3;
  w.defCommas = 0;
  w.defGraphics = 3;
  w.defDollar = w.defParen = w.defPercent = w.defZeroBlank = 2;
  w.manualCalculation = 1;
  w.iterations = 7;
  w.globalFormulas = 1;
  w.printerWidth = 132, w.linesPerPage = 66;
  // The print options decide which of the offset, margin, copies, heading and footing values are
  // written at all, so every letter has to be here for those lines to be tested.
  w.printOptions = "ODTMHF";
  w.printerOffset = 4, w.topMargin = 2, w.copies = 3;
  w.headingTop = 1, w.headingBottom = 2, w.footingTop = 3, w.footingBottom = 4;
  w.printerInit = "[27]@";
  w.sortSpaces = 90, w.sortSpecial = 80, w.sortLower = 70, w.sortUpper = 60;
  w.sortNumerals = 50, w.sortNegative = 40, w.sortZero = 30, w.sortPositive = 20;
  // A negative number is written with its sign where the blank would be, "SORT EMPTY-10", and the
  // reader has to take that form too.
  w.sortEmpty = -10;
  w.sortCaseMode = 1;
  w.graph1ScreenChar = 1, w.graph2ScreenChar = 2, w.graph3ScreenChar = 3;
  w.graph1PrintChar = 'a', w.graph2PrintChar = 'b', w.graph3PrintChar = 'c';
  w.negOpen = '<', w.negClose = '>';
  w.insertOneSpace = 1;
  w.keyTransCode[1] = 376, w.keyTransText[1] = "hello[13]";
  // The blanks in front, in the middle and at the end are part of the text and must survive the
  // way out and back.
  w.keyTransCode[2] = 59, w.keyTransText[2] = " two  blanks ";
  w.printTransCode[1] = 156, w.printTransText[1] = "[27]R[3]#";
  w.defaultDrive = "B", w.defaultExt = "CAL", w.onExitRun = "MENU", w.keyinText = "ABC";
  w.debugMode = w.timingMode = w.glimboMode = 1;
}

// Writes a changed workspace, reads the lines into a fresh one, writes that again and compares the
// two lists. Members are not compared directly, so a setting for which the writer gives no line
// goes unnoticed here; MembersAreSet looks at members themselves.
TEST(ProfileReader, EveryWrittenLineComesBack) {
  // Variant 0 is changeEverything alone. The other two put alternatives on top of it, because one
  // setting can give only one of its lines at a time, such as DEFAULT DECIMALS 4, DEFAULT FLOATING
  // or DEFAULT SCIENTIFIC.
  for (int variant = 0; variant < 3; ++variant) {
    TestPc written;
    changeEverything(written.ws);
    if (variant == 1) {  // the alternatives of the lines that have them
      Workspace& w = written.ws;
      w.cursorStyle = 0, w.quoteMode = 0, w.defDecimals = 14, w.defJust = 1;
      w.defGraphics = 2, w.sortCaseMode = 2;
      // These five values together give the single line BLACK AND WHITE: 112 is black on white (7
      // * 16 + 0) and 7 is white on black. The graph colours then get no lines, but help 9 and
      // protect 10 still differ from cursor and display and keep theirs.
      w.borderColor = 112, w.displayColor = 7, w.messageColor = 7, w.entryColor = 7;
      w.cursorColor = 112;
    }
    if (variant == 2) {
      Workspace& w = written.ws;
      w.defDecimals = 15, w.defJust = 2, w.defGraphics = 4;
      // Equal to the cursor and display colours, these two get no line. The reader has to derive
      // them from the cursor and display lines, or the second writing would show extra HELP and
      // PROTECT lines.
      w.helpColor = w.cursorColor, w.protectColor = w.displayColor;
      setPrinterType(w, printerTypes()[0]);
    }
    const Lines lines = profileLines(written.ws);
    TestPc read;
    const ProfileResult r = applyProfile(read.ws, joined(lines));
    // The streamed message is evaluated only when the expectation fails, that is, when there is a
    // first problem to show; front() is not called on an empty list.
    EXPECT_TRUE(r.problems.empty()) << variant << ": " << r.problems.front().text;
    const Lines back = profileLines(read.ws);
    EXPECT_EQ(back.size(), lines.size()) << variant;
    // EXPECT_EQ on the sizes does not stop the test, so the loop is held to the shorter list.
    for (size_t i = 0; i < lines.size() && i < back.size(); ++i)
      EXPECT_EQ(back[i], lines[i]) << variant;
  }
}

TEST(ProfileReader, MembersAreSet) {
  TestPc t;
  // The width line ends in a bare LF and the others in CR LF; both ends are accepted in one file.
  const ProfileResult r = applyProfile(
      t.ws,
      "MAXIMUM COLUMNS 100\r\nMAXIMUM LINES 150\r\nPRINTER NAME Epson  \r\nSCREEN WIDTH 40\n"
      "CURSOR COLOR Bright White ON Red\r\nTRANSLATE [376] TO abc\r\nBRACKETS []\r\n");
  EXPECT_TRUE(r.problems.empty());
  // The flags tell whether the profile set the screen's width or height. MAXIMUM LINES is about
  // the sheet, so it does not raise setLines.
  EXPECT_TRUE(r.setWidth);
  EXPECT_FALSE(r.setLines);
  EXPECT_EQ(t.ws.maxCols, 100);
  EXPECT_EQ(t.ws.maxRows, 150);
  EXPECT_EQ(t.ws.scrWidth, 40);
  EXPECT_EQ(t.ws.configuredWidth, 40);
  EXPECT_EQ(t.ws.printerName, "Epson  ");
  EXPECT_EQ(t.ws.cpi17Code, "\x1bP\x0f");  // the type's control strings come with it
  // The background counts sixteen times: red 4 * 16 plus bright white 15 is 79.
  EXPECT_EQ(t.ws.cursorColor, 79);
  EXPECT_EQ(t.ws.helpColor, 79);  // the help colour follows the cursor's
  EXPECT_EQ(t.ws.keyTransCode[1], 376);
  EXPECT_EQ(t.ws.keyTransText[1], "abc");
  EXPECT_EQ(t.ws.negOpen, '[');
  EXPECT_EQ(t.ws.negClose, ']');
}

// Covers lower case, extra blanks around a number, empty lines, PROMPT with and without a text,
// and a bracketed code without the blank the writer puts in, [219] where it would write [ 219].
TEST(ProfileReader, TolerantWhereTheWriterIsStrict) {
  TestPc t;
  const ProfileResult r = applyProfile(t.ws,
                                       "maximum columns   20  \r\n"
                                       "\r\n"
                                       "PROMPT Ready?\r\n"
                                       "PROMPT\r\n"
                                       "Screen Lines 20\r\n"
                                       "border color light cyan on blue\r\n"
                                       "GRAPH1 SCREEN [219]\r\n"
                                       "DEBUG\x1aTIMING\r\n");
  EXPECT_TRUE(r.problems.empty()) << r.problems.front().text;
  EXPECT_EQ(t.ws.maxCols, 20);
  EXPECT_EQ(t.ws.screenLines, 20);
  // Light cyan 11 on blue 1 * 16 gives 27; the colour names are found in any case.
  EXPECT_EQ(t.ws.borderColor, 27);
  EXPECT_EQ(t.ws.graph1ScreenChar, 219);
  EXPECT_EQ(t.ws.debugMode, 1);
  EXPECT_EQ(t.ws.timingMode, 0);  // a Ctrl-Z ends the file
}

TEST(ProfileReader, BadLinesAreReportedAndChangeNothing) {
  // Between them these lines have numbers out of range, missing or not numeric, words run together
  // or left over, an unknown layout or colour, half a colour pair, missing brackets, a missing TO,
  // and an unknown keyword. Code 0 is refused in TRANSLATE because a zero code marks a free table
  // entry.
  const Lines bad = {
      "MAXIMUM COLUMNS 300", "MAXIMUM COLUMNS",           "MAXIMUM COLUMNS x",
      "MAXIMUM COLUMNSX",    "SCREEN WIDTH 20",           "SCREEN LINES 33",
      "SCREEN LAYOUT DDD",   "BORDER COLOR Pink ON Blue", "BORDER COLOR Blue",
      "GRAPH1 SCREEN 178",   "GRAPH1 SCREEN [300]",       "TRANSLATE 376 TO x",
      "TRANSLATE [0] TO x",  "TRANSLATE [376] x",         "OLD CURSOR NOW",
      "BRACKETS (",          "DEFAULT DECIMALS 16",       "FOO",
      "ITERATIONS 99999",
  };
  Lines text = {"MAXIMUM COLUMNS 10"};
  text.insert(text.end(), bad.begin(), bad.end());
  text.push_back("MAXIMUM LINES 20");
  TestPc t;
  const Workspace before = t.ws;
  const ProfileResult r = applyProfile(t.ws, joined(text));
  ASSERT_EQ(r.problems.size(), bad.size());
  for (size_t i = 0; i < bad.size(); ++i) {
    EXPECT_EQ(r.problems[i].line, static_cast<int>(i) + 2);
    EXPECT_EQ(r.problems[i].text, bad[i]);
  }
  EXPECT_EQ(t.ws.maxCols, 10);  // the good lines still count
  EXPECT_EQ(t.ws.maxRows, 20);
  EXPECT_EQ(t.ws.scrWidth, before.scrWidth);
  EXPECT_EQ(t.ws.borderColor, before.borderColor);
  // Entry 1 is still free, so none of the refused TRANSLATE lines used up a place in the table.
  EXPECT_EQ(t.ws.keyTransCode[1], 0);
  EXPECT_EQ(t.ws.cursorStyle, before.cursorStyle);
}

// Unlike the bad lines above, a row count that is too large still has an effect: 9999 rows with
// 100 columns become 163 rows, and one problem is reported.
TEST(ProfileReader, ASheetTooLargeIsCutToFit) {
  TestPc t;
  const ProfileResult r = applyProfile(t.ws, "MAXIMUM LINES 9999\r\nMAXIMUM COLUMNS 100\r\n");
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(t.ws.maxRows, 163);
}

// The codes run from 401 upwards and all differ, so each line needs an entry of its own. The first
// kTransSlots lines fill the table and the one after them is reported.
TEST(ProfileReader, AFullTranslationTableTakesNoMore) {
  TestPc t;
  std::string text;
  for (int i = 1; i <= kTransSlots + 1; ++i)
    text += "TRANSLATE [" + std::to_string(400 + i) + "] TO x\r\n";
  const ProfileResult r = applyProfile(t.ws, text);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(r.problems[0].line, kTransSlots + 1);
}

// No problem gives an empty string, one gives its line number and text, and several give their
// count with only the first one spelled out.
TEST(ProfileReader, ProblemText) {
  EXPECT_EQ(profileProblemText("PLIX.PRO", {}), "");
  EXPECT_EQ(profileProblemText("PLIX.PRO", {{3, "FOO"}}), "*PLIX.PRO: not understood: line 3: FOO");
  EXPECT_EQ(profileProblemText("W.PRO", {{3, "FOO"}, {5, "BAR"}}),
            "*W.PRO: 2 lines not understood, first line 3: FOO");
  const std::string longLine(200, 'x');
  // However long the quoted line is, the message is cut: 200 characters of text still give 76 in
  // all.
  EXPECT_EQ(profileProblemText("W.PRO", {{1, longLine}}).size(), 76u);
}

}  // namespace
}  // namespace plix
