// Tests of the one write path: every call of a replace failed in turn (the
// old file and its backup must stay byte for byte, no temporary may be
// left), what a name may stand for (mode, symlink, read-only, FIFO, device,
// directory), and writers that meet in one directory.
#include "dos/dos_replace.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/error.h"
#include "dos/dos_files.h"
#include "dos/dos_slots.h"
#include "fake/memory_file_system.h"
#include "posix/posix_file_system.h"
#include "tests/support/error_of.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

namespace stdfs = std::filesystem;

using testsupport::errorOf;

const std::string kOld = "the old sheet\r\n";
const std::string kOlder = "the older backup\r\n";
const std::string kNew = "the new sheet, longer than the old one\r\nsecond line\r\n";

// Writes kNew as ONE.CAL through the write path, in two writes.
void writeNew(Pc& pc, const char* backupName) {
  writeReplacing(pc, 1, "ONE.CAL", backupName, [&] {
    dosWrite(pc, 1, kNew.substr(0, 10));
    dosWrite(pc, 1, kNew.substr(10));
  });
}

// ---- every call failed in turn ------------------------------------------------

struct FaultCase {
  const char* what;
  bool oldFile;    // ONE.CAL is there before
  bool oldBackup;  // ONE.BAK is there before
  const char* backupName;
};

TEST(DosReplace, EveryCallFailedInTurnLeavesTheOldFilesWhole) {
  const FaultCase cases[] = {
      {"overwrite", true, true, ""},
      {"backup over an older backup", true, true, "ONE.BAK"},
      {"first backup", true, false, "ONE.BAK"},
      {"new file", false, false, ""},
      {"new file with backup asked", false, true, "ONE.BAK"},
  };
  for (const FaultCase& c : cases) {
    for (int error : {EIO, ENOSPC}) {
      bool reachedTheEnd = false;
      for (long n = 1; !reachedTheEnd; ++n) {
        SCOPED_TRACE(std::string(c.what) + ", call " + std::to_string(n) + " fails with " +
                     std::to_string(error));
        TestPc t;
        MemoryFileSystem memory;
        if (c.oldFile) memory.addFile("/ONE.CAL", kOld, 0640);
        if (c.oldBackup) memory.addFile("/ONE.BAK", kOlder);
        memory.addFile("/OTHER.TXT", "untouched");
        const std::vector<std::string> before = memory.names("/");
        FailingFileSystem failing(memory);
        t.pc.fs = &failing;
        failing.failCall(n, error);
        const int raised = errorOf([&] { writeNew(t.pc, c.backupName); });
        reachedTheEnd = failing.calls() < n;  // the fault came after the last call
        EXPECT_FALSE(dosIsOpen(t.pc, 1));
        EXPECT_EQ(memory.openCount(), 0);
        EXPECT_EQ(memory.contents("/OTHER.TXT"), "untouched");
        if (raised != 0) {
          EXPECT_EQ(raised, error == ENOSPC ? err::kDiskFull : err::kDeviceIo);
          EXPECT_EQ(memory.contents("/ONE.CAL"), c.oldFile ? kOld : "");
          // The backup is put in place before the new file: a fault in the
          // very last step leaves it holding the old file, as the name does.
          const bool backupInPlace =
              c.oldFile && *c.backupName && memory.contents("/ONE.BAK") == kOld;
          std::vector<std::string> expected = before;
          if (backupInPlace && !c.oldBackup) {
            expected.push_back("ONE.BAK");
            std::sort(expected.begin(), expected.end());
          }
          EXPECT_EQ(memory.names("/"), expected);  // no temporary, nothing new
          if (!backupInPlace) {
            EXPECT_EQ(memory.contents("/ONE.BAK"), c.oldBackup ? kOlder : "");
          }
          if (c.oldFile) {
            EXPECT_EQ(memory.modeOf("/ONE.CAL"), 0640u);
          }
        } else {
          // Failing a call that does not matter (a look that has a way round).
          EXPECT_EQ(memory.contents("/ONE.CAL"), kNew);
          const bool backedUp = c.oldFile && *c.backupName;
          EXPECT_EQ(memory.contents("/ONE.BAK"), backedUp ? kOld : (c.oldBackup ? kOlder : ""));
          EXPECT_EQ(memory.modeOf("/ONE.CAL"), c.oldFile ? 0640u : 0644u);
        }
        if (n > 200) FAIL() << "the replace never ends";
      }
    }
  }
}

// Where a second name cannot be made, the backup is a copy.
TEST(DosReplace, BackupWithoutHardLinksIsACopy) {
  TestPc t;
  MemoryFileSystem memory;
  memory.addFile("/ONE.CAL", kOld, 0600);
  FailingFileSystem failing(memory);
  t.pc.fs = &failing;
  failing.failOn(FsCall::kLink, 1, EXDEV);
  writeNew(t.pc, "ONE.BAK");
  EXPECT_EQ(memory.contents("/ONE.CAL"), kNew);
  EXPECT_EQ(memory.contents("/ONE.BAK"), kOld);
  EXPECT_EQ(memory.modeOf("/ONE.BAK"), 0600u);
  EXPECT_EQ(memory.names("/"), (std::vector<std::string>{"ONE.BAK", "ONE.CAL"}));
}

// ---- what the name stands for ---------------------------------------------------

TEST(DosReplace, WhatANameMayStandFor) {
  TestPc t;
  MemoryFileSystem memory;
  t.pc.fs = &memory;
  memory.addFile("/LOCKED.CAL", kOld, 0444);
  memory.addDirectory("/FOLDER");
  memory.addNode("/PIPE.CAL", FileType::kFifo);
  memory.addNode("/NUL", FileType::kDevice);
  memory.addDirectory("/RO", 0555);
  memory.addFile("/RO/IN.CAL", kOld, 0644);
  memory.addFile("/TARGET.CAL", kOld, 0600);
  memory.addSymlink("/LINK.CAL", "TARGET.CAL");
  struct Case {
    const char* name;
    int error;
  } const cases[] = {
      {"LOCKED.CAL", err::kPermissionDenied},  // read-only, as root too
      {"FOLDER", err::kNotAFile},
      {"PIPE.CAL", err::kNotAFile},
      {"NUL", err::kNotAFile},
      {"RO\\IN.CAL", err::kPermissionDenied},  // a directory that takes no new name
      {"RO\\NEW.CAL", err::kPermissionDenied},
      {"A+B", err::kBadFileName},
      {"LINK.CAL", 0},  // saved through the link
  };
  const std::vector<std::string> rootBefore = memory.names("/");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        errorOf([&] { writeReplacing(t.pc, 1, c.name, "", [&] { dosWrite(t.pc, 1, kNew); }); }),
        c.error);
    EXPECT_FALSE(dosIsOpen(t.pc, 1));
  }
  EXPECT_EQ(memory.names("/"), rootBefore);
  EXPECT_EQ(memory.contents("/LOCKED.CAL"), kOld);
  EXPECT_EQ(memory.contents("/RO/IN.CAL"), kOld);
  EXPECT_EQ(memory.names("/RO"), (std::vector<std::string>{"IN.CAL"}));
  // The link stays a link; the file it names has the new sheet and its mode.
  std::string link;
  ASSERT_EQ(memory.readLink("/LINK.CAL", &link), 0);
  EXPECT_EQ(link, "TARGET.CAL");
  EXPECT_EQ(memory.contents("/TARGET.CAL"), kNew);
  EXPECT_EQ(memory.modeOf("/TARGET.CAL"), 0600u);
}

TEST(DosReplace, ClosingBeforeTheCommitAbandonsTheFile) {
  TestPc t;
  MemoryFileSystem memory;
  t.pc.fs = &memory;
  memory.addFile("/ONE.CAL", kOld);
  dosOpenReplacement(t.pc, 1, "ONE.CAL", "ONE.BAK");
  dosWrite(t.pc, 1, "half");
  EXPECT_EQ(memory.names("/").size(), 2u);  // the temporary
  dosClose(t.pc, 1);
  EXPECT_EQ(memory.names("/"), (std::vector<std::string>{"ONE.CAL"}));
  EXPECT_EQ(memory.contents("/ONE.CAL"), kOld);
  // Only a replacement can be committed.
  dosOpenOutput(t.pc, 1, "PLAIN.TXT");
  EXPECT_EQ(errorOf([&] { dosCommitReplacement(t.pc, 1); }), err::kBadFileMode);
  dosClose(t.pc, 1);
  // A name that is its own backup keeps no backup.
  writeReplacing(t.pc, 1, "ONE.BAK", "one.bak", [&] { dosWrite(t.pc, 1, kNew); });
  EXPECT_EQ(memory.contents("/ONE.BAK"), kNew);
}

// Two writers of one name at once: each temporary is its own file, so the
// name ends holding one of the two whole, never a mixture.
TEST(DosReplace, TwoWritersOfOneNameNeverMix) {
  TestPc t;
  MemoryFileSystem memory;
  t.pc.fs = &memory;
  const std::string a(5000, 'a'), b(3000, 'b');
  dosOpenReplacement(t.pc, 1, "ONE.CAL");
  dosOpenReplacement(t.pc, 2, "ONE.CAL");
  dosWrite(t.pc, 1, a.substr(0, 2500));
  dosWrite(t.pc, 2, b);
  dosWrite(t.pc, 1, a.substr(2500));
  dosCommitReplacement(t.pc, 2);
  EXPECT_EQ(memory.contents("/ONE.CAL"), b);
  dosCommitReplacement(t.pc, 1);
  EXPECT_EQ(memory.contents("/ONE.CAL"), a);
  EXPECT_EQ(memory.names("/"), (std::vector<std::string>{"ONE.CAL"}));
}

// ---- a writer killed between two calls ------------------------------------------

bool isTemporary(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".$$$") == 0;
}

// A writer killed before each of its calls in turn: the name always holds a
// whole file, the backup the old one once the name holds the new; the next
// sweep leaves no temporary, and keeps the new file where it never reached
// its name.
TEST(DosReplace, AKillBeforeAnyCallLeavesTheNameWholeAndTheSweepTidies) {
  const FaultCase cases[] = {
      {"backup over an older backup", true, true, "ONE.BAK"},
      {"first backup", true, false, "ONE.BAK"},
      {"overwrite", true, true, ""},
      {"new file", false, false, ""},
  };
  const auto whole = [](std::string_view bytes) { return bytes == kNew; };
  for (const FaultCase& c : cases) {
    bool reachedTheEnd = false;
    for (long n = 1; !reachedTheEnd; ++n) {
      SCOPED_TRACE(std::string(c.what) + ", killed before call " + std::to_string(n));
      TestPc t;
      MemoryFileSystem memory;
      if (c.oldFile) memory.addFile("/ONE.CAL", kOld, 0640);
      if (c.oldBackup) memory.addFile("/ONE.BAK", kOlder);
      FailingFileSystem failing(memory);
      t.pc.fs = &failing;
      failing.dieAt(n);
      errorOf([&] { writeNew(t.pc, c.backupName); });
      reachedTheEnd = failing.calls() < n;
      memory.closeAll();  // the process is gone, and its locks with it
      const std::string now = memory.contents("/ONE.CAL");
      if (c.oldFile) {
        EXPECT_TRUE(now == kOld || now == kNew) << now;
      } else {
        EXPECT_TRUE(now == kNew || !memory.exists("/ONE.CAL")) << now;
      }
      if (now == kNew && *c.backupName && c.oldFile) {
        EXPECT_EQ(memory.contents("/ONE.BAK"), kOld);
      }
      t.pc.fs = &memory;
      const std::vector<std::string> kept = sweepTemporaries(t.pc, "ONE.CAL", whole);
      for (const std::string& name : memory.names("/")) {
        EXPECT_FALSE(isTemporary(name)) << name;
        if (name.rfind("PLIX$", 0) == 0) {
          EXPECT_EQ(memory.contents("/" + name), kNew) << name;
        }
      }
      for (const std::string& name : kept) EXPECT_EQ(memory.contents("/" + name), kNew) << name;
      // The new file is on disk somewhere whole, or the name still holds the old.
      if (now != kNew && !kept.empty()) {
        EXPECT_EQ(kept, (std::vector<std::string>{"PLIX$01.CAL"}));
      }
      if (n > 200) FAIL() << "the replace never ends";
    }
  }
}

// The old file and its backup are one file (a hard link): the rename of one
// name onto the other does nothing, and the second name made for the backup
// must not stay behind.
TEST(DosReplace, ABackupThatIsTheOldFileLeavesNoThirdName) {
  TestPc t;
  MemoryFileSystem memory;
  t.pc.fs = &memory;
  memory.addFile("/ONE.CAL", kOld);
  ASSERT_EQ(memory.link("/ONE.CAL", "/ONE.BAK"), 0);
  writeNew(t.pc, "ONE.BAK");
  EXPECT_EQ(memory.names("/"), (std::vector<std::string>{"ONE.BAK", "ONE.CAL"}));
  EXPECT_EQ(memory.contents("/ONE.CAL"), kNew);
  EXPECT_EQ(memory.contents("/ONE.BAK"), kOld);
  EXPECT_EQ(memory.openCount(), 0);
}

// Two sessions saving one name with Backup at once: neither leaves a
// temporary, and the backup holds a whole earlier version.
TEST(DosReplace, TwoBackupSavesAtOnceLeaveNoTemporary) {
  TestPc t;
  MemoryFileSystem memory;
  t.pc.fs = &memory;
  memory.addFile("/ONE.CAL", kOld);
  dosOpenReplacement(t.pc, 1, "ONE.CAL", "ONE.BAK");
  dosOpenReplacement(t.pc, 2, "ONE.CAL", "ONE.BAK");
  dosWrite(t.pc, 1, "first\r\n");
  dosWrite(t.pc, 2, "second\r\n");
  dosCommitReplacement(t.pc, 1);
  dosCommitReplacement(t.pc, 2);
  EXPECT_EQ(memory.names("/"), (std::vector<std::string>{"ONE.BAK", "ONE.CAL"}));
  EXPECT_EQ(memory.contents("/ONE.CAL"), "second\r\n");
  EXPECT_EQ(memory.contents("/ONE.BAK"), "first\r\n");
}

// What a sweep takes, keeps and leaves alone.
TEST(DosReplace, TheSweepTakesOnlyWhatNoLiveWriterOfThisUserHolds) {
  TestPc t;
  MemoryFileSystem memory;
  t.pc.fs = &memory;
  memory.addFile("/ONE.CAL", kOld);
  memory.addFile("/PLIX0001.$$$", "partial");              // incomplete: goes
  memory.addFile("/PLIX0002.$$$", "whole sheet");          // whole, no other name: kept
  ASSERT_EQ(memory.link("/ONE.CAL", "/PLIX0003.$$$"), 0);  // a second name: goes
  memory.addFile("/PLIX0004.$$$", "whole of another user");
  memory.setOwner("/PLIX0004.$$$", 4321);                   // not ours: stays
  memory.addFile("/PLIX0005.$$$", "whole, being written");  // a live writer's: stays
  int live = -1;
  ASSERT_EQ(memory.open("/PLIX0005.$$$", OpenFor::kRead, &live), 0);
  ASSERT_EQ(memory.lockShared(live), 0);
  memory.addSymlink("/PLIX0006.$$$", "ONE.CAL");  // never through a link
  memory.addFile("/PLIXab12.$$$", "partial");     // not the pattern: stays
  memory.addFile("/NOTES.$$$", "partial");
  memory.addFile("/PLIX$01.CAL", "kept before");  // the next plain name is taken
  memory.addDirectory("/SUB");
  memory.addFile("/SUB/PLIX0007.$$$", "partial");  // another directory: stays
  dosOpenReplacement(t.pc, 1, "TWO.CAL");          // this process's own writer
  const std::string own = [&] {
    for (const std::string& n : memory.names("/"))
      if (isTemporary(n) && memory.contents("/" + n).empty()) return n;
    return std::string();
  }();
  ASSERT_FALSE(own.empty());

  const auto whole = [](std::string_view bytes) { return bytes.substr(0, 5) == "whole"; };
  EXPECT_EQ(sweepTemporaries(t.pc, "ONE.CAL", whole), (std::vector<std::string>{"PLIX$02.CAL"}));
  std::vector<std::string> expected = {
      "NOTES.$$$",    "ONE.CAL",      "PLIX$01.CAL",  "PLIX$02.CAL", "PLIX0004.$$$",
      "PLIX0005.$$$", "PLIX0006.$$$", "PLIXab12.$$$", "SUB",         own};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(memory.names("/"), expected);
  EXPECT_EQ(memory.contents("/PLIX$02.CAL"), "whole sheet");
  EXPECT_EQ(memory.contents("/PLIX$01.CAL"), "kept before");
  EXPECT_EQ(memory.contents("/ONE.CAL"), kOld);
  EXPECT_EQ(memory.names("/SUB"), (std::vector<std::string>{"PLIX0007.$$$"}));
  // The live writers go on as if nothing happened.
  dosWrite(t.pc, 1, kNew);
  dosCommitReplacement(t.pc, 1);
  EXPECT_EQ(memory.contents("/TWO.CAL"), kNew);
  memory.close(live);
  // Once its writer is gone, a whole file is kept too.
  EXPECT_EQ(sweepTemporaries(t.pc, "ONE.CAL", whole), (std::vector<std::string>{"PLIX$03.CAL"}));
  EXPECT_EQ(memory.contents("/PLIX$03.CAL"), "whole, being written");
}

// Whatever errno a file call returns, the user gets a message the error
// routine has, not the program-error notice: a rename across devices is
// refused, a medium that went away is not ready.
TEST(DosReplace, EveryErrnoOfAFileCallBecomesAnErrorWithAMessage) {
  const std::set<int> withMessage = {
      err::kFileNotFound, err::kDeviceIo,          err::kDiskFull,         err::kBadFileName,
      err::kTooManyFiles, err::kDeviceUnavailable, err::kPermissionDenied, err::kDiskNotReady};
  for (int e = 1; e < 140; ++e) {
    if (e == EBADF) continue;  // a descriptor the layer never made: a program fault
    EXPECT_EQ(withMessage.count(dosErrorFor(e)), 1u) << e << " gives " << dosErrorFor(e);
  }
  struct Case {
    int errnoValue;
    int error;
  } const cases[] = {
      {EXDEV, err::kPermissionDenied},
      {EBUSY, err::kPermissionDenied},
      {EEXIST, err::kPermissionDenied},
      {ENOTDIR, err::kFileNotFound},
      {ENOMEDIUM, err::kDiskNotReady},
      {ESTALE, err::kDiskNotReady},
      {EIO, err::kDeviceIo},
      {ENOSPC, err::kDiskFull},
      {4095, err::kDeviceIo},  // one no table knows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errnoValue);
    // Through the file seam: the rename that puts the new file in place fails.
    TestPc t;
    MemoryFileSystem memory;
    memory.addFile("/ONE.CAL", kOld);
    FailingFileSystem failing(memory);
    t.pc.fs = &failing;
    failing.failOn(FsCall::kRename, 1, c.errnoValue);
    EXPECT_EQ(errorOf([&] { writeNew(t.pc, ""); }), c.error);
    EXPECT_EQ(memory.names("/"), (std::vector<std::string>{"ONE.CAL"}));
    EXPECT_EQ(memory.contents("/ONE.CAL"), kOld);
  }
}

// ---- on the operating system's file system -----------------------------------

// What only a real disk shows: modes, symlinks, FIFOs and devices, the
// file-size limit.
class HostReplace : public ::testing::Test {
 protected:
  testsupport::ScratchDir dir;
  TestPc t{posixFileSystem()};
  void TearDown() override {
    for (int n = 1; n <= kMaxFileNumbers; ++n) dosClose(t.pc, n);
  }
  uint32_t modeOf(const std::string& name) {
    struct stat st;
    return ::lstat((dir.path() / name).c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }
};

TEST_F(HostReplace, TheModeOfTheOldFileIsKept) {
  for (const uint32_t mode : {0600u, 0640u, 0604u}) {
    dir.write("one.cal", kOld);
    ::chmod((dir.path() / "one.cal").c_str(), mode);
    writeNew(t.pc, "ONE.BAK");
    EXPECT_EQ(modeOf("one.cal"), mode);
    EXPECT_EQ(modeOf("ONE.BAK"), mode);  // the same file as the old one
    EXPECT_EQ(dir.read("one.cal"), kNew);
    EXPECT_EQ(dir.read("ONE.BAK"), kOld);
    stdfs::remove(dir.path() / "ONE.BAK");
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  writeReplacing(t.pc, 1, "NEW.CAL", "", [&] { dosWrite(t.pc, 1, kNew); });
  EXPECT_EQ(modeOf("NEW.CAL"), 0666u & ~mask);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"NEW.CAL", "one.cal"}));
}

TEST_F(HostReplace, ASymlinkIsSavedThroughAndAPlantedOneIsNeverFollowed) {
  testsupport::TempDir elsewhere;
  elsewhere.write("target.cal", kOld);
  elsewhere.write("victim", "not yours");
  stdfs::create_symlink(elsewhere.path() / "target.cal", dir.path() / "ONE.CAL");
  // The old fixed temporary names, planted as links to another file.
  stdfs::create_symlink(elsewhere.path() / "victim", dir.path() / "PLIXSAVE.$$$");
  stdfs::create_symlink(elsewhere.path() / "victim", elsewhere.path() / "PLIXSAVE.$$$");
  writeNew(t.pc, "ONE.BAK");
  EXPECT_TRUE(stdfs::is_symlink(dir.path() / "ONE.CAL"));
  EXPECT_EQ(elsewhere.read("target.cal"), kNew);
  EXPECT_EQ(dir.read("ONE.BAK"), kOld);
  EXPECT_EQ(elsewhere.read("victim"), "not yours");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"ONE.BAK", "ONE.CAL", "PLIXSAVE.$$$"}));
  EXPECT_EQ(elsewhere.names(), (std::vector<std::string>{"PLIXSAVE.$$$", "target.cal", "victim"}));
}

// A file-size limit (ulimit -f), with SIGXFSZ ignored as the programs do: the
// write fails as a full disk, and the old file stays.
TEST_F(HostReplace, AFileSizeLimitIsADiskFullAndKeepsTheOldFile) {
  dir.write("ONE.CAL", kOld);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const int error = errorOf([&] {
      writeReplacing(t.pc, 1, "ONE.CAL", "ONE.BAK",
                     [&] { dosWrite(t.pc, 1, std::string(10000, 'x')); });
    });
    ::_exit(error);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), err::kDiskFull);
  EXPECT_EQ(dir.read("ONE.CAL"), kOld);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"ONE.CAL"}));
}

TEST_F(HostReplace, AFifoADeviceAndADirectoryAreRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.cal").c_str(), 0600), 0);
  stdfs::create_directory(dir.path() / "folder");
  setenv("PLIX_DRIVE_D", "/dev", 1);
  for (const char* name : {"PIPE.CAL", "FOLDER", "D:NULL", "D:ZERO"}) {
    EXPECT_EQ(errorOf([&] { writeReplacing(t.pc, 1, name, "", [&] { dosWrite(t.pc, 1, kNew); }); }),
              err::kNotAFile)
        << name;
    // Reading them is refused too, and never waits for a writer.
    EXPECT_EQ(errorOf([&] { dosOpenInput(t.pc, 2, name); }), err::kNotAFile) << name;
  }
  unsetenv("PLIX_DRIVE_D");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"folder", "pipe.cal"}));
}

}  // namespace
}  // namespace plix
