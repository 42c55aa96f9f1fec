// printout/pdf_pages.h: the pages of a printout (printout/page_render.h)
// drawn as a PDF document, with cairo, in a monospaced font that fontconfig
// finds and that covers the PC's characters (DejaVu Sans Mono, from
// fonts-dejavu-core): each character in its cell, the font stretched to the
// cell's width and the line's height so that box-drawing characters join;
// bold in the font's bold face, underline as a rule under the run.  The text
// is real text: a PDF reader or pdftotext gives the characters back (as
// Unicode).
//
// Reads and writes no workspace member.
// On failure (no such font, cairo failing) *pdf is empty and *error says
// why.
#pragma once

#include <string>

namespace plix {

struct Printout;

// The PDF of `printout`, one PDF page per printed page.  A printout of no
// page makes one blank page: a PDF has at least one.
bool writePdf(const Printout& printout, std::string* pdf, std::string* error);

}  // namespace plix
