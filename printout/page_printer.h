// printout/page_printer.h: the printer of a print laid out as PDF pages, for
// the printers of today, which take a page description, not a dot-matrix
// printer's bytes.
//
// A PagePrinter takes every byte at once (it never times out byte by byte)
// and keeps the job's bytes; when the job ends it lays them out for the
// printer type that startJob named (printout/page_render.h), draws the PDF
// (printout/pdf_pages.h) and hands it to its destination, once: endJob is
// false when any of that failed.  A job of no byte sends nothing.  A job
// stopped part way is ended like any other: its pages so far are sent.
//
// plix3's printer is the one PLIX_PRINTER names (printerForPages):
//   unset or empty   the PDF goes to the system's spooler, `lp` (CUPS) on
//                    the PATH, which prints it on the default queue; with no
//                    `lp` every byte times out (no printer);
//   a path ending in .pdf (any case)  the PDF is written there, replacing
//                    what was there when the job is complete;
//   anything else    as posix/printer.h says: the bytes as they are, to a
//                    file, a device or a command ('|lp -o raw' for a raw
//                    queue).
// The paper is PLIX_PAPER (A4 or LETTER), else the locale's: Letter where
// the locale's territory uses it (LC_ALL, LC_PAPER or LANG, the first set:
// US, Canada, Mexico and a few more), A4 everywhere else.
//
// Reads and writes no workspace member.
// On failure nothing is sent, a file being replaced stays as it was.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "devices/devices.h"
#include "printout/page_render.h"

namespace plix {

// The most bytes a job may have; a byte beyond answers the time-out status.
inline constexpr size_t kMaxJobBytes = size_t{64} << 20;

class PagePrinter : public Printer {
 public:
  // deliver hands a job's PDF on (false: it could not); available tells,
  // at a job's first byte, whether the destination is there at all.
  using Deliver = std::function<bool(std::string_view pdf)>;
  PagePrinter(Paper paper, Deliver deliver, std::function<bool()> available = {});

  uint8_t sendByte(uint8_t b) override;
  uint8_t status() override;
  void startJob(const PrinterCodes& codes) override;
  bool endJob() override;

  // Why the last job failed (empty when it did not).
  const std::string& failure() const { return failure_; }

 private:
  Paper paper_;
  Deliver deliver_;
  std::function<bool()> available_;
  PrinterCodes codes_;
  std::string bytes_;
  bool checked_ = false;  // available_ asked in this job
  bool missing_ = false;  // and it said no
  std::string failure_;
};

// plix3's printer for a PLIX_PRINTER setting (see above).
std::unique_ptr<Printer> printerForPages(std::string_view setting, Paper paper);
// The setting from the environment, the paper from the environment.
std::unique_ptr<Printer> pagePrinterFromEnvironment();

// The paper PLIX_PAPER and the locale ask for (see above).
Paper paperFromEnvironment();

// True when the setting or file name ends in ".pdf", in any case.
bool namesPdf(std::string_view name);

}  // namespace plix
