// host/recalc.h: when the host recomputes the sheet (formula/recompute.h):
// after an entry, after a cleared cell, after every command program hands
// back (Load and Arrange above all, and Configure may change the order or the
// passes), and on F9.  With manual calculation only F9 recomputes; until
// then recomputePending stays set and the entry row shows the sheet as out
// of date.  Esc (or the second abort key) typed during a long recomputation
// stops it (ui/keyboard.h pollStopKey): the sheet stays out of date, CALC
// shows, and any other key typed meanwhile waits for the sheet.
//
// Reads:  manualCalculation, recomputePending and what recomputeSheet reads.
// Writes: what recomputeSheet writes; redrawPending when values changed.
// On failure: as recomputeSheet.
#pragma once

#include "formula/recompute.h"
#include "machine/pc.h"

namespace plix {

// Recomputes now unless manual calculation is on; then marks the sheet out
// of date when `changed` (recomputePending set).  The recomputer keeps the
// host's copy of the sheet's values from one recomputation to the next.
void recalcAfterChange(Pc& pc, SheetRecomputer& recomputer, bool changed = true);

// Recomputes now (F9).
void recalcNow(Pc& pc, SheetRecomputer& recomputer);

}  // namespace plix
