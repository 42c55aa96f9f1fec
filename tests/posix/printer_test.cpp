// The printer backends: a file, a command, a command that never reads or has
// ended, a missing printer.  A printer that cannot take a byte must answer
// with the time-out status rather than hang or kill the program.
#include "posix/printer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace plix {
namespace {

namespace fs = std::filesystem;

// Short waits: these tests only need to see the time-out, not its length.
constexpr PrinterOptions kQuick = {/*timeOutMs=*/50, /*lingerMs=*/0};
// Long enough for a command to finish writing what it read.
constexpr PrinterOptions kPatient = {/*timeOutMs=*/2000, /*lingerMs=*/10000};

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeBytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Sends bytes until one is refused; how many were taken, or -1 when all of
// `limit` were.
long sendUntilRefused(Printer& p, long limit) {
  for (long i = 0; i < limit; ++i)
    if (p.sendByte('x') == Printer::kTimeOut) return i;
  return -1;
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = temp_.path();
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    const char* printer = std::getenv("PLIX_PRINTER");
    hadPrinter_ = printer != nullptr;
    if (printer) oldPrinter_ = printer;
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    if (hadPrinter_)
      setenv("PLIX_PRINTER", oldPrinter_.c_str(), 1);
    else
      unsetenv("PLIX_PRINTER");
  }

  const testsupport::TempDir temp_;
  fs::path dir_;
  std::string oldPath_;

 private:
  bool hadPrinter_ = false;
  std::string oldPrinter_;
};

const std::string kAllBytes = [] {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}();

TEST_F(PrinterTest, BytesAreAppendedToAFile) {
  const fs::path out = dir_ / "printer.out";
  writeBytes(out, "EARLIER");
  setenv("PLIX_PRINTER", out.c_str(), 1);
  {
    auto p = printerFromEnvironment();
    EXPECT_EQ(p->status(), Printer::kReady);
    for (char c : kAllBytes) EXPECT_EQ(p->sendByte(static_cast<uint8_t>(c)), Printer::kReady);
  }
  EXPECT_EQ(readBytes(out), "EARLIER" + kAllBytes);
}

TEST_F(PrinterTest, APrinterPathThatCannotBeOpenedTimesOutUntilItCan) {
  const fs::path out = dir_ / "later" / "printer.out";
  auto p = openPrinter(out.string(), kQuick);
  EXPECT_EQ(p->sendByte('A'), Printer::kTimeOut);
  EXPECT_EQ(p->status(), Printer::kTimeOut);
  fs::create_directory(dir_ / "later");  // the printer is switched on
  EXPECT_EQ(p->sendByte('B'), Printer::kReady);
  p.reset();
  EXPECT_EQ(readBytes(out), "B");
}

TEST_F(PrinterTest, AMissingDeviceTimesOutAndIsNeverCreated) {
  const fs::path device = "/dev/plix-test-no-such-printer";
  ASSERT_FALSE(fs::exists(device));
  auto p = openPrinter(device.string(), kQuick);
  EXPECT_EQ(p->sendByte('A'), Printer::kTimeOut);
  EXPECT_EQ(p->status(), Printer::kTimeOut);
  EXPECT_FALSE(fs::exists(device));
}

TEST_F(PrinterTest, ANamedPipeWithoutReaderTimesOutAtOnce) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(std::system(("mkfifo '" + fifo.string() + "'").c_str()), 0);
  auto p = openPrinter(fifo.string(), kQuick);
  EXPECT_EQ(p->sendByte('A'), Printer::kTimeOut);  // opening does not block
  EXPECT_EQ(p->status(), Printer::kTimeOut);
}

TEST_F(PrinterTest, BytesGoIntoACommand) {
  const fs::path out = dir_ / "piped.out";
  {
    auto p = openPrinter("|cat > '" + out.string() + "'", kPatient);
    EXPECT_EQ(p->status(), Printer::kReady);
    for (char c : kAllBytes) EXPECT_EQ(p->sendByte(static_cast<uint8_t>(c)), Printer::kReady);
  }  // closing the pipe ends the command
  EXPECT_EQ(readBytes(out), kAllBytes);
}

TEST_F(PrinterTest, TheCommandComesFromTheEnvironment) {
  const fs::path out = dir_ / "env.out";
  setenv("PLIX_PRINTER", ("|tr a-z A-Z > '" + out.string() + "'").c_str(), 1);
  {
    auto p = printerFromEnvironment();
    for (char c : std::string("hello\r\n"))
      EXPECT_EQ(p->sendByte(static_cast<uint8_t>(c)), Printer::kReady);
  }
  // The default linger of the environment's printer lets the command finish.
  EXPECT_EQ(readBytes(out), "HELLO\r\n");
}

TEST_F(PrinterTest, ACommandThatNeverReadsTimesOut) {
  auto p = openPrinter("|exec sleep 10", kQuick);
  // The pipe takes what fits in its buffer, then the printer is stuck.
  const long taken = sendUntilRefused(*p, 16L << 20);
  EXPECT_GE(taken, 0) << "every byte was taken by a command that never reads";
  EXPECT_EQ(p->status(), Printer::kTimeOut);
  EXPECT_EQ(p->sendByte('y'), Printer::kTimeOut);  // still stuck: no hang either
}

TEST_F(PrinterTest, ACommandThatEndedFailsItsJobAndTheNextJobStartsItAgain) {
  // The command ends at once; writing to it must not kill the program.
  const fs::path runs = dir_ / "runs";
  auto p = openPrinter("|echo run >> '" + runs.string() + "'", kQuick);
  EXPECT_GE(sendUntilRefused(*p, 16L << 20), 0);
  // The rest of this job has nowhere to go: no second command is started.
  EXPECT_EQ(p->sendByte('x'), Printer::kTimeOut);
  EXPECT_EQ(p->status(), Printer::kTimeOut);
  EXPECT_FALSE(p->endJob());
  // The next job starts the command again.
  EXPECT_GE(sendUntilRefused(*p, 16L << 20), 0);
  p.reset();
  const std::string text = readBytes(runs);
  EXPECT_TRUE(text == "run\nrun\n" || text == "run\n") << text;
}

TEST_F(PrinterTest, OneJobIsOneRunOfTheCommandAndItsStatusCounts) {
  const fs::path jobs = dir_ / "jobs";
  // Each run of the command appends its whole input and one line end.
  auto p =
      openPrinter("|cat >> '" + jobs.string() + "'; echo >> '" + jobs.string() + "'", kPatient);
  for (char c : std::string("ONE"))
    EXPECT_EQ(p->sendByte(static_cast<uint8_t>(c)), Printer::kReady);
  EXPECT_TRUE(p->endJob());
  for (char c : std::string("TWO"))
    EXPECT_EQ(p->sendByte(static_cast<uint8_t>(c)), Printer::kReady);
  EXPECT_TRUE(p->endJob());
  EXPECT_EQ(readBytes(jobs), "ONE\nTWO\n");
  EXPECT_TRUE(p->endJob());  // no byte, no job: nothing ran, nothing failed

  auto failing = openPrinter("|cat > /dev/null; exit 3", kPatient);
  EXPECT_EQ(failing->sendByte('A'), Printer::kReady);
  EXPECT_FALSE(failing->endJob());
}

// A command still running when its printout has been sent and the linger
// time is over: the job is reported as failed and the command is ended,
// with what it started, never left running.
TEST_F(PrinterTest, ACommandThatHangsIsReportedAndEnded) {
  const fs::path pids = dir_ / "pids";
  struct Case {
    const char* what;
    std::string command;
  } const cases[] = {
      {"the command itself", "|echo $$ > '" + pids.string() + "'; exec sleep 100"},
      {"a command it started", "|sleep 100 & echo $! > '" + pids.string() + "'; wait"},
      {"one that ignores SIGTERM",
       "|trap '' TERM; echo $$ > '" + pids.string() + "'; while :; do sleep 1; done"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(pids);
    auto p = openPrinter(c.command, {/*timeOutMs=*/2000, /*lingerMs=*/300});
    EXPECT_EQ(p->sendByte('A'), Printer::kReady);
    for (int i = 0; i < 200 && readBytes(pids).empty(); ++i) ::usleep(10000);
    const pid_t pid = static_cast<pid_t>(std::atol(readBytes(pids).c_str()));
    ASSERT_GT(pid, 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(p->endJob());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Gone (a zombie of no one's would still answer kill 0 until reaped by
    // init, so look a little while).
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
      gone = ::kill(pid, 0) != 0;
      if (!gone) ::usleep(10000);
    }
    EXPECT_TRUE(gone) << "process " << pid << " was left running";
  }
}

TEST_F(PrinterTest, TheWaitForACommandIsASetting) {
  setenv("PLIX_PRINTER_WAIT", "3", 1);
  EXPECT_EQ(printerOptionsFromEnvironment().lingerMs, 3000);
  setenv("PLIX_PRINTER_WAIT", "soon", 1);
  EXPECT_EQ(printerOptionsFromEnvironment().lingerMs, PrinterOptions{}.lingerMs);
  unsetenv("PLIX_PRINTER_WAIT");
  EXPECT_EQ(PrinterOptions{}.lingerMs, 10000);
}

TEST_F(PrinterTest, AnEmptyCommandIsNoPrinter) {
  auto p = openPrinter("|  ", kQuick);
  EXPECT_EQ(p->sendByte('A'), Printer::kTimeOut);
  EXPECT_EQ(p->status(), Printer::kTimeOut);
  EXPECT_FALSE(p->missing());  // a printer was named, badly: not ready
}

TEST_F(PrinterTest, UnsetWithoutLpEveryByteTimesOut) {
  unsetenv("PLIX_PRINTER");
  setenv("PATH", dir_.c_str(), 1);  // a PATH without lp
  auto p = printerFromEnvironment();
  EXPECT_EQ(p->sendByte('A'), Printer::kTimeOut);
  EXPECT_EQ(p->sendByte('B'), Printer::kTimeOut);
  EXPECT_EQ(p->status(), Printer::kTimeOut);
  EXPECT_TRUE(p->missing());  // the time-out's reason: no printer set up
  EXPECT_FALSE(openPrinter(dir_.string() + "/printer", kQuick)->missing());
  setenv("PLIX_PRINTER", "", 1);  // empty is the same as unset
  EXPECT_EQ(printerFromEnvironment()->sendByte('A'), Printer::kTimeOut);
}

TEST_F(PrinterTest, UnsetWithLpPipesIntoLpRaw) {
  // A stand-in lp that records its arguments and its input.
  const fs::path bin = dir_ / "bin";
  fs::create_directory(bin);
  const fs::path lp = bin / "lp";
  writeBytes(lp, "#!/bin/sh\necho \"$@\" > '" + (dir_ / "args").string() + "'\ncat > '" +
                     (dir_ / "job").string() + "'\n");
  fs::permissions(lp, fs::perms::owner_all);
  unsetenv("PLIX_PRINTER");
  setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
  EXPECT_EQ(findOnPath("lp"), lp.string());
  {
    auto p = openPrinter("", kPatient);
    for (char c : std::string("\x1b@JOB\f"))
      EXPECT_EQ(p->sendByte(static_cast<uint8_t>(c)), Printer::kReady);
  }
  EXPECT_EQ(readBytes(dir_ / "args"), "-o raw\n");
  EXPECT_EQ(readBytes(dir_ / "job"), "\x1b@JOB\f");
}

TEST_F(PrinterTest, FindOnPathWantsAnExecutableFile) {
  const fs::path a = dir_ / "a", b = dir_ / "b";
  fs::create_directories(a / "tool");  // a directory of that name does not count
  fs::create_directory(b);
  writeBytes(b / "tool", "#!/bin/sh\n");
  setenv("PATH", (a.string() + ":" + b.string()).c_str(), 1);
  EXPECT_EQ(findOnPath("tool"), "");  // not executable
  fs::permissions(b / "tool", fs::perms::owner_all);
  EXPECT_EQ(findOnPath("tool"), (b / "tool").string());
  EXPECT_EQ(findOnPath("absent"), "");
}

}  // namespace
}  // namespace plix
