// host/profile_reader.cpp: reading a profile's lines (see profile_reader.h).
#include "host/profile_reader.h"

#include <functional>
#include <optional>

#include "configure/colours.h"
#include "configure/matrix.h"
#include "configure/printer_choice.h"
#include "configure/screen_settings.h"
#include "base/text.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

// Turns the text of a profile into workspace settings. applyProfile cuts the text into lines,
// applyLine finds the first keyword of the table that begins the line, readLine turns what follows
// into a number, text or colour attribute as the keyword's Kind says, and the keyword's handler
// checks the value and stores it. A false from any of these steps makes the line a problem in the
// result, and reading goes on with the next line. Lines take effect in order, so for a plain
// setting the later line wins. The fallback colours and the row limit depend on other settings and
// are settled after the last line.
enum class Kind {
  kWord,       // the keyword alone
  kNumber,     // keyword, number
  kText,       // keyword, blank, text as it stands
  kColour,     // keyword, blank, "<colour> ON <colour>"
  kCharacter,  // keyword, blank, "[" number "]"
};

// Shared by the handlers during one run of applyProfile. The two marks record an accepted HELP
// COLOR or PROTECT COLOR line, which the colour values alone would not show.
struct Reading {
  Workspace& ws;
  ProfileResult& result;
  bool helpSet = false, protectSet = false;
};

// A value's handler: false when the value is out of range (nothing set).
using Handler = std::function<bool(Reading&, int number, std::string_view text)>;

// One table row. The kind decides which argument of the handler carries the value: the text for
// kText, the number for kNumber, kColour and kCharacter, neither for kWord.
struct Keyword {
  std::string_view word;  // upper case
  Kind kind;
  Handler set;
};

// An integer with blanks around it; nothing else.
std::optional<int> readNumber(std::string_view s) {
  s = trimBlanks(s);
  bool negative = false;
  // One sign may stand directly before the digits: "-5" gives -5, but "- 5" is refused because the
  // blank is not a digit.
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  long n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
    // Tested after each digit, so a long row of digits stops before n can overflow, and the result
    // fits the int16_t fields the handlers cast to. The lowest value accepted is -32767.
    if (n > 32767) return std::nullopt;
  }
  return static_cast<int>(negative ? -n : n);
}

bool inRange(int n, int lo, int hi) { return n >= lo && n <= hi; }

Handler flag(int16_t Workspace::*member, int value) {
  return [member, value](Reading& r, int, std::string_view) {
    r.ws.*member = static_cast<int16_t>(value);
    return true;
  };
}

// Makes a handler that stores a number from lo to hi, both included. A number outside is refused,
// not clamped, and the old setting stays.
Handler number(int16_t Workspace::*member, int lo, int hi) {
  return [member, lo, hi](Reading& r, int n, std::string_view) {
    if (!inRange(n, lo, hi)) return false;
    r.ws.*member = static_cast<int16_t>(n);
    return true;
  };
}

Handler text(Text Workspace::*member) {
  return [member](Reading& r, int, std::string_view t) {
    r.ws.*member = t;
    return true;
  };
}

Handler colour(int16_t Workspace::*member) {
  return [member](Reading& r, int attribute, std::string_view) {
    r.ws.*member = static_cast<int16_t>(attribute);
    if (member == &Workspace::helpColor) r.helpSet = true;
    if (member == &Workspace::protectColor) r.protectSet = true;
    return true;
  };
}

// Adds a letter to printOptions unless it is there in either case. HEADING TOP and HEADING BOTTOM
// both bring H, which thus goes in once.
void addOption(Workspace& ws, char letter) {
  for (uint8_t c : ws.printOptions.view())
    if (toUpperAscii(static_cast<char>(c)) == letter) return;
  ws.printOptions.append(letter);
}

// A print setting that also puts its letter into printOptions.
Handler printNumber(int16_t Workspace::*member, char letter, int lo) {
  return [member, letter, lo](Reading& r, int n, std::string_view) {
    if (!inRange(n, lo, 32767)) return false;
    r.ws.*member = static_cast<int16_t>(n);
    addOption(r.ws, letter);
    return true;
  };
}

// "[code] TO text" into the first free entry of a translation table.
bool translation(int16_t* codes, Text* texts, int maxCode, std::string_view rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);  // the text keeps its blanks
  if (rest.empty() || rest.front() != '[') return false;
  const size_t close = rest.find(']');
  if (close == std::string_view::npos) return false;
  const std::optional<int> code = readNumber(rest.substr(1, close - 1));
  // A code of 0 marks a free entry in the table, so the lower bound of 1 keeps a stored
  // translation from looking like an empty slot.
  if (!code || !inRange(*code, 1, maxCode)) return false;
  std::string_view after = rest.substr(close + 1);
  while (!after.empty() && after.front() == ' ') after.remove_prefix(1);
  if (upperAscii(after.substr(0, 2)) != "TO") return false;
  after.remove_prefix(2);
  // Just one blank separates TO from the text: "[65] TO  x" stores code 65 with the text " x", and
  // "[65] TO" stores an empty text.
  if (!after.empty()) {
    if (after.front() != ' ') return false;
    after.remove_prefix(1);
  }
  // Entries are filled from 1 on, entry 0 is not used here, and a code given twice takes a second
  // entry instead of replacing the first.
  for (int i = 1; i <= kTransSlots; ++i) {
    if (codes[i] != 0) continue;
    codes[i] = static_cast<int16_t>(*code);
    texts[i] = after;
    return true;
  }
  return false;  // the table is full
}

// The table is built at the first call and then kept. Since the first match decides, a new keyword
// that begins with an existing one has to stand above it. Rows may share a field: DEFAULT FLOATING
// and DEFAULT DECIMALS 14 both store 14 in defDecimals.
const std::vector<Keyword>& keywords() {
  using W = Workspace;
  static const std::vector<Keyword> table = {
      {"COMPUTER NAME", Kind::kText, text(&W::computerName)},
      {"PRINTER NAME", Kind::kText,
       [](Reading& r, int, std::string_view t) {
         r.ws.printerName = t;
         if (const PrinterType* type = printerTypeNamed(r.ws.printerName.view()))
           setPrinterType(r.ws, *type);
         return true;
       }},
      {"OPTIMIZE MEMORY", Kind::kWord, flag(&W::keepCompiled, 0)},
      {"MAXIMUM COLUMNS", Kind::kNumber, number(&W::maxCols, 1, kMaxColsLimit)},
      {"MAXIMUM LINES", Kind::kNumber, number(&W::maxRows, 1, kMaxRowsLimit)},
      {"OLD CURSOR", Kind::kWord, flag(&W::cursorStyle, 0)},
      {"SMART CURSOR", Kind::kWord, flag(&W::cursorStyle, 2)},
      {"QUOTE ON TEXT", Kind::kWord, flag(&W::quoteMode, 0)},
      {"NO QUOTE ON TEXT", Kind::kWord, flag(&W::quoteMode, 1)},
      {"DISPLAY SLOW", Kind::kWord, flag(&W::displayMode, 2)},
      {"SCREEN LAYOUT", Kind::kText,
       [](Reading& r, int, std::string_view t) {
         const std::string order = upperAscii(trimBlanks(t));
         if (!isLayoutOrder(order)) return false;
         r.ws.layoutOrder = order;
         return true;
       }},
      {"SCREEN LINES", Kind::kNumber,
       [](Reading& r, int n, std::string_view) {
         if (!inRange(n, kMinScreenLines, kMaxScreenLines)) return false;
         r.ws.screenLines = static_cast<int16_t>(n);
         r.result.setLines = true;
         return true;
       }},
      {"SCREEN WIDTH", Kind::kNumber,
       [](Reading& r, int n, std::string_view) {
         if (!inRange(n, kMinScreenWidth, kMaxScreenWidth)) return false;
         r.ws.scrWidth = r.ws.configuredWidth = static_cast<int16_t>(n);
         r.result.setWidth = true;
         return true;
       }},
      {"COLUMN WIDTH", Kind::kNumber, number(&W::defColWidth, 0, 126)},
      {"BLACK AND WHITE", Kind::kWord,
       [](Reading& r, int, std::string_view) {
         // Sets only these five colours. The help and protect colours follow at the end unless
         // they have lines of their own, and a colour line further down overrides one set here.
         r.ws.borderColor = 112;
         r.ws.displayColor = r.ws.messageColor = r.ws.entryColor = 7;
         r.ws.cursorColor = 112;
         return true;
       }},
      {"BORDER COLOR", Kind::kColour, colour(&W::borderColor)},
      {"DISPLAY COLOR", Kind::kColour, colour(&W::displayColor)},
      {"MESSAGE COLOR", Kind::kColour, colour(&W::messageColor)},
      {"ENTRY COLOR", Kind::kColour, colour(&W::entryColor)},
      {"CURSOR COLOR", Kind::kColour, colour(&W::cursorColor)},
      {"GRAPH1 COLOR", Kind::kColour, colour(&W::graph1Color)},
      {"GRAPH2 COLOR", Kind::kColour, colour(&W::graph2Color)},
      {"GRAPH3 COLOR", Kind::kColour, colour(&W::graph3Color)},
      {"HELP COLOR", Kind::kColour, colour(&W::helpColor)},
      {"PROTECT COLOR", Kind::kColour, colour(&W::protectColor)},
      {"BORDER OFF", Kind::kWord, flag(&W::bordersShown, 0)},
      {"COLUMN CALCULATION", Kind::kWord, flag(&W::calculationOrder, 0)},
      {"DEFAULT FLOATING", Kind::kWord, flag(&W::defDecimals, 14)},
      {"DEFAULT SCIENTIFIC", Kind::kWord, flag(&W::defDecimals, 15)},
      {"DEFAULT DECIMALS", Kind::kNumber, number(&W::defDecimals, 0, 15)},
      {"DEFAULT JUSTIFY CENTER", Kind::kWord, flag(&W::defJust, 1)},
      {"DEFAULT JUSTIFY RIGHT", Kind::kWord, flag(&W::defJust, 2)},
      {"DEFAULT JUSTIFY LEFT", Kind::kWord, flag(&W::defJust, 3)},
      {"DEFAULT NO COMMAS", Kind::kWord, flag(&W::defCommas, 0)},
      {"DEFAULT GRAPHICS 1", Kind::kWord, flag(&W::defGraphics, 2)},
      {"DEFAULT GRAPHICS 2", Kind::kWord, flag(&W::defGraphics, 3)},
      {"DEFAULT GRAPHICS 3", Kind::kWord, flag(&W::defGraphics, 4)},
      {"DEFAULT DOLLAR SIGN", Kind::kWord, flag(&W::defDollar, 2)},
      {"DEFAULT PARENTHESES", Kind::kWord, flag(&W::defParen, 2)},
      {"DEFAULT PERCENT", Kind::kWord, flag(&W::defPercent, 2)},
      {"DEFAULT ZERO BLANK", Kind::kWord, flag(&W::defZeroBlank, 2)},
      {"MANUAL CALCULATION", Kind::kWord, flag(&W::manualCalculation, 1)},
      {"ITERATIONS", Kind::kNumber, number(&W::iterations, 1, 32767)},
      {"GLOBAL FORMULAS", Kind::kWord, flag(&W::globalFormulas, 1)},
      {"PRINTER WIDTH", Kind::kNumber, number(&W::printerWidth, 1, 32767)},
      {"LINES PER PAGE", Kind::kNumber, number(&W::linesPerPage, 1, 32767)},
      {"PRINTER OFFSET", Kind::kNumber, printNumber(&W::printerOffset, 'O', 0)},
      {"DOUBLE SPACE", Kind::kWord,
       [](Reading& r, int, std::string_view) {
         addOption(r.ws, 'D');
         return true;
       }},
      {"TOP MARGIN", Kind::kNumber, printNumber(&W::topMargin, 'T', 0)},
      {"COPIES", Kind::kNumber, printNumber(&W::copies, 'M', 1)},
      {"HEADING TOP", Kind::kNumber, printNumber(&W::headingTop, 'H', 0)},
      {"HEADING BOTTOM", Kind::kNumber, printNumber(&W::headingBottom, 'H', 0)},
      {"FOOTING TOP", Kind::kNumber, printNumber(&W::footingTop, 'F', 0)},
      {"FOOTING BOTTOM", Kind::kNumber, printNumber(&W::footingBottom, 'F', 0)},
      {"PRINTER INIT", Kind::kText, text(&W::printerInit)},
      {"SORT SPACES", Kind::kNumber, number(&W::sortSpaces, -32767, 32767)},
      {"SORT SPECIAL CHAR", Kind::kNumber, number(&W::sortSpecial, -32767, 32767)},
      {"SORT LOWER CASE", Kind::kNumber, number(&W::sortLower, -32767, 32767)},
      {"SORT UPPER CASE", Kind::kNumber, number(&W::sortUpper, -32767, 32767)},
      {"SORT NUMERALS", Kind::kNumber, number(&W::sortNumerals, -32767, 32767)},
      {"SORT NEGATIVE", Kind::kNumber, number(&W::sortNegative, -32767, 32767)},
      {"SORT ZERO", Kind::kNumber, number(&W::sortZero, -32767, 32767)},
      {"SORT POSITIVE", Kind::kNumber, number(&W::sortPositive, -32767, 32767)},
      {"SORT EMPTY", Kind::kNumber, number(&W::sortEmpty, -32767, 32767)},
      {"SORT AA", Kind::kWord, flag(&W::sortCaseMode, 1)},
      {"SORT IGNORE CASE", Kind::kWord, flag(&W::sortCaseMode, 2)},
      {"GRAPH1 SCREEN", Kind::kCharacter, number(&W::graph1ScreenChar, 1, 255)},
      {"GRAPH2 SCREEN", Kind::kCharacter, number(&W::graph2ScreenChar, 1, 255)},
      {"GRAPH3 SCREEN", Kind::kCharacter, number(&W::graph3ScreenChar, 1, 255)},
      {"GRAPH1 PRINT", Kind::kCharacter, number(&W::graph1PrintChar, 1, 255)},
      {"GRAPH2 PRINT", Kind::kCharacter, number(&W::graph2PrintChar, 1, 255)},
      {"GRAPH3 PRINT", Kind::kCharacter, number(&W::graph3PrintChar, 1, 255)},
      {"BRACKETS", Kind::kText,
       [](Reading& r, int, std::string_view t) {
         // Exactly the opening and the closing character: "BRACKETS ()" is taken, while a second
         // blank before them would count as a third character and be refused.
         if (t.size() != 2) return false;
         r.ws.negOpen = static_cast<uint8_t>(t[0]);
         r.ws.negClose = static_cast<uint8_t>(t[1]);
         return true;
       }},
      {"INSERT ONE SPACE", Kind::kWord, flag(&W::insertOneSpace, 1)},
      {"TRANSLATE PRINT", Kind::kText,
       [](Reading& r, int, std::string_view t) {
         return translation(r.ws.printTransCode, r.ws.printTransText, 255, t);
       }},
      {"TRANSLATE", Kind::kText,
       [](Reading& r, int, std::string_view t) {
         return translation(r.ws.keyTransCode, r.ws.keyTransText, 32767, t);
       }},
      {"DEFAULT DRIVE", Kind::kText, text(&W::defaultDrive)},
      {"DEFAULT EXTENSION", Kind::kText, text(&W::defaultExt)},
      {"ON EXIT RUN", Kind::kText, text(&W::onExitRun)},
      {"KEYIN", Kind::kText, text(&W::keyinText)},
      {"DEBUG", Kind::kWord, flag(&W::debugMode, 1)},
      {"TIMING", Kind::kWord, flag(&W::timingMode, 1)},
      {"GLIMBO", Kind::kWord, flag(&W::glimboMode, 1)},
  };
  return table;
}

// The value behind a keyword of its kind; false when the line does not have
// that shape (the keyword only begins a longer word, say).
bool readLine(Reading& r, const Keyword& k, std::string_view rest) {
  switch (k.kind) {
    case Kind::kWord:
      return trimBlanks(rest).empty() && k.set(r, 0, {});
    case Kind::kNumber: {
      // A digit directly after the keyword is refused, but a sign may touch it: "SORT ZERO-5"
      // gives -5.
      if (!rest.empty() && rest.front() != ' ' && rest.front() != '-' && rest.front() != '+')
        return false;
      const std::optional<int> n = readNumber(rest);
      return n && k.set(r, *n, {});
    }
    case Kind::kText:
      // A text keyword alone on its line passes an empty text, which a plain text setting accepts;
      // a handler with its own check, such as that of BRACKETS, may still refuse it.
      if (rest.empty()) return k.set(r, 0, {});
      if (rest.front() != ' ') return false;
      return k.set(r, 0, rest.substr(1));
    case Kind::kColour: {
      const int attribute = attributeOfText(trimBlanks(rest));
      return attribute > 0 && k.set(r, attribute, {});
    }
    case Kind::kCharacter: {
      const std::string_view v = trimBlanks(rest);
      if (v.size() < 2 || v.front() != '[' || v.back() != ']') return false;
      const std::optional<int> n = readNumber(v.substr(1, v.size() - 2));
      return n && k.set(r, *n, {});
    }
  }
  return false;
}

bool applyLine(Reading& r, std::string_view line) {
  const std::string upper = upperAscii(line);
  // PROMPT lines are accepted and ignored, with or without text, so they are not reported as
  // problems. The test of the seventh character keeps out longer words that begin with PROMPT.
  if (upper.rfind("PROMPT", 0) == 0 && (upper.size() == 6 || upper[6] == ' ')) return true;
  for (const Keyword& k : keywords()) {
    // Matching uses the upper-case copy, but the rest is cut from the line itself, so texts keep
    // their case. The keyword must start at the first character: with leading blanks the line
    // matches nothing.
    if (upper.compare(0, k.word.size(), k.word) != 0) continue;
    // The keyword matched: the line is this keyword's, or a longer one's
    // further down the table (TRANSLATE PRINT comes before TRANSLATE).
    return readLine(r, k, line.substr(k.word.size()));
  }
  return false;
}

}  // namespace

ProfileResult applyProfile(Workspace& ws, std::string_view text) {
  ProfileResult result;
  Reading r{ws, result};
  // The DOS end-of-file character ends the profile; whatever follows it is not read.
  const size_t end = text.find('\x1a');
  if (end != std::string_view::npos) text = text.substr(0, end);
  int number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    // Counted before blank lines are skipped, so the numbers in the problems match those an editor
    // shows.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trimBlanks(line).empty()) continue;
    if (!applyLine(r, line)) result.problems.push_back({number, std::string(line)});
  }
  // Done after all lines, so that a CURSOR COLOR or DISPLAY COLOR line counts wherever it stands
  // in the profile.
  if (!r.helpSet) ws.helpColor = ws.cursorColor;
  if (!r.protectSet) ws.protectColor = ws.displayColor;
  // The row limit depends on the final number of columns, so the MAXIMUM LINES handler can't check
  // it: a MAXIMUM COLUMNS line may still follow.
  const int limit = rowsLimit(ws.maxCols);
  if (ws.maxRows > limit) {
    ws.maxRows = static_cast<int16_t>(limit);
    result.problems.push_back(
        {0, "MAXIMUM LINES" + std::to_string(limit) + " (at most 16384 cells)"});
  }
  return result;
}

std::string profileProblemText(std::string_view name, const std::vector<ProfileProblem>& problems) {
  if (problems.empty()) return {};
  const ProfileProblem& first = problems.front();
  std::string where = first.line > 0 ? "line " + std::to_string(first.line) : "the sheet size";
  std::string s = "*" + std::string(name) + ": ";
  if (problems.size() > 1) s += std::to_string(problems.size()) + " lines not understood, first ";
  else s += "not understood: ";
  s += where + ": ";
  // Control characters would upset a one-line message. The cast keeps characters from 128 up,
  // which a signed char would make negative, from turning into question marks too.
  for (char c : first.text) s += (static_cast<unsigned char>(c) < 32) ? '?' : c;
  if (s.size() > 76) s.resize(76);  // the star and 75 characters
  return s;
}

}  // namespace plix
