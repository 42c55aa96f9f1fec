// session/finish_run.h: the end of a run: the final screen written out where
// the environment asks for it, and the terminal left.
//
//   PLIX_SCREEN=FILE        the final screen, one line a row (dos/bios.h,
//                           screenText).
//   PLIX_SCREEN_ATTRS=FILE  its attributes, two hex digits a cell.
//
// Reads the video memory and screenLines; writes no workspace member.  A file
// that cannot be written is reported on standard error; the run ends anyway.
#pragma once

#include "devices/devices.h"

namespace plix {

struct Machine;

// Writes the screen to PLIX_SCREEN (its attributes to PLIX_SCREEN_ATTRS) when
// it is set (screenLines rows, or 25 when the workspace says nothing) and
// leaves the terminal.  Safe to call more than once.
void finishRun(const Machine& m, Display& display);

}  // namespace plix
