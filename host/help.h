// host/help.h: the help the host gives: the F1 screen at the sheet, and the
// same lines after the options of `plix2 --help`.  One table of lines serves
// both, so that the two never disagree.
//
// Reads:  screenLines, scrWidth, the colours.  Writes: the whole screen (the
//         caller redraws the sheet afterwards), the output register, cmdKey.
// On failure: none of its own; the screen routines trap their errors.
#pragma once

#include <string>
#include <vector>

#include "machine/pc.h"

namespace plix {

// The help lines as plain text, one line each, ending in a line feed.
std::string helpText();

// The help lines as the help screen shows them on a screen `width` columns
// wide: each broken at blanks into rows of at most that many characters,
// the rows after the first indented as its text; a heading starts with "# ".
// At 79 columns and more no line is broken.
std::vector<std::string> helpRows(int width);

// Shows the help screen a page at a time (PgDn/PgUp or Enter turn the page);
// Esc returns to the sheet.  Sets redrawPending.
void showHelpScreen(Pc& pc);

}  // namespace plix
