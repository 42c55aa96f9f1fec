// The printer of a print laid out as PDF pages, and plix3's choice of
// printer: a job's PDF reaches its destination once, at the end of the job;
// a destination that fails is reported once; the paper comes from
// PLIX_PAPER or the locale.
#include "printout/page_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/printout/printer_types.h"
#include "tests/support/scratch_dir.h"

namespace plix {
namespace {

// Sets environment variables for the life of the object, then puts back
// what was there.
class Environment {
 public:
  // Puts the values back newest first, so a name that was set twice ends on its oldest value:
  // after PATH went from p to q to r, q is restored first and then p.
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }
  // A null value removes the variable, which is not the same as setting it to an empty string.
  void set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied before the change, because the pointer from getenv may no longer
    // hold once setenv or unsetenv has run.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      setenv(name.c_str(), value, 1);
    else
      unsetenv(name.c_str());
  }

 private:
  // An entry with no value means the variable was not set before, so the destructor unsets it.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A failed ASSERT leaves only this helper. The calling test goes on, already marked as failed.
void send(Printer& p, std::string_view bytes) {
  for (char c : bytes) ASSERT_EQ(p.sendByte(static_cast<uint8_t>(c)), Printer::kReady);
}

// rfind from position 0 can match only at the very start; the end marker may stand anywhere, as
// nothing else of the PDF is checked.
bool isPdf(std::string_view s) {
  return s.rfind("%PDF-", 0) == 0 && s.find("%%EOF") != std::string_view::npos;
}

TEST(PagePrinter, AJobReachesItsDestinationOnceAtItsEnd) {
  std::vector<std::string> sent;
  PagePrinter p(Paper::kA4, [&](std::string_view pdf) {
    sent.emplace_back(pdf);
    return true;
  });
  EXPECT_TRUE(p.endJob());  // a job of no byte sends nothing
  EXPECT_TRUE(sent.empty());
  p.startJob(epsonCodes());
  send(p, "one\fTWO\f");
  EXPECT_TRUE(sent.empty());  // nothing before the end of the job
  EXPECT_TRUE(p.endJob());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(isPdf(sent[0]));
  EXPECT_TRUE(p.endJob());  // the bytes went with their job
  EXPECT_EQ(sent.size(), 1u);
}

TEST(PagePrinter, ADestinationThatFailsFailsTheJobOnce) {
  int calls = 0;
  // False on the first call and true from the second on, so the first job fails and the next one
  // succeeds. A count of 1 after the first endJob also shows that the failed delivery was not
  // tried again.
  PagePrinter p(Paper::kLetter, [&](std::string_view) { return ++calls > 1; });
  p.startJob(epsonCodes());
  send(p, "text\r\n");
  EXPECT_FALSE(p.endJob());
  EXPECT_FALSE(p.failure().empty());
  EXPECT_EQ(calls, 1);
  p.startJob(epsonCodes());
  send(p, "again\r\n");
  EXPECT_TRUE(p.endJob());
  EXPECT_TRUE(p.failure().empty());
}

TEST(PagePrinter, AMissingDestinationTimesOutAtTheFirstByte) {
  bool delivered = false;
  // The last argument answers whether the destination is there. With false no byte is taken, so
  // the job stays empty and endJob succeeds without calling the destination.
  PagePrinter p(
      Paper::kA4, [&](std::string_view) { return delivered = true; }, [] { return false; });
  p.startJob(epsonCodes());
  EXPECT_EQ(p.sendByte('x'), Printer::kTimeOut);
  EXPECT_EQ(p.status(), Printer::kTimeOut);
  EXPECT_TRUE(p.endJob());
  EXPECT_FALSE(delivered);
}

TEST(PagePrinter, APrintoutOfTooManyPagesIsRefused) {
  bool delivered = false;
  PagePrinter p(Paper::kA4, [&](std::string_view) { return delivered = true; });
  p.startJob(epsonCodes());
  // Each form feed makes a page, so this is one page over the limit. Every byte is still accepted;
  // the refusal comes from endJob, before anything is delivered.
  send(p, std::string(kMaxPages + 1, '\f'));
  EXPECT_FALSE(p.endJob());
  EXPECT_NE(p.failure().find("pages"), std::string::npos);
  EXPECT_FALSE(delivered);
}

TEST(PrinterForPages, APdfFileIsReplacedByEachJob) {
  const testsupport::TempDir dir;
  // The old content is no PDF, so isPdf below can pass only if the file was replaced. Mode 0640 is
  // not what a new file gets under the common umask 022 (0644), so a mode that was not carried
  // over would show.
  dir.write("out.PDF", "an older file");
  ::chmod((dir.path() / "out.PDF").c_str(), 0640);
  auto p = printerForPages((dir.path() / "out.PDF").string(), Paper::kA4);
  for (const char* job : {"first\f", "second\f"}) {
    p->startJob(epsonCodes());
    send(*p, job);
    EXPECT_TRUE(p->endJob());
    EXPECT_TRUE(isPdf(dir.read("out.PDF")));
  }
  EXPECT_EQ(dir.names(), std::vector<std::string>{"out.PDF"});  // no temporary left
  struct stat st;
  ASSERT_EQ(::stat((dir.path() / "out.PDF").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file's mode is kept
}

TEST(PrinterForPages, APdfFileThatCannotBeWrittenFailsTheJob) {
  const testsupport::TempDir dir;
  // The parent directory does not exist, yet the bytes are taken as usual and the failure shows
  // only at endJob.
  auto p = printerForPages((dir.path() / "no such dir" / "out.pdf").string(), Paper::kA4);
  p->startJob(epsonCodes());
  send(*p, "text\f");
  EXPECT_FALSE(p->endJob());
}

// PATH is narrowed to the scratch directory, so an lp found there is the script below or none at
// all, and a real lp on the machine is not run. env_ is declared after dir_ and so destroyed
// first: PATH is back before the directory object goes.
class Spooler : public ::testing::Test {
 protected:
  // A stand-in for lp on the PATH: it keeps its input and its arguments, and
  // ends with `status`.
  void lpThatEndsWith(int status) {
    // cat needs its full path because PATH holds only the scratch directory, while echo is built
    // into the shell. The whole input is read before the exit, so a failing status comes after the
    // job was taken in. echo ends the arguments with a newline, which the tests expect.
    const std::string script = "#!/bin/sh\necho \"$@\" > '" + (dir_.path() / "args").string() +
                               "'\n/bin/cat > '" + (dir_.path() / "job").string() + "'\nexit " +
                               std::to_string(status) + "\n";
    dir_.write("lp", script);
    ::chmod((dir_.path() / "lp").c_str(), 0755);
  }
  void SetUp() override { env_.set("PATH", dir_.str().c_str()); }

  testsupport::TempDir dir_;
  Environment env_;
};

TEST_F(Spooler, WithNoSettingThePdfGoesToLp) {
  lpThatEndsWith(0);
  auto p = printerForPages("", Paper::kA4);
  p->startJob(epsonCodes());
  send(*p, "to the spooler\f");
  EXPECT_TRUE(p->endJob());
  EXPECT_TRUE(isPdf(dir_.read("job")));
  EXPECT_EQ(dir_.read("args"), "-t Printout\n");  // no raw option
}

// The script takes the whole job and then exits with 1, so the exit status alone makes endJob
// fail.
TEST_F(Spooler, AnLpThatFailsFailsTheJob) {
  lpThatEndsWith(1);
  auto p = printerForPages("", Paper::kA4);
  p->startJob(epsonCodes());
  send(*p, "to the spooler\f");
  EXPECT_FALSE(p->endJob());
}

// No script is written here, so the search for lp finds nothing and the first byte times out.
TEST_F(Spooler, WithNoLpThereIsNoPrinter) {
  auto p = printerForPages("", Paper::kA4);
  p->startJob(epsonCodes());
  EXPECT_EQ(p->sendByte('x'), Printer::kTimeOut);
  EXPECT_TRUE(p->endJob());
}

TEST_F(Spooler, ARawQueueIsOneSettingAway) {
  lpThatEndsWith(0);
  // A setting that starts with a bar is a command line, and its input is the job's bytes
  // unchanged, not a PDF.
  auto p = printerForPages("|lp -o raw", Paper::kA4);
  p->startJob(epsonCodes());
  send(*p,
       "raw\x1b"
       "E\f");
  EXPECT_TRUE(p->endJob());
  EXPECT_EQ(dir_.read("job"),
            "raw\x1b"
            "E\f");
  EXPECT_EQ(dir_.read("args"), "-o raw\n");
}

TEST(PaperFromEnvironment, PlixPaperThenTheLocale) {
  struct Case {
    const char *paper, *lcAll, *lcPaper, *lang;
    Paper expected;
  };
  // A null leaves the variable unset. A known paper name wins, then LC_ALL, LC_PAPER and LANG in
  // that order: fr_FR in LC_ALL gives A4 although the other two say en_US.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, Paper::kA4},
      {"letter", nullptr, nullptr, "de_DE.UTF-8", Paper::kLetter},
      {"A4", nullptr, nullptr, "en_US.UTF-8", Paper::kA4},
      {"legal", nullptr, nullptr, "en_US.UTF-8", Paper::kLetter},  // not a paper: the locale's
      {nullptr, nullptr, nullptr, "en_US.UTF-8", Paper::kLetter},
      {nullptr, nullptr, nullptr, "en_GB.UTF-8", Paper::kA4},
      {nullptr, nullptr, "en_CA.UTF-8", "de_DE.UTF-8", Paper::kLetter},
      {nullptr, "fr_FR.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Paper::kA4},
      {nullptr, nullptr, nullptr, "C.UTF-8", Paper::kA4},
      {nullptr, nullptr, nullptr, "es_MX", Paper::kLetter},
  };
  // All four variables are set or removed for each case, so the locale of the machine running the
  // tests cannot decide a result. env restores them at the end of each pass.
  for (const Case& c : cases) {
    Environment env;
    env.set("PLIX_PAPER", c.paper);
    env.set("LC_ALL", c.lcAll);
    env.set("LC_PAPER", c.lcPaper);
    env.set("LANG", c.lang);
    EXPECT_EQ(paperFromEnvironment(), c.expected)
        << (c.paper ? c.paper : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
        << (c.lcPaper ? c.lcPaper : "-") << " " << (c.lang ? c.lang : "-");
  }
}

// Only the last extension counts, and it needs its dot: "PDF" alone is a name without one.
TEST(NamesPdf, TheExtensionInAnyCase) {
  EXPECT_TRUE(namesPdf("OUT.PDF"));
  EXPECT_TRUE(namesPdf("/tmp/out.pdf"));
  EXPECT_TRUE(namesPdf("a.Pdf"));
  EXPECT_FALSE(namesPdf("OUT.PRN"));
  EXPECT_FALSE(namesPdf("PDF"));
  EXPECT_FALSE(namesPdf("out.pdf.txt"));
}

}  // namespace
}  // namespace plix
