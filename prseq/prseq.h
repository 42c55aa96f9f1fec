// prseq/prseq.h: PRSEQ, the stand-alone printer-code utility.  The user types
// a drive\path, a name and a list of printer codes (control codes 0 to 31
// with Alt and a key) into the three fields of its one screen; F10 or F9 write
// the DOS program path\name.com that sends exactly those codes to the printer
// (prseq/com_file.h); F1 ends it and hands control to the menu program
// "homeback".
//
// Reads and writes: pc.m.pc (video mode 3, video memory, cursor) and the file
// it saves; of the workspace only screenLines, set to 24 on a terminal of 24
// lines (the screen's 25th line is blank), so that the whole screen shows
// there.  The editing state lives in PRSEQ's own frame.
// A save says on line 24 what it did: the file and its size, or why nothing
// was written (no codes; a file that cannot be created, with the reason), and
// then every field keeps what was typed, so that the path can be corrected.
// On failure: any other error ends PRSEQ at once; the result carries the
// error report and a non-zero status.  A used-up key script passes RunEnded
// out to the caller.
#pragma once

#include <iosfwd>
#include <string>

#include "machine/pc.h"

namespace plix {

// How PRSEQ ended.
struct PrseqEnd {
  int status = 0;           // the exit status
  std::string report;       // the error report for standard error; empty when none
  bool toHomeback = false;  // F1: hand control to "homeback"
};

// Sets video mode 3, draws the screen and runs the editing loop until F1 or a
// failure.
PrseqEnd PRSEQ(Pc& pc);

// After the run is finished (the terminal left): writes the report to `err`,
// hands control to "homeback" when asked and it is on PATH (not returning
// then), and gives the exit status.  A "homeback" that is found but cannot be
// started is reported and gives status 1.
int leavePrseq(const PrseqEnd& end, std::ostream& err);

}  // namespace plix
