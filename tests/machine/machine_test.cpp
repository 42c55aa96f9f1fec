// The machine: its header guards against other layouts; a session's machine
// is private, in memory, locked while the session lives and attached only
// through the descriptors a hand-over passes on; damaged values are refused;
// ended sessions are swept.
#include "machine/machine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "machine/machine_check.h"
#include "tests/support/scratch_dir.h"

namespace plix {
namespace {

namespace fs = std::filesystem;

TEST(Machine, NewMachineIsZeroWithAValidHeader) {
  auto m = newMachine();
  EXPECT_EQ(checkHeader(m.get(), sizeof(Machine)), "");
  EXPECT_EQ(m->ws.workspaceActive, 0);
  EXPECT_EQ(m->ws.cmdKey, 0);
  EXPECT_EQ(m->store[0], 0);
}

TEST(Machine, HeaderChecksRefuseOtherLayouts) {
  auto m = newMachine();
  struct Case {
    const char* what;
    void (*damage)(Machine&);
    size_t size;
  };
  const Case cases[] = {
      {"magic", [](Machine& x) { x.header.magic[0] = 'Q'; }, sizeof(Machine)},
      {"version", [](Machine& x) { x.header.layoutVersion += 1; }, sizeof(Machine)},
      {"size field", [](Machine& x) { x.header.size -= 16; }, sizeof(Machine)},
      {"image size", [](Machine&) {}, sizeof(Machine) - 1},
      {"no header", [](Machine&) {}, 3},
  };
  for (const Case& c : cases) {
    auto copy = std::make_unique<Machine>(*m);
    c.damage(*copy);
    EXPECT_NE(checkHeader(copy.get(), c.size), "") << c.what;
  }
}

// The values a running session has (the host's start values, the sheet
// cleared), as far as the check looks at them.
void makeSound(Machine& m) {
  Workspace& ws = m.ws;
  ws.trueValue = 1;
  ws.falseValue = 0;
  ws.typeText = 1;
  ws.typeValue = 2;
  ws.typeFormula = 3;
  ws.scrWidth = 80;
  ws.screenLines = 25;
  ws.displayTopRow = 1;
  ws.messageRow = 23;
  ws.entryRow = 25;
  ws.sheetRowsShown = 21;
  ws.maxCols = 64;
  ws.maxRows = 256;
  ws.curCol = ws.curRow = ws.usedCols = ws.usedRows = 1;
  ws.memoryTop = kStoreRecords;
  ws.storeRecs = ws.memAvail = 16384;
  for (int c = 1; c <= kMaxColsLimit; ++c) ws.colWidth[c] = 11;
}

TEST(MachineCheck, ASoundMachinePasses) {
  auto m = newMachine();
  makeSound(*m);
  EXPECT_EQ(checkMachine(*m), "");
  // The largest sheet, widest screen and the limits of every position.
  m->ws.maxCols = 64;
  m->ws.maxRows = 256;
  m->ws.scrWidth = 132;
  m->ws.screenLines = 32;
  m->ws.curCol = kMaxColsLimit;  // Configure may just have made the sheet smaller
  m->ws.colWidth[kMaxColsLimit] = 255;
  m->pc.typeAhead.count = kTypeAheadKeys;
  EXPECT_EQ(checkMachine(*m), "");
}

TEST(MachineCheck, ValuesUsedAsSizesAndBoundsAreHeldToTheirLimits) {
  struct Case {
    const char* member;  // named in the answer
    void (*damage)(Machine&);
  };
  const Case cases[] = {
      {"trueValue", [](Machine& m) { m.ws.trueValue = 0; }},
      {"falseValue", [](Machine& m) { m.ws.falseValue = 1; }},
      {"typeValue", [](Machine& m) { m.ws.typeValue = 0; }},
      {"cell type codes", [](Machine& m) { m.ws.typeFormula = m.ws.typeText; }},
      {"scrWidth", [](Machine& m) { m.ws.scrWidth = 0; }},
      {"scrWidth", [](Machine& m) { m.ws.scrWidth = -5; }},
      {"scrWidth", [](Machine& m) { m.ws.scrWidth = 133; }},
      {"configuredWidth", [](Machine& m) { m.ws.configuredWidth = 20; }},
      {"screenLines", [](Machine& m) { m.ws.screenLines = 6; }},
      {"screenLines", [](Machine& m) { m.ws.screenLines = 33; }},
      {"entryRow", [](Machine& m) { m.ws.entryRow = 26; }},
      {"sheetRowsShown", [](Machine& m) { m.ws.sheetRowsShown = 400; }},
      {"maxCols", [](Machine& m) { m.ws.maxCols = 0; }},
      {"maxCols", [](Machine& m) { m.ws.maxCols = 256; }},
      {"maxRows", [](Machine& m) { m.ws.maxRows = -1; }},
      {"maxCols x maxRows", [](Machine& m) { m.ws.maxCols = 100, m.ws.maxRows = 200; }},
      {"usedCols", [](Machine& m) { m.ws.usedCols = 300; }},
      {"windowTopRow", [](Machine& m) { m.ws.windowTopRow = -1; }},
      {"titleRowCount", [](Machine& m) { m.ws.titleRowCount = 10000; }},
      {"colWidth(200)", [](Machine& m) { m.ws.colWidth[200] = -1; }},
      {"storeRecs", [](Machine& m) { m.ws.storeRecs = -3; }},
      {"memoryTop", [](Machine& m) { m.ws.memoryTop = -1; }},
      {"pathDepth", [](Machine& m) { m.ws.pathDepth = 40; }},
      {"dbFieldCount", [](Machine& m) { m.ws.dbFieldCount = 65; }},
      {"editPos", [](Machine& m) { m.ws.editPos = 300; }},
      {"typed ahead", [](Machine& m) { m.pc.typeAhead.count = kTypeAheadKeys + 1; }},
      {"open file 3: its mode", [](Machine& m) { m.pc.files.slot[3].mode = FileMode{9}; }},
      {"open file 4: its buffer's length",
       [](Machine& m) {
         m.pc.files.slot[4].mode = FileMode::kInput;
         m.pc.files.slot[4].bufLen = kFileReadBuffer + 1;
       }},
      {"open file 4: its buffer's position",
       [](Machine& m) {
         m.pc.files.slot[4].mode = FileMode::kInput;
         m.pc.files.slot[4].bufLen = 10;
         m.pc.files.slot[4].bufPos = 11;
       }},
      {"open file 5: its record length",
       [](Machine& m) { m.pc.files.slot[5].mode = FileMode::kRandom; }},
      {"open file 6: its name",
       [](Machine& m) {
         m.pc.files.slot[6].mode = FileMode::kOutput;
         std::memset(m.pc.files.slot[6].path, 'x', kFilePathBytes);
       }},
  };
  for (const Case& c : cases) {
    auto m = newMachine();
    makeSound(*m);
    c.damage(*m);
    const std::string why = checkMachine(*m);
    EXPECT_NE(why.find(c.member), std::string::npos) << c.member << ": " << why;
  }
}

// The system's temporary directory set to a fresh one for the test.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    hadTmp_ = old != nullptr;
    if (old) oldTmp_ = old;
    setenv("TMPDIR", tmp_.str().c_str(), 1);
  }
  void TearDown() override {
    if (hadTmp_)
      setenv("TMPDIR", oldTmp_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  int sessions() const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmp_.str())) ++n;
    return n;
  }
  std::unique_ptr<MappedMachine> create() {
    std::string error;
    auto m = MappedMachine::create(&error);
    EXPECT_TRUE(m) << error;
    return m;
  }
  testsupport::TempDir tmp_;
  bool hadTmp_ = false;
  std::string oldTmp_;
};

// A file-size limit far below the machine's size, for the life of the object
// (the soft limit only, so that it can be lifted again).
class FileSizeLimit {
 public:
  FileSizeLimit() {
    getrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, SIG_IGN);
    rlimit low = old_;
    low.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &low);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_;
};

bool segmentExists(const std::string& handle) {
  shmid_ds ds;
  return handle.front() == 's' && shmctl(std::stoi(handle.substr(1)), IPC_STAT, &ds) == 0 &&
         (ds.shm_perm.mode & SHM_DEST) == 0;
}

// A session with a directory: where the machine must be a shared segment.
std::unique_ptr<MappedMachine> directorySession() {
  const FileSizeLimit limit;
  std::string error;
  auto s = MappedMachine::create(&error);
  EXPECT_TRUE(s && !s->directory().empty()) << error;
  return s;
}

TEST_F(SessionTest, ANewSessionIsPrivateLockedAndInMemory) {
  auto s = create();
  ASSERT_TRUE(s);
  // No directory and no file: the temporary directory stays empty.
  EXPECT_EQ(s->directory(), "");
  EXPECT_EQ(sessions(), 0);
  // The memory file is the user's alone and locked: another open of it
  // cannot lock it.
  const int mem = std::stoi(s->handle());
  struct stat st;
  ASSERT_EQ(fstat(mem, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(s->handle(),
            std::to_string(mem) + ":" + std::to_string(mem) + ":=" + std::to_string(st.st_ino));
  const int fd = open(("/proc/self/fd/" + std::to_string(mem)).c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
  close(fd);
  EXPECT_EQ(checkHeader(&s->machine(), sizeof(Machine)), "");
}

TEST_F(SessionTest, AttachThroughTheHandedDescriptorsSeesTheSameMachine) {
  auto s = create();
  ASSERT_TRUE(s);
  makeSound(s->machine());
  s->machine().ws.cmdKey = 'S';
  s->machine().store[100] = 0xAB;
  std::string error;
  auto again = MappedMachine::attach(s->handle(), &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->machine().ws.cmdKey, 'S');
  EXPECT_EQ(again->machine().store[100], 0xAB);
  again->machine().ws.cmdKey = 'L';
  EXPECT_EQ(s->machine().ws.cmdKey, 'L');
}

TEST_F(SessionTest, AttachRefusesWhatWasNotHandedOver) {
  auto s = create();
  ASSERT_TRUE(s);
  makeSound(s->machine());
  auto withDirectory = directorySession();
  ASSERT_TRUE(withDirectory);
  const std::string dir = withDirectory->directory();
  const int devNull = open("/dev/null", O_RDONLY);
  const int other = memfd_create("other", 0);
  fchmod(other, 0600);
  // The handle's numbers name descriptors this process does not have for
  // that session, as in a second plix2 started with the first's PLIX_MACHINE.
  const std::string mem = s->handle().substr(0, s->handle().find(':'));
  const std::string inode = s->handle().substr(s->handle().find('='));
  const std::string null = std::to_string(devNull), otherFd = std::to_string(other);
  // The memory file opened anew, as a program of another session could.
  const int reopened = open(("/proc/self/fd/" + mem).c_str(), O_RDWR);
  const std::string again = std::to_string(reopened);
  const struct {
    std::string handle;
    const char* why;
  } cases[] = {
      {"/tmp/plix-machine-x/machine", "names no machine"},
      {"3:4:relative", "names no machine"},
      {"a:4:" + dir, "names no machine"},
      {mem + ":" + null + ":" + inode, "names no machine"},  // the lock must be the memory file
      {mem + ":" + mem + ":=x1", "names no machine"},
      {null + ":" + null + ":" + inode, "cannot share"},
      {otherFd + ":" + otherFd + ":" + inode, "cannot share"},
      {mem + ":" + mem + ":=1", "cannot share"},
      {again + ":" + again + ":" + inode, "in use by another session"},
      {mem + ":" + null + ":" + dir, "in use by another session"},
      {mem + ":" + null + ":" + tmp_.str() + "/plix-machine-gone", "ended"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(MappedMachine::attach(c.handle, &error)) << c.handle;
    EXPECT_EQ(error.rfind("refusing the machine", 0), 0u) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.handle << ": " << error;
  }
  close(devNull);
  close(other);
  close(reopened);
}

TEST_F(SessionTest, AttachRefusesAMachineOpenToOthers) {
  auto s = create();
  ASSERT_TRUE(s);
  makeSound(s->machine());
  std::string error;
  // The memory file: its descriptor is the first number of the handle.
  const int mem = std::stoi(s->handle());
  ASSERT_EQ(fchmod(mem, 0660), 0);
  EXPECT_FALSE(MappedMachine::attach(s->handle(), &error));
  EXPECT_NE(error.find("others can read or write it"), std::string::npos) << error;
}

TEST_F(SessionTest, AttachRefusesADamagedMachineWithoutChangingIt) {
  auto s = create();
  ASSERT_TRUE(s);
  makeSound(s->machine());
  s->machine().ws.scrWidth = 0;
  const auto before = std::make_unique<Machine>(s->machine());
  std::string error;
  EXPECT_FALSE(MappedMachine::attach(s->handle(), &error));
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  EXPECT_NE(error.find("scrWidth"), std::string::npos) << error;
  EXPECT_EQ(std::memcmp(before.get(), &s->machine(), sizeof(Machine)), 0);
  s->machine().header.layoutVersion += 1;
  EXPECT_FALSE(MappedMachine::attach(s->handle(), &error));
  EXPECT_NE(error.find("layout version"), std::string::npos) << error;
}

TEST_F(SessionTest, ClearingMemoryZeroesExactlyTheRangeInEveryView) {
  auto s = create();
  ASSERT_TRUE(s);
  auto heap = newMachine();
  std::string error;
  for (Machine* m : {&s->machine(), heap.get()}) {
    std::memset(m->store, 0xEE, kStoreBytes);
    const size_t from = 100, count = 3 * 4096 + 777;  // unaligned, several pages
    clearMachineMemory(m->store + from, count);
    size_t zero = 0, wrong = 0;
    for (size_t i = 0; i < kStoreBytes; ++i) {
      const bool inside = i >= from && i < from + count;
      if (m->store[i] == 0) ++zero;
      if (m->store[i] != (inside ? 0 : 0xEE)) ++wrong;
    }
    EXPECT_EQ(zero, count);
    EXPECT_EQ(wrong, 0u);
    clearMachineMemory(m->store + 5, 3);  // within a page
    EXPECT_EQ(m->store[4], 0xEE);
    EXPECT_EQ(m->store[5] | m->store[7], 0);
    EXPECT_EQ(m->store[8], 0xEE);
  }
  // Another program of the session sees the cleared memory.
  makeSound(s->machine());
  auto other = MappedMachine::attach(s->handle(), &error);
  ASSERT_TRUE(other) << error;
  EXPECT_EQ(other->machine().store[4096], 0);
  EXPECT_EQ(other->machine().store[50], 0xEE);
}

TEST_F(SessionTest, UnderAFileSizeLimitTheMachineIsASharedSegment) {
  std::string handle;
  {
    const FileSizeLimit limit;
    auto s = create();
    ASSERT_TRUE(s);
    handle = s->handle();
    EXPECT_TRUE(segmentExists(handle)) << handle;
    makeSound(s->machine());
    s->machine().ws.cmdKey = 'A';
    std::string error;
    auto again = MappedMachine::attach(handle, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->machine().ws.cmdKey, 'A');
    // A segment the session's mark does not name is not the session's.
    const std::string other =
        "s" + std::to_string(std::stoi(handle.substr(1)) + 1) + handle.substr(handle.find(':'));
    EXPECT_FALSE(MappedMachine::attach(other, &error));
    s->remove();
    EXPECT_FALSE(segmentExists(handle));
  }
  {
    const FileSizeLimit limit;
    auto s = create();  // its programs end without removing it
    ASSERT_TRUE(s);
    handle = s->handle();
  }
  EXPECT_TRUE(segmentExists(handle));
  EXPECT_EQ(removeEndedSessions(), 1);
  EXPECT_FALSE(segmentExists(handle));
  EXPECT_EQ(sessions(), 0);
}

TEST_F(SessionTest, RemoveLeavesNothing) {
  auto s = directorySession();
  ASSERT_TRUE(s);
  std::ofstream(s->directory() + "/RECORDS") << "records";
  s->remove();
  EXPECT_EQ(sessions(), 0);
  auto inMemory = create();
  ASSERT_TRUE(inMemory);
  inMemory->remove();
  EXPECT_EQ(sessions(), 0);
}

TEST_F(SessionTest, TheSweepRemovesEndedSessionsOnly) {
  auto live = directorySession();
  ASSERT_TRUE(live);
  auto inMemory = create();  // has nothing to sweep
  ASSERT_TRUE(inMemory);
  std::string ended;
  {
    auto s = directorySession();  // its programs end without removing it
    ASSERT_TRUE(s);
    ended = s->directory();
    std::ofstream(ended + "/RECORDS") << "records";
  }
  // Not a session's: no mark, or open to others, or another name.
  fs::create_directory(tmp_.str() + "/plix-machine-nomark");
  fs::permissions(tmp_.str() + "/plix-machine-nomark", fs::perms::owner_all);
  fs::create_directory(tmp_.str() + "/plix-machine-shared");
  std::ofstream(tmp_.str() + "/plix-machine-shared/" + kSessionMarkName) << "1\n";
  fs::permissions(tmp_.str() + "/plix-machine-shared", fs::perms::owner_all | fs::perms::group_all);
  fs::create_directory(tmp_.str() + "/other");
  ASSERT_EQ(sessions(), 5);

  EXPECT_EQ(removeEndedSessions(), 1);
  EXPECT_FALSE(fs::exists(ended));
  EXPECT_TRUE(fs::exists(live->directory()));
  EXPECT_EQ(sessions(), 4);
  EXPECT_EQ(removeEndedSessions(), 0);
}

}  // namespace
}  // namespace plix
