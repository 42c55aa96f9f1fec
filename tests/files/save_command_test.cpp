// Tests of SAVE through the keys a user types: the file name and its
// defaults, the directory list, Overwrite and Backup, leaving and going
// back, and a disk that fills up at every point of a save (the previous
// file must survive byte for byte).
#include "files/save_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/dos_files.h"
#include "fake/memory_file_system.h"
#include "files/load_command.h"
#include "files/sheet_file.h"
#include "sheet/cell_store.h"
#include "tests/files/files_test_util.h"
#include "tests/support/memory_dir.h"
#include "tests/support/screen_text.h"
#include "tests/support/sheet_lines.h"

namespace plix {
namespace {

using filestest::CommandPc;
using filestest::messageOf;
using filestest::prepare;
using filestest::putFormula;
using filestest::putText;
using filestest::putValue;
using testsupport::fileLines;
using testsupport::MemoryDir;
using testsupport::trimmedRowOf;

constexpr int kEntryRow = 25;
const std::string kOld =
    "PLIX 3.0\r\nthe previous version\r\n";  // a sheet file, so no question asks first

class SaveTest : public ::testing::Test {
 protected:
  // A small sheet, as a user would have typed it.
  void fill(CommandPc& c) {
    prepare(c.pc);
    putText(c.pc, 1, 1, "Rent");
    putValue(c.pc, 2, 1, "450");
    putText(c.pc, 1, 2, "Food");
    putValue(c.pc, 2, 2, "210.5");
    putFormula(c.pc, 2, 3, "B1+B2", "660.5");
  }
  std::vector<std::string> dirNames() const { return dir.names(); }
  MemoryDir dir;
};

TEST_F(SaveTest, NewFileWithTheDefaultExtension) {
  CommandPc c(dir.files, "ONE{Enter}");
  fill(c);
  c.ws.defaultExt = "CAL";
  SAVE(c.pc);
  EXPECT_EQ(dirNames(), (std::vector<std::string>{"MSGFILE.MSG", "ONE.CAL"}));
  EXPECT_EQ(c.ws.sheetName, "ONE.CAL");
  EXPECT_FALSE(isTrue(c.ws, c.ws.sheetChanged));
  const std::vector<std::string> lines = fileLines(dir.read("ONE.CAL"));
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "PLIX 3.0");
  EXPECT_EQ(lines[1], "1");
  EXPECT_EQ(lines[3], "T");
  EXPECT_EQ(lines[4], "Rent");
  ASSERT_EQ(c.keyboard.screens.size(), 4u);  // one wait for each key
  EXPECT_EQ(trimmedRowOf(c.keyboard.screens[0], kEntryRow), "      /Save,");
  EXPECT_EQ(messageOf(c.keyboard.screens[0]), "Save as which file?");
  // The progress coordinate: the row after the last one written.
  EXPECT_EQ(trimmedRowOf(screenText(*c.t.machine, 25), kEntryRow).substr(0, 5), "A4   ");
}

// A drive that is not ready: the error routine's message, ENTER, and the
// command ends (no second prompt for the name); nothing is written.
TEST_F(SaveTest, ADiskErrorEndsTheCommand) {
  CommandPc c(dir.files, "Q:ONE.CAL{Enter}{Enter}");
  fill(c);
  SAVE(c.pc);
  EXPECT_EQ(c.keyboard.pending(), 0u);
  ASSERT_FALSE(c.keyboard.screens.empty());
  EXPECT_EQ(messageOf(c.keyboard.screens.back()),
            "Disk drive door open, or no disk in drive. Press ENTER.");
  EXPECT_EQ(dirNames(), (std::vector<std::string>{"MSGFILE.MSG"}));
}

TEST_F(SaveTest, AFinalDotMeansNoExtension) {
  CommandPc c(dir.files, "ONE.{Enter}");
  fill(c);
  c.ws.defaultExt = "CAL";
  SAVE(c.pc);
  EXPECT_TRUE(dir.exists("ONE"));
  EXPECT_EQ(c.ws.sheetName, "ONE");
}

TEST_F(SaveTest, TheCurrentSheetNameIsTheDefault) {
  CommandPc c(dir.files, "{Enter}");
  fill(c);
  c.ws.sheetName = "BUDGET.CAL";
  SAVE(c.pc);
  EXPECT_TRUE(dir.exists("BUDGET.CAL"));
  EXPECT_NE(trimmedRowOf(c.keyboard.screens[0], kEntryRow).find("/Save,BUDGET.CAL"),
            std::string::npos);
}

TEST_F(SaveTest, TheDefaultDriveStartsAnEmptyField) {
  // The drive letter and ":" stand in the field with the cursor behind them.
  CommandPc c(dir.files, "ONE{Enter}");
  fill(c);
  c.ws.defaultDrive = "C";
  SAVE(c.pc);
  EXPECT_TRUE(dir.exists("ONE"));
  EXPECT_EQ(c.ws.sheetName, "C:ONE");
}

TEST_F(SaveTest, OverwriteReplacesTheFile) {
  CommandPc c(dir.files, "ONE{Enter}O");
  fill(c);
  c.ws.defaultExt = "CAL";
  dir.write("ONE.CAL", kOld);
  SAVE(c.pc);
  EXPECT_EQ(dirNames(), (std::vector<std::string>{"MSGFILE.MSG", "ONE.CAL"}));
  EXPECT_EQ(fileLines(dir.read("ONE.CAL"))[0], "PLIX 3.0");
  ASSERT_EQ(c.keyboard.screens.size(), 5u);
  EXPECT_EQ(trimmedRowOf(c.keyboard.screens[4], kEntryRow), "      /Save,ONE.CAL,");
  EXPECT_EQ(messageOf(c.keyboard.screens[4]), "File exists. Overwrite or Backup?");
  EXPECT_FALSE(isTrue(c.ws, c.ws.sheetChanged));
}

TEST_F(SaveTest, ANameInOtherCaseIsTheSameFile) {
  CommandPc c(dir.files, "ONE.CAL{Enter}O");
  fill(c);
  dir.write("one.cal", kOld);
  SAVE(c.pc);
  EXPECT_EQ(dirNames(), (std::vector<std::string>{"MSGFILE.MSG", "one.cal"}));
  EXPECT_EQ(fileLines(dir.read("one.cal"))[0], "PLIX 3.0");
}

TEST_F(SaveTest, BackupKeepsTheOldFileAndReplacesAnOlderBackup) {
  CommandPc c(dir.files, "ONE{Enter}B");
  fill(c);
  c.ws.defaultExt = "CAL";
  dir.write("ONE.CAL", kOld);
  dir.write("ONE.BAK", "older still\r\n");
  SAVE(c.pc);
  EXPECT_EQ(dirNames(), (std::vector<std::string>{"MSGFILE.MSG", "ONE.BAK", "ONE.CAL"}));
  EXPECT_EQ(dir.read("ONE.BAK"), kOld);
  EXPECT_EQ(fileLines(dir.read("ONE.CAL"))[0], "PLIX 3.0");
}

// Two sessions and one sheet: this one loaded ONE.CAL, another saved over
// it since.  Saving over it asks first; ENTER keeps the other's file (and
// the name is asked again), Y writes over it.  A file this session saved
// itself, or any other file, asks nothing more than "File exists".
TEST_F(SaveTest, AFileChangedSinceItWasLoadedIsOnlyReplacedWhenTheUserSaysSo) {
  const std::string ours = "PLIX 3.0\r\n1\r\n1\r\nT\r\nours\r\n\r\nEND\r\nEND\r\n";
  const std::string theirs = "PLIX 3.0\r\nEND\r\nEND\r\n";
  struct Case {
    const char* what;
    const char* keys;
    bool replaced;
  } const cases[] = {
      {"ENTER keeps their file", "{Enter}O{Enter}{Esc}", false},
      {"N keeps it too", "{Enter}ON{Esc}", false},
      {"Y writes over it", "{Enter}OY", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    dir.write("ONE.CAL", ours);
    CommandPc c(dir.files, k.keys);
    fill(c);
    ASSERT_EQ(loadSheetFile(c.pc, "ONE.CAL", LoadMode::kAll, {1, 1, c.ws.maxCols, c.ws.maxRows}),
              LoadOutcome::kLoaded);
    putText(c.pc, 1, 1, "Rent");  // this session's change
    // The other session's save: a new file in its place.
    dir.write("ONE.TMP", theirs);
    ASSERT_EQ(dir.files.rename("/ONE.TMP", "/ONE.CAL", /*replace=*/true), 0);
    SAVE(c.pc);
    EXPECT_EQ(c.keyboard.pending(), 0u);
    const bool asked =
        std::any_of(c.keyboard.screens.begin(), c.keyboard.screens.end(), [](const std::string& s) {
          return s.find("ONE.CAL was changed since it was loaded") != std::string::npos;
        });
    EXPECT_TRUE(asked);
    if (k.replaced) {
      EXPECT_NE(dir.read("ONE.CAL"), theirs);
      EXPECT_EQ(fileLines(dir.read("ONE.CAL"))[4], "Rent");
    } else {
      EXPECT_EQ(dir.read("ONE.CAL"), theirs);
    }
  }
  // Saved by this session, then saved again: only "File exists".
  CommandPc again(dir.files, "{Enter}O");
  fill(again);
  again.ws.sheetName = "ONE.CAL";
  dir.write("ONE.CAL", kOld);
  dosNoteSheetFile(again.pc, "ONE.CAL");
  SAVE(again.pc);
  EXPECT_EQ(again.keyboard.pending(), 0u);
  EXPECT_EQ(fileLines(dir.read("ONE.CAL"))[4], "Rent");
  // A file changed in place (same file, new contents) counts as changed too.
  CommandPc inPlace(dir.files, "{Enter}O{Enter}{Esc}");
  fill(inPlace);
  inPlace.ws.sheetName = "ONE.CAL";
  dosNoteSheetFile(inPlace.pc, "ONE.CAL");
  dir.files.touch("/ONE.CAL");  // written to where it is
  const std::string changed = dir.read("ONE.CAL");
  SAVE(inPlace.pc);
  EXPECT_EQ(inPlace.keyboard.pending(), 0u);
  EXPECT_EQ(dir.read("ONE.CAL"), changed);
}

// A save killed before its file took its name left a whole sheet and a
// partial one behind: the next save in that directory keeps the whole one
// under a plain name, says so until ENTER, and removes the partial one.
TEST_F(SaveTest, AnUnfinishedSaveIsKeptAndNamedAndAPartialOneRemoved) {
  std::string whole = "PLIX 3.0\r\n1\r\n1\r\nT\r\nlost work\r\n\r\nEND\r\n9\r\nEND\r\n";
  for (int i = 0; i < kSettingsLines; ++i) whole += "0\r\n";
  dir.write("PLIXAB12.$$$", whole);
  dir.write("PLIXCD34.$$$", whole.substr(0, 40));
  CommandPc c(dir.files, "ONE{Enter}{Enter}");
  fill(c);
  c.ws.defaultExt = "CAL";
  SAVE(c.pc);
  EXPECT_EQ(c.keyboard.pending(), 0u);
  EXPECT_EQ(dirNames(), (std::vector<std::string>{"MSGFILE.MSG", "ONE.CAL", "PLIX$01.CAL"}));
  EXPECT_EQ(dir.read("PLIX$01.CAL"), whole);
  EXPECT_EQ(messageOf(c.keyboard.screens.back()),
            "An unfinished save was kept as PLIX$01.CAL. Press ENTER.");
  EXPECT_EQ(fileLines(dir.read("ONE.CAL"))[4], "Rent");
}

TEST_F(SaveTest, BackupOfANameWithoutExtension) {
  CommandPc c(dir.files, "ONE{Enter}B");
  fill(c);
  dir.write("ONE", kOld);
  SAVE(c.pc);
  EXPECT_EQ(dir.read("ONE.BAK"), kOld);
  EXPECT_TRUE(dir.exists("ONE"));
}

TEST_F(SaveTest, AnswersThatGoBack) {
  struct Case {
    const char* keys;
    int bells;
  } cases[] = {
      {"ONE{Enter}N{Esc}", 0},        // N: back to the name, then leave
      {"ONE{Enter}{BS}{Esc}", 0},     // the back key does the same
      {"ONE{Enter}{Esc}{Esc}", 0},    // Esc at the question starts again
      {"ONE{Enter}X?{Esc}{Esc}", 2},  // other keys ask again
  };
  for (const Case& k : cases) {
    MemoryDir here;
    CommandPc c(here.files, k.keys);
    fill(c);
    c.ws.defaultExt = "CAL";
    here.write("ONE.CAL", kOld);
    const int bells = c.t.machine->pc.bellCount;
    SAVE(c.pc);
    EXPECT_EQ(here.read("ONE.CAL"), kOld) << k.keys;
    EXPECT_EQ(c.keyboard.pending(), 0u) << k.keys;
    // The name prompt again, with the name just typed as its default.
    EXPECT_EQ(trimmedRowOf(c.keyboard.screens.back(), kEntryRow), "      /Save,ONE.CAL") << k.keys;
    EXPECT_EQ(c.ws.sheetName, "ONE.CAL") << k.keys;  // taken as soon as accepted
    EXPECT_TRUE(isTrue(c.ws, c.ws.sheetChanged)) << k.keys;
    EXPECT_EQ(c.t.machine->pc.bellCount, bells + k.bells) << k.keys;
  }
}

TEST_F(SaveTest, LeavingAtTheName) {
  for (const char* keys : {"{Esc}", "{BS}"}) {
    CommandPc c(dir.files, keys);
    fill(c);
    c.ws.sheetName = "KEEP.CAL";
    SAVE(c.pc);
    EXPECT_EQ(dirNames(), (std::vector<std::string>{"MSGFILE.MSG"})) << keys;
    EXPECT_EQ(c.ws.sheetName, "KEEP.CAL") << keys;
    EXPECT_TRUE(isTrue(c.ws, c.ws.sheetChanged)) << keys;
  }
}

TEST_F(SaveTest, AnEmptyNameOrABareDriveListsTheDirectory) {
  for (const char* keys : {"{Enter}{Esc}", "C:{Enter}{Esc}"}) {
    CommandPc c(dir.files, keys);
    fill(c);
    dir.write("AAA.CAL", kOld);
    dir.write("BBB.CAL", kOld);
    SAVE(c.pc);
    const std::string& listed = c.keyboard.screens.back();
    EXPECT_NE(listed.find("AAA.CAL"), std::string::npos) << keys << "\n" << listed;
    EXPECT_NE(listed.find("BBB.CAL"), std::string::npos) << keys;
    EXPECT_EQ(trimmedRowOf(listed, kEntryRow), "      /Save,") << keys;  // asked again
    EXPECT_EQ(dir.read("AAA.CAL"), kOld);
    EXPECT_EQ(c.ws.redrawPending, 1);
  }
}

// A bad name is a disk error like any other: its message, ENTER, and the
// command ends.
TEST_F(SaveTest, ABadNameEndsTheCommandAfterItsMessage) {
  CommandPc c(dir.files, "A+B{Enter}{Enter}");
  fill(c);
  SAVE(c.pc);
  EXPECT_EQ(c.keyboard.pending(), 0u);
  ASSERT_EQ(c.keyboard.screens.size(), 5u);
  EXPECT_EQ(messageOf(c.keyboard.screens[4]), "Bad file name");
  EXPECT_EQ(dirNames(), (std::vector<std::string>{"MSGFILE.MSG"}));
}

TEST_F(SaveTest, ANameLikeATemporaryOne) {
  CommandPc c(dir.files, "PLIXSAVE.$$${Enter}");
  fill(c);
  SAVE(c.pc);
  EXPECT_EQ(dirNames(), (std::vector<std::string>{"MSGFILE.MSG", "PLIXSAVE.$$$"}));
  EXPECT_EQ(fileLines(dir.read("PLIXSAVE.$$$"))[0], "PLIX 3.0");
}

// ---- a disk that fills up ----------------------------------------------------------

// Saves over ONE.CAL with the disk full after `limit` bytes.
struct FaultRun {
  std::string file, backup;
  std::vector<std::string> names;
  std::string message;
  bool changed;
};

FaultRun saveWithFullDisk(MemoryDir& dir, long long limit, const char* answer, int cells) {
  CommandPc c(dir.files, std::string("ONE{Enter}") + answer + "{Enter}");
  prepare(c.pc);
  for (int i = 0; i < cells; ++i)
    putText(c.pc, 1 + i % 64, 1 + i / 64,
            "a text of some length, to fill the file " + std::to_string(i));
  c.ws.defaultExt = "CAL";
  dir.write("ONE.CAL", kOld);
  dir.write("ONE.BAK", "older still\r\n");
  FailingFileSystem disk(dir.files);
  disk.limitWrites(limit);
  c.pc.fs = &disk;
  SAVE(c.pc);
  c.pc.fs = &dir.files;
  FaultRun r;
  r.file = dir.read("ONE.CAL");
  r.backup = dir.read("ONE.BAK");
  r.names = dir.names();
  r.message = c.keyboard.screens.empty() ? "" : messageOf(c.keyboard.screens.back());
  r.changed = isTrue(c.ws, c.ws.sheetChanged);
  return r;
}

TEST_F(SaveTest, DiskFullAtEveryByteLeavesThePreviousFile) {
  // The size of the complete file first.
  const FaultRun full = saveWithFullDisk(dir, -1, "O", 3);
  const long long size = static_cast<long long>(full.file.size());
  ASSERT_GT(size, 100);
  for (const char* answer : {"O", "B"}) {
    for (long long limit = 0; limit < size; ++limit) {
      const FaultRun r = saveWithFullDisk(dir, limit, answer, 3);
      ASSERT_EQ(r.file, kOld) << answer << " limit " << limit;
      ASSERT_EQ(r.backup, "older still\r\n") << answer << " limit " << limit;
      ASSERT_EQ(r.names, (std::vector<std::string>{"MSGFILE.MSG", "ONE.BAK", "ONE.CAL"}))
          << answer << " limit " << limit;
      ASSERT_EQ(r.message, "Disk full, file deleted. Press ENTER.") << answer << " limit " << limit;
      ASSERT_TRUE(r.changed) << answer << " limit " << limit;
    }
    // With room for every byte the save succeeds.
    const FaultRun ok = saveWithFullDisk(dir, size, answer, 3);
    EXPECT_EQ(ok.file, full.file) << answer;
    EXPECT_FALSE(ok.changed);
    EXPECT_EQ(ok.backup, std::string(answer) == "B" ? kOld : "older still\r\n");
  }
}

TEST_F(SaveTest, DiskFullInALargeSaveOfManyWrites) {
  const FaultRun full = saveWithFullDisk(dir, -1, "O", 2000);
  const long long size = static_cast<long long>(full.file.size());
  ASSERT_GT(size, 4 * 16384);  // the file goes out in several writes
  for (long long limit : {0LL, 1LL, 16383LL, 16384LL, 16385LL, 40000LL, size / 2, size - 1}) {
    const FaultRun r = saveWithFullDisk(dir, limit, "B", 2000);
    EXPECT_EQ(r.file, kOld) << limit;
    EXPECT_EQ(r.backup, "older still\r\n") << limit;
    EXPECT_EQ(r.names, (std::vector<std::string>{"MSGFILE.MSG", "ONE.BAK", "ONE.CAL"})) << limit;
    EXPECT_EQ(r.message, "Disk full, file deleted. Press ENTER.") << limit;
  }
}

}  // namespace
}  // namespace plix
