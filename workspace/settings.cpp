// workspace/settings.cpp: the table of the profile's settings.
#include "workspace/settings.h"

namespace plix {
namespace {

using W = Workspace;
using K = SettingKind;
using R = SettingRule;

// Describes each profile setting as a row of a constant table and fills a workspace from the rows'
// built-in values. A row reaches its field through a pointer to a Workspace member, so the filling
// loop needs no code per keyword; a row with neither a number nor a text member, such as
// TRANSLATE, stores nothing unless its rule is kBrackets. Filling takes two passes, because a
// colour that follows another copies what the first pass stored. The bound here is also the
// largest int16_t, so numbers up to it, and down to its negative, fit the members.
constexpr int kAny = 32767;  // the largest number a line carries

// One row per line, in the order the lines are written.
// clang-format off
constexpr Setting kSettings[] = {
    {.keyword = "COMPUTER NAME", .kind = K::kText, .text = &W::computerName, .builtInText = "IBM PC"},
    {.keyword = "PRINTER NAME", .kind = K::kText, .text = &W::printerName, .builtInText = "EPSON",
     .rule = R::kPrinterName},
    {.keyword = "OPTIMIZE MEMORY", .kind = K::kFlag, .number = &W::keepCompiled, .value = 0,
     .builtIn = 1, .unlessBuiltIn = true},
    {.keyword = "MAXIMUM COLUMNS", .kind = K::kNumber, .number = &W::maxCols, .lo = 1,
     .hi = kMaxColsLimit, .builtIn = 64},
    {.keyword = "MAXIMUM LINES", .kind = K::kNumber, .number = &W::maxRows, .lo = 1,
     .hi = kMaxRowsLimit, .builtIn = 256},
    // cursorStyle 1 is neither OLD (0) nor SMART (2).
    {.keyword = "OLD CURSOR", .kind = K::kFlag, .number = &W::cursorStyle, .value = 0, .builtIn = 1},
    {.keyword = "SMART CURSOR", .kind = K::kFlag, .number = &W::cursorStyle, .value = 2, .builtIn = 1},
    // quoteMode -1 is neither QUOTE ON TEXT (0) nor NO QUOTE ON TEXT (1).
    {.keyword = "QUOTE ON TEXT", .kind = K::kFlag, .number = &W::quoteMode, .value = 0, .builtIn = -1},
    {.keyword = "NO QUOTE ON TEXT", .kind = K::kFlag, .number = &W::quoteMode, .value = 1,
     .builtIn = -1},
    {.keyword = "DISPLAY SLOW", .kind = K::kFlag, .number = &W::displayMode, .value = 2, .builtIn = 1},
    {.keyword = "SCREEN LAYOUT", .kind = K::kText, .text = &W::layoutOrder, .builtInText = "DME",
     .rule = R::kScreenLayout},
    {.keyword = "SCREEN LINES", .kind = K::kNumber, .number = &W::screenLines, .lo = kMinScreenLines,
     .hi = kMaxScreenLines, .builtIn = 25, .rule = R::kScreenLines},
    // configuredWidth 0: the width the terminal has.
    {.keyword = "SCREEN WIDTH", .kind = K::kNumber, .number = &W::configuredWidth,
     .lo = kMinScreenWidth, .hi = kMaxScreenWidth, .builtIn = 0, .rule = R::kScreenWidth},
    {.keyword = "COLUMN WIDTH", .kind = K::kNumber, .number = &W::defColWidth, .lo = 0, .hi = 126},
    {.keyword = "BLACK AND WHITE", .kind = K::kFlag, .rule = R::kBlackAndWhite},
    {.keyword = "BORDER COLOR", .kind = K::kColour, .number = &W::borderColor, .builtIn = 31},
    {.keyword = "DISPLAY COLOR", .kind = K::kColour, .number = &W::displayColor, .builtIn = 62},
    {.keyword = "MESSAGE COLOR", .kind = K::kColour, .number = &W::messageColor, .builtIn = 62},
    {.keyword = "ENTRY COLOR", .kind = K::kColour, .number = &W::entryColor, .builtIn = 62},
    {.keyword = "CURSOR COLOR", .kind = K::kColour, .number = &W::cursorColor, .builtIn = 12},
    {.keyword = "GRAPH1 COLOR", .kind = K::kColour, .number = &W::graph1Color, .builtIn = 116},
    {.keyword = "GRAPH2 COLOR", .kind = K::kColour, .number = &W::graph2Color, .builtIn = 14},
    {.keyword = "GRAPH3 COLOR", .kind = K::kColour, .number = &W::graph3Color, .builtIn = 42},
    {.keyword = "HELP COLOR", .kind = K::kColour, .number = &W::helpColor, .follows = &W::cursorColor},
    {.keyword = "PROTECT COLOR", .kind = K::kColour, .number = &W::protectColor,
     .follows = &W::displayColor},
    {.keyword = "BORDER OFF", .kind = K::kFlag, .number = &W::bordersShown, .value = 0, .builtIn = 1,
     .unlessBuiltIn = true},
    // calculationOrder 1: by rows.
    {.keyword = "COLUMN CALCULATION", .kind = K::kFlag, .number = &W::calculationOrder, .value = 0,
     .builtIn = 1},
    {.keyword = "DEFAULT FLOATING", .kind = K::kFlag, .number = &W::defDecimals, .value = 14,
     .builtIn = 2},
    {.keyword = "DEFAULT SCIENTIFIC", .kind = K::kFlag, .number = &W::defDecimals, .value = 15,
     .builtIn = 2},
    {.keyword = "DEFAULT DECIMALS", .kind = K::kNumber, .number = &W::defDecimals, .lo = 0, .hi = 15,
     .builtIn = 2},
    {.keyword = "DEFAULT JUSTIFY CENTER", .kind = K::kFlag, .number = &W::defJust, .value = 1},
    {.keyword = "DEFAULT JUSTIFY RIGHT", .kind = K::kFlag, .number = &W::defJust, .value = 2},
    {.keyword = "DEFAULT JUSTIFY LEFT", .kind = K::kFlag, .number = &W::defJust, .value = 3},
    {.keyword = "DEFAULT NO COMMAS", .kind = K::kFlag, .number = &W::defCommas, .value = 0,
     .builtIn = 2},
    {.keyword = "DEFAULT GRAPHICS 1", .kind = K::kFlag, .number = &W::defGraphics, .value = 2},
    {.keyword = "DEFAULT GRAPHICS 2", .kind = K::kFlag, .number = &W::defGraphics, .value = 3},
    {.keyword = "DEFAULT GRAPHICS 3", .kind = K::kFlag, .number = &W::defGraphics, .value = 4},
    {.keyword = "DEFAULT DOLLAR SIGN", .kind = K::kFlag, .number = &W::defDollar, .value = 2,
     .unlessBuiltIn = true},
    {.keyword = "DEFAULT PARENTHESES", .kind = K::kFlag, .number = &W::defParen, .value = 2,
     .unlessBuiltIn = true},
    {.keyword = "DEFAULT PERCENT", .kind = K::kFlag, .number = &W::defPercent, .value = 2,
     .unlessBuiltIn = true},
    {.keyword = "DEFAULT ZERO BLANK", .kind = K::kFlag, .number = &W::defZeroBlank, .value = 2,
     .unlessBuiltIn = true},
    {.keyword = "MANUAL CALCULATION", .kind = K::kFlag, .number = &W::manualCalculation, .value = 1},
    {.keyword = "ITERATIONS", .kind = K::kNumber, .number = &W::iterations, .lo = 1, .hi = kAny,
     .builtIn = 1},
    {.keyword = "GLOBAL FORMULAS", .kind = K::kFlag, .number = &W::globalFormulas, .value = 1},
    {.keyword = "PRINTER WIDTH", .kind = K::kNumber, .number = &W::printerWidth, .lo = 1, .hi = kAny,
     .builtIn = 80},
    {.keyword = "LINES PER PAGE", .kind = K::kNumber, .number = &W::linesPerPage, .lo = 1, .hi = kAny,
     .builtIn = 58},
    {.keyword = "PRINTER OFFSET", .kind = K::kPrintNumber, .number = &W::printerOffset, .value = 'O',
     .lo = 0, .hi = kAny},
    {.keyword = "DOUBLE SPACE", .kind = K::kOption, .value = 'D'},
    {.keyword = "TOP MARGIN", .kind = K::kPrintNumber, .number = &W::topMargin, .value = 'T', .lo = 0,
     .hi = kAny},
    {.keyword = "COPIES", .kind = K::kPrintNumber, .number = &W::copies, .value = 'M', .lo = 1,
     .hi = kAny, .builtIn = 1},
    {.keyword = "HEADING TOP", .kind = K::kPrintNumber, .number = &W::headingTop, .value = 'H',
     .lo = 0, .hi = kAny},
    {.keyword = "HEADING BOTTOM", .kind = K::kPrintNumber, .number = &W::headingBottom, .value = 'H',
     .lo = 0, .hi = kAny},
    {.keyword = "FOOTING TOP", .kind = K::kPrintNumber, .number = &W::footingTop, .value = 'F',
     .lo = 0, .hi = kAny},
    {.keyword = "FOOTING BOTTOM", .kind = K::kPrintNumber, .number = &W::footingBottom, .value = 'F',
     .lo = 0, .hi = kAny},
    {.keyword = "PRINTER INIT", .kind = K::kText, .text = &W::printerInit},
    {.keyword = "SORT SPACES", .kind = K::kNumber, .number = &W::sortSpaces, .lo = -kAny, .hi = kAny,
     .builtIn = 20},
    {.keyword = "SORT SPECIAL CHAR", .kind = K::kNumber, .number = &W::sortSpecial, .lo = -kAny,
     .hi = kAny, .builtIn = 30},
    {.keyword = "SORT LOWER CASE", .kind = K::kNumber, .number = &W::sortLower, .lo = -kAny,
     .hi = kAny, .builtIn = 40},
    {.keyword = "SORT UPPER CASE", .kind = K::kNumber, .number = &W::sortUpper, .lo = -kAny,
     .hi = kAny, .builtIn = 40},
    {.keyword = "SORT NUMERALS", .kind = K::kNumber, .number = &W::sortNumerals, .lo = -kAny,
     .hi = kAny, .builtIn = 50},
    {.keyword = "SORT NEGATIVE", .kind = K::kNumber, .number = &W::sortNegative, .lo = -kAny,
     .hi = kAny, .builtIn = 60},
    {.keyword = "SORT ZERO", .kind = K::kNumber, .number = &W::sortZero, .lo = -kAny, .hi = kAny,
     .builtIn = 70},
    {.keyword = "SORT POSITIVE", .kind = K::kNumber, .number = &W::sortPositive, .lo = -kAny,
     .hi = kAny, .builtIn = 80},
    {.keyword = "SORT EMPTY", .kind = K::kNumber, .number = &W::sortEmpty, .lo = -kAny, .hi = kAny,
     .builtIn = 90},
    {.keyword = "SORT Aa", .kind = K::kFlag, .number = &W::sortCaseMode, .value = 1},
    {.keyword = "SORT IGNORE CASE", .kind = K::kFlag, .number = &W::sortCaseMode, .value = 2},
    {.keyword = "GRAPH1 SCREEN", .kind = K::kCharacter, .number = &W::graph1ScreenChar, .lo = 1,
     .hi = 255, .builtIn = 178},
    {.keyword = "GRAPH2 SCREEN", .kind = K::kCharacter, .number = &W::graph2ScreenChar, .lo = 1,
     .hi = 255, .builtIn = 219},
    {.keyword = "GRAPH3 SCREEN", .kind = K::kCharacter, .number = &W::graph3ScreenChar, .lo = 1,
     .hi = 255, .builtIn = 176},
    {.keyword = "GRAPH1 PRINT", .kind = K::kCharacter, .number = &W::graph1PrintChar, .lo = 1,
     .hi = 255, .builtIn = '*'},
    {.keyword = "GRAPH2 PRINT", .kind = K::kCharacter, .number = &W::graph2PrintChar, .lo = 1,
     .hi = 255, .builtIn = ']'},
    {.keyword = "GRAPH3 PRINT", .kind = K::kCharacter, .number = &W::graph3PrintChar, .lo = 1,
     .hi = 255, .builtIn = '/'},
    // negOpen and negClose, the two characters of the text.
    {.keyword = "BRACKETS", .kind = K::kText, .builtInText = "()", .rule = R::kBrackets},
    {.keyword = "INSERT ONE SPACE", .kind = K::kFlag, .number = &W::insertOneSpace, .value = 1,
     .unlessBuiltIn = true},
    {.keyword = "TRANSLATE", .kind = K::kTranslation, .value = 0, .hi = kAny},
    {.keyword = "TRANSLATE PRINT", .kind = K::kTranslation, .value = 1, .hi = 255},
    {.keyword = "DEFAULT DRIVE", .kind = K::kText, .text = &W::defaultDrive},
    {.keyword = "DEFAULT EXTENSION", .kind = K::kText, .text = &W::defaultExt},
    {.keyword = "ON EXIT RUN", .kind = K::kText, .text = &W::onExitRun},
    {.keyword = "KEYIN", .kind = K::kText, .text = &W::keyinText},
    {.keyword = "DEBUG", .kind = K::kFlag, .number = &W::debugMode, .value = 1, .unlessBuiltIn = true},
    {.keyword = "TIMING", .kind = K::kFlag, .number = &W::timingMode, .value = 1,
     .unlessBuiltIn = true},
    {.keyword = "GLIMBO", .kind = K::kFlag, .number = &W::glimboMode, .value = 1,
     .unlessBuiltIn = true},
};
// clang-format on

}  // namespace

// Gives a view of the static table, not a copy, so it stays valid for the whole run, and an added
// row reaches callers without a change here. Several rows can share a member, as DEFAULT FLOATING,
// DEFAULT SCIENTIFIC and DEFAULT DECIMALS share defDecimals, so the keyword, not the member,
// identifies a row.
std::span<const Setting> profileSettings() { return kSettings; }

// Must run before anything is derived from the settings: fillLayout, called later by
// fillStartValues, reads screenLines and maxRows. The built-in 25 lines and 256 rows put the entry
// on row 25 and the messages on row 23, and show 21 sheet rows. Earlier values of the members are
// overwritten, so a call after reading a profile would discard its settings.
void fillBuiltInSettings(Workspace& ws) {
  // Rows sharing a member each store into it and the last one wins, so they must carry the same
  // builtIn: the three rows of defDecimals say 2, both rows of cursorStyle 1 and both of quoteMode
  // -1.
  for (const Setting& s : kSettings) {
    // A flag row stores builtIn here, not value: OLD CURSOR leaves cursorStyle at 1, though its
    // keyword stands for 0. A row without builtIn stores 0, as COLUMN WIDTH does. Rows such as
    // PRINTER INIT have no number, and using a null member pointer would be undefined. Rows with
    // follows wait for the second pass, since their builtIn is just the unused default.
    if (s.number && !s.follows) ws.*s.number = s.builtIn;
    // A text row without builtInText, such as KEYIN, assigns an empty view, so the member is
    // emptied rather than left as it was. BRACKETS has a built-in text but no text member and is
    // passed over here.
    if (s.text) ws.*s.text = s.builtInText;
    // One text feeds two members holding single codes, which the pointers in Setting cannot
    // express. No other rule is acted on here: SCREEN WIDTH just sets configuredWidth to 0, and
    // fillSettings sets scrWidth to 80 itself.
    if (s.rule == SettingRule::kBrackets) {
      // The cast keeps a code above 127 positive where char is signed: 0xAE gives 174, not -82.
      // The built-in "(" gives 40.
      ws.negOpen = static_cast<uint8_t>(s.builtInText[0]);
      // The built-in ")" gives 41. Indexing a string_view is unchecked, so the text of a kBrackets
      // row needs at least two characters.
      ws.negClose = static_cast<uint8_t>(s.builtInText[1]);
    }
  }
  // The colours that follow others take their built-in values.
  for (const Setting& s : kSettings)
    if (s.follows) ws.*s.number = ws.*s.follows;
  // The loops store no option letters, so the list starts empty: copies is 1 with no M noted, and
  // the D of DOUBLE SPACE is absent.
  ws.printOptions.clear();
}

}  // namespace plix
