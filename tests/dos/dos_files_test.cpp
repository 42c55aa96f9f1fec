// The DOS file layer on real temporary directories: name resolution, drives,
// text lines, record files, the directory list and the error numbers.
#include "dos/dos_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "fake/memory_file_system.h"
#include "posix/posix_file_system.h"
#include "tests/support/error_of.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

namespace fs = std::filesystem;

using testsupport::errorOf;

// Writes the bytes exactly as given, without the DOS layer, so that a test decides about line ends
// and Ctrl-Z itself. A file already there is replaced.
void writeBytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads the file past the DOS layer, with its line ends as they are on disk. A file that cannot be
// opened gives an empty string.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The directory is iterated in no fixed order; the set sorts the names so that they can be
// compared. Subdirectories are included.
std::set<std::string> entriesOf(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// The DOS file layer over the operating system's file system: how typed names
// meet real directories (case, drives, backslashes, permissions) is what these
// tests are about, so they run on the disk, in a directory of their own.
class DosFiles : public ::testing::Test {
 protected:
  // The current directory belongs to the whole process. Moving it makes a bare name mean the same
  // file to the helpers above and to the DOS layer. Drive variables inherited from the environment
  // would send drives elsewhere, so they are removed before the test begins.
  void SetUp() override {
    oldCwd_ = fs::current_path();
    dir_ = temp_.path();
    fs::current_path(dir_);
    clearDrives();
  }
  // The files are closed first, through the file system t.pc.fs points to at that moment, so a
  // test that put a local one there has to restore it before it ends. The old directory is entered
  // again before temp_ is removed, or the process would be left standing in a deleted directory.
  void TearDown() override {
    for (int n = 1; n <= kMaxFileNumbers; ++n) dosClose(t.pc, n);
    clearDrives();
    fs::current_path(oldCwd_);
  }
  static void clearDrives() {
    for (char c = 'A'; c <= 'Z'; ++c) {
      const std::string var = std::string("PLIX_DRIVE_") + c;
      unsetenv(var.c_str());
    }
  }
  // Another temporary directory, removed at the end of the test.
  std::string otherDir() {
    // Held by pointer, so that a growing vector never has to move or copy a directory object.
    extraDirs_.push_back(std::make_unique<testsupport::TempDir>());
    return extraDirs_.back()->str();
  }
  // Reads lines until dosEof says the end is reached. The number must be open: dosEof raises an
  // error for one that is not.
  std::vector<std::string> readAll(int fileNo) {
    std::vector<std::string> lines;
    while (!dosEof(t.pc, fileNo)) lines.push_back(dosReadLine(t.pc, fileNo));
    return lines;
  }

  // Built on the real file system, which the helpers above write to as well.
  TestPc t{posixFileSystem()};
  fs::path dir_;

 private:
  fs::path oldCwd_;
  testsupport::TempDir temp_;  // removed with what is in it after TearDown
  std::vector<std::unique_ptr<testsupport::TempDir>> extraDirs_;
};

// ---- names ------------------------------------------------------------------

TEST_F(DosFiles, TypedNameOpensTheFileInAnyCase) {
  writeBytes("budget.cal", "ONE\r\nTWO\r\n");
  dosOpenInput(t.pc, 1, "BUDGET.CAL");
  EXPECT_EQ(readAll(1), (std::vector<std::string>{"ONE", "TWO"}));
  // The result has the spelling found on disk and no directory in front.
  EXPECT_EQ(dosResolve(t.pc, "BUDGET.CAL"), "budget.cal");
  EXPECT_EQ(dosResolve(t.pc, "  BUDGET.CAL  "), "budget.cal");  // blanks around are dropped
}

// A typed name never leaves its drive: "/" and "\\" begin at the drive's
// directory and ".." stops there; only the programs' own files are opened by
// host path, through a call of their own.
TEST_F(DosFiles, ATypedNameStaysInsideItsDrive) {
  // An absolute host path. Typed as a DOS name, its leading slash means the root of the drive.
  const std::string other = otherDir();
  { std::ofstream(other + "/plix.msg") << "REC\r\n"; }
  // The host path, typed, is a path below the current directory (not there).
  EXPECT_EQ(errorOf([&] { dosResolve(t.pc, other + "/PLIX.MSG"); }), err::kFileNotFound);
  // Nothing of this name exists, so the last part stays as it was typed.
  EXPECT_EQ(dosResolve(t.pc, "\\NAME"), "NAME");
  EXPECT_EQ(dosResolve(t.pc, "/NAME"), "NAME");
  // Each ".." at the top of the drive is dropped, which leaves just Z.
  EXPECT_EQ(dosResolve(t.pc, "C:\\..\\..\\Z"), "Z");
  fs::create_directory("etc");
  // The directory made in the line above is found as "etc" although typed in capitals; PASSWD has
  // no match there and keeps its capitals. The result is relative and so stays below the current
  // directory.
  EXPECT_EQ(dosResolve(t.pc, "..\\..\\ETC\\PASSWD"), "etc/PASSWD");
  setenv("PLIX_DRIVE_A", other.c_str(), 1);
  EXPECT_EQ(dosResolve(t.pc, "A:\\..\\PLIX.MSG"), other + "/plix.msg");
  // No SUB was made in that directory: "SUB/.." cancels out without SUB having to exist.
  EXPECT_EQ(dosResolve(t.pc, "A:/SUB/../PLIX.MSG"), other + "/plix.msg");
  unsetenv("PLIX_DRIVE_A");
  // These reduce to the directory itself and leave no file name, which is a bad name and not a
  // missing file.
  for (const char* bad : {"..", "\\..", ".", "SUB\\.."})
    EXPECT_EQ(errorOf([&] { dosResolve(t.pc, bad); }), err::kBadFileName) << bad;
  // The host's own files by host path.
  dosOpenHostRecords(t.pc, 1, other + "/plix.msg", 5, /*readOnly=*/true);
  uint8_t rec[5];
  // The single record of 5 bytes is the whole file; a record read hands over CR and LF like other
  // bytes.
  dosGetRecord(t.pc, 1, 1, rec);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec), 5), "REC\r\n");
  dosClose(t.pc, 1);
  // Read-only never creates.
  EXPECT_EQ(errorOf([&] { dosOpenHostRecords(t.pc, 1, other + "/none", 5, true); }),
            err::kFileNotFound);
  EXPECT_FALSE(fs::exists(other + "/none"));
}

TEST_F(DosFiles, AnExactMatchIsPreferred) {
  // On a file system that tells case apart both files can exist. Each is then opened by its own
  // spelling, so neither order of the directory can make both reads pass by luck.
  writeBytes("Data.txt", "mixed\n");
  writeBytes("DATA.TXT", "upper\n");
  dosOpenInput(t.pc, 1, "DATA.TXT");
  EXPECT_EQ(dosReadLine(t.pc, 1), "upper");
  dosClose(t.pc, 1);
  dosOpenInput(t.pc, 1, "Data.txt");
  EXPECT_EQ(dosReadLine(t.pc, 1), "mixed");
}

TEST_F(DosFiles, NewFileKeepsTheNameAsTyped) {
  dosOpenOutput(t.pc, 2, "NEW.CAL");
  dosWriteLine(t.pc, 2, "X");
  dosClose(t.pc, 2);
  // No file matched in any case, so the new one gets the capitals as typed.
  EXPECT_EQ(entriesOf(dir_), (std::set<std::string>{"NEW.CAL"}));
}

TEST_F(DosFiles, OutputReplacesTheExistingFileOfAnyCase) {
  writeBytes("old.cal", "long old contents\r\n");
  dosOpenOutput(t.pc, 1, "OLD.CAL");
  dosWriteLine(t.pc, 1, "NEW");
  dosClose(t.pc, 1);
  // A single entry shows that the existing file was used and no second one was made in capitals.
  EXPECT_EQ(entriesOf(dir_), (std::set<std::string>{"old.cal"}));
  // The new text is shorter than the old, so a file that was not emptied would show a leftover
  // tail.
  EXPECT_EQ(readBytes("old.cal"), "NEW\r\n");
}

TEST_F(DosFiles, BackslashPathsResolveEachComponent) {
  fs::create_directories("Sub/inner");
  writeBytes("Sub/inner/f.txt", "deep\n");
  // An ordinary file, used below where a directory is needed.
  writeBytes("plain", "");
  EXPECT_EQ(dosResolve(t.pc, "SUB\\INNER\\F.TXT"), "Sub/inner/f.txt");
  EXPECT_EQ(dosResolve(t.pc, "\\SUB\\INNER\\F.TXT"), "Sub/inner/f.txt");  // the drive's root
  EXPECT_EQ(dosResolve(t.pc, "SUB\\INNER\\..\\INNER\\F.TXT"), "Sub/inner/f.txt");
  // The directory part takes its spelling from the disk, and the new file name stays as typed.
  EXPECT_EQ(dosResolve(t.pc, "SUB\\NEW.TXT"), "Sub/NEW.TXT");
  dosOpenInput(t.pc, 1, "SUB\\INNER\\F.TXT");
  EXPECT_EQ(dosReadLine(t.pc, 1), "deep");
  EXPECT_EQ(errorOf([&] { dosOpenInput(t.pc, 2, "NODIR\\F.TXT"); }), err::kFileNotFound);
  // Opening for output creates the file but not a directory missing on the way to it.
  EXPECT_EQ(errorOf([&] { dosOpenOutput(t.pc, 2, "NODIR\\F.TXT"); }), err::kFileNotFound);
  // A file in the place of a directory gives path not found, unlike the missing directory above.
  EXPECT_EQ(errorOf([&] { dosOpenInput(t.pc, 2, "PLAIN\\F.TXT"); }), err::kPathNotFound);
}

TEST_F(DosFiles, DrivesMapToTheirDirectories) {
  const std::string a = otherDir();
  writeBytes(fs::path(a) / "on_a.txt", "drive a\r\n");
  writeBytes("here.txt", "current\r\n");
  setenv("PLIX_DRIVE_A", a.c_str(), 1);

  dosOpenInput(t.pc, 1, "A:ON_A.TXT");
  EXPECT_EQ(dosReadLine(t.pc, 1), "drive a");
  dosClose(t.pc, 1);
  // With or without the backslash, a drive name leads to the directory in its variable.
  EXPECT_EQ(dosResolve(t.pc, "A:\\ON_A.TXT"), a + "/on_a.txt");
  EXPECT_EQ(dosResolve(t.pc, "a:on_a.txt"), a + "/on_a.txt");
  EXPECT_EQ(dosResolve(t.pc, "A:MADE.TXT"), a + "/MADE.TXT");

  // C: without a variable is the current directory; with one, that directory.
  EXPECT_EQ(dosResolve(t.pc, "C:HERE.TXT"), "here.txt");
  setenv("PLIX_DRIVE_C", a.c_str(), 1);
  // The file exists only in the mapped directory, so finding its lower-case name proves that the
  // variable was followed.
  EXPECT_EQ(dosResolve(t.pc, "C:ON_A.TXT"), a + "/on_a.txt");
  EXPECT_EQ(dosResolve(t.pc, "HERE.TXT"), "here.txt");  // no drive: still the current one
}

TEST_F(DosFiles, UnmappedDrivesAreNotReady) {
  setenv("PLIX_DRIVE_D", (dir_ / "missing").c_str(), 1);
  setenv("PLIX_DRIVE_E", "", 1);
  writeBytes("file", "");
  setenv("PLIX_DRIVE_G", (dir_ / "file").c_str(), 1);
  // The drives fail for different reasons: B and Z have no variable, D names a missing directory,
  // E is empty and G names an ordinary file. Each must give the same error.
  for (const char* name : {"B:X.CAL", "D:X.CAL", "E:X.CAL", "G:X.CAL", "Z:X.CAL"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(errorOf([&] { dosOpenInput(t.pc, 1, name); }), err::kDiskNotReady);
    EXPECT_EQ(errorOf([&] { dosOpenOutput(t.pc, 1, name); }), err::kDiskNotReady);
    EXPECT_EQ(errorOf([&] { (void)dosExists(t.pc, name); }), err::kDiskNotReady);
  }
  EXPECT_EQ(errorOf([&] { (void)dosDirectory(t.pc, "B:*.*"); }), err::kDiskNotReady);
  EXPECT_EQ(errorOf([&] { (void)dosDirectory(t.pc, "B:"); }), err::kDiskNotReady);
  // The one entry was made by the test itself, so the refused opens for output left nothing
  // behind.
  EXPECT_TRUE(entriesOf(dir_) == (std::set<std::string>{"file"}));  // nothing was created
}

TEST_F(DosFiles, BadNamesAreRefused) {
  const std::string tooLongPart(256, 'X');
  // Both parts are below 256 characters, but together with the backslash they make 301: the path
  // as a whole has a limit too.
  const std::string tooLongPath = std::string(200, 'Y') + "\\" + std::string(100, 'Z');
  // The length is given because a string built from the bare literal would stop at the NUL and be
  // the good name "AB".
  const std::string withNul("AB\0CD.CAL", 9);
  const std::string cases[] = {
      "",        "   ",      "A:",    "C:\\",   "BAD*.CAL", "A?B.CAL", "X|Y",       "X<Y",
      "X>Y",     "X\"Y",     "X+Y",   "X,Y",    "X;Y",      "X=Y",     "X[1]",      "A:B:C",
      "1:X.CAL", "DIR\\\\X", "DIR\\", "TAB\tX", "\x01X",    withNul,   tooLongPart, tooLongPath,
  };
  // Some of the names carry a drive that has no directory here, such as "A:" and "A:B:C". They
  // still give a bad name and not a drive that is not ready, so the form of the name is judged
  // first.
  for (const std::string& name : cases) {
    // PrintToString makes control characters and NUL readable in a failure message.
    SCOPED_TRACE(testing::PrintToString(name));
    EXPECT_EQ(errorOf([&] { dosOpenOutput(t.pc, 1, name); }), err::kBadFileName);
    EXPECT_EQ(errorOf([&] { (void)dosExists(t.pc, name); }), err::kBadFileName);
    // A refused open must leave the number free; otherwise the next name would fail because the
    // file is already open.
    EXPECT_FALSE(dosIsOpen(t.pc, 1));
  }
  EXPECT_TRUE(entriesOf(dir_).empty());
}

TEST_F(DosFiles, NamesWithNulNeverReachTheFileSystem) {
  // The file a name cut off at its NUL would hit. Opening that for output would empty it, which
  // the last check would notice.
  writeBytes("AB", "must stay\n");
  const std::string withNul("AB\0", 3);
  EXPECT_EQ(errorOf([&] { dosOpenOutput(t.pc, 1, withNul); }), err::kBadFileName);
  EXPECT_EQ(errorOf([&] { (void)dosDirectory(t.pc, std::string("*.*\0", 4)); }), err::kBadFileName);
  EXPECT_EQ(readBytes("AB"), "must stay\n");
}

// ---- sequential files -------------------------------------------------------

TEST_F(DosFiles, LinesAreWrittenWithCrLf) {
  dosOpenOutput(t.pc, 1, "OUT.TXT");
  dosWriteLine(t.pc, 1, "ONE");
  // dosWrite adds no line end, so these pieces and the "O" below form the single line TWO, and the
  // empty piece adds nothing.
  dosWrite(t.pc, 1, "TW");
  dosWrite(t.pc, 1, "");
  dosWriteLine(t.pc, 1, "O");
  dosWriteLine(t.pc, 1, "");
  // Bytes 0 and 255 pass through unchanged. With the line ends the file has 5 + 5 + 2 + 2 = 14
  // bytes.
  dosWrite(t.pc, 1, std::string("\0\xff", 2));
  dosClose(t.pc, 1);
  EXPECT_EQ(readBytes("OUT.TXT"), std::string("ONE\r\nTWO\r\n\r\n\0\xff", 14));
}

TEST_F(DosFiles, LinesAreReadWithCrLfOrLf) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::string longLine(kFileReadBuffer + 100, 'L');  // longer than the read-ahead
  // CR LF is one line end but LF CR is two: in "b\n\rc" the LF ends b and the CR then ends an
  // empty line. A line end as the last thing in the file starts no further line, and neither does
  // a Ctrl-Z right behind one, while text without a line end still counts as a line.
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\nc\r\n", {"a", "b", "c"}},
      {"last without end", {"last without end"}},
      {"a\r\nlast", {"a", "last"}},
      {"a\r\nlast\r", {"a", "last"}},
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\nb", {"a", "", "b"}},
      {"in\rside\r\n", {"in", "side"}},  // a CR alone ends a line too
      {"a\rb\rc", {"a", "b", "c"}},
      {"a\r\rb\r", {"a", "", "b"}},
      {"a\r\n\r\nb\n\rc", {"a", "", "b", "", "c"}},
      {"a\r\n\x1a", {"a"}},  // Ctrl-Z ends a DOS text file
      {"a\r\nb\x1a"
       "after the mark",
       {"a", "b"}},
      {longLine + "\r\n" + longLine, {longLine, longLine}},
      {std::string("nul\0inside\n", 11), {std::string("nul\0inside", 10)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 40)));
    writeBytes("in.txt", c.bytes);
    dosOpenInput(t.pc, 1, "IN.TXT");
    EXPECT_EQ(readAll(1), c.lines);
    EXPECT_TRUE(dosEof(t.pc, 1));
    // Also holds for the empty file: at the end dosReadLine raises an error and does not return an
    // empty line.
    EXPECT_EQ(errorOf([&] { (void)dosReadLine(t.pc, 1); }), err::kReadPastEnd);
    dosClose(t.pc, 1);
  }
}

// The readers for many lines (into a reused string, into texts, several at
// a time) give exactly the lines of dosReadLine, the text forms cut to 255
// characters, and stop where dosEof says the file ends.
TEST_F(DosFiles, TheManyLineReadersGiveTheLinesOfDosReadLine) {
  const size_t edge = static_cast<size_t>(kFileReadBuffer);
  const std::string filler(edge - 3, 'f');  // the next line starts just before the buffer's end
  // The lengths 254 to 257 lie around the limit of 255 characters. The others put a line end at
  // the edge of the read-ahead: filler and CR LF take kFileReadBuffer - 3 + 2 bytes, so the next
  // line has one byte before the edge. After kFileReadBuffer - 1 letters the CR is the last byte
  // before the edge and its LF comes behind it; the pair must still count as one line end.
  const std::string inputs[] = {
      "a\r\nb\nc",
      std::string(254, 'x') + "\r\n" + std::string(255, 'y') + "\r\n" + std::string(256, 'z') +
          "\r\n" + std::string(257, 'w') + "\n",
      std::string(255, 'r') + "\r\r\n" + std::string(254, 'q') + "\r\r\n",
      filler + "\r\nline across the buffer\r\nnext\r\n",
      std::string(edge - 1, 'e') + "\r\nafter a CR at the buffer's end\r\n",
      std::string(edge, 'g') + "\nafter a full buffer\n",
      std::string(3 * edge + 7, 'h') + "\r\n" + std::string(70000, 'i') + "\r\nshort\r\n",
      "\r\n\r\n\n",
      "a\r\nb\x1a"
      "after the mark",
      filler + "\r\nab\x1a",
      "no line end",
      "",
  };
  for (const std::string& bytes : inputs) {
    SCOPED_TRACE(bytes.size());
    writeBytes("many.txt", bytes);
    dosOpenInput(t.pc, 1, "MANY.TXT");
    // The lines of dosReadLine are the measure for the three other ways of reading the same file.
    std::vector<std::string> expected;
    while (!dosEof(t.pc, 1)) expected.push_back(dosReadLine(t.pc, 1));
    dosClose(t.pc, 1);

    dosOpenInput(t.pc, 1, "MANY.TXT");
    std::vector<std::string> strings;
    // Filled beforehand to show what happens at the end of the file: the call that returns false
    // leaves the string as it was. It therefore holds the last line afterwards, or this text if
    // the file had none.
    std::string line = "left from before";
    while (dosReadNextLine(t.pc, 1, &line)) strings.push_back(line);
    EXPECT_EQ(line, expected.empty() ? "left from before" : expected.back());
    dosClose(t.pc, 1);
    EXPECT_EQ(strings, expected);

    // Cut only now, after the comparison above: the string reader gives whole lines, while a Text
    // takes at most Text::kMax characters.
    for (std::string& e : expected) e.resize(std::min<size_t>(e.size(), Text::kMax));
    dosOpenInput(t.pc, 1, "MANY.TXT");
    std::vector<std::string> texts;
    Text text;
    while (dosReadNextLine(t.pc, 1, &text)) texts.push_back(text.str());
    dosClose(t.pc, 1);
    EXPECT_EQ(texts, expected);

    dosOpenInput(t.pc, 1, "MANY.TXT");
    std::vector<std::string> grouped;
    Text group[3];
    // The group reader takes pointers, one per line.
    Text* const slots[] = {&group[0], &group[1], &group[2]};
    for (;;) {
      const int got = dosReadLines(t.pc, 1, slots, 3);
      for (int k = 0; k < got; ++k) grouped.push_back(group[k].str());
      // Fewer lines than asked for mean the end. A file of exactly three lines gives 3 and then 0,
      // so it takes one more call to find out.
      if (got < 3) break;
    }
    // Asking again at the end gives 0 once more and raises nothing, unlike dosReadLine.
    EXPECT_EQ(dosReadLines(t.pc, 1, slots, 3), 0);
    dosClose(t.pc, 1);
    EXPECT_EQ(grouped, expected);
  }
  // As dosEof: a file of another mode has no lines; a number not open raises 52.
  dosOpenOutput(t.pc, 1, "OUT.TXT");
  Text text;
  EXPECT_FALSE(dosReadNextLine(t.pc, 1, &text));
  dosClose(t.pc, 1);
  EXPECT_EQ(errorOf([&] { (void)dosReadNextLine(t.pc, 1, &text); }), err::kBadFileNumber);
}

TEST_F(DosFiles, ReadingPastTheEndRaises62) {
  writeBytes("one.txt", "only\r\n");
  dosOpenInput(t.pc, 1, "ONE.TXT");
  EXPECT_FALSE(dosEof(t.pc, 1));
  EXPECT_EQ(dosReadLine(t.pc, 1), "only");
  EXPECT_EQ(errorOf([&] { (void)dosReadLine(t.pc, 1); }), err::kReadPastEnd);
  // Asked twice because the failed read must not change the state: the number stays open and gives
  // the same error again.
  EXPECT_EQ(errorOf([&] { (void)dosReadLine(t.pc, 1); }), err::kReadPastEnd);
}

TEST_F(DosFiles, MissingInputIs53) {
  EXPECT_EQ(errorOf([&] { dosOpenInput(t.pc, 1, "NONE.CAL"); }), err::kFileNotFound);
  EXPECT_FALSE(dosIsOpen(t.pc, 1));
  // A directory is found by its name but refused with an error of its own, for input and output
  // alike, and the number stays free.
  fs::create_directory("adir");
  EXPECT_EQ(errorOf([&] { dosOpenInput(t.pc, 1, "ADIR"); }), err::kNotAFile);
  EXPECT_EQ(errorOf([&] { dosOpenOutput(t.pc, 1, "ADIR"); }), err::kNotAFile);
  EXPECT_FALSE(dosIsOpen(t.pc, 1));
}

TEST_F(DosFiles, WrongModesAndNumbers) {
  writeBytes("in.txt", "x\n");
  // Number 1 is open for input, 2 for output and 3 for records; the checks below use each with
  // calls meant for another mode.
  dosOpenInput(t.pc, 1, "IN.TXT");
  dosOpenOutput(t.pc, 2, "OUT.TXT");
  dosOpenRandom(t.pc, 3, "REC.DAT", 4);
  uint8_t rec[4] = {};
  EXPECT_EQ(errorOf([&] { dosWrite(t.pc, 1, "x"); }), err::kBadFileMode);
  EXPECT_EQ(errorOf([&] { dosWriteLine(t.pc, 3, "x"); }), err::kBadFileMode);
  EXPECT_EQ(errorOf([&] { (void)dosReadLine(t.pc, 2); }), err::kBadFileMode);
  EXPECT_EQ(errorOf([&] { (void)dosReadLine(t.pc, 3); }), err::kBadFileMode);
  EXPECT_EQ(errorOf([&] { dosGetRecord(t.pc, 1, 1, rec); }), err::kBadFileMode);
  EXPECT_EQ(errorOf([&] { (void)dosRecordCount(t.pc, 1); }), err::kBadFileMode);
  // Records are counted from 1, so 0 is refused even though the mode is right.
  EXPECT_EQ(errorOf([&] { dosGetRecord(t.pc, 3, 0, rec); }), err::kBadRecordNumber);
  EXPECT_EQ(errorOf([&] { dosOpenInput(t.pc, 1, "IN.TXT"); }), err::kFileAlreadyOpen);
  // A file open for output counts as at its end, so a reading loop stops at once instead of
  // failing.
  EXPECT_TRUE(dosEof(t.pc, 2));
  // Numbers outside the table raise an error when used for opening or reading, but dosIsOpen just
  // says no and dosClose does nothing. errorOf gives 0 when no error was raised.
  for (int n : {0, -1, 16, 1000}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(errorOf([&] { dosOpenInput(t.pc, n, "IN.TXT"); }), err::kBadFileNumber);
    EXPECT_EQ(errorOf([&] { (void)dosReadLine(t.pc, n); }), err::kBadFileNumber);
    EXPECT_FALSE(dosIsOpen(t.pc, n));
    EXPECT_EQ(errorOf([&] { dosClose(t.pc, n); }), 0);
  }
  // A number within the range but not open gives the same error as one outside it.
  EXPECT_EQ(errorOf([&] { (void)dosReadLine(t.pc, 4); }), err::kBadFileNumber);
  EXPECT_EQ(errorOf([&] { dosWrite(t.pc, 4, "x"); }), err::kBadFileNumber);
  EXPECT_EQ(errorOf([&] { (void)dosEof(t.pc, 4); }), err::kBadFileNumber);
  EXPECT_EQ(errorOf([&] { dosClose(t.pc, 4); }), 0);  // closing a closed number is no error
  // A record length of 0 is refused when opening, before any position or count is worked out from
  // it.
  EXPECT_EQ(errorOf([&] { dosOpenRandom(t.pc, 5, "R2.DAT", 0); }), err::kIllegalFunction);
}

// ---- record files -----------------------------------------------------------

TEST_F(DosFiles, RecordsAreReadAndPastTheEndReadsZeros) {
  // A missing file is no error for record access; it has 0 records.
  dosOpenRandom(t.pc, 1, "NEW.DAT", 8);
  EXPECT_EQ(dosRecordCount(t.pc, 1), 0);
  dosClose(t.pc, 1);
  const uint8_t third[8] = {'T', 'H', 'I', 'R', 'D', 0, 0xff, '!'};
  const uint8_t first[8] = {'F', 'I', 'R', 'S', 'T', '.', '.', '.'};
  writeBytes("REC.DAT",
             std::string("FIRST...") + std::string(8, '\0') + std::string("THIRD\0\xff!", 8));
  // The file has 24 bytes, which make three records of 8; the middle one is all zeros.
  dosOpenRandom(t.pc, 1, "REC.DAT", 8);
  EXPECT_EQ(dosRecordCount(t.pc, 1), 3);

  uint8_t buf[8];
  const uint8_t zeros[8] = {};
  dosGetRecord(t.pc, 1, 3, buf);
  EXPECT_EQ(0, std::memcmp(buf, third, 8));
  // The buffer is filled with 0x55 first, so that a call which left it alone could not pass for
  // one that read zeros.
  std::memset(buf, 0x55, 8);
  dosGetRecord(t.pc, 1, 2, buf);  // the hole between
  EXPECT_EQ(0, std::memcmp(buf, zeros, 8));
  std::memset(buf, 0x55, 8);
  // Record 10 would start at byte 72 of a file of 24 bytes.
  dosGetRecord(t.pc, 1, 10, buf);  // past the end
  EXPECT_EQ(0, std::memcmp(buf, zeros, 8));
  dosClose(t.pc, 1);

  const std::string bytes = readBytes("REC.DAT");
  // Still 24 bytes: asking for record 10 did not make the file longer.
  ASSERT_EQ(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), "FIRST...");
  EXPECT_EQ(bytes.substr(16), std::string("THIRD\0\xff!", 8));

  dosOpenRandom(t.pc, 2, "rec.dat", 8);  // opened again, in another case
  dosGetRecord(t.pc, 2, 1, buf);
  EXPECT_EQ(0, std::memcmp(buf, first, 8));
}

TEST_F(DosFiles, APartialLastRecordCountsAndIsPaddedWithZeros) {
  writeBytes("part.dat", "ABCDEFGHIJ");
  dosOpenRandom(t.pc, 1, "PART.DAT", 8);
  // Ten bytes are one whole record and two bytes of another, so the count is rounded up to 2.
  EXPECT_EQ(dosRecordCount(t.pc, 1), 2);
  uint8_t buf[8];
  std::memset(buf, 0x55, 8);
  dosGetRecord(t.pc, 1, 2, buf);
  const uint8_t want[8] = {'I', 'J', 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(buf, want, 8));
}

// A file without write permission is read-only for every user, root too: on
// the operating system's file system and on the in-memory one.
TEST_F(DosFiles, AReadOnlyFileCanBeReadButNotWritten) {
  MemoryFileSystem memory;
  // 0440 lets owner and group read and nobody write, the same permissions the file on disk gets
  // below.
  memory.addFile("/locked.msg", "Linux", 0440);
  writeBytes("locked.msg", "Linux");
  fs::permissions("locked.msg", fs::perms::owner_read | fs::perms::group_read);
  // The cast gives both pointers the type FileSystem*, which the braced list needs to have a
  // single element type.
  for (FileSystem* files : {static_cast<FileSystem*>(&memory), &posixFileSystem()}) {
    SCOPED_TRACE(files == &memory ? "in memory" : "host");
    t.pc.fs = files;
    // Record access still opens a file that may only be read.
    dosOpenRandom(t.pc, 1, "LOCKED.MSG", 4);
    uint8_t buf[4];
    dosGetRecord(t.pc, 1, 1, buf);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), "Linu");
    dosClose(t.pc, 1);
    // The refusal has to come before the file is emptied; the contents are compared after the
    // loop.
    EXPECT_EQ(errorOf([&] { dosOpenOutput(t.pc, 2, "LOCKED.MSG"); }), err::kPermissionDenied);
    EXPECT_FALSE(dosIsOpen(t.pc, 2));
  }
  // The in-memory file system is a local and is gone when TearDown closes the files, so the real
  // one has to be back in place.
  t.pc.fs = &posixFileSystem();
  EXPECT_EQ(memory.contents("/locked.msg"), "Linux");
  EXPECT_EQ(readBytes("locked.msg"), "Linux");
}

// ---- existence -------------------------------------------------------------

TEST_F(DosFiles, ExistsIsCaseInsensitiveAndOnlyForFiles) {
  writeBytes("here.cal", "");
  fs::create_directory("folder");
  EXPECT_TRUE(dosExists(t.pc, "HERE.CAL"));
  EXPECT_TRUE(dosExists(t.pc, "here.cal"));
  EXPECT_FALSE(dosExists(t.pc, "THERE.CAL"));
  EXPECT_FALSE(dosExists(t.pc, "FOLDER"));
  // A missing directory means no, without an error, while a bad name or a drive that is not ready
  // raises one.
  EXPECT_FALSE(dosExists(t.pc, "NODIR\\HERE.CAL"));
}

// ---- directory list ---------------------------------------------------------

TEST_F(DosFiles, DirectoryListsMatchingFilesInNameOrder) {
  // The names differ in case, extension and length. ".hidden" begins with a dot and must not
  // appear in the lists below.
  for (const char* name : {"b.cal", "A.CAL", "c.txt", "readme", "Zeta.Cal", ".hidden", "ab.cl"})
    writeBytes(name, "");
  fs::create_directory("sub.cal");  // directories are not listed
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"*.*", {"A.CAL", "AB.CL", "B.CAL", "C.TXT", "README", "ZETA.CAL"}},
      {"", {"A.CAL", "AB.CL", "B.CAL", "C.TXT", "README", "ZETA.CAL"}},
      {"C:", {"A.CAL", "AB.CL", "B.CAL", "C.TXT", "README", "ZETA.CAL"}},
      {"C:*.*", {"A.CAL", "AB.CL", "B.CAL", "C.TXT", "README", "ZETA.CAL"}},
      {"*.CAL", {"A.CAL", "B.CAL", "ZETA.CAL"}},
      {"*.cal", {"A.CAL", "B.CAL", "ZETA.CAL"}},
      {"?.CAL", {"A.CAL", "B.CAL"}},
      {"??.*", {"A.CAL", "AB.CL", "B.CAL", "C.TXT"}},  // "?" also matches nothing at the end
      {"*.C?L", {"A.CAL", "B.CAL", "ZETA.CAL"}},
      {"*.?L", {"AB.CL"}},  // but never a character in the middle
      {"*", {"README"}},
      {"R*", {"README"}},
      {"*E*.*", {"README", "ZETA.CAL"}},
      {"C.TXT", {"C.TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(dosDirectory(t.pc, c.pattern), c.names);
  }
  // A pattern that matches nothing raises an error; the caller does not get an empty list.
  EXPECT_EQ(errorOf([&] { (void)dosDirectory(t.pc, "*.XYZ"); }), err::kFileNotFound);
  EXPECT_EQ(errorOf([&] { (void)dosDirectory(t.pc, "NODIR\\*.*"); }), err::kFileNotFound);
}

TEST_F(DosFiles, DirectoryOfADriveOrSubdirectory) {
  const std::string a = otherDir();
  writeBytes(fs::path(a) / "one.cal", "");
  writeBytes(fs::path(a) / "TWO.CAL", "");
  // The subdirectory does not show in the list of its drive, but it can be listed itself.
  fs::create_directory(fs::path(a) / "Deeper");
  writeBytes(fs::path(a) / "Deeper" / "three.dif", "");
  setenv("PLIX_DRIVE_A", a.c_str(), 1);
  EXPECT_EQ(dosDirectory(t.pc, "A:"), (std::vector<std::string>{"ONE.CAL", "TWO.CAL"}));
  EXPECT_EQ(dosDirectory(t.pc, "A:*.*"), (std::vector<std::string>{"ONE.CAL", "TWO.CAL"}));
  // A path ending in a backslash lists the files in that directory, and the directory is found in
  // any case.
  EXPECT_EQ(dosDirectory(t.pc, "A:DEEPER\\"), (std::vector<std::string>{"THREE.DIF"}));
  EXPECT_EQ(dosDirectory(t.pc, "A:\\DEEPER\\*.DIF"), (std::vector<std::string>{"THREE.DIF"}));
  EXPECT_EQ(errorOf([&] { (void)dosDirectory(t.pc, "*.*"); }), err::kFileNotFound);  // cwd empty
}

// ---- the table in the machine -----------------------------------------------

TEST_F(DosFiles, FileNumbersLiveInTheMachine) {
  writeBytes("msgs.txt", "first\r\nsecond\r\nthird\r\n");
  dosOpenInput(t.pc, 3, "MSGS.TXT");
  dosOpenOutput(t.pc, 4, "OUT.TXT");
  EXPECT_EQ(dosReadLine(t.pc, 3), "first");
  dosWriteLine(t.pc, 4, "before");

  // The next program sees the same memory (here: a copy of it) and the same
  // descriptors: it goes on where the first left off.
  TestPc next;
  // The descriptors in the table mean something only to the file system that opened them, so both
  // machines must use the same one.
  next.pc.fs = t.pc.fs;
  // The whole machine is copied as raw bytes, so its fields have to stay plain data that is still
  // valid at another address.
  std::memcpy(next.machine.get(), t.machine.get(), sizeof(Machine));
  EXPECT_TRUE(dosIsOpen(next.pc, 3));
  EXPECT_TRUE(dosIsOpen(next.pc, 4));
  EXPECT_FALSE(dosIsOpen(next.pc, 1));
  // Numbers 3 and 4 are taken in the copied table, and the lowest free one is given out.
  EXPECT_EQ(dosFreeFileNumber(next.pc), 1);
  EXPECT_EQ(dosReadLine(next.pc, 3), "second");
  dosWriteLine(next.pc, 4, "after");
  dosClose(next.pc, 4);
  // What the first program wrote before the copy is in the file ahead of the second program's
  // line.
  EXPECT_EQ(readBytes("OUT.TXT"), "before\r\nafter\r\n");
  EXPECT_EQ(dosReadLine(next.pc, 3), "third");
  dosClose(next.pc, 3);
  // The first machine's slots now name closed descriptors: forget them.
  std::memset(&t.machine->pc.files, 0, sizeof(FileTable));
}

TEST_F(DosFiles, ASlotOfAnotherProcessCountsAsClosed) {
  writeBytes("x.txt", "x\n");
  dosOpenInput(t.pc, 2, "X.TXT");
  // A reference to the slot in the machine, found by the file number itself, so changes made here
  // are seen by the calls below.
  FileSlot& s = t.machine->pc.files.slot[2];
  const FileSlot saved = s;
  // A descriptor is valid only in the process that opened it, so the owner's number decides
  // whether the slot counts as open.
  s.ownerPid = saved.ownerPid + 1;  // a leftover of another run
  EXPECT_FALSE(dosIsOpen(t.pc, 2));
  EXPECT_EQ(errorOf([&] { (void)dosReadLine(t.pc, 2); }), err::kBadFileNumber);
  EXPECT_EQ(dosFreeFileNumber(t.pc), 1);
  s = saved;  // ours again: still readable, so the descriptor was left alone above
  EXPECT_EQ(dosReadLine(t.pc, 2), "x");
}

TEST_F(DosFiles, TooManyFilesIs67) {
  // Opens each number in turn. The lowest free one must always be the next, as nothing is closed
  // in between.
  for (int n = 1; n <= kMaxFileNumbers; ++n) {
    EXPECT_EQ(dosFreeFileNumber(t.pc), n);
    dosOpenOutput(t.pc, dosFreeFileNumber(t.pc), "F" + std::to_string(n) + ".TXT");
  }
  EXPECT_EQ(errorOf([&] { (void)dosFreeFileNumber(t.pc); }), err::kTooManyFiles);
  dosClose(t.pc, 7);
  // With the others still open, the number just closed is the one that can be given out.
  EXPECT_EQ(dosFreeFileNumber(t.pc), 7);
}

TEST_F(DosFiles, DiskFullIs61) {
  // Passes calls on to the real file system until it is told to fail.
  FailingFileSystem disk(posixFileSystem());
  t.pc.fs = &disk;
  dosOpenOutput(t.pc, 1, "FULL.TXT");
  // Set after the open: four more bytes are accepted, so "no room" gets as far as "no r" before
  // the error.
  disk.limitWrites(4);
  EXPECT_EQ(errorOf([&] { dosWriteLine(t.pc, 1, "no room"); }), err::kDiskFull);
  // The four bytes are used up, so even a single character fails now.
  EXPECT_EQ(errorOf([&] { dosWrite(t.pc, 1, "x"); }), err::kDiskFull);
  EXPECT_EQ(errorOf([&] { dosWrite(t.pc, 1, ""); }), 0);  // nothing to write, nothing fails
  // A file-size limit (EFBIG, with SIGXFSZ ignored) and a quota are a full disk too.
  disk.limitWrites(-1);
  for (int e : {EFBIG, EDQUOT, ENOSPC}) {
    // Makes the write fail with the system error e; the three different errors must all come out
    // as a full disk.
    disk.failOn(FsCall::kWrite, 1, e);
    EXPECT_EQ(errorOf([&] { dosWrite(t.pc, 1, "x"); }), err::kDiskFull) << e;
  }
  dosClose(t.pc, 1);
  dosClose(t.pc, 2);
  // The failing file system is a local too, so the real one is put back before TearDown uses it.
  t.pc.fs = &posixFileSystem();
  // The part that fitted stays in the file, and the failed writes after it added nothing.
  EXPECT_EQ(readBytes("FULL.TXT"), "no r");
}

}  // namespace
}  // namespace plix
