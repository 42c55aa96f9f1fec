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

constexpr std::array<std::string_view, 6> kLayouts = {"DME", "DEM", "MDE", "MED", "EDM", "EMD"};

}  // namespace

int videoModeFor(int width, bool monochrome) {
  if (width <= 40) return monochrome ? 0 : 1;
  return monochrome ? 2 : 3;
}

void setVideoForWidth(Pc& pc) {
  Workspace& ws = pc.ws;
  const int mode = videoModeFor(ws.scrWidth, isTrue(ws, ws.monochrome));
  biosSetVideoMode(pc, mode);
  if (ws.scrWidth > 80) biosSetTextColumns(pc, ws.scrWidth);
  if (isTrue(ws, ws.cursorShapeAdjust)) {
    ws.cursorTop = static_cast<int16_t>(mode <= 1 ? 6 : 11);
    ws.cursorBottom = static_cast<int16_t>(mode <= 1 ? 7 : 12);
  }
}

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
  SCRLINES(pc);
  ws.windowLeftCol = ws.windowTopRow = 1;
  ws.curCol = ws.curRow = 1;
  redrawAll(pc);
}

void layoutEntry(Pc& pc) {
  Workspace& ws = pc.ws;
  showConfigurePath(pc, "Layout");
  std::string field = ws.layoutOrder.str();
  const int16_t col = ws.inputCol;
  for (;;) {
    ws.msgNo = msg::kConfigureLayout;
    ws.inputCol = col;
    ws.upperCaseKeys = ws.trueValue;
    const int key = editAnswerLine(pc, field, 3);
    if (key == ws.keyEsc || key == ws.keyLeft) return;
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
