// fuzz/printout_fuzz.cpp: the libFuzzer target of the printout's renderer
// and its PDF.  Each input is a control byte and the bytes of a print job:
// the control byte picks the printer type (its name and its five control
// strings, as Configure sets them) and the paper.  Any job must be laid out
// or refused (too many pages), every ink run must lie on its page, and a
// short job's pages must draw as a PDF.  A crash, a sanitizer report or a
// failed check is a finding.  Built and run by fuzz/run_fuzz.sh printout
// (option PLIX_FUZZ).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "configure/printer_choice.h"
#include "printout/page_render.h"
#include "printout/pdf_pages.h"

namespace {

using namespace plix;

constexpr size_t kMostDrawn = 4096;  // longer jobs are laid out, not drawn
constexpr double kSlack = 0.01;

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "printout_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto types = printerTypes();
  const PrinterType& t = types[data[0] % types.size()];
  PrinterCodes codes{std::string(t.name),  std::string(t.cpi10), std::string(t.cpi12),
                     std::string(t.cpi17), std::string(t.lpi6),  std::string(t.lpi8)};
  if (data[0] & 0x80) codes.name = "OTHER";  // a type of no known name
  const Paper paper = (data[0] & 0x40) ? Paper::kLetter : Paper::kA4;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  Printout p;
  std::string error;
  if (!renderPrintout(bytes, codes, paper, &p, &error)) {
    check(!error.empty() && p.pages.empty(), "a refusal without its reason");
    return 0;
  }
  check(p.pages.size() <= kMaxPages, "too many pages");
  const PaperSize page = paperSize(paper);
  for (const PrintedPage& pg : p.pages) {
    for (const InkRun& r : pg.runs) {
      check(!r.text.empty(), "an empty run");
      check(r.cellWidth > 0 && r.lineHeight > 0, "a run of no size");
      check(r.x >= -kSlack && r.top >= -kSlack, "a run before the page");
      check(r.x + r.cellWidth * static_cast<double>(r.text.size()) <= page.width + kSlack,
            "a run past the page's width");
      check(r.top + r.lineHeight <= page.height + kSlack, "a run below the page");
    }
  }
  if (bytes.size() <= kMostDrawn) {
    std::string pdf;
    check(writePdf(p, &pdf, &error), "the pages could not be drawn");
    check(pdf.rfind("%PDF-", 0) == 0, "not a PDF");
  }
  return 0;
}
