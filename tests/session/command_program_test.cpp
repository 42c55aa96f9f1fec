// The command programs' dispatch and return path, on an in-memory machine.
#include "session/command_program.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "dos/dos_files.h"
#include "tests/support/memory_dir.h"
#include "tests/support/message_file_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"
#include "tests/ui/ui_test_util.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

// The fakes receive only a Pc&, so they report their runs through these globals. They outlive a
// test, so each reader has to zero them first.
int arrangeRuns = 0;
int loadRuns = 0;
void fakeArrange(Pc&) { ++arrangeRuns; }
void fakeLoad(Pc&) { ++loadRuns; }
void failingLoad(Pc&) { raise(err::kDiskNotReady); }
void plix3Finish(Pc& pc) { pc.ws.pageNumber = 1; }

// Each entry points to the workspace member holding the letter, not to a fixed character, so the
// match depends on what the workspace contains.
constexpr CommandEntry kTable[] = {{&Workspace::letterA, fakeArrange},
                                   {&Workspace::letterL, fakeLoad}};

class CommandProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arrangeRuns = loadRuns = 0;
    testsupport::openMessageFile(t.pc, uitest::kTestMessages);
  }
  // Declared before t because t is built from dir.files, and members are initialised in
  // declaration order.
  testsupport::MemoryDir dir;
  TestPc t{dir.files};
};

TEST_F(CommandProgramTest, DispatchRunsTheCommandOfTheLetterOnly) {
  const CommandProgram program{kTable};
  struct Case {
    int key;
    int arrange, load;
  };
  // 'P' has no entry in kTable, 'a' shows that case matters, and 0 stands for no letter; none of
  // them may run a command.
  const Case cases[] = {{'A', 1, 0}, {'L', 0, 1}, {'P', 0, 0}, {'a', 0, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    arrangeRuns = loadRuns = 0;
    t.ws.cmdKey = static_cast<int16_t>(c.key);
    dispatchCommand(t.pc, program);
    EXPECT_EQ(arrangeRuns, c.arrange) << c.key;
    EXPECT_EQ(loadRuns, c.load) << c.key;
  }
}

TEST_F(CommandProgramTest, AFailingCommandIsReportedAndDispatchReturns) {
  const CommandEntry table[] = {{&Workspace::letterL, failingLoad}};
  const CommandProgram program{table};
  t.ws.cmdKey = 'L';
  // The ENTER must be queued before the dispatch, since nobody can type it later. The empty queue
  // at the end proves that the error routine took it.
  t.keyboard.pushChar(13);  // the error routine waits for ENTER
  dispatchCommand(t.pc, program);
  EXPECT_EQ(t.ws.errCode, err::kDiskNotReady);
  EXPECT_EQ(t.keyboard.pending(), 0u);
}

TEST_F(CommandProgramTest, ReturnPathClosesShowsMessage14AndErasesTheEntryRow) {
  const CommandProgram program{kTable};
  dosOpenOutput(t.pc, t.ws.fileNo, "DATA.TXT");
  // Nonzero on purpose: the 0 expected below can then only come from returnPath.
  t.ws.memWarnCount = 7;
  t.ws.pageNumber = 5;
  t.ws.scrRow = t.ws.entryRow;
  t.ws.scrCol = 1;
  t.ws.scrColor = t.ws.entryColor;
  // Printed from column 1, "A1" and four blanks fill columns 1 to 6, so the slash lands in column
  // 7. The return path has to blank columns 7 to 80, 74 cells, and leave the cell name standing.
  t.ws.prtText = "A1    /Save,NAME,";
  printText(t.pc);
  returnPath(t.pc, program);
  EXPECT_FALSE(dosIsOpen(t.pc, t.ws.fileNo));
  EXPECT_EQ(t.ws.memWarnCount, 0);
  EXPECT_EQ(t.ws.pageNumber, 5);  // plix4 leaves the page number alone
  EXPECT_EQ(t.ws.msgNo, 0);
  EXPECT_EQ(testsupport::rowText(*t.machine, t.ws.messageRow, 6, 13), "Returning . .");
  EXPECT_EQ(testsupport::rowText(*t.machine, t.ws.entryRow, 1, 8), "A1      ");
  EXPECT_EQ(testsupport::rowText(*t.machine, t.ws.entryRow, 7, 74), std::string(74, ' '));
}

TEST_F(CommandProgramTest, Plix3sReturnPathResetsThePageNumber) {
  // The empty table leaves the finish function as the only thing that tells this program apart;
  // turning 9 into 1 proves it was called.
  const CommandProgram program{{}, plix3Finish};
  t.ws.pageNumber = 9;
  returnPath(t.pc, program);
  EXPECT_EQ(t.ws.pageNumber, 1);
  EXPECT_EQ(t.ws.memWarnCount, 0);
}

TEST_F(CommandProgramTest, ClosingAFileNumberThatIsNotOpenIsNoError) {
  // Unlike the test of the full return path, nothing has opened ws.fileNo here, so the close meets
  // an unused number.
  const CommandProgram program{kTable};
  returnPath(t.pc, program);
  EXPECT_EQ(t.ws.errCode, 0);
}

}  // namespace
}  // namespace plix
