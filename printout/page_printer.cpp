// printout/page_printer.cpp: PagePrinter and plix3's choice of printer (see
// page_printer.h).
#include "printout/page_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "posix/printer.h"
#include "printout/pdf_pages.h"

namespace plix {
namespace {

constexpr int kSpoolerMs = 30000;  // how long the spooler may take to read and end

long long nowMs() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Writes all of data to fd, a descriptor in non-blocking mode, giving up
// when nothing could be written for the rest of the time until deadline.
bool writeAll(int fd, std::string_view data, long long deadline) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    const long long left = deadline - nowMs();
    if (left <= 0) return false;
    pollfd p = {fd, POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
  }
  return true;
}

// Runs the spooler program (its full path) with the PDF as its input; its
// output goes nowhere, so that it never writes over the screen.  True when
// it took the whole PDF and ended with status 0 in time; one that takes
// longer is left to finish and counts as a failure.
bool spool(const std::string& program, std::string_view pdf) {
  struct sigaction ignore = {}, old = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &old);  // a spooler that goes away is an EPIPE
  int ends[2];
  bool ok = false;
  if (::pipe2(ends, O_CLOEXEC) == 0) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      becomePrintoutReader(ends[0]);
      ::execl(program.c_str(), "lp", "-t", "Printout", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ends[0]);
    if (pid > 0) {
      ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
      const long long deadline = nowMs() + kSpoolerMs;
      const bool written = writeAll(ends[1], pdf, deadline);
      ::close(ends[1]);
      for (;;) {
        int st = 0;
        const pid_t r = ::waitpid(pid, &st, WNOHANG);
        if (r == pid) {
          ok = written && WIFEXITED(st) && WEXITSTATUS(st) == 0;
          break;
        }
        if ((r < 0 && errno != EINTR) || nowMs() >= deadline) break;
        ::usleep(5000);
      }
    } else {
      ::close(ends[1]);
    }
  }
  ::sigaction(SIGPIPE, &old, nullptr);
  return ok;
}

// Writes the PDF to path through a new file beside it that then takes the
// name, so that the name holds the old file or the whole new one.
bool writePdfFile(const std::string& path, std::string_view pdf) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
  std::string temp = dir + ".plix-pdf-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st;
  const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask);
  bool ok = ::fchmod(fd, mode) == 0;
  size_t done = 0;
  while (ok && done < pdf.size()) {
    const ssize_t n = ::write(fd, pdf.data() + done, pdf.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// The territories whose paper is Letter.
bool usesLetter(std::string_view locale) {
  const size_t under = locale.find('_');
  if (under == std::string_view::npos) return false;
  const std::string_view territory = locale.substr(under + 1, 2);
  for (std::string_view t :
       {"US", "CA", "MX", "CL", "CO", "VE", "PH", "PR", "CR", "GT", "PA", "SV", "NI", "DO"})
    if (territory == t) return true;
  return false;
}

}  // namespace

PagePrinter::PagePrinter(Paper paper, Deliver deliver, std::function<bool()> available)
    : paper_(paper), deliver_(std::move(deliver)), available_(std::move(available)) {}

uint8_t PagePrinter::sendByte(uint8_t b) {
  if (status() != kReady) return kTimeOut;
  bytes_.push_back(static_cast<char>(b));
  return kReady;
}

uint8_t PagePrinter::status() {
  if (!checked_) {
    checked_ = true;
    missing_ = available_ && !available_();
  }
  return missing_ || bytes_.size() >= kMaxJobBytes ? kTimeOut : kReady;
}

void PagePrinter::startJob(const PrinterCodes& codes) {
  codes_ = codes;
  bytes_.clear();
  checked_ = missing_ = false;
}

bool PagePrinter::endJob() {
  std::string bytes;
  bytes.swap(bytes_);
  checked_ = missing_ = false;
  failure_.clear();
  if (bytes.empty()) return true;
  Printout printout;
  std::string pdf;
  if (!renderPrintout(bytes, codes_, paper_, &printout, &failure_) ||
      !writePdf(printout, &pdf, &failure_))
    return false;
  if (!deliver_(pdf)) {
    failure_ = "the PDF could not be sent";
    return false;
  }
  return true;
}

bool namesPdf(std::string_view name) {
  return name.size() >= 4 && upper(name.substr(name.size() - 4)) == ".PDF";
}

std::unique_ptr<Printer> printerForPages(std::string_view setting, Paper paper) {
  if (setting.empty()) {
    return std::make_unique<PagePrinter>(
        paper,
        [](std::string_view pdf) {
          const std::string lp = findOnPath("lp");
          return !lp.empty() && spool(lp, pdf);
        },
        [] { return !findOnPath("lp").empty(); });
  }
  if (setting.front() != '|' && namesPdf(setting)) {
    std::string path(setting);
    return std::make_unique<PagePrinter>(
        paper, [path](std::string_view pdf) { return writePdfFile(path, pdf); });
  }
  return openPrinter(setting, printerOptionsFromEnvironment());
}

std::unique_ptr<Printer> pagePrinterFromEnvironment() {
  const char* setting = std::getenv("PLIX_PRINTER");
  return printerForPages(setting ? setting : "", paperFromEnvironment());
}

Paper paperFromEnvironment() {
  if (const char* p = std::getenv("PLIX_PAPER"); p && *p) {
    const std::string u = upper(p);
    if (u == "LETTER") return Paper::kLetter;
    if (u == "A4") return Paper::kA4;
  }
  for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return usesLetter(v) ? Paper::kLetter : Paper::kA4;
  }
  return Paper::kA4;
}

}  // namespace plix
