// host/help.cpp: the help lines and the help screen.
#include "host/help.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "display/screen_fit.h"
#include "ui/keyboard.h"
#include "ui/prtscrn.h"
#include "ui/screen_areas.h"
#include "workspace/start_values.h"

namespace plix {
namespace {

constexpr int kWidestLine = 79;

// Each line at most 79 characters (kWidestLine).  A line starting with "#"
// is a heading; a key's description starts at column kTextColumn, and a line
// that starts there goes on with the line before it.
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
  ws.scrRow = static_cast<int16_t>(row);
  ws.scrCol = 1;
  ws.scrColor = static_cast<int16_t>(color);
  ws.prtText = t;
  printText(pc);
}

// Text broken at blanks into rows of at most `width` characters, each
// starting with `indent` blanks; a word longer than a row is cut.
void wrapInto(std::vector<std::string>& rows, std::string_view text, size_t indent, int width) {
  const size_t room = static_cast<size_t>(std::max(1, width - static_cast<int>(indent)));
  size_t at = text.find_first_not_of(' ');
  while (at != std::string_view::npos && at < text.size()) {
    std::string_view rest = text.substr(at);
    size_t cut = rest.size();
    if (rest.size() > room) {
      cut = rest.substr(0, room + 1).rfind(' ');
      if (cut == std::string_view::npos || cut == 0) cut = room;
    }
    std::string_view piece = rest.substr(0, cut);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    rows.push_back(std::string(indent, ' ') + std::string(piece));
    at = text.find_first_not_of(' ', at + cut);
  }
}

// Where the description of a key line starts ("  F2          edit ..."),
// and the column its continuation lines start at.
constexpr size_t kTextColumn = 26;

bool isKeyLine(std::string_view line) {
  return line.size() > kTextColumn && line.compare(0, 2, "  ") == 0 && line[2] != ' ' &&
         line.compare(kTextColumn - 2, 2, "  ") == 0 && line[kTextColumn] != ' ';
}
bool isContinuation(std::string_view line) {
  return line.size() > kTextColumn && line.find_first_not_of(' ') == kTextColumn;
}

// The title row of the help screen, as long as the width allows.
std::string_view titleFor(int width) {
  constexpr std::string_view kTitles[] = {
      "PLIX help        PgDn, PgUp: more        Esc: back to the sheet",
      "PLIX help   PgDn, PgUp: more   Esc: back",
      "Help  PgDn PgUp  Esc: back",
  };
  for (std::string_view t : kTitles)
    if (static_cast<int>(t.size()) <= width) return t;
  return kTitles[std::size(kTitles) - 1];
}

}  // namespace

std::vector<std::string> helpRows(int width) {
  std::vector<std::string> rows;
  if (width >= kWidestLine) {
    for (std::string_view line : kLines) rows.emplace_back(line);
    return rows;
  }
  // Narrower: the lines joined into their entries again (a key with its
  // description, a paragraph), then each broken to the width: a key on a row
  // of its own, its description under it.
  struct Entry {
    std::string key;   // empty for a heading or a paragraph
    std::string text;
    bool heading = false;
  };
  std::vector<Entry> entries;
  for (std::string_view line : kLines) {
    if (!line.empty() && line.front() == '#') {
      entries.push_back({"", std::string(line), true});
    } else if (isContinuation(line) && !entries.empty() && !entries.back().heading) {
      entries.back().text += ' ';
      entries.back().text += line.substr(kTextColumn);
    } else if (isKeyLine(line)) {
      std::string_view key = line.substr(2, kTextColumn - 2);
      while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
      entries.push_back({std::string(key), std::string(line.substr(kTextColumn)), false});
    } else if (!entries.empty() && !entries.back().heading && entries.back().key.empty()) {
      entries.back().text += ' ';
      entries.back().text += line.substr(line.find_first_not_of(' '));
    } else {
      entries.push_back({"", std::string(line.substr(line.find_first_not_of(' '))), false});
    }
  }
  for (const Entry& e : entries) {
    if (e.heading) {
      rows.push_back(e.text.substr(0, static_cast<size_t>(std::max(0, width))));
    } else if (!e.key.empty()) {
      wrapInto(rows, e.key, 2, width);
      wrapInto(rows, e.text, 4, width);
    } else {
      wrapInto(rows, e.text, 2, width);
    }
  }
  return rows;
}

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
  // The lines broken to the screen's width (they are written up to the
  // column before the last).
  const std::vector<std::string> lines = helpRows(ws.scrWidth - 1);
  const int total = static_cast<int>(lines.size());
  const int perPage = std::max(1, ws.screenLines - 2);
  int first = 0;
  // A resize while the help shows is taken when it closes: the sheet's
  // redraw would cover the page.
  void (*const onResize)(Pc&) = pc.onResize;
  pc.onResize = nullptr;
  for (;;) {
    CLRSCRN(pc);
    writeLine(pc, 1, titleFor(ws.scrWidth - 1), ws.cursorColor);
    for (int i = 0; i < perPage && first + i < total; ++i) {
      std::string_view line = lines[static_cast<size_t>(first + i)];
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
  pc.onResize = onResize;
  followTerminalSize(pc);
  ws.redrawPending = 1;
  ws.bordersDrawn = ws.falseValue;
}

}  // namespace plix
