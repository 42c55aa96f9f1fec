// The profile's lines under each of their conditions, its file name, and
// the Save entry writing it safely.
#include "configure/profile_writer.h"

#include <gtest/gtest.h>

#include <functional>

#include "dos/dos_files.h"
#include "fake/memory_file_system.h"
#include "tests/configure/configure_fixture.h"
#include "tests/support/memory_dir.h"

namespace plix {
namespace {

using configuretest::ConfigurePc;
using Lines = std::vector<std::string>;

// The other line tests lean on this one: as a fresh workspace gives no lines, whatever they get
// comes from their own change.
TEST(ProfileLines, EmptyWhenEverythingIsBuiltIn) {
  TestPc t;
  EXPECT_EQ(profileLines(t.ws), Lines{});
}

// The blank in front of the number is the separator, and a minus sign takes its place. Keywords
// are therefore joined to the result without a blank of their own, giving "SORT EMPTY 9" but "SORT
// EMPTY-9".
TEST(ProfileLines, Numbers) {
  EXPECT_EQ(profileNumber(100), " 100");
  EXPECT_EQ(profileNumber(0), " 0");
  EXPECT_EQ(profileNumber(-3), "-3");
}

// One setting changed from its built-in value, and the lines it gives.
struct LineCase {
  // Printed when the case fails, to tell which row of the table it was.
  const char* what;
  // Works on a fresh workspace. Where one setting is measured against another it has to change
  // both, or a second line appears.
  std::function<void(Workspace&)> change;
  // The whole expected output, not an extract; an empty list says that the change must not be
  // written.
  Lines lines;
};

// Compares the complete list for each change, so a case also fails when an unrelated line turns up
// beside the expected one.
TEST(ProfileLines, EachLineUnderItsCondition) {
  // Some rows show how built-in values are compared. Names ignore case but not blanks: "ibm pc"
  // and "Epson" give no line, "Epson  " does. The width is written from configuredWidth, so
  // scrWidth alone gives nothing. The display and cursor colour rows move protectColor and
  // helpColor along, as these are written when they differ from those two. The graphics number is
  // one less than the member: 2 is written as DEFAULT GRAPHICS 1 and 4 as DEFAULT GRAPHICS 3.
  const std::vector<LineCase> cases = {
      {"computer",
       [](Workspace& w) { w.computerName = "Tandy 1000"; },
       {"COMPUTER NAME Tandy 1000"}},
      {"computer case", [](Workspace& w) { w.computerName = "ibm pc"; }, {}},
      {"printer", [](Workspace& w) { w.printerName = "Epson  "; }, {"PRINTER NAME Epson  "}},
      {"printer case", [](Workspace& w) { w.printerName = "Epson"; }, {}},
      {"optimize", [](Workspace& w) { w.keepCompiled = 0; }, {"OPTIMIZE MEMORY"}},
      {"columns", [](Workspace& w) { w.maxCols = 100; }, {"MAXIMUM COLUMNS 100"}},
      {"rows", [](Workspace& w) { w.maxRows = 150; }, {"MAXIMUM LINES 150"}},
      {"old cursor", [](Workspace& w) { w.cursorStyle = 0; }, {"OLD CURSOR"}},
      {"smart cursor", [](Workspace& w) { w.cursorStyle = 2; }, {"SMART CURSOR"}},
      {"quote", [](Workspace& w) { w.quoteMode = 0; }, {"QUOTE ON TEXT"}},
      {"no quote", [](Workspace& w) { w.quoteMode = 1; }, {"NO QUOTE ON TEXT"}},
      {"slow", [](Workspace& w) { w.displayMode = 2; }, {"DISPLAY SLOW"}},
      {"other mode", [](Workspace& w) { w.displayMode = 3; }, {}},
      {"layout", [](Workspace& w) { w.layoutOrder = "EMD"; }, {"SCREEN LAYOUT EMD"}},
      {"lines", [](Workspace& w) { w.screenLines = 20; }, {"SCREEN LINES 20"}},
      {"width", [](Workspace& w) { w.configuredWidth = 40; }, {"SCREEN WIDTH 40"}},
      {"width not chosen", [](Workspace& w) { w.scrWidth = 60; }, {}},
      {"column width", [](Workspace& w) { w.defColWidth = 12; }, {"COLUMN WIDTH 12"}},
      {"border colour", [](Workspace& w) { w.borderColor = 112; }, {"BORDER COLOR Black ON White"}},
      {"display colour",
       [](Workspace& w) { w.displayColor = w.protectColor = 31; },
       {"DISPLAY COLOR Bright White ON Blue"}},
      {"message colour",
       [](Workspace& w) { w.messageColor = 7; },
       {"MESSAGE COLOR White ON Black"}},
      {"entry colour", [](Workspace& w) { w.entryColor = 7; }, {"ENTRY COLOR White ON Black"}},
      {"cursor colour",
       [](Workspace& w) { w.cursorColor = w.helpColor = 113; },
       {"CURSOR COLOR Blue ON White"}},
      {"graph colours",
       [](Workspace& w) { w.graph1Color = 1, w.graph2Color = 2, w.graph3Color = 3; },
       {"GRAPH1 COLOR Blue ON Black", "GRAPH2 COLOR Green ON Black", "GRAPH3 COLOR Cyan ON Black"}},
      {"help", [](Workspace& w) { w.helpColor = 14; }, {"HELP COLOR Yellow ON Black"}},
      {"protect",
       [](Workspace& w) { w.protectColor = 63; },
       {"PROTECT COLOR Bright White ON Cyan"}},
      {"border off", [](Workspace& w) { w.bordersShown = 0; }, {"BORDER OFF"}},
      {"column calc", [](Workspace& w) { w.calculationOrder = 0; }, {"COLUMN CALCULATION"}},
      {"floating", [](Workspace& w) { w.defDecimals = 14; }, {"DEFAULT FLOATING"}},
      {"scientific", [](Workspace& w) { w.defDecimals = 15; }, {"DEFAULT SCIENTIFIC"}},
      {"decimals", [](Workspace& w) { w.defDecimals = 0; }, {"DEFAULT DECIMALS 0"}},
      {"centre", [](Workspace& w) { w.defJust = 1; }, {"DEFAULT JUSTIFY CENTER"}},
      {"right", [](Workspace& w) { w.defJust = 2; }, {"DEFAULT JUSTIFY RIGHT"}},
      {"left", [](Workspace& w) { w.defJust = 3; }, {"DEFAULT JUSTIFY LEFT"}},
      {"no commas", [](Workspace& w) { w.defCommas = 0; }, {"DEFAULT NO COMMAS"}},
      {"graphics 1", [](Workspace& w) { w.defGraphics = 2; }, {"DEFAULT GRAPHICS 1"}},
      {"graphics 3", [](Workspace& w) { w.defGraphics = 4; }, {"DEFAULT GRAPHICS 3"}},
      {"dollar etc",
       [](Workspace& w) { w.defDollar = w.defParen = w.defPercent = w.defZeroBlank = 2; },
       {"DEFAULT DOLLAR SIGN", "DEFAULT PARENTHESES", "DEFAULT PERCENT", "DEFAULT ZERO BLANK"}},
      {"manual", [](Workspace& w) { w.manualCalculation = 1; }, {"MANUAL CALCULATION"}},
      {"iterations", [](Workspace& w) { w.iterations = 5; }, {"ITERATIONS 5"}},
      {"global", [](Workspace& w) { w.globalFormulas = 1; }, {"GLOBAL FORMULAS"}},
      {"printer width", [](Workspace& w) { w.printerWidth = 132; }, {"PRINTER WIDTH 132"}},
      {"page", [](Workspace& w) { w.linesPerPage = 60; }, {"LINES PER PAGE 60"}},
      {"offset unless O", [](Workspace& w) { w.printerOffset = 5; }, {}},
      {"print options",
       [](Workspace& w) {
         // The letters only switch lines on and their order has no effect: O stands last here, yet
         // PRINTER OFFSET comes out first. Without O the same offset of 5 gives no line, as the
         // row above shows.
         w.printOptions = "FHMTDO";
         w.printerOffset = 5, w.topMargin = 3, w.copies = 2;
         w.headingTop = 1, w.headingBottom = 2, w.footingTop = 3, w.footingBottom = 4;
       },
       {"PRINTER OFFSET 5", "DOUBLE SPACE", "TOP MARGIN 3", "COPIES 2", "HEADING TOP 1",
        "HEADING BOTTOM 2", "FOOTING TOP 3", "FOOTING BOTTOM 4"}},
      {"init", [](Workspace& w) { w.printerInit = "[27]@"; }, {"PRINTER INIT [27]@"}},
      {"sort",
       [](Workspace& w) {
         // Nine different numbers, so that two members exchanged in the writer would be seen. The
         // last is negative and follows its keyword without a blank.
         w.sortSpaces = 1, w.sortSpecial = 2, w.sortLower = 3, w.sortUpper = 4;
         w.sortNumerals = 5, w.sortNegative = 6, w.sortZero = 7, w.sortPositive = 8;
         w.sortEmpty = -9;
       },
       {"SORT SPACES 1", "SORT SPECIAL CHAR 2", "SORT LOWER CASE 3", "SORT UPPER CASE 4",
        "SORT NUMERALS 5", "SORT NEGATIVE 6", "SORT ZERO 7", "SORT POSITIVE 8", "SORT EMPTY-9"}},
      {"Aa", [](Workspace& w) { w.sortCaseMode = 1; }, {"SORT Aa"}},
      {"ignore case", [](Workspace& w) { w.sortCaseMode = 2; }, {"SORT IGNORE CASE"}},
      {"graph characters",
       [](Workspace& w) {
         // Characters are written as decimal codes in brackets, and the number keeps its leading
         // blank: 'a' becomes [ 97]. Screen lines come before print lines.
         w.graph1ScreenChar = 1, w.graph2ScreenChar = 2, w.graph3ScreenChar = 3;
         w.graph1PrintChar = 'a', w.graph2PrintChar = 'b', w.graph3PrintChar = 'c';
       },
       {"GRAPH1 SCREEN [ 1]", "GRAPH2 SCREEN [ 2]", "GRAPH3 SCREEN [ 3]", "GRAPH1 PRINT [ 97]",
        "GRAPH2 PRINT [ 98]", "GRAPH3 PRINT [ 99]"}},
      {"brackets", [](Workspace& w) { w.negClose = ']'; }, {"BRACKETS (]"}},
      {"insert", [](Workspace& w) { w.insertOneSpace = 1; }, {"INSERT ONE SPACE"}},
      {"translations",
       [](Workspace& w) {
         // Entry 2 has code 0 and is skipped although its text is still there, so the code alone
         // decides whether an entry is in use. It lies between two used ones to show that a gap
         // does not end the walk through the table. Translation codes are written without the
         // blank that graph characters have.
         w.keyTransCode[3] = 376, w.keyTransText[3] = "hello[13]";
         w.keyTransCode[1] = 59, w.keyTransText[1] = ":";
         w.keyTransCode[2] = 0, w.keyTransText[2] = "freed";
         // A high entry number, to show that the print table is searched well past its first
         // entries.
         w.printTransCode[50] = 156, w.printTransText[50] = "[27]R[3]#";
       },
       {"TRANSLATE [59] TO :", "TRANSLATE [376] TO hello[13]",
        "TRANSLATE PRINT [156] TO [27]R[3]#"}},
      {"line ends in a text",
       [](Workspace& w) {
         // LF and Ctrl-Z are written as [10] and [26], since the reader would take them as the end
         // of the line or of the file. A CR within the text stays as it is, but at the end it
         // becomes [13]; there it would run into the CR LF that closes the line.
         w.keyTransCode[1] = 377, w.keyTransText[1] = "a\rb\nc\x1a";
         w.keyTransCode[2] = 378, w.keyTransText[2] = "d\r";
       },
       {"TRANSLATE [377] TO a\rb[10]c[26]", "TRANSLATE [378] TO d[13]"}},
      {"files",
       [](Workspace& w) {
         w.defaultDrive = "B", w.defaultExt = "CAL", w.onExitRun = "MENU", w.keyinText = "ABC";
       },
       {"DEFAULT DRIVE B", "DEFAULT EXTENSION CAL", "ON EXIT RUN MENU", "KEYIN ABC"}},
      {"modes",
       [](Workspace& w) { w.debugMode = w.timingMode = w.glimboMode = 1; },
       {"DEBUG", "TIMING", "GLIMBO"}},
  };
  for (const LineCase& c : cases) {
    // A new workspace for each case, so that no change carries over into the next one.
    TestPc t;
    c.change(t.ws);
    EXPECT_EQ(profileLines(t.ws), c.lines) << c.what;
  }
}

// BLACK AND WHITE stands for the border, display, message, entry and cursor colours and is written
// only when all five have their black and white values. Graph, help and protect colours take no
// part in that decision.
TEST(ProfileLines, BlackAndWhiteDecidesOnFiveColours) {
  TestPc t;
  Workspace& w = t.ws;
  w.borderColor = 112, w.displayColor = 7, w.messageColor = 7, w.entryColor = 7;
  w.cursorColor = 112;
  w.graph1Color = 1;   // left out with BLACK AND WHITE
  w.helpColor = 15;    // still written: it differs from the cursor
  w.protectColor = 7;  // the display colour: not written
  // HELP COLOR stays because 15 is not the cursor's 112; protect is missing because it equals the
  // display's 7.
  EXPECT_EQ(profileLines(w), (Lines{"BLACK AND WHITE", "HELP COLOR Bright White ON Black"}));
  // 113 is blue on white, 7 * 16 + 1. This one change brings back all five colour lines and also
  // GRAPH1 COLOR, whose value was there all along.
  w.cursorColor = 113;  // one of the five differs: each colour on its own line
  EXPECT_EQ(profileLines(w), (Lines{"BORDER COLOR Black ON White", "DISPLAY COLOR White ON Black",
                                    "MESSAGE COLOR White ON Black", "ENTRY COLOR White ON Black",
                                    "CURSOR COLOR Blue ON White", "GRAPH1 COLOR Blue ON Black",
                                    "HELP COLOR Bright White ON Black"}));
}

// The members are set in a different order from the expected lines, to show that the writer's own
// order counts.
TEST(ProfileLines, TheOrderOfTheTable) {
  TestPc t;
  Workspace& w = t.ws;
  w.glimboMode = 1;
  w.computerName = "X";
  w.sortCaseMode = 2;
  w.maxRows = 10;
  EXPECT_EQ(profileLines(w),
            (Lines{"COMPUTER NAME X", "MAXIMUM LINES 10", "SORT IGNORE CASE", "GLIMBO"}));
}

// Everything from the first dot of the name itself is replaced by .PRO, so A.B.C becomes A.PRO. A
// drive stays in front, and a dot in a directory, as in DIR.X\WORK, is not taken for the start of
// an extension.
TEST(ProfileFileName, ExtensionRule) {
  const struct {
    const char *typed, *file;
  } cases[] = {{"WORK", "WORK.PRO"},     {"WORK.XYZ", "WORK.PRO"},
               {"WORK.", "WORK.PRO"},    {"A.B.C", "A.PRO"},
               {"B:WORK", "B:WORK.PRO"}, {"DIR.X\\WORK", "DIR.X\\WORK.PRO"},
               {"WORK.PRO", "WORK.PRO"}};
  for (const auto& c : cases) EXPECT_EQ(profileFileName(c.typed), c.file) << c.typed;
}

TEST(SaveProfile, WritesTheFileUnderItsName) {
  testsupport::MemoryDir dir;
  // S opens the entry, the rest up to Enter is the file name, and Escape leaves the menu after the
  // save.
  ConfigurePc c(dir.files, "SWORK.XYZ{Enter}{Esc}");
  c.ws.maxCols = 100;
  c.ws.maxRows = 150;
  EXPECT_TRUE(c.run());
  EXPECT_EQ(dir.read("WORK.PRO"), "MAXIMUM COLUMNS 100\r\nMAXIMUM LINES 150\r\n");
  // The workspace keeps the name as it was typed; the .PRO extension goes only into the name of
  // the file.
  EXPECT_EQ(c.ws.profileName, "WORK.XYZ");
  // Nothing but the profile is in the directory, so saving leaves no working file behind.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"WORK.PRO"});
  // The name is offered the next time.
  ConfigurePc d(dir.files, "S");
  // A second ConfigurePc has its own workspace, so the name is put in by hand. The keys end at the
  // prompt, which is why run() gives false with the offered name on the screen.
  d.ws.profileName = "WORK";
  EXPECT_FALSE(d.run());
  EXPECT_EQ(testsupport::trimRight(d.row(25, 7)), "/Configure,Save,WORK");
}

// Enter on an empty name saves nothing: the files are listed from row 1 and the entry goes on
// asking. With no keys left, run() then gives false.
TEST(SaveProfile, EmptyAnswerOrBareDriveListsTheFiles) {
  testsupport::MemoryDir dir;
  dir.write("OLD.PRO", "DEBUG\r\n");
  ConfigurePc c(dir.files, "S{Enter}");
  EXPECT_FALSE(c.run());
  EXPECT_EQ(c.row(1, 1, 7), "OLD.PRO");
  EXPECT_EQ(testsupport::trimRight(c.row(25, 7)), "/Configure,Save,");
}

// With all settings built in, the save still creates the file, with a length of zero. The
// existence check is an ASSERT so that a missing file is not read as an empty one.
TEST(SaveProfile, AnEmptyProfileHasNoLines) {
  testsupport::MemoryDir dir;
  ConfigurePc c(dir.files, "SPLIX{Enter}{Esc}");
  EXPECT_TRUE(c.run());
  ASSERT_TRUE(dir.exists("PLIX.PRO"));
  EXPECT_EQ(dir.read("PLIX.PRO"), "");
}

// The new text is 40 bytes, 21 for the first line and 19 for the second, so the limits 0 to 39
// break the writing off at each byte short of success. Every time the old profile must be intact
// and no part of the new one left in the directory.
TEST(SaveProfile, AFullDiskAtAnyPointLeavesTheOldProfile) {
  testsupport::MemoryDir dir;
  const std::string old = "MAXIMUM COLUMNS 10\r\n";
  const std::string fresh = "MAXIMUM COLUMNS 100\r\nMAXIMUM LINES 150\r\n";
  for (long long limit = 0; limit < static_cast<long long>(fresh.size()); ++limit) {
    // Written afresh in each pass, so that damage done at one limit is not carried into the next.
    dir.write("WORK.PRO", old);
    ConfigurePc c(dir.files, "{Enter}");  // the error routine waits for ENTER
    c.ws.maxCols = 100;
    c.ws.maxRows = 150;
    // Wraps the same directory, so whatever reaches it before the limit can be seen through dir
    // afterwards.
    FailingFileSystem disk(dir.files);
    disk.limitWrites(limit);
    c.pc.fs = &disk;
    EXPECT_FALSE(writeProfileFile(c.pc, "WORK.PRO", profileLines(c.ws))) << limit;
    // The wrapper is destroyed before c, as it was declared later; putting the plain file system
    // back keeps c from holding a pointer to it.
    c.pc.fs = &dir.files;
    EXPECT_EQ(dir.read("WORK.PRO"), old) << limit;
    EXPECT_EQ(dir.names(), std::vector<std::string>{"WORK.PRO"}) << limit;
  }
  // The same save without a limit succeeds, which shows that the failures above came from the
  // limit and not from the settings or the name.
  ConfigurePc c{dir.files, ""};
  c.ws.maxCols = 100;
  c.ws.maxRows = 150;
  EXPECT_TRUE(writeProfileFile(c.pc, "WORK.PRO", profileLines(c.ws)));
  EXPECT_EQ(dir.read("WORK.PRO"), fresh);
}

}  // namespace
}  // namespace plix
