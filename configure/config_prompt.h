// configure/config_prompt.h: what the entries of the Configure menu share:
// the command path "/Configure,<entry>," on the entry row, the digits-only
// number fields with their range check, and the full redraw after a change
// of the screen's size or layout.
//
// Reads:  entryRow, inputCol, the key codes, the screen geometry.
// Writes: pathWord(1..2), pathDepth, msgNo, workText, editPos, cmdKey, the
//         output register, the entry row; redrawAll also bordersDrawn,
//         redrawPending and the whole screen.
// On failure: the screen and keyboard routines trap their own errors; these
//         helpers then carry on with whatever key was read last.
#pragma once

#include <string_view>

namespace plix {

struct Pc;

// The path "/Configure," (entry empty) or "/Configure,<entry>,"; inputCol is
// then the column behind it.
void showConfigurePath(Pc& pc, std::string_view entry);

// The value of a digits field: its leading digits (blanks before them
// skipped); 0 when there are none.
int fieldNumber(std::string_view field);

// A digits-only field of `width` characters at inputCol holding `current`,
// message msgNo pending.  An answer outside lo..hi rings the bell and the
// field is offered again.  Returns true with *value set for Enter; false for
// Escape or the back key (Left at the first place).
bool askNumber(Pc& pc, int msgNo, int current, int width, int lo, int hi, int* value);

// Clears the screen, marks the borders for drawing and redraws the sheet.
void redrawAll(Pc& pc);

}  // namespace plix
