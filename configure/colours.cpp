// configure/colours.cpp: colour names and steps, and the Color entry.
#include "configure/colours.h"

#include <array>

#include "base/text.h"
#include "configure/config_prompt.h"
#include "display/sheet_display.h"
#include "dos/bios.h"
#include "ui/entry_prompt.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

constexpr std::array<std::string_view, 16> kNames = {
    "Black",     "Blue",          "Green",  "Cyan",        "Red",         "Magenta",
    "Brown",     "White",         "Gray",   "Light Blue",  "Light Green", "Light Cyan",
    "Light Red", "Light Magenta", "Yellow", "Bright White"};

// A colour the Color entry sets, chosen by its key.
struct ColourRole {
  char key;                    // the key that chooses it
  const char* echo;            // the word shown on the entry row
  int16_t Workspace::*member;  // the colour it sets
};

// B D M E C H P 1 2 3, in that order.
constexpr ColourRole kRoles[] = {
    {'B', "Border,", &Workspace::borderColor},    {'D', "Display,", &Workspace::displayColor},
    {'M', "Message,", &Workspace::messageColor},  {'E', "Entry,", &Workspace::entryColor},
    {'C', "Cursor,", &Workspace::cursorColor},    {'H', "Help,", &Workspace::helpColor},
    {'P', "Protect,", &Workspace::protectColor},  {'1', "1Bargraph,", &Workspace::graph1Color},
    {'2', "2Bargraph,", &Workspace::graph2Color}, {'3', "3Bargraph,", &Workspace::graph3Color},
};

int foreground(int attribute) { return attribute & 15; }
int background(int attribute) { return (attribute >> 4) & 7; }

const ColourRole* roleOfKey(int key) {
  for (const ColourRole& r : kRoles)
    if (key == static_cast<unsigned char>(r.key)) return &r;
  return nullptr;
}

// The role chosen: the path with the role's word, the message that asks for
// the colour, and the sample in the role's own attribute behind the word;
// the rest of the row is blanked.
void showSample(Pc& pc, const ColourRole& role) {
  Workspace& ws = pc.ws;
  showConfigurePath(pc, "Color");
  echoAnswer(pc, role.echo);
  ws.inputCol = ws.scrCol;
  ws.msgNo = msg::kConfigureColorStep;
  showMessage(pc);
  printAt(pc, ws.entryRow, ws.inputCol, colourText(ws.*role.member, " on "), ws.*role.member);
  ERASEOL(pc);
  ws.scrCol = ws.inputCol;
  POSCURSR(pc);
  cursorOn(pc);
}

// A colour changed: the change shows on the screen at once.
void showChange(Pc& pc) {
  Workspace& ws = pc.ws;
  // Mode 1 redraws the sheet with its borders and gives the screen border the display background
  // (31 / 16 = 1, Blue); other modes set recolorOnly before CLRSCRN.
  if (ws.displayMode == 1) {
    ws.redrawPending = 1;
    ws.bordersDrawn = ws.falseValue;
    biosSetBorder(pc, ws.displayColor / 16);
    redrawSheet(pc);
  } else {
    ws.recolorOnly = ws.trueValue;
    CLRSCRN(pc);
  }
}

}  // namespace

std::string_view colourName(int c) { return kNames[static_cast<size_t>(c & 15)]; }

int colourOfName(std::string_view name) {
  const std::string wanted = upperAscii(trimBlanks(name));
  for (size_t c = 0; c < kNames.size(); ++c)
    if (upperAscii(kNames[c]) == wanted) return static_cast<int>(c);
  return -1;
}

std::string colourText(int attribute, std::string_view joiner) {
  std::string s(colourName(foreground(attribute)));
  s += joiner;
  s += colourName(background(attribute));
  return s;
}

int attributeOfText(std::string_view text) {
  const std::string upper = upperAscii(text);
  // The offset found in the upper-case copy is used on the original text, so both must have the
  // same length. "Bright White ON Blue" splits at 12: foreground 15, background 1, attribute 1 *
  // 16 + 15 = 31.
  const size_t on = upper.find(" ON ");
  if (on == std::string::npos) return -1;
  const int fg = colourOfName(text.substr(0, on));
  const int bg = colourOfName(text.substr(on + 4));
  if (fg < 0 || bg < 0 || bg > 7) return -1;
  const int attribute = bg * 16 + fg;
  return attribute == 0 ? -1 : attribute;
}

int stepBackground(int attribute) {
  // Background 7 wraps to 0 in place of carrying out of its bits: 127 becomes 15, while 112
  // becomes 0 and then 16.
  int a = (attribute & 112) == 112 ? (attribute & 15) : attribute + 16;
  if (a == 0) a = 16;
  return a;
}

int stepForeground(int attribute) {
  // Foreground 15 wraps to 0 in place of carrying into the background: 31 becomes 16, while 15
  // becomes 0 and then 1.
  int a = (attribute & 15) == 15 ? (attribute & 112) : attribute + 1;
  if (a == 0) a = 1;
  return a;
}

void colorEntry(Pc& pc) {
  Workspace& ws = pc.ws;
  for (;;) {
    showConfigurePath(pc, "Color");
    ws.msgNo = msg::kConfigureColorRole;
    const int key = askOneKey(pc, "");
    if (key == ws.keyEsc || key == ws.keyLeft || key == ws.keyEnter) return;
    const ColourRole* role = roleOfKey(key);
    if (!role) {
      soundBeep(pc);
      continue;
    }
    for (;;) {
      showSample(pc, *role);
      getKeyUpper(pc);
      const int step = ws.cmdKey;
      if (step == ws.keyEsc) return;
      if (step == ws.keyLeft || step == ws.keyEnter) break;
      if (step != ws.letterB && step != ws.letterF) {
        soundBeep(pc);
        continue;
      }
      // A reference into the workspace: each step takes effect at once, and leaving by Escape
      // keeps it.
      int16_t& colour = ws.*role->member;
      // Steps on past pairs where text would vanish: from 16 (Black on Blue) F gives 17, Blue on
      // Blue, then 18, Green on Blue. Just one of the backgrounds can equal a given foreground, so
      // the loop ends.
      do {
        colour = static_cast<int16_t>(step == ws.letterB ? stepBackground(colour)
                                                         : stepForeground(colour));
        showChange(pc);
      } while (foreground(colour) == background(colour));
      redrawCell(pc, ws.curCol, ws.curRow, true);
    }
  }
}

}  // namespace plix
