// printout/page_render.h: the renderer: the bytes a print sends to the
// printer, laid out on pages as a dot-matrix printer of the chosen type
// printed them.  Bytes in, pages out; drawing the pages (printout/pdf_pages.h)
// is apart.
//
// The paper is a continuous form of the paper's size, A4 or Letter; the print
// line is 8 inches long, in the middle of the paper's width, and the first
// line's top is the form's top edge (the print's own top margin moves it
// down).  So 80 characters fit a line at 10 characters per inch and 136 at
// 17; 66 lines a Letter page at 6 lines per inch and 88 at 8.
//
// The bytes:
//   - a character (32 to 255, and 127) is printed in the PC's character set
//     at the head's place, which moves on by one character width (72/cpi
//     points; twice that in double width).  A character that would pass the
//     end of the print line goes to the start of the next line, as the
//     printers of the time did;
//   - CR returns to the start of the line: what follows is struck over what
//     is there; LF moves down by the line spacing (72/lpi points); a line that
//     would pass the bottom of the form starts the next page; FF ends the page
//     (and returns to the start of the line); BS moves back one character, HT
//     on to the next multiple of 8 characters;
//   - the printer type's pitch and spacing strings (PrinterCodes, from the
//     workspace) are looked for first, the longest that matches: 10, 12 or 17
//     characters per inch, 6 or 8 lines per inch, from there on; then the
//     type's own codes (printout/printer_family.h): emphasis, double width,
//     condensed (17 characters per inch), a reset;
//   - any other control byte or escape sequence (ESC and the byte after it)
//     is dropped and counted.
// Every page ended by a form feed or by the bottom of the form is a page,
// blank or not; after the last of them, a page is there only if something
// was printed on it.
//
// Reads and writes no workspace member.
// On failure (more than kMaxPages pages) nothing is returned but the reason.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "devices/devices.h"

namespace plix {

enum class Paper { kA4, kLetter };

struct PaperSize {
  double width, height;  // in points (1/72 inch)
};
PaperSize paperSize(Paper paper);

// Characters printed side by side in one style: the first one's cell begins
// at x, the line at top (points from the page's top left corner); each
// character is cellWidth wide and the line lineHeight high.  text holds PC
// characters; blanks are in it only where they are underlined or between
// other characters of the run.
struct InkRun {
  double x = 0, top = 0;
  double cellWidth = 0, lineHeight = 0;
  bool bold = false, underline = false;
  std::string text;
};

struct PrintedPage {
  std::vector<InkRun> runs;
};

struct Printout {
  Paper paper = Paper::kA4;
  std::vector<PrintedPage> pages;
  long droppedCodes = 0;  // control sequences not understood, or nothing to show
};

inline constexpr size_t kMaxPages = 20000;

// Lays `bytes` out for a printer of the type `codes` names (see above).
// False with *error when the printout would pass kMaxPages pages.
bool renderPrintout(std::string_view bytes, const PrinterCodes& codes, Paper paper, Printout* out,
                    std::string* error);

}  // namespace plix
