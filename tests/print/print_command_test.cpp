// The Print command from its first question to the last byte: the command
// path, restarting and going back, refused answers, setup keys and copies,
// the printer as one job, and the disk destination's faults (backup, a full
// disk, a directory as the name, a print stopped half-way).
#include "print/print_command.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/error.h"
#include "dos/dos_files.h"
#include "fake/memory_file_system.h"
#include "posix/handover.h"
#include "tests/print/print_support.h"
#include "tests/support/screen_text.h"
#include "ui/message_numbers.h"
#include "ui/message_rows.h"

namespace plix::printtest {
namespace {

const std::string kEnd = "\r\n";
const std::string kOnePage = "x" + kEnd + kEnd + "\f";  // the sheet below, once

// A printer that keeps its bytes and says how its jobs went.
class JobPrinter : public Printer {
 public:
  uint8_t sendByte(uint8_t b) override {
    bytes.push_back(static_cast<char>(b));
    return kReady;
  }
  uint8_t status() override { return kReady; }
  bool endJob() override {
    ++jobs;
    return jobsSucceed;
  }
  void startJob(const PrinterCodes& c) override {
    codes = c;
    ++starts;
  }
  std::string bytes;
  PrinterCodes codes;
  int starts = 0;
  int jobs = 0;
  bool jobsSucceed = true;
};

class Command : public PrintSheet {
 protected:
  void SetUp() override {
    PrintSheet::SetUp();
    text(1, 1, "x");
    ws.linesPerPage = 58;
  }

  // Runs PRINT with keys typed at its prompts, in the scratch directory.
  void print(std::string_view keys, std::string_view duringWork = "", int atLook = 0) {
    keyboard = std::make_unique<testsupport::PromptKeyboard>(keys);
    if (!duringWork.empty()) keyboard->pressDuringWork(duringWork, atLook);
    Pc pc(*t.machine, *keyboard, t.display, printer, t.clock, *t.pc.fs);
    PRINT(pc);
    EXPECT_EQ(keyboard->pending(), 0u) << "keys left untyped";
  }
  // Whether the entry row read `path` (from column 7) at some wait for a key.
  bool pathShown(std::string_view path) const {
    for (const std::string& screen : keyboard->screens) {
      const std::string row = testsupport::rowOf(screen, ws.entryRow);
      if (row.size() > 6 && row.compare(6, path.size(), path) == 0) return true;
    }
    return false;
  }
  // Whether message msgNo was on the screen at some wait for a key.
  bool shown(int msgNo) const {
    for (const std::string& screen : keyboard->screens)
      if (screen.find(missingMessageText(msgNo)) != std::string::npos) return true;
    return false;
  }
  int bells() const { return t.machine->pc.bellCount; }

  testsupport::MemoryDir dir{t.files};
  JobPrinter printer;
  std::unique_ptr<testsupport::PromptKeyboard> keyboard;
};

TEST_F(Command, EachQuestionShowsThePathOfTheAnswersBeforeIt) {
  print("{Enter}{Enter}{Enter}BH{Enter}1{Enter}2{Enter}DOUT.PRN{Enter}");
  EXPECT_TRUE(pathShown("/Print,ALL "));
  EXPECT_TRUE(pathShown("/Print,ALL,80 "));
  EXPECT_TRUE(pathShown("/Print,ALL,80,58,BH,1,2,"));
  EXPECT_TRUE(pathShown("/Print,ALL,80,58,BH,1,2,Disk,"));
  for (int m : {msg::kPrintRange, msg::kPrintWidth, msg::kPrintLinesPerPage, msg::kPrintOptions,
                msg::kPrintHeadingFirst, msg::kPrintHeadingLast, msg::kPrintDestination,
                msg::kSaveFileName})
    EXPECT_TRUE(shown(m)) << m;
  EXPECT_EQ(ws.printOptions, std::string_view("BH"));
  EXPECT_EQ(ws.headingTop, 1);
  EXPECT_EQ(ws.headingBottom, 2);
  EXPECT_EQ(ws.printDestination, std::string_view("D"));
  EXPECT_EQ(dir.read("OUT.PRN"), "         A" + kEnd + "1    x" + kEnd + "2" + kEnd + kEnd + "\f");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"OUT.PRN"});
}

TEST_F(Command, EscapeRestartsAtTheRangeAndTheBackKeyStepsBack) {
  const int before = bells();
  // Range; Escape at the width; the range again; back from the width; the
  // range; a width of 0 (asked again, no bell) and then the old width; the
  // lines; options D and X (a bell), cleared, then D D; Escape at the
  // destination; Escape at the range leaves.
  print(
      "{Enter}{Esc}{Enter}{Left}{Enter}0{Enter}{Enter}{Enter}DX{Enter}{Del}{Del}D D{Enter}"
      "{Esc}{Esc}");
  EXPECT_EQ(bells(), before + 1);
  EXPECT_EQ(ws.printOptions, std::string_view("D D"));
  EXPECT_EQ(ws.printerWidth, 80);
  EXPECT_EQ(printer.bytes, "");
  EXPECT_EQ(printer.jobs, 0);
}

TEST_F(Command, RowAnswersOutOfRangeBeepAndAreAskedAgain) {
  const int before = bells();
  ws.maxRows = 100;
  print(
      "{Enter}{Enter}{Enter}HF{Enter}0{Enter}5{Enter}4{Enter}6{Enter}101{Enter}"
      "{Del}{Del}{Del}7{Enter}6{Enter}7{Enter}P");
  EXPECT_EQ(bells(), before + 4);  // 0, 4 before 5, 101, 6 before 7 is refused
  EXPECT_EQ(ws.headingTop, 5);
  EXPECT_EQ(ws.headingBottom, 6);
  EXPECT_EQ(ws.footingTop, 7);
  EXPECT_EQ(ws.footingBottom, 7);
}

TEST_F(Command, SetupKeysAndPrinterInitAreSentOnceBeforeTheCopies) {
  ws.cpi10Code = "[27]P";
  ws.printerInit = "[27]@";
  print("{Enter}{Enter}{Enter}SM{Enter}a{Del}2{Enter}{Enter}");
  EXPECT_EQ(printer.bytes, "\x1bP\x1b@" + kOnePage + kOnePage);
  EXPECT_EQ(printer.jobs, 1);
  // Keys other than A, B, C are collected until ENTER, Escape among them.
  printer.bytes.clear();
  ws.copies = 1;
  ws.printerInit.clear();
  print("{Enter}{Enter}{Enter}S{Del}{Enter}{Esc}E{Enter}P");
  EXPECT_EQ(printer.bytes,
            "\x1b"
            "E" +
                kOnePage);
  EXPECT_EQ(printer.jobs, 2);
}

TEST_F(Command, AFailedPrintJobIsReported) {
  printer.jobsSucceed = false;
  print("{Enter}{Enter}{Enter}{Enter}P{Enter}");
  EXPECT_TRUE(shown(msg::kPrintJobFailed));
}

TEST_F(Command, ThePrinterIsToldThePrinterTypeOfTheJob) {
  ws.printerName = "Okidata";
  ws.cpi10Code = "[30]";
  ws.cpi12Code = "[28]";
  ws.cpi17Code = "[29]";
  ws.lpi6Code = "[27]6";
  ws.lpi8Code = "[27]8";
  print("{Enter}{Enter}{Enter}{Enter}P");
  EXPECT_EQ(printer.starts, 1);
  EXPECT_EQ(printer.jobs, 1);
  EXPECT_EQ(printer.codes.name, "Okidata");
  EXPECT_EQ(printer.codes.cpi10, "\x1e");
  EXPECT_EQ(printer.codes.cpi12, "\x1c");
  EXPECT_EQ(printer.codes.cpi17, "\x1d");
  EXPECT_EQ(printer.codes.lpi6,
            "\x1b"
            "6");
  EXPECT_EQ(printer.codes.lpi8,
            "\x1b"
            "8");
}

TEST_F(Command, APrintStoppedByEscapeEndsThePrinterJobWithThePagesSoFar) {
  text(1, 2, "y");
  print("{Enter}{Enter}{Enter}{Enter}P", "{Esc}", 2);
  EXPECT_EQ(printer.jobs, 1);
  EXPECT_EQ(printer.bytes, "x" + kEnd + "\f");  // the first row and the eject
  EXPECT_FALSE(shown(msg::kPrintJobFailed));
}

TEST_F(Command, APrintFileNamedPdfGetsThePagesAsPdf) {
  dir.write("OUT.PDF", "old");
  print("{Enter}{Enter}{Enter}{Enter}DOUT.PDF{Enter}O");
  const std::string pdf = dir.read("OUT.PDF");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
  EXPECT_EQ(printer.bytes, "");  // the printer is not involved
  EXPECT_EQ(printer.jobs, 0);
  EXPECT_EQ(ws.printDestination, std::string_view("D"));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"OUT.PDF"});
  // A name of another extension gets the bytes as they are.
  print("{Enter}{Enter}{Enter}{Enter}DOUT.PRN{Enter}");
  EXPECT_EQ(dir.read("OUT.PRN"), kOnePage);
}

TEST_F(Command, APdfPrintStoppedByEscapeLeavesNoPrintFile) {
  text(1, 2, "y");
  dir.write("OUT.PDF", "old");
  EXPECT_THROW(print("{Enter}{Enter}{Enter}{Enter}DOUT.PDF{Enter}O", "{Esc}", 2), RunEnded);
  EXPECT_EQ(dir.read("OUT.PDF"), "old");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"OUT.PDF"});
  EXPECT_EQ(ws.printDestination, std::string_view("D"));
}

TEST_F(Command, BackupKeepsTheOldFileAndOverwriteReplacesIt) {
  dir.write("OUT.PRN", "old");
  dir.write("OUT.BAK", "older");
  print("{Enter}{Enter}{Enter}{Enter}DOUT.PRN{Enter}B");
  EXPECT_EQ(dir.read("OUT.PRN"), kOnePage);
  EXPECT_EQ(dir.read("OUT.BAK"), "old");
  print("{Enter}{Enter}{Enter}{Enter}DOUT.PRN{Enter}XO");  // X is ignored
  EXPECT_EQ(dir.read("OUT.PRN"), kOnePage);
  EXPECT_EQ(dir.read("OUT.BAK"), "old");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"OUT.BAK", "OUT.PRN"}));
}

TEST_F(Command, AFullDiskLeavesNoPrintFileAndTheOldOneAsItWas) {
  // The error routine shows the build's message, from a copy of its file.
  dir.copyFrom(binaryDirectory() + "/PLIX.MSG", "PLIX.MSG");
  setenv("PLIX_MSG", "PLIX.MSG", 1);  // the MemoryDir puts it back
  dir.write("OUT.PRN", "old");
  keyboard = std::make_unique<testsupport::PromptKeyboard>(
      "{Enter}{Enter}{Enter}{Enter}DOUT.PRN{Enter}B{Enter}");
  Pc pc(*t.machine, *keyboard, t.display, printer, t.clock, *t.pc.fs);
  FailingFileSystem disk(t.files);
  disk.limitWrites(3);
  pc.fs = &disk;
  PRINT(pc);
  EXPECT_EQ(keyboard->pending(), 0u);
  EXPECT_EQ(ws.errCode, err::kDiskFull);
  EXPECT_NE(keyboard->screens.back().find("disk is full"), std::string::npos);
  EXPECT_EQ(ws.printAborted, 1);
  EXPECT_EQ(dir.read("OUT.PRN"), "old");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"OUT.PRN", "PLIX.MSG"}));
}

// A write error other than a full disk: the temporary print file is gone
// while the error waits for ENTER, so a session that ends there (here the
// keys run out) leaves only the old file.
TEST_F(Command, AWriteErrorDiscardsThePrintFileBeforeItIsReported) {
  dir.copyFrom(binaryDirectory() + "/PLIX.MSG", "PLIX.MSG");
  setenv("PLIX_MSG", "PLIX.MSG", 1);  // the MemoryDir puts it back
  dir.write("OUT.PRN", "old");
  keyboard =
      std::make_unique<testsupport::PromptKeyboard>("{Enter}{Enter}{Enter}{Enter}DOUT.PRN{Enter}B");
  Pc pc(*t.machine, *keyboard, t.display, printer, t.clock, *t.pc.fs);
  FailingFileSystem disk(t.files);
  disk.failOn(FsCall::kWrite, 1, EIO);
  pc.fs = &disk;
  EXPECT_THROW(PRINT(pc), RunEnded);
  EXPECT_EQ(ws.errCode, err::kDeviceIo);
  EXPECT_NE(screenText(*t.machine, 25).find("Disk I/O error"), std::string::npos);
  EXPECT_EQ(dir.read("OUT.PRN"), "old");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"OUT.PRN", "PLIX.MSG"}));
}

TEST_F(Command, ADirectoryOrAReadOnlyFileIsRefusedAndNothingIsTouched) {
  dir.makeDirectory("sub");
  dir.write("RO.PRN", "keep");
  dir.files.chmod("RO.PRN", 0444);
  print("{Enter}{Enter}{Enter}{Enter}DSUB{Enter}RO.PRN{Enter}{Esc}{Esc}");
  EXPECT_TRUE(shown(msg::kPrintFileIsDirectory));
  EXPECT_TRUE(shown(msg::kPrintFileReadOnly));
  EXPECT_TRUE(dir.files.names("sub").empty());
  EXPECT_EQ(dir.read("RO.PRN"), "keep");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"RO.PRN", "sub"}));
  EXPECT_EQ(printer.jobs, 0);
}

TEST_F(Command, APrintStoppedByEscapeLeavesNoPrintFile) {
  text(1, 2, "y");
  dir.write("OUT.PRN", "old");
  // The stop comes once every key is typed, so the wait for ENTER under the
  // message ends the run (the print file is settled before that wait).
  EXPECT_THROW(print("{Enter}{Enter}{Enter}{Enter}DOUT.PRN{Enter}O", "{Esc}", 2), RunEnded);
  EXPECT_NE(screenText(*t.machine, 25).find(missingMessageText(msg::kPrintStoppedNoFile)),
            std::string::npos);
  EXPECT_EQ(dir.read("OUT.PRN"), "old");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"OUT.PRN"});
}

}  // namespace
}  // namespace plix::printtest
