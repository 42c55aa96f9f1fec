// configure/profile_writer.cpp: the profile's lines and the Save entry.
#include "configure/profile_writer.h"

#include "configure/colours.h"
#include "configure/config_prompt.h"
#include "files/file_names.h"
#include "files/side_format.h"
#include "dos/dos_files.h"
#include "dos/dos_replace.h"
#include "base/text.h"
#include "ui/diskdir.h"
#include "ui/entry_prompt.h"
#include "ui/error_routine.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

constexpr int kNameField = 16;

bool hasOption(const Workspace& ws, char letter) {
  for (uint8_t c : ws.printOptions.view())
    if (toUpperAscii(static_cast<char>(c)) == letter) return true;
  return false;
}

// A translation text as a line can carry it: a line feed or an end of file
// anywhere, or a carriage return at its end, would end the line (or the
// file) early when it is read, and is written as its bracket code.
std::string lineSafe(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\x1a' || (c == '\r' && i + 1 == text.size()))
      out += "[" + std::to_string(static_cast<unsigned char>(c)) + "]";
    else
      out += c;
  }
  return out;
}

class Lines {
 public:
  void add(std::string line) { lines_.push_back(std::move(line)); }
  void text(bool when, std::string_view keyword, std::string_view value) {
    if (when) add(std::string(keyword) + " " + std::string(value));
  }
  void number(bool when, std::string_view keyword, int n) {
    if (when) add(std::string(keyword) + profileNumber(n));
  }
  void word(bool when, std::string_view keyword) {
    if (when) add(std::string(keyword));
  }
  void colour(bool when, std::string_view keyword, int attribute) {
    if (when) add(std::string(keyword) + " " + colourText(attribute, " ON "));
  }
  void character(bool when, std::string_view keyword, int code) {
    if (when) add(std::string(keyword) + " [" + profileNumber(code) + "]");
  }
  std::vector<std::string> take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
};

std::string ownName(std::string_view name) {
  const size_t cut = name.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

}  // namespace

std::string profileNumber(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

std::vector<std::string> profileLines(const Workspace& ws) {
  Lines out;
  out.text(upperAscii(ws.computerName.view()) != "IBM PC", "COMPUTER NAME", ws.computerName);
  out.text(upperAscii(ws.printerName.view()) != "EPSON", "PRINTER NAME", ws.printerName);
  out.word(!isTrue(ws, ws.keepCompiled), "OPTIMIZE MEMORY");
  out.number(ws.maxCols != 64, "MAXIMUM COLUMNS", ws.maxCols);
  out.number(ws.maxRows != 256, "MAXIMUM LINES", ws.maxRows);
  out.word(ws.cursorStyle == 0, "OLD CURSOR");
  out.word(ws.cursorStyle == 2, "SMART CURSOR");
  out.word(ws.quoteMode == 0, "QUOTE ON TEXT");
  out.word(ws.quoteMode == 1, "NO QUOTE ON TEXT");
  out.word(ws.displayMode == 2, "DISPLAY SLOW");
  out.text(ws.layoutOrder.view() != "DME", "SCREEN LAYOUT", ws.layoutOrder);
  out.number(ws.screenLines != 25, "SCREEN LINES", ws.screenLines);
  out.number(ws.configuredWidth != 0, "SCREEN WIDTH", ws.configuredWidth);
  out.number(ws.defColWidth != 0, "COLUMN WIDTH", ws.defColWidth);
  const bool blackAndWhite = ws.borderColor == 112 && ws.displayColor == 7 &&
                             ws.messageColor == 7 && ws.entryColor == 7 && ws.cursorColor == 112;
  out.word(blackAndWhite, "BLACK AND WHITE");
  const bool colours = !blackAndWhite;
  out.colour(colours && ws.borderColor != 31, "BORDER COLOR", ws.borderColor);
  out.colour(colours && ws.displayColor != 62, "DISPLAY COLOR", ws.displayColor);
  out.colour(colours && ws.messageColor != 62, "MESSAGE COLOR", ws.messageColor);
  out.colour(colours && ws.entryColor != 62, "ENTRY COLOR", ws.entryColor);
  out.colour(colours && ws.cursorColor != 12, "CURSOR COLOR", ws.cursorColor);
  out.colour(colours && ws.graph1Color != 116, "GRAPH1 COLOR", ws.graph1Color);
  out.colour(colours && ws.graph2Color != 14, "GRAPH2 COLOR", ws.graph2Color);
  out.colour(colours && ws.graph3Color != 42, "GRAPH3 COLOR", ws.graph3Color);
  out.colour(ws.helpColor != ws.cursorColor, "HELP COLOR", ws.helpColor);
  out.colour(ws.protectColor != ws.displayColor, "PROTECT COLOR", ws.protectColor);
  out.word(!isTrue(ws, ws.bordersShown), "BORDER OFF");
  out.word(ws.calculationOrder == 0, "COLUMN CALCULATION");
  out.word(ws.defDecimals == 14, "DEFAULT FLOATING");
  out.word(ws.defDecimals == 15, "DEFAULT SCIENTIFIC");
  out.number(ws.defDecimals != 2 && ws.defDecimals != 14 && ws.defDecimals != 15,
             "DEFAULT DECIMALS", ws.defDecimals);
  out.word(ws.defJust == 1, "DEFAULT JUSTIFY CENTER");
  out.word(ws.defJust == 2, "DEFAULT JUSTIFY RIGHT");
  out.word(ws.defJust == 3, "DEFAULT JUSTIFY LEFT");
  out.word(ws.defCommas == 0, "DEFAULT NO COMMAS");
  out.word(ws.defGraphics == 2, "DEFAULT GRAPHICS 1");
  out.word(ws.defGraphics == 3, "DEFAULT GRAPHICS 2");
  out.word(ws.defGraphics == 4, "DEFAULT GRAPHICS 3");
  out.word(ws.defDollar != 0, "DEFAULT DOLLAR SIGN");
  out.word(ws.defParen != 0, "DEFAULT PARENTHESES");
  out.word(ws.defPercent != 0, "DEFAULT PERCENT");
  out.word(ws.defZeroBlank != 0, "DEFAULT ZERO BLANK");
  out.word(ws.manualCalculation == 1, "MANUAL CALCULATION");
  out.number(ws.iterations > 1, "ITERATIONS", ws.iterations);
  out.word(ws.globalFormulas == 1, "GLOBAL FORMULAS");
  out.number(ws.printerWidth != 80, "PRINTER WIDTH", ws.printerWidth);
  out.number(ws.linesPerPage != 58, "LINES PER PAGE", ws.linesPerPage);
  out.number(hasOption(ws, 'O'), "PRINTER OFFSET", ws.printerOffset);
  out.word(hasOption(ws, 'D'), "DOUBLE SPACE");
  out.number(hasOption(ws, 'T'), "TOP MARGIN", ws.topMargin);
  out.number(hasOption(ws, 'M'), "COPIES", ws.copies);
  out.number(hasOption(ws, 'H'), "HEADING TOP", ws.headingTop);
  out.number(hasOption(ws, 'H'), "HEADING BOTTOM", ws.headingBottom);
  out.number(hasOption(ws, 'F'), "FOOTING TOP", ws.footingTop);
  out.number(hasOption(ws, 'F'), "FOOTING BOTTOM", ws.footingBottom);
  out.text(!ws.printerInit.empty(), "PRINTER INIT", ws.printerInit);
  out.number(ws.sortSpaces != 20, "SORT SPACES", ws.sortSpaces);
  out.number(ws.sortSpecial != 30, "SORT SPECIAL CHAR", ws.sortSpecial);
  out.number(ws.sortLower != 40, "SORT LOWER CASE", ws.sortLower);
  out.number(ws.sortUpper != 40, "SORT UPPER CASE", ws.sortUpper);
  out.number(ws.sortNumerals != 50, "SORT NUMERALS", ws.sortNumerals);
  out.number(ws.sortNegative != 60, "SORT NEGATIVE", ws.sortNegative);
  out.number(ws.sortZero != 70, "SORT ZERO", ws.sortZero);
  out.number(ws.sortPositive != 80, "SORT POSITIVE", ws.sortPositive);
  out.number(ws.sortEmpty != 90, "SORT EMPTY", ws.sortEmpty);
  out.word(ws.sortCaseMode == 1, "SORT Aa");
  out.word(ws.sortCaseMode == 2, "SORT IGNORE CASE");
  out.character(ws.graph1ScreenChar != 178, "GRAPH1 SCREEN", ws.graph1ScreenChar);
  out.character(ws.graph2ScreenChar != 219, "GRAPH2 SCREEN", ws.graph2ScreenChar);
  out.character(ws.graph3ScreenChar != 176, "GRAPH3 SCREEN", ws.graph3ScreenChar);
  out.character(ws.graph1PrintChar != '*', "GRAPH1 PRINT", ws.graph1PrintChar);
  out.character(ws.graph2PrintChar != ']', "GRAPH2 PRINT", ws.graph2PrintChar);
  out.character(ws.graph3PrintChar != '/', "GRAPH3 PRINT", ws.graph3PrintChar);
  if (ws.negOpen != '(' || ws.negClose != ')') {
    std::string brackets = "BRACKETS ";
    brackets += static_cast<char>(ws.negOpen);
    brackets += static_cast<char>(ws.negClose);
    out.add(brackets);
  }
  out.word(ws.insertOneSpace != 0, "INSERT ONE SPACE");
  for (int i = 1; i <= kTransSlots; ++i)
    if (ws.keyTransCode[i] != 0)
      out.add("TRANSLATE [" + std::to_string(ws.keyTransCode[i]) + "] TO " +
              lineSafe(ws.keyTransText[i].view()));
  for (int i = 1; i <= kTransSlots; ++i)
    if (ws.printTransCode[i] != 0)
      out.add("TRANSLATE PRINT [" + std::to_string(ws.printTransCode[i]) + "] TO " +
              lineSafe(ws.printTransText[i].view()));
  out.text(!ws.defaultDrive.empty(), "DEFAULT DRIVE", ws.defaultDrive);
  out.text(!ws.defaultExt.empty(), "DEFAULT EXTENSION", ws.defaultExt);
  out.text(!ws.onExitRun.empty(), "ON EXIT RUN", ws.onExitRun);
  out.text(!ws.keyinText.empty(), "KEYIN", ws.keyinText);
  out.word(ws.debugMode != 0, "DEBUG");
  out.word(ws.timingMode != 0, "TIMING");
  out.word(ws.glimboMode != 0, "GLIMBO");
  return out.take();
}

std::string profileFileName(std::string_view typed) {
  std::string name(typed);
  const size_t ownStart = name.size() - ownName(name).size();
  const size_t dot = name.find('.', ownStart);
  if (dot == std::string::npos) return name + ".PRO";
  return name.substr(0, dot + 1) + "PRO";
}

bool writeProfileFile(Pc& pc, std::string_view name, const std::vector<std::string>& lines) {
  Workspace& ws = pc.ws;
  dosClose(pc, ws.fileNo);
  sweepUnfinishedSaves(pc, name);
  const bool ok = trap(pc, [&] {
    writeReplacing(pc, ws.fileNo, name, "", [&] {
      for (const std::string& line : lines) dosWriteLine(pc, ws.fileNo, line);
    });
  });
  dosClose(pc, ws.fileNo);
  return ok;
}

void saveProfileEntry(Pc& pc) {
  Workspace& ws = pc.ws;
  for (;;) {
    showConfigurePath(pc, "Save");
    ws.msgNo = msg::kProfileName;
    const int key = editAnswer(pc, ws.profileName.view(), kNameField, 1);
    if (key == ws.keyEsc || key == ws.keyLeft) return;
    if (key != ws.keyEnter) continue;
    const std::string typed(trimBlanks(ws.workText.view()));
    if (typed.empty() || (typed.size() == 2 && typed[1] == ':')) {
      ws.workText = typed;
      DISKDIR(pc);
      continue;
    }
    ws.profileName = typed;
    echoAnswer(pc, typed + ",");
    ERASEOL(pc);
    ws.scrRow = ws.displayTopRow;
    ws.scrCol = 1;
    POSCURSR(pc);
    cursorOn(pc);
    writeProfileFile(pc, profileFileName(typed), profileLines(ws));
    return;
  }
}

}  // namespace plix
