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
// is a heading; a key line is two blanks, the key and, after two blanks or
// more, its description; a line indented deeper goes on with the one before.
constexpr std::string_view kLines[] = {
    "# At the sheet",
    "  Arrows, Tab, Shift+Tab  move the cell cursor; PgUp, PgDn a window up, down",
    "  Home, Ctrl+Home         go to A1; End then an arrow: the last used cell there",
    "  F2                      edit the current cell (its entry stands ready)",
    "  Del                     clear the current cell (its format stays)",
    "  F9                      recompute the formulas (manual calculation shows CALC",
    "                          on the entry row while the sheet is out of date)",
    "  Alt+Backspace, /U       undo the last command or entry, once",
    "  F1                      this help;   /  the menu:",
    "                          A Arrange  L Load  S Save  C Configure  P Print",
    "                          I Insert  D Delete  R Replicate  M Move  B Blank",
    "                          W Width  F Format  G Go to  U Undo  Q Quit",
    "# Changing the sheet (/ then the letter; Esc leaves, Backspace steps back)",
    "  /I  Insert  R rows or C columns, then how many, before the cell cursor",
    "  /D  Delete  R rows or C columns, then how many, from the cell cursor on",
    "      References follow the cells that move: inserting a row inside B4:B8",
    "      gives B4:B9.  A reference to a deleted cell becomes ERR (its value",
    "      ERROR); the message says how many formulas lost a cell so.",
    "  /R  Replicate  a range, then where: /RE4{Enter}E5:E8 copies E4 to E5..E8.",
    "      Every reference shifts by the distance (there are no fixed references):",
    "      SUM(B4:D4) copied one row down becomes SUM(B5:D5).",
    "  /M  Move  a range, then the cell its top left corner goes to; formulas",
    "      that referred into the range follow it.",
    "  /B  Blank  a range (ALL: the used area): the entries go, formats stay",
    "  /W  Width  a cell of each column (B1, B1:D1), then the width; 0 hides",
    "  /F  Format  a range, then a letter, then the decimals where they count:",
    "      F fixed  , commas  $ currency  % percent  S scientific  I integer",
    "      G general  B bar (1-3)  D default  N negatives in ()  Z zero blank",
    "      L R C justify  P protect  U unprotect  H hide (Print, Screen, Both, No)",
    "      /FB4:D8{Enter}$1{Enter} gives currency with 1 decimal.",
    "  /G  Go to  a cell: /GZ100{Enter}",
    "  Formats and widths are saved with the sheet; /U undoes each command.",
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
    "# Functions and operators (each line: what it gives, an example)",
    "  + - * / ^         add, subtract, multiply, divide, power      A1*2+B1^2",
    "  %                 a % b is a*100/b                            A1%B1",
    "  MOD or \\          remainder: a - b * FIX(a / b)               A1 MOD 7",
    "  = < > <= >= <>    comparisons: 1 true, 0 false                A1>=10",
    "  AND & OR | NOT ~  logic on numbers (non-zero is true)         A1>0 AND B1>0",
    "  IF c THEN a ELSE b  a when c is not 0, else b       IF A1>0 THEN 1 ELSE 2",
    "  IF(c,a,b)         the same                                    IF(A1>0,A1,0)",
    "  SUM(range)        the sum of the numbers in the range         SUM(B4:B8)",
    "  COUNT(range)      how many cells hold a number                COUNT(B4:B8)",
    "  AVERAGE(range)    the mean of the numbers                     AVERAGE(B4:B8)",
    "  MIN MAX(range)    the smallest, the largest number            MAX(B4:B8)",
    "  STDEV(range)      the standard deviation (population)         STDEV(B4:B8)",
    "  ABS(x) INT(x)     absolute value; whole part (INT(-1.5) = -2)  ABS(A1-B1)",
    "  FIX(x) SGN(x)     whole part towards 0; the sign -1, 0 or 1   FIX(A1/3)",
    "  ROUND(x,n)        x rounded to n decimals, halves away from 0  ROUND(A1,2)",
    "  SQR(x) EXP(x) LOG(x)  square root, e to the x, natural log     SQR(A1)",
    "  SIN COS TAN ATN(x)  trigonometry in radians                   SIN(A1/57.3)",
    "  RANDOM            from 0 to 1, new at each recompute          INT(RANDOM*6)+1",
    "  NPV(rate,range)   net present value of the range's cells      NPV(0.1,B4:B8)",
    "  LOOKUP(x,range,n) the n-th cell beside the last <= x      LOOKUP(A1,B1:B9,1)",
    "  PAYMENT(p,rate,n) the payment of a loan p, n periods  PAYMENT(1000,0.01,12)",
    "  PRINCIPAL(pay,rate,n) TERM(p,pay,rate) RATE(p,pay,n): the loan's others",
    "  ERR               a deleted reference: its value is ERROR     ERR+1",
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

// A key line: two blanks, a key of at most kLongestKey characters, two
// blanks or more, its description ("  F2        edit the current cell").
constexpr size_t kLongestKey = 22;

bool keyOfLine(std::string_view line, std::string_view* key, std::string_view* text) {
  if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ') return false;
  const size_t gap = line.find("  ", 2);
  if (gap == std::string_view::npos || gap - 2 > kLongestKey) return false;
  const size_t start = line.find_first_not_of(' ', gap);
  if (start == std::string_view::npos) return false;
  *key = line.substr(2, gap - 2);
  *text = line.substr(start);
  return true;
}

// A line that goes on with the entry before it: indented deeper than two.
bool isContinuation(std::string_view line) { return line.compare(0, 4, "    ") == 0; }

// Runs of three blanks or more (the columns of a table) become two.
std::string collapsed(std::string_view text) {
  std::string out;
  size_t blanks = 0;
  for (char c : text) {
    blanks = c == ' ' ? blanks + 1 : 0;
    if (blanks <= 2) out += c;
  }
  return out;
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
    std::string key;  // empty for a heading or a paragraph
    std::string text;
    bool heading = false;
  };
  std::vector<Entry> entries;
  for (std::string_view line : kLines) {
    std::string_view key, text;
    if (!line.empty() && line.front() == '#') {
      entries.push_back({"", std::string(line), true});
    } else if (isContinuation(line) && !entries.empty() && !entries.back().heading) {
      entries.back().text += ' ';
      entries.back().text += collapsed(line.substr(line.find_first_not_of(' ')));
    } else if (keyOfLine(line, &key, &text)) {
      entries.push_back({std::string(key), collapsed(text), false});
    } else if (!entries.empty() && !entries.back().heading && entries.back().key.empty()) {
      entries.back().text += ' ';
      entries.back().text += collapsed(line.substr(line.find_first_not_of(' ')));
    } else {
      entries.push_back({"", collapsed(line.substr(line.find_first_not_of(' '))), false});
    }
  }
  for (const Entry& e : entries) {
    if (e.heading) {
      // Every row of a long heading is marked as one.
      std::vector<std::string> heading;
      wrapInto(heading, std::string_view(e.text).substr(2), 0, width - 2);
      for (std::string& r : heading) rows.push_back("# " + r);
    } else if (!e.key.empty()) {
      wrapInto(rows, e.key, 2, width);
      wrapInto(rows, e.text, 4, width);
    } else {
      wrapInto(rows, e.text, 2, width);
    }
  }
  return rows;
}

// Builds the same lines as plain text, without the screen. A heading such as "# At the sheet"
// becomes an empty line and "At the sheet:"; substr(2) drops the mark and its blank, so a heading
// needs both.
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
      writeLine(pc, 2 + i, heading ? line.substr(2) : line,
                heading ? ws.helpColor : ws.displayColor);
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
