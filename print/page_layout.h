// print/page_layout.h: the print run: the range laid out on pages, every
// copy, every strip, or the listing of its cells (option C).
//
// For each copy (max(1, copies) of them; a listing is printed once): page 1
// starts with its top (top margin, column letters with B, heading rows with
// H); the rows of the range follow (the heading and footing rows among them
// are not printed again), pages ending as they fill (footing rows with F);
// after the last row the last footing, then one line end.  When a line had
// text beyond the strip's printerWidth characters, the next strip of
// printerWidth columns of the line is printed the same way.  At the end an
// eject, unless P.  The setup text is the caller's: it is sent once before
// the run.
//
// Reads and writes: see print/page_run.h; printOptions gives the options.
// On failure: the run ends at once when printAborted is set (no further
// output) or a stop key is typed (after an eject unless P).
#pragma once

#include "print/print_options.h"

namespace plix {

struct Pc;

enum class PrintEnd {
  kDone,     // everything was printed
  kStopped,  // Escape or keyAbort2 stopped it
  kAborted,  // printAborted: the output failed or the user gave up on it
};

PrintEnd printRun(Pc& pc, const PrintArea& area);

}  // namespace plix
