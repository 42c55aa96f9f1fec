// host/help.cpp: the help lines and the help screen.
#include "host/help.h"

#include <algorithm>
#include <string_view>

#include "ui/keyboard.h"
#include "ui/prtscrn.h"
#include "ui/screen_areas.h"
#include "workspace/start_values.h"

namespace plix {
namespace {

// Each line at most 78 characters.  A line starting with "#" is a heading.
constexpr std::string_view kLines[] = {
    "# At the sheet",
    "  Arrows, Tab, Shift+Tab  move the cell cursor; PgUp, PgDn a window up, down",
    "  Home, Ctrl+Home         go to A1; End then an arrow: the last used cell there",
    "  F2                      edit the current cell (its entry stands ready)",
    "  Del                     clear the current cell (its format stays)",
    "  F9                      recompute the formulas (manual calculation shows CALC",
    "                          on the entry row while the sheet is out of date)",
    "  Alt+Backspace, /U       undo the last Arrange, Load, Configure or entry, once",
    "  F1                      this help;   /  the menu:",
    "                          A Arrange  L Load  S Save  C Configure  P Print",
    "                          U Undo  Q Quit",
    "# Typing an entry (on the bottom row)",
    "  Type to start; Enter stores it, Esc abandons it.  Left, Right, Home, End move",
    "  in it; Backspace and Del delete; Ins switches between insert and overtype.",
    "  A number (12.5, -3, 1E5) is a value.  A formula holds a cell reference or",
    "  starts like an expression: A1*2, 2+3, SUM(A1:A9), IF A1>0 THEN 1 ELSE 2;",
    "  a leading = is allowed (=A1*2).  Anything else is a text; a leading \"",
    "  makes any entry a text (\"12 is the text 12).",
    "  An external reference takes the cell's content from elsewhere:",
    "  @FILE.CAL,B12 cell B12 of another sheet file; @BASE,FIELD,TEXT,N,RESULT",
    "  the RESULT field of a database record (see the README).",
    "# At the prompts of the commands",
    "  The line editor keeps the old answer under what you type; a blank typed",
    "  in a name clears the rest of it.  Enter accepts; Backspace at the first",
    "  place goes back one prompt; Esc leaves the command (or starts it again).",
};

void writeLine(Pc& pc, int row, std::string_view text, int color) {
  Workspace& ws = pc.ws;
  std::string t(text.substr(0, static_cast<size_t>(std::max(0, ws.scrWidth - 1))));
  t.resize(static_cast<size_t>(std::max(0, ws.scrWidth - 1)), ' ');
  printAt(pc, row, 1, t, color);
}

}  // namespace

std::string helpText() {
  std::string out;
  for (std::string_view line : kLines) {
    if (!line.empty() && line.front() == '#') {
      out += "\n";
      out += line.substr(2);
      out += ":\n";
    } else {
      out += line;
      out += "\n";
    }
  }
  return out;
}

void showHelpScreen(Pc& pc) {
  Workspace& ws = pc.ws;
  const int total = static_cast<int>(std::size(kLines));
  const int perPage = std::max(1, ws.screenLines - 2);
  int first = 0;
  for (;;) {
    CLRSCRN(pc);
    writeLine(pc, 1, "PLIX help        PgDn, PgUp: more        Esc: back to the sheet", ws.cursorColor);
    for (int i = 0; i < perPage && first + i < total; ++i) {
      std::string_view line = kLines[first + i];
      const bool heading = !line.empty() && line.front() == '#';
      writeLine(pc, 2 + i, heading ? line.substr(2) : line, heading ? ws.helpColor : ws.displayColor);
    }
    cursorOff(pc);
    ws.rawKeyOnce = ws.trueValue;
    getKey(pc);
    const int key = ws.cmdKey;
    if (key == ws.keyEsc) break;
    if (key == keycode::kPgUp || key == keycode::kUp) {
      first = std::max(0, first - perPage);
    } else if (first + perPage < total) {
      first += perPage;
    } else if (key == keycode::kPgDn || key == ws.keyEnter) {
      first = 0;
    }
  }
  ws.redrawPending = 1;
  ws.bordersDrawn = ws.falseValue;
}

}  // namespace plix
