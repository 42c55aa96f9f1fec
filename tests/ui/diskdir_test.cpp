// tests/ui/diskdir_test.cpp: DISKDIR lists a drive's files in the sheet area.
#include "ui/diskdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dos/bios.h"
#include "dos/dos_files.h"
#include "tests/support/memory_dir.h"
#include "tests/support/message_file_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"
#include "tests/ui/ui_test_util.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

using testsupport::rowText;

constexpr int kCurrent = 0x5A;

// Sets a PLIX_DRIVE_x variable for the life of the object.
class DriveVariable {
 public:
  DriveVariable(const char* name, const std::string& dir) : name_(name) {
    setenv(name, dir.c_str(), 1);
  }
  ~DriveVariable() { unsetenv(name_); }

 private:
  const char* name_;
};

struct Listing : ::testing::Test {
  Listing() {
    t.pc.fs = &dir.files;
    ws.layoutOrder = "DME";
    ws.screenLines = 25;
    ws.maxRows = 256;
    SCRLINES(t.pc);
    ws.displayMode = 1;
    ws.messageColor = 0x2E;
    ws.displayColor = 0x17;
    ws.entryColor = 0x3F;
    screen(80);
    dir.write("budget.cal", "x");
    dir.write("notes.txt", "x");
    dir.write("a.pro", "x");
    dir.makeDirectory("subdir");  // not listed
    dir.write(".hidden", "x");    // not listed
  }
  void screen(int width) {
    biosSetVideoMode(t.pc, width == 40 ? 1 : 3);
    ws.scrWidth = static_cast<int16_t>(width);
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= width; ++c) {
        biosSetCursor(t.pc, r, c);
        biosWriteCharAttr(t.pc, 'x', 0x70);
      }
  }
  void list(const std::string& prefix) {
    ws.workText = prefix;
    ws.scrColor = kCurrent;
    ws.redrawPending = 0;
    ws.bordersDrawn = 1;
    DISKDIR(t.pc);
  }
  std::string row(int r) { return rowText(*t.machine, r, 1, ws.scrWidth); }
  std::string pad(const std::string& s) {
    return s + std::string(static_cast<size_t>(ws.scrWidth) - s.size(), ' ');
  }
  void expectAllRepainted() {
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= ws.scrWidth; ++c)
        ASSERT_EQ(videoAttr(*t.machine, r, c), kCurrent) << r << "," << c;
  }

  testsupport::MemoryDir dir;
  TestPc t;
  Workspace& ws = t.ws;
};

const std::string kThreeNames = "A.PRO         BUDGET.CAL    NOTES.TXT";

TEST_F(Listing, TheCurrentDirectoryInTheSheetArea) {
  list("");
  EXPECT_EQ(row(1), pad(kThreeNames));
  // The sheet area, its border row and the row below it are blanked ...
  for (int r = 2; r <= 23; ++r) EXPECT_EQ(row(r), pad("")) << r;
  // ... the rest of the screen keeps its text.
  EXPECT_EQ(row(24), std::string(80, 'x'));
  EXPECT_EQ(row(25), std::string(80, 'x'));
  expectAllRepainted();
  EXPECT_EQ(t.machine->pc.borderColor, kCurrent / 16);
  EXPECT_EQ(ws.redrawPending, 1);
  EXPECT_EQ(ws.bordersDrawn, 0);
  EXPECT_EQ(ws.recolorOnly, 0);
  EXPECT_EQ(ws.clearInCurrentColor, 0);
  EXPECT_EQ(ws.errCode, 0);
}

TEST_F(Listing, OnlyAnUpperCaseDriveLetterIsHonoured) {
  struct Case {
    const char* prefix;
    const char* kept;
  } cases[] = {{"c:", ""}, {"1:", ""}, {"*", ""}, {"C:", "C:"}};
  for (const Case& c : cases) {
    screen(80);
    list(c.prefix);
    EXPECT_EQ(row(1), pad(kThreeNames)) << c.prefix;
    EXPECT_EQ(ws.workText, c.kept) << c.prefix;
    EXPECT_EQ(ws.errCode, 0) << c.prefix;
  }
}

TEST_F(Listing, ADriveLetterListsThatDrive) {
  dir.makeDirectory("drive_d");
  dir.write("drive_d/report.prn", "x");
  DriveVariable d("PLIX_DRIVE_D", "/drive_d");
  list("D:");
  EXPECT_EQ(row(1), pad("REPORT.PRN"));
  EXPECT_EQ(ws.errCode, 0);
}

TEST_F(Listing, AnEmptyDriveIsReportedAsFileNotFound) {
  testsupport::openMessageFile(t.pc, uitest::kTestMessages);
  dir.makeDirectory("empty");
  DriveVariable e("PLIX_DRIVE_E", "/empty");
  t.keyboard.pushChar(13);
  list("E:");
  EXPECT_EQ(ws.errCode, 53);
  EXPECT_EQ(rowText(*t.machine, 23, 6, 17), "Not found message");
  EXPECT_EQ(t.keyboard.pending(), 0u);
  EXPECT_EQ(ws.redrawPending, 1);  // the blanked sheet area is drawn again
  EXPECT_EQ(row(1), pad(""));
  dosClose(t.pc, ws.msgFile);
}

TEST_F(Listing, ADriveWithoutADiskIsReportedAsNotReady) {
  unsetenv("PLIX_DRIVE_Q");
  t.keyboard.pushChar(13);
  list("Q:");
  EXPECT_EQ(ws.errCode, 71);
  EXPECT_EQ(rowText(*t.machine, 23, 6, 55),
            "Disk drive door open, or no disk in drive. Press ENTER.");
}

TEST_F(Listing, NamesNeverRunPastTheScreenWidth) {
  dir.write("fourth.dat", "x");
  dir.write("fifth.dat", "x");
  screen(40);
  list("");
  // 14-column cells: three names on a 40-column line.
  EXPECT_EQ(row(1), pad("A.PRO         BUDGET.CAL    FIFTH.DAT"));
  EXPECT_EQ(row(2), pad("FOURTH.DAT    NOTES.TXT"));
  EXPECT_EQ(row(3), pad(""));
  expectAllRepainted();
}

TEST_F(Listing, ALongNameIsCutAtTheScreenWidth) {
  const std::string longName(90, 'q');
  dir.write(longName, "x");
  list("");
  // The cells widen to the longest name, so each name has a line of its own.
  EXPECT_EQ(row(1), pad("A.PRO"));
  EXPECT_EQ(row(2), pad("BUDGET.CAL"));
  EXPECT_EQ(row(3), pad("NOTES.TXT"));
  EXPECT_EQ(row(4), std::string(80, 'Q'));
  EXPECT_EQ(rowText(*t.machine, 5, 1, 10), std::string(10, ' '));
}

// A list longer than the sheet area (its border row and 21 rows: screen
// rows 1 to 22) is shown a page at a time; the message rows and the entry
// row never hold a name.  Any key shows the next page; Esc stops.
TEST_F(Listing, ALongListIsShownAPageAtATimeInsideTheSheetArea) {
  for (int i = 0; i < 130; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.DAT", i);
    dir.write(name, "x");
  }
  // 133 names, five to a line: 27 lines, 22 on the first page, 5 on the next.
  t.keyboard.pushChar('x');
  list("");
  EXPECT_EQ(t.keyboard.pending(), 0u);
  EXPECT_EQ(rowText(*t.machine, 1, 1, 8), "F108.DAT");  // line 23, the second page
  EXPECT_EQ(rowText(*t.machine, 5, 1, 8), "F128.DAT");
  EXPECT_EQ(row(6), pad(""));
  EXPECT_EQ(row(22), pad(""));
  EXPECT_EQ(row(24), std::string(80, 'x'));  // the second message row is the caller's
  EXPECT_EQ(row(25), std::string(80, 'x'));
  expectAllRepainted();
  EXPECT_EQ(ws.errCode, 0);

  // Esc at the first page (typed ahead: the more message is not drawn)
  // stops there: its last line is on row 22.
  screen(80);
  t.keyboard.pushChar(27);
  list("");
  EXPECT_EQ(t.keyboard.pending(), 0u);
  EXPECT_EQ(row(1), pad("A.PRO         BUDGET.CAL    F000.DAT      F001.DAT      F002.DAT"));
  EXPECT_EQ(rowText(*t.machine, 22, 1, 8), "F103.DAT");
  EXPECT_EQ(row(23), pad(""));
  EXPECT_EQ(row(25), std::string(80, 'x'));

  // With a frozen title row the sheet area holds it too: still 22 rows.
  screen(80);
  ws.titleRowFirst = 1;
  ws.titleRowCount = 1;
  ws.sheetRowsShown = 20;
  t.keyboard.pushChar(27);
  list("");
  EXPECT_EQ(rowText(*t.machine, 22, 1, 8), "F103.DAT");
}

}  // namespace
}  // namespace plix
