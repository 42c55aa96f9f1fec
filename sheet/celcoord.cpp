// sheet/celcoord.cpp: CELCOORD (see celcoord.h).
#include "sheet/celcoord.h"

#include <string>

#include "machine/pc.h"
#include "sheet/coord_text.h"
#include "ui/error_routine.h"
#include "ui/prtscrn.h"

namespace plix {

namespace {
// Shows a cell's coordinate through the workspace's output registers, all inside trap, so a
// failure is reported there.
constexpr int kFieldWidth = 5;
}  // namespace

void showCoordinate(Pc& pc, int col, int row) {
  trap(pc, [&] {
    Workspace& ws = pc.ws;
    ws.scrRow = ws.entryRow;
    ws.scrCol = 1;
    POSCURSR(pc);
    cursorOff(pc);
    std::string field = coordinateText(col, row);
    // Padding wipes a longer predecessor, as A1 after AB120; the test keeps resize from cutting.
    if (field.size() < kFieldWidth) field.resize(kFieldWidth, ' ');
    ws.prtText = field;
    printEntry(pc);
  });
}

}  // namespace plix
