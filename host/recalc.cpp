// host/recalc.cpp: automatic and manual recomputation.
#include "host/recalc.h"

#include <random>

#include "ui/keyboard.h"

namespace plix {

// Runs the sheet's recomputation at once, or under manual calculation only marks the sheet out of
// date; a redraw is requested when values were written.
void recalcNow(Pc& pc, SheetRecomputer& recomputer) {
  std::random_device device;
  const uint64_t seed = (static_cast<uint64_t>(device()) << 32) | device();
  const RecomputeResult r = recomputer.recompute(pc, seed, [&] { return pollStopKey(pc); });
  if (r.written > 0) pc.ws.redrawPending = 1;
}

void recalcAfterChange(Pc& pc, SheetRecomputer& recomputer, bool changed) {
  Workspace& ws = pc.ws;
  if (isTrue(ws, ws.manualCalculation)) {
    // Without a change, a mark set earlier stays as it is.
    if (changed) ws.recomputePending = ws.trueValue;
    return;
  }
  recalcNow(pc, recomputer);
}

}  // namespace plix
