// configure/screen_settings.cpp: the Width, Height and Layout entries.
#include "configure/screen_settings.h"

#include <array>
#include <string>

#include "configure/config_prompt.h"
#include "dos/bios.h"
#include "ui/entry_prompt.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

// The comparison is exact, so callers must pass capitals: the profile reader raises its text
// first, and layoutEntry sets upperCaseKeys before the edit.
constexpr std::array<std::string_view, 6> kLayouts = {"DME", "DEM", "MDE", "MED", "EDM", "EMD"};

}  // namespace

bool isLayoutOrder(std::string_view order) {
  for (std::string_view l : kLayouts)
    if (l == order) return true;
  return false;
}

void widthEntry(Pc& pc) {
  Workspace& ws = pc.ws;
  showConfigurePath(pc, "Width");
  int width = 0;
  if (!askNumber(pc, msg::kConfigureWidth, ws.scrWidth, 3, kMinScreenWidth, kMaxScreenWidth,
                 &width))
    return;
  ws.scrWidth = ws.configuredWidth = static_cast<int16_t>(width);
  // Only the width's bit is cleared, so whether the lines follow the terminal stays as it was.
  ws.screenFitsTerminal &= ~kWidthFitsTerminal;  // a width chosen stays
  setVideoForWidth(pc);
  redrawAll(pc);
}

void heightEntry(Pc& pc) {
  Workspace& ws = pc.ws;
  showConfigurePath(pc, "Height");
  int lines = 0;
  if (!askNumber(pc, msg::kConfigureHeight, ws.screenLines, 2, kMinScreenLines, kMaxScreenLines,
                 &lines))
    return;
  ws.screenLines = static_cast<int16_t>(lines);
  ws.screenFitsTerminal &= ~kLinesFitTerminal;  // lines chosen stay
  // SCRLINES must run after screenLines is set and before the redraw, so that the area rows match
  // the new height when the sheet is drawn.
  SCRLINES(pc);
  ws.windowLeftCol = ws.windowTopRow = 1;
  ws.curCol = ws.curRow = 1;
  redrawAll(pc);
}

void layoutEntry(Pc& pc) {
  Workspace& ws = pc.ws;
  showConfigurePath(pc, "Layout");
  std::string field = ws.layoutOrder.str();
  // The starting column is kept and put back on every turn, so a second try begins where the first
  // did.
  const int16_t col = ws.inputCol;
  for (;;) {
    ws.msgNo = msg::kConfigureLayout;
    ws.inputCol = col;
    ws.upperCaseKeys = ws.trueValue;
    const int key = editAnswerLine(pc, field, 3);
    if (key == ws.keyEsc || key == ws.keyLeft) return;
    // The typed text becomes the next field, so after a refused order such as "DMM" the user goes
    // on from that answer and not from the stored order. Escape and the back key leave before
    // this, with layoutOrder unchanged.
    field = ws.workText.str();
    if (key != ws.keyEnter) continue;
    if (!isLayoutOrder(field)) {
      soundBeep(pc);
      continue;
    }
    ws.layoutOrder = field;
    SCRLINES(pc);
    redrawAll(pc);
    return;
  }
}

}  // namespace plix
