// Tests of justify and formatNumber: one table of values, attribute lines,
// defaults and widths against the text shown; the special values of
// formulas (print keywords, the text of another cell); justification.
#include "display/number_format.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "sheet/coord_text.h"
#include "sheet/token.h"
#include "tests/display/display_support.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

using displaytest::takeCell;

// The defaults a case runs with; the members are those of the workspace.
struct Defaults {
  // Applies where the cell's decimals position is blank; 15 selects the scientific form, as the
  // row with 12345 in width 10 shows.
  int decimals = 2;
  // 2 is on and 0 is off for the switches of this struct; a Y or N in the cell's own attribute
  // line wins over them.
  int commas = 2;
  int dollar = 0;
  int paren = 0;
  int percent = 0;
  int zeroBlank = 0;
  // One more than the graph kind it stands for: 3 gives kind 2, and 1 gives none.
  int graphics = 0;
  // 0 leaves the choice to the cell's type, 1 is centre, 2 right and 3 left.
  int just = 0;
  // The pair that encloses a negative value when parentheses are on; with '[' and ']' the value -5
  // shows as [5.00].
  char negOpen = '(';
  char negClose = ')';
};

// A row with {} runs on the defaults above; a designated initializer such as {.commas = 0} changes
// one of them and keeps the rest.
struct Case {
  const char* value;
  const char* attrs;  // the attribute line, "." for a blank position
  Defaults defaults;
  int width;
  std::string text;
  char just;  // the justification that applies: L, R or C
};

// The expected bar of a graph row. The longest in the table is 76, reached by 74.6 as well as by
// 1000.
std::string stars(int n) { return std::string(static_cast<size_t>(n), '*'); }

// Positions: 1 type, 2 justify, 3 decimals, 4 commas, 5 graph, 6 dollar,
// 7 parentheses, 8 percent, 9 external, 10 hidden, 11 protected, 12 zero blank.
const Case kCases[] = {
    // Fixed decimals, commas, dollar, parentheses.
    {"1234.5", "V.2Y", {}, 20, "1,234.50", 'R'},
    {"-1234.5", "V.2Y", {}, 20, "-1,234.50", 'R'},
    {"-1234.5", "V.2Y.Y", {}, 20, "-$1,234.50", 'R'},
    {"1234.5", "V.2Y.Y", {}, 20, "$1,234.50", 'R'},
    {"-1234.5", "V.2Y..Y", {}, 20, "(1,234.50)", 'R'},
    {"1234.5", "V.2Y..Y", {}, 20, "1,234.50 ", 'R'},
    {"-1234.5", "V.2Y.YY", {}, 20, "($1,234.50)", 'R'},
    {"1234.5", "V.2N", {}, 20, "1234.50", 'R'},
    {"1234.5", "V.2", {.commas = 0}, 20, "1234.50", 'R'},
    {"1234.5", "V.2", {}, 20, "1,234.50", 'R'},  // commas are on by default
    {"-5", "V.2...Y", {.negOpen = '[', .negClose = ']'}, 20, "[5.00]", 'R'},
    {"0", "V.2", {}, 20, ".00", 'R'},
    {"0", "V.2........Y", {}, 20, " ", 'R'},
    {"0", "V.2", {.zeroBlank = 2}, 20, " ", 'R'},
    {"0", "V.2........N", {.zeroBlank = 2}, 20, ".00", 'R'},
    {"0.004", "V.2........Y", {}, 20, " ", 'R'},
    {"-0.005", "V.2........Y", {}, 20, " ", 'R'},
    {"0.5", "V.2", {}, 20, ".50", 'R'},
    {"-0.5", "V.2", {}, 20, "-.50", 'R'},
    {"3", "V", {}, 20, "3.00", 'R'},  // the default decimals
    {"3", "V", {.decimals = 0}, 20, "3", 'R'},
    {"5", "V.=", {}, 20, "5.000000000000", 'R'},  // 13 decimals: 12 zeros at most
    // A value with more decimals than its format shows (a number loaded from
    // a file) is rounded half away from zero; the point is found again.
    {"2.345", "V.2", {}, 20, "2.35", 'R'},
    {"-2.345", "V.2", {}, 20, "-2.35", 'R'},
    {"1.999", "V.2", {}, 20, "2.00", 'R'},
    {"123.457", "V.2", {}, 20, "123.46", 'R'},
    {"9.996", "V.2", {}, 20, "10.00", 'R'},
    {"-0.996", "V.2", {}, 20, "-1.00", 'R'},
    {"0.996", "V.2", {}, 20, "1.00", 'R'},
    {"999.996", "V.2Y", {}, 20, "1,000.00", 'R'},
    {"0.004", "V.2", {}, 20, ".00", 'R'},
    {"0.005", "V.2........Y", {}, 20, ".01", 'R'},
    {"2.5", "V.0", {}, 20, "3", 'R'},
    {"1.2345678901235", "V.<", {}, 20, "1.234567890124", 'R'},
    {"-1234567.891", "V.2Y", {}, 20, "-1,234,567.89", 'R'},
    {"1234567890123", "V.0Y", {}, 30, "1234,567,890,123", 'R'},  // three commas at most
    {"123456", "V.0Y", {}, 20, "123,456", 'R'},
    {"50", "V.0....Y", {}, 20, "50%", 'R'},  // percent never scales
    {"-5", "V.0...YY", {}, 20, "(5%)", 'R'},
    {"5", "V", {.dollar = 2}, 20, "$5.00", 'R'},
    {"5", "V....N", {.dollar = 2}, 20, "5.00", 'R'},
    {"0.3", "V.0", {}, 20, "0", 'R'},  // no whole digit and no decimal: 0
    {"0.7", "V.0", {}, 20, "1", 'R'},
    {"-1.7", "V.0", {}, 20, "-2", 'R'},
    {"1E+20", "V.2", {}, 20, "1E+20", 'R'},  // beyond 14 digits: the exponent form
    // Floating.
    {"1234567", "V.F", {}, 9, "1,234,567", 'R'},
    {"3.14159", "V.F", {}, 6, "3.1416", 'R'},
    {"-3.14159", "V.F", {}, 6, "-3.142", 'R'},
    {"3.1415926535898", "V.F", {}, 20, "3.1415926535898", 'R'},  // no gained last digit
    {"0", "V.F", {}, 10, "0", 'R'},
    {"0.5", "V.F", {}, 10, ".5", 'R'},
    {"0.25", "V.F", {}, 1, "0", 'R'},
    {"0.45", "V.F", {}, 2, ".5", 'R'},  // a value that rounds to .5 shows it
    {"0.25", "V.F", {}, 2, ".3", 'R'},
    {"0.95", "V.F", {}, 2, "1", 'R'},
    {"0.495", "V.F", {}, 3, ".50", 'R'},
    {"-0.45", "V.F", {}, 3, "-.5", 'R'},
    {"9.96", "V.F", {}, 3, "10", 'R'},  // the carry keeps the whole digits
    {"9.95", "V.F", {}, 3, "10", 'R'},
    {"2.95", "V.F", {}, 3, "3.0", 'R'},
    {"99999.5", "V.F", {}, 7, "100,000", 'R'},
    {"5", "V.F..Y", {}, 10, "$5", 'R'},
    {"1234.5678", "V.FN", {}, 8, "1234.57", 'R'},
    // Scientific.
    {"12345", "V.S", {}, 10, "1.2345E+4", 'R'},
    {"-12345", "V.S", {}, 10, "-1.2345E+4", 'R'},
    {"12345", "V.S", {}, 6, "1.2E+4", 'R'},
    {"0.00123", "V.S", {}, 10, "1.23E-3", 'R'},
    {"0", "V.S", {}, 10, "0", 'R'},
    {"5", "V.S", {}, 10, "5E+0", 'R'},
    {"1.2345678901234E+20", "V.S", {}, 20, "1.2345678901234E+20", 'R'},
    {"12345", "V", {.decimals = 15}, 10, "1.2345E+4", 'R'},
    // Bar graphs.
    {"3", "V...1", {}, 10, stars(3), 'L'},
    {"74.5", "V...1", {}, 80, stars(75), 'L'},
    {"74.6", "V...2", {}, 80, stars(76), 'L'},
    {"1000", "V...3", {}, 80, stars(76), 'L'},
    {"2.4", "V...1", {}, 10, stars(2), 'L'},
    {"-1", "V...1", {}, 10, "ERROR", 'R'},
    {"3", "V", {.graphics = 3}, 10, stars(3), 'L'},
    {"3", "V...N", {.graphics = 3}, 10, "3.00", 'R'},
    {"3", "VR..1", {}, 10, stars(3), 'R'},
    // Justification.
    {"3", "VL", {}, 10, "3.00", 'L'},
    {"3", "VC", {}, 10, "3.00", 'C'},
    {"3", "V", {.just = 1}, 10, "3.00", 'C'},
    {"3", "VR", {.just = 3}, 10, "3.00", 'R'},
};

// The label of a failing row. The defaults are not in it, so rows that differ in these alone, such
// as 1234.5 [V.2] with commas on and off, print the same label.
std::string showCase(const Case& c) {
  return std::string(c.value) + " [" + c.attrs + "] width " + std::to_string(c.width);
}

// Every row gets a machine of its own, so no default or cell field set by one row reaches the
// next.
TEST(FormatNumber, Table) {
  for (const Case& c : kCases) {
    TestPc t;
    Workspace& ws = t.ws;
    ws.defDecimals = static_cast<int16_t>(c.defaults.decimals);
    ws.defCommas = static_cast<int16_t>(c.defaults.commas);
    ws.defDollar = static_cast<int16_t>(c.defaults.dollar);
    ws.defParen = static_cast<int16_t>(c.defaults.paren);
    ws.defPercent = static_cast<int16_t>(c.defaults.percent);
    ws.defZeroBlank = static_cast<int16_t>(c.defaults.zeroBlank);
    ws.defGraphics = static_cast<int16_t>(c.defaults.graphics);
    ws.defJust = static_cast<int16_t>(c.defaults.just);
    ws.negOpen = c.defaults.negOpen;
    ws.negClose = c.defaults.negClose;
    takeCell(t.pc, c.attrs);
    // Set after takeCell, which rebuilds the current cell from its lines and is given no value
    // line here.
    ws.cellValue = Decimal::parse(c.value);
    ws.fieldWidth = static_cast<int16_t>(c.width);
    // justify runs first because formatNumber may still replace its choice, as it does for a
    // formula that shows another cell's text. effectiveJust is therefore read after both.
    justify(t.pc);
    formatNumber(t.pc);
    EXPECT_EQ(ws.formatted.str(), c.text) << showCase(c);
    // The same text is expected in workText, so a change that fills just one of the two fails
    // here.
    EXPECT_EQ(ws.workText.str(), c.text) << showCase(c);
    // The string is indexed by the code: 1 is C, 2 is R, 3 is L. A code left at 0 reads '?', which
    // no row expects.
    EXPECT_EQ("?CRL"[ws.effectiveJust], c.just) << showCase(c);
    EXPECT_EQ(ws.errCode, 0) << showCase(c);
  }
}

// Values of up to 14 digits with exponents from -30 to 30, either sign.
std::vector<Decimal> randomValues(int n) {
  // The fixed seed, and the plain remainders taken instead of a library distribution, give the
  // same values on every run, so a failure can be repeated.
  std::mt19937_64 rng(20240611);
  std::vector<Decimal> out;
  for (int i = 0; i < n; ++i) {
    // The digits are drawn one by one and may begin with zeros, so a mantissa can be shorter than
    // this count or zero. At most 14 digits also keep it well inside a long long.
    const int digits = 1 + static_cast<int>(rng() % 14);
    long long mantissa = 0;
    for (int k = 0; k < digits; ++k) mantissa = mantissa * 10 + static_cast<long long>(rng() % 10);
    if (rng() % 2) mantissa = -mantissa;
    // The remainder runs from 0 to 60, so the exponent runs from -30 to 30.
    const int exponent = static_cast<int>(rng() % 61) - 30;
    out.push_back(Decimal::fromInt(mantissa) * Decimal::powerOfTen(exponent));
  }
  return out;
}

// Takes out the grouping commas, as in 1,234,567, so that a shown text can be parsed back and
// compared as a number.
std::string withoutCommas(std::string s) {
  std::erase(s, ',');
  return s;
}

// A width of 40 leaves room for all digits, so the shown text parsed back must equal the value
// itself, with no tolerance.
TEST(FormatNumber, WideFloatingAndScientificShowTheValueExactly) {
  for (const Decimal& v : randomValues(3000)) {
    // A value equal to the marker would take the path for special values and show a word such as
    // ERROR instead of digits.
    if (v.isErrorMarker()) continue;
    // The blanks are written out here; takeCell accepts them like the dots, so "V F" and "V.F" are
    // the same line.
    for (const char* attrs : {"V F", "V S"}) {
      TestPc t;
      takeCell(t.pc, attrs);
      t.ws.cellValue = v;
      t.ws.fieldWidth = 40;
      formatNumber(t.pc);
      const std::string shown = withoutCommas(t.ws.formatted.str());
      EXPECT_EQ(Decimal::parse(shown), v) << v.toText() << " " << attrs << " shows " << shown;
    }
  }
}

// The number of decimals is taken from the text shown, and the value rounded to that many must
// equal it. For 3.14159 in width 6 the text 3.1416 has 4 decimals, and rounding to 4 gives 3.1416.
// How many decimals a width should leave is not tested here but in the table.
TEST(FormatNumber, NarrowFloatingShowsTheValueRoundedToTheDecimalsShown) {
  for (const Decimal& v : randomValues(3000)) {
    if (v.toText().find('D') != std::string::npos) continue;
    for (int width = 1; width <= 14; ++width) {
      TestPc t;
      takeCell(t.pc, "V F");
      t.ws.cellValue = v;
      t.ws.fieldWidth = static_cast<int16_t>(width);
      formatNumber(t.pc);
      const std::string shown = withoutCommas(t.ws.formatted.str());
      const size_t point = shown.find('.');
      // Counts the characters after the point: ".50" has length 3 and its point at 0, so 3 - 0 - 1
      // = 2.
      const int decimals =
          point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
      // ROUND changes its argument, so it works on a copy and v stays whole for the failure
      // message.
      Decimal rounded = v;
      ROUND(t.pc, rounded, decimals);
      EXPECT_EQ(Decimal::parse(shown), rounded)
          << v.toText() << " width " << width << " shows " << shown;
    }
  }
}

// No exact text is expected, just that no combination sets an error code or goes past 76
// characters. That makes 304 values by 10 formats by 17 widths, with width 0 among them.
TEST(FormatNumber, AnyValueFormatAndWidthGivesABoundedText) {
  const char* const formats[] = {"V 2Y",  "V F",    "V S",     "V 0Y YYY", "V =",
                                 "V   1", "V 5NNN", "V F YYY", "V S YYY",  "V 2          Y"};
  std::vector<Decimal> values = randomValues(300);
  // Very large values of both signs, a very small one and the error marker join the random values,
  // whose exponents stay much nearer to zero.
  values.push_back(Decimal::parse("9.9999999999999E+62"));
  values.push_back(Decimal::parse("-9.9999999999999E+62"));
  values.push_back(Decimal::parse("1E-64"));
  values.push_back(Decimal::errorMarker());
  // One machine serves all combinations, so each round must set every cell field it depends on.
  TestPc t;
  for (const Decimal& v : values) {
    for (const char* f : formats) {
      for (int width = 0; width <= 16; ++width) {
        takeCell(t.pc, f);
        t.ws.cellValue = v;
        // With the error marker as value the compiled form decides what is shown; emptied, it
        // leads to ERROR and not to a keyword or a reference.
        t.ws.cellCompiled.clear();
        t.ws.fieldWidth = static_cast<int16_t>(width);
        formatNumber(t.pc);
        ASSERT_EQ(t.ws.errCode, 0) << v.toText() << " [" << f << "] " << width;
        ASSERT_LE(t.ws.formatted.size(), 76) << v.toText() << " [" << f << "] " << width;
      }
    }
  }
}

// The cell's own digit is the kind itself, while the default is one higher: default 3 gives kind
// 2, and default 1 gives 0. The cell wins, so "V...3" with default 4 is kind 3, and an N turns the
// graph off whatever the default.
TEST(FormatNumber, GraphKindFollowsTheCellOrTheDefault) {
  const struct {
    const char* attrs;
    int defGraphics;
    int kind;
  } cases[] = {{"V...1", 0, 1}, {"V...2", 0, 2}, {"V...3", 4, 3}, {"V", 3, 2},
               {"V", 0, 0},     {"V...N", 2, 0}, {"V", 1, 0}};
  for (const auto& c : cases) {
    TestPc t;
    t.ws.defGraphics = static_cast<int16_t>(c.defGraphics);
    takeCell(t.pc, c.attrs);
    t.ws.cellValue = Decimal::fromInt(4);
    t.ws.fieldWidth = 10;
    formatNumber(t.pc);
    EXPECT_EQ(t.ws.graphKind, c.kind) << c.attrs << " default " << c.defGraphics;
  }
}

// Builds on the sheet fixture because a reference token is looked up in the cell store, which the
// tests fill with text and value before calling show.
class Special : public displaytest::Sheet {
 protected:
  // Formats a formula cell whose value is the error marker and whose
  // compiled form is `compiled`.
  std::string show(const std::string& compiled, int ownJust = 0) {
    takeCell(t.pc, "F");
    // Follows takeCell, which would reset it; 0 means the formula has no justification of its own.
    ws.cellJust = static_cast<int16_t>(ownJust);
    ws.cellValue = Decimal::errorMarker();
    ws.cellCompiled = compiled;
    // Just wide enough for the longest keyword text tested, [PAGE(12)] with its 10 characters.
    ws.fieldWidth = 10;
    justify(t.pc);
    formatNumber(t.pc);
    return ws.formatted.str();
  }
};

// The argument appears in brackets when it is not zero, so kPage gives [PAGE] with 0 and
// [PAGE(12)] with 12. Kinds 3 and 7 give an empty text, not ERROR.
TEST_F(Special, PrintKeywords) {
  const struct {
    int kind, argument;
    const char* text;
  } cases[] = {{keyword::kNoPrint, 0, "[NOPRINT]"},
               {keyword::kNoLf, 0, "[NOLF]"},
               {keyword::kPage, 0, "[PAGE]"},
               {keyword::kPage, 12, "[PAGE(12)]"},
               {keyword::kLpi, 6, "[LPI(6)]"},
               {keyword::kLpi, 8, "[LPI(8)]"},
               {keyword::kCpi, 17, "[CPI(17)]"},
               {3, 0, ""},
               {7, 2, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(show(keywordToken(c.kind, c.argument)), c.text) << c.kind << "," << c.argument;
    EXPECT_EQ(ws.graphKind, 0);
  }
}

// Formatting one cell must not undo what an earlier cell asked for: after kNoLf the flag set by
// kNoPrint is still 1. As formatNumber does not clear these flags, they have to be reset
// elsewhere, here by the first line.
TEST_F(Special, NoPrintAndNoLfSetTheirFlagsAndNeverClearThem) {
  ws.rowNoPrint = ws.rowNoLineFeed = 0;
  show(keywordToken(keyword::kPage, 0));
  EXPECT_EQ(ws.rowNoPrint, 0);
  EXPECT_EQ(ws.rowNoLineFeed, 0);
  show(keywordToken(keyword::kNoPrint, 0));
  EXPECT_EQ(ws.rowNoPrint, 1);
  EXPECT_EQ(ws.rowNoLineFeed, 0);
  show(keywordToken(keyword::kNoLf, 0));
  EXPECT_EQ(ws.rowNoPrint, 1);
  EXPECT_EQ(ws.rowNoLineFeed, 1);
}

TEST_F(Special, MalformedCompiledFormsShowError) {
  EXPECT_EQ(show(""), "ERROR");
  EXPECT_EQ(show(referenceToken(1, 1) + "+"), "ERROR");               // not exactly 4 bytes
  EXPECT_EQ(show("\x01" + referenceToken(1, 1).substr(1)), "ERROR");  // no refMark
  // The length 4 is passed because the literal contains zero bytes; without it the string would
  // end after its first byte and fail for its length instead.
  EXPECT_EQ(show(std::string("\xFF\x00\x01\x00", 4)), "ERROR");       // a constant token
  EXPECT_EQ(show(referenceToken(200, 1)), "ERROR");                   // beyond the sheet: empty
}

TEST_F(Special, AReferenceToATextCellShowsItsText) {
  text(2, 3, "Total");
  EXPECT_EQ(show(referenceToken(2, 3)), "Total");
  // A side effect to know: after formatNumber the current cell is the referenced text cell and no
  // longer the formula.
  EXPECT_EQ(ws.cellType, ws.typeText);
  EXPECT_EQ(ws.cellText.str(), "Total");
  // A formula goes right by default, so this L comes from the text cell that was followed.
  EXPECT_EQ(ws.effectiveJust, ws.justL);
  // The formula's own justification stays.
  EXPECT_EQ(show(referenceToken(2, 3), 2), "Total");
  EXPECT_EQ(ws.effectiveJust, ws.justR);
  // Without its own, the referenced cell's justification applies.
  text(2, 4, "Right", "TC");
  EXPECT_EQ(show(referenceToken(2, 4)), "Right");
  // The C comes from the "TC" attribute line of the cell at (2, 4), as show was given no
  // justification for the formula.
  EXPECT_EQ(ws.effectiveJust, ws.justC);
}

// Only text is taken over from the other cell: the 5 is not shown, and the empty cell at (4, 4)
// gives ERROR as well.
TEST_F(Special, AReferenceToAValueOrAnEmptyCellShowsError) {
  value(2, 3, "5");
  EXPECT_EQ(show(referenceToken(2, 3)), "ERROR");
  EXPECT_EQ(show(referenceToken(4, 4)), "ERROR");
}

TEST_F(Special, AnExternalReferenceThatFoundNothingShowsNoData) {
  // As XTERNAL leaves a sheet reference to an empty cell.
  takeCell(t.pc, "V.......Y", "NO DATA", "SOTHER.CAL     Z1");
  // The cell is a V and not an F, so show cannot build it. Its flag, the error marker as value and
  // "NO DATA" as text are put together by hand.
  ws.cellHasExtRef = ws.trueValue;
  ws.cellValue = Decimal::errorMarker();
  ws.fieldWidth = 10;
  justify(t.pc);
  formatNumber(t.pc);
  EXPECT_EQ(ws.formatted.str(), "NO DATA");
  EXPECT_EQ(ws.graphKind, 0);
}

// The compiled form holds a page keyword, yet the number is shown, so that form counts just when
// the value is the marker itself. A tiny negative number such as -2E-15 must still format as a
// number.
TEST_F(Special, OnlyTheExactErrorMarkerIsSpecial) {
  takeCell(t.pc, "F.S");
  ws.cellValue = Decimal::parse("-2E-15");
  ws.cellCompiled = keywordToken(keyword::kPage, 0);
  ws.fieldWidth = 10;
  formatNumber(t.pc);
  EXPECT_EQ(ws.formatted.str(), "-2E-15");
}

// The cell's own letter comes first, then the default, then the type: "TL" stays left under
// default 1, "T" goes right under default 2, and "T" with neither goes left. A cell with no type
// goes right like a value.
TEST(Justify, TextCellsGoLeftOthersRight) {
  const struct {
    const char* attrs;
    int defJust;
    char just;
  } cases[] = {{"T", 0, 'L'}, {"V", 0, 'R'}, {"F", 0, 'R'},  {"TR", 0, 'R'}, {"VC", 0, 'C'},
               {"T", 2, 'R'}, {"V", 3, 'L'}, {"TL", 1, 'L'}, {"", 0, 'R'}};
  for (const auto& c : cases) {
    TestPc t;
    t.ws.defJust = static_cast<int16_t>(c.defJust);
    takeCell(t.pc, c.attrs);
    justify(t.pc);
    EXPECT_EQ("?CRL"[t.ws.effectiveJust], c.just) << c.attrs << " default " << c.defJust;
  }
}

}  // namespace
}  // namespace plix
