// Tests of PARSER: entries (encoded with ENCODE first, as the host does) and
// the compiled forms they must give, byte for byte or as a dump; the refused
// formulas and their messages; the flags.
#include "formula/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/decimal.h"
#include "formula/compiled_form.h"
#include "sheet/encode.h"
#include "tests/formula/formula_support.h"
#include "tests/support/hex_text.h"
#include "tests/support/test_pc.h"
#include "ui/message_numbers.h"

namespace plix {
namespace {

using testing::checkCompiled;
using testing::dumpCompiled;

using testsupport::toHex;

// The name of a message PARSER refuses a formula with.
std::string refusalName(int m) {
  // A number outside the five known refusals comes back as "message N", so a failed comparison
  // shows which message was set instead of hiding it.
  switch (m) {
    case msg::kInvalidFormula: return "InvalidFormula";
    case msg::kRangeFunctionNeedsRange: return "RangeFunctionNeedsRange";
    case msg::kRangeCornersOrder: return "RangeCornersOrder";
    case msg::kNpvLookupRangeShape: return "NpvLookupRangeShape";
    case msg::kBracketsDoNotMatch: return "BracketsDoNotMatch";
    default: return "message " + std::to_string(m);
  }
}

// ENCODE then PARSER on entry; the compiled form through show, or
// "refused: Name" (the name of the refusal's message) / "out of range".
template <class Show>
std::string translate(TestPc& t, std::string_view entry, Show show) {
  // The entry goes into the workspace, where the one-argument ENCODE and PARSER find it. ENCODE
  // must run first because PARSER expects references as tokens, not as letters and digits.
  t.ws.fmlText = entry;
  ENCODE(t.pc);
  EXPECT_EQ(t.ws.errCode, 0) << entry;
  // This is the range flag as ENCODE left it, and PARSER is not run when it is set. The later
  // check of the same flag catches what PARSER itself finds, such as the number 1E99; both give
  // the same text.
  if (isTrue(t.ws, t.ws.refOutOfRange)) return "out of range";
  // Several tests reuse one TestPc, so a number left by an earlier refusal could pass for this
  // one's. After the reset, a refusal that sets no message shows up as "message 0".
  t.ws.msgNo = 0;
  PARSER(t.pc);
  EXPECT_EQ(t.ws.errCode, 0) << entry;
  if (isTrue(t.ws, t.ws.formulaError)) {
    // A refused formula must leave no compiled form behind, not even a partial one.
    EXPECT_TRUE(t.ws.compiled.empty()) << entry;
    return "refused: " + refusalName(t.ws.msgNo);
  }
  if (isTrue(t.ws, t.ws.refOutOfRange)) {
    EXPECT_TRUE(t.ws.compiled.empty()) << entry;
    return "out of range";
  }
  // Each accepted form passes through the structural check before it is shown, so every table of
  // dumps also tests token layout, stack effect and IF nesting. The expectation is not fatal: a
  // malformed form is still shown, and the comparison in the caller reports it too.
  EXPECT_EQ(checkCompiled(t.ws.compiled.view()), "") << entry;
  return show(t.ws.compiled.view());
}

// Compares exact bytes, including the constant count and the decimal encoding that a dump turns
// into readable text. The "refused: ..." and "out of range" results bypass the hex conversion and
// come back as they are.
std::string compiledHex(TestPc& t, std::string_view entry) {
  return translate(t, entry, [](std::string_view f) { return toHex(f); });
}
std::string compiledDump(TestPc& t, std::string_view entry) {
  return translate(t, entry, [](std::string_view f) { return dumpCompiled(f); });
}

// What expected holds depends on the helper a test uses: hex bytes from compiledHex or text from
// compiledDump, and with either one the words for a refusal.
struct Case {
  const char* entry;
  const char* expected;
};

// A token is FF, the column, then the row with its low byte first; column 0 marks a constant,
// whose number takes the place of the row. In 2+3*4 the count byte and three 8-byte constants fill
// 25 bytes, so the program starts at offset 25. In the last case AA is column 27 (1B), IU is
// 9*26+21 = 255 (FF), and 0F 27 is 0x270F = 9999.
TEST(Parser, CompilesTheDocumentedFormsByteForByte) {
  const Case cases[] = {
      // count 3, constants 2, 3, 4, tokens of constants 1, 2, 3, "*", "+"
      {"2+3*4",
       "03 41 20 00 00 00 00 00 00 41 30 00 00 00 00 00 00 41 40 00 00 00 00 00 00 "
       "FF 00 01 00 FF 00 02 00 FF 00 03 00 2A 2B"},
      // a reference alone: no constant part, byte 1 is refMark
      {"A1", "FF 01 01 00"},
      // count 1, constant 0, then constant 1, A1, "-"
      {"-A1", "01 00 00 00 00 00 00 00 00 FF 00 01 00 FF 01 01 00 2D"},
      {"SUM(A1:B3)", "FF 01 01 00 FF 02 03 00 84"},
      {"IF A1 THEN 1 ELSE 2",
       "02 41 10 00 00 00 00 00 00 41 20 00 00 00 00 00 00 "
       "FF 01 01 00 14 FF 00 01 00 15 FF 00 02 00 16"},
      {"A5-B5-C5", "FF 01 05 00 FF 02 05 00 2D FF 03 05 00 2D"},
      {"2^3^2",
       "03 41 20 00 00 00 00 00 00 41 30 00 00 00 00 00 00 41 20 00 00 00 00 00 00 "
       "FF 00 01 00 FF 00 02 00 5E FF 00 03 00 5E"},
      {"AA10<=IU9999", "FF 1B 0A 00 FF FF 0F 27 1E"},
  };
  for (const Case& c : cases) {
    TestPc t;
    t.ws.maxCols = 255;  // so that IU9999 lies inside the sheet
    t.ws.maxRows = 9999;
    EXPECT_EQ(compiledHex(t, c.entry), c.expected) << c.entry;
  }
}

// An operator is put out once the next one binds no tighter, so A1-B1+C1 gives "A1 B1 - C1 +",
// while in 2+3*4 the plus waits for the product. The long entry starting with OR climbs to ^, so
// all its operators wait until the end; its mirror image falls from ^ to OR, so each is put out as
// soon as the next arrives. Brackets only change the order and leave nothing in the program.
TEST(Parser, PrioritiesAndLeftGrouping) {
  const Case cases[] = {
      {"2+3*4", "[2 3 4] #1 #2 #3 * +"},
      {"2*3+4", "[2 3 4] #1 #2 * #3 +"},
      {"A1-B1+C1", "A1 B1 - C1 +"},
      {"A1/B1*C1", "A1 B1 / C1 *"},
      {"A1^B1^C1", "A1 B1 ^ C1 ^"},
      {"A1+B1*C1^D1", "A1 B1 C1 D1 ^ * +"},
      {"A1^B1*C1+D1", "A1 B1 ^ C1 * D1 +"},
      {"A1 OR B1 AND C1=D1+E1 MOD F1*G1^H1", "A1 B1 C1 D1 E1 F1 G1 H1 ^ * MOD + = AND OR"},
      {"A1^B1*C1 MOD D1+E1=F1 AND G1 OR H1", "A1 B1 ^ C1 * D1 MOD E1 + F1 = G1 AND H1 OR"},
      {"A1*B1 MOD C1*D1", "A1 B1 * C1 D1 * MOD"},
      {"A1=B1<C1", "A1 B1 = C1 <"},
      {"A1+B1<>C1*D1", "A1 B1 + C1 D1 * <>"},
      {"(A1+B1)*C1", "A1 B1 + C1 *"},
      {"A1*(B1+C1)", "A1 B1 C1 + *"},
      {"((A1))", "A1"},
      {"(A1-(B1-C1))-D1", "A1 B1 C1 - - D1 -"},
      {"A1 + B1  *  C1", "A1 B1 C1 * +"},
  };
  for (const Case& c : cases) {
    TestPc t;
    EXPECT_EQ(compiledDump(t, c.entry), c.expected) << c.entry;
  }
}

// The zero lets a sign or NOT use the same two-operand form as other operators. It is pushed first
// but may stand later in the table: -5 stores 5, then 0, and runs #2 #1 -, which is 0-5. The sign
// keeps its ordinary priority, so -A1^2 is 0-(A1^2). NOT binds looser than = but tighter than AND,
// so it covers all of A1=B1 but only the A1 of "A1 AND B1".
TEST(Parser, LeadingSignAndNotGetAZeroLeftOperand) {
  const Case cases[] = {
      {"-A1", "[0] #1 A1 -"},
      {"+A1", "[0] #1 A1 +"},
      {"-5", "[5 0] #2 #1 -"},
      {"-A1^2", "[2 0] #2 A1 #1 ^ -"},
      {"-A1+B1", "[0] #1 A1 - B1 +"},
      {"NOT A1", "[0] #1 A1 NOT"},
      {"~A1", "[0] #1 A1 NOT"},
      {"NOT A1=B1", "[0] #1 A1 B1 = NOT"},
      {"NOT A1 AND B1", "[0] #1 A1 NOT B1 AND"},
      {"A1*(-B1)", "[0] A1 #1 B1 - *"},
      {"A1 AND (NOT B1)", "[0] A1 #1 B1 NOT AND"},
  };
  for (const Case& c : cases) {
    TestPc t;
    EXPECT_EQ(compiledDump(t, c.entry), c.expected) << c.entry;
  }
}

// The #k numbers follow the table, not the place in the program: A1*100 gives A1 #1 because 100 is
// the first constant although it is the second operand. The minus in 1.5E-3 belongs to the
// exponent and must not become an operator. Dumps drop a zero before the point, so 0.0015 reads
// .0015.
TEST(Parser, NumbersBecomeConstants) {
  const Case cases[] = {
      {"12.5+A1", "[12.5] #1 A1 +"},    {"1E5+A1", "[100000] #1 A1 +"},
      {"1.5E-3*A1", "[.0015] #1 A1 *"}, {"2E+2*A1", "[200] #1 A1 *"},
      {"1.2.3+A1", "[1.2] #1 A1 +"},  // a second point ends the value
      {".5+A1", "[.5] #1 A1 +"},        {"007", "[7] #1"},
      {"A1*100", "[100] A1 #1 *"},
  };
  for (const Case& c : cases) {
    TestPc t;
    EXPECT_EQ(compiledDump(t, c.entry), c.expected) << c.entry;
  }
}

// Operands do not always keep their written order. NPV puts its two corners before the rate.
// LOOKUP puts its third argument first, then the corners, then the value looked up:
// LOOKUP(A1+1,B1:F1,2) gives #2 B1 F1 A1 #1 +. A missing third argument becomes the constant 1.
// checkCompiled relies on this order when it expects the corners just below the top entry. RANDOM
// takes no argument but receives a constant 0, so it has one operand like ABS.
TEST(Parser, FunctionsCompileToTheirNodes) {
  const Case cases[] = {
      {"ABS(A1)", "A1 ABS"},
      {"ATN(A1)", "A1 ATN"},
      {"COS(A1)", "A1 COS"},
      {"EXP(A1)", "A1 EXP"},
      {"FIX(A1)", "A1 FIX"},
      {"INT(A1)", "A1 INT"},
      {"LOG(A1)", "A1 LOG"},
      {"SGN(A1)", "A1 SGN"},
      {"SIN(A1)", "A1 SIN"},
      {"SQR(A1)", "A1 SQR"},
      {"TAN(A1)", "A1 TAN"},
      {"ABS(A1-B1)*2", "[2] A1 B1 - ABS #1 *"},
      {"ABS(-A1)", "[0] #1 A1 - ABS"},
      {"SQR(ABS(A1))", "A1 ABS SQR"},
      {"RANDOM", "[0] #1 RANDOM"},
      {"RANDOM*10", "[0 10] #1 RANDOM #2 *"},
      {"ROUND(A1,2)", "[2] A1 #1 ROUND"},
      {"ROUND(A1/3,B1+1)", "[3 1] A1 #1 / B1 #2 + ROUND"},
      {"MIN(A1:A5)", "A1 A5 MIN"},
      {"MAX(A1:A5)", "A1 A5 MAX"},
      {"SUM(A1:B3)", "A1 B3 SUM"},
      {"SUM(A1.B3)", "A1 B3 SUM"},
      {"SUM(A1:A1)", "A1 A1 SUM"},
      {"COUNT(A1:A5)", "A1 A5 COUNT"},
      {"AVERAGE(A1:A5)", "A1 A5 AVERAGE"},
      {"STDEV(A1:A5)", "A1 A5 STDEV"},
      {"SUM(A1:A5)/COUNT(A1:A5)", "A1 A5 SUM A1 A5 COUNT /"},
      {"NPV(0.1,B1:B5)", "[.1] B1 B5 #1 NPV"},
      {"NPV(A1/100,B1.B5)", "[100] B1 B5 A1 #1 / NPV"},
      {"LOOKUP(A1,B1:B5)", "[1] #1 B1 B5 A1 LOOKUP"},
      {"LOOKUP(A1,B1:B5,1)", "[1] #1 B1 B5 A1 LOOKUP"},
      {"LOOKUP(A1+1,B1:F1,2)", "[1 2] #2 B1 F1 A1 #1 + LOOKUP"},
      {"RATE(A1,B1,C1)", "A1 B1 C1 RATE"},
      {"INTEREST(A1,B1,C1)", "A1 B1 C1 RATE"},
      {"PRINCIPAL(A1,B1,C1)", "A1 B1 C1 PRINCIPAL"},
      {"PRINCIPLE(A1,B1,C1)", "A1 B1 C1 PRINCIPAL"},
      {"TERM(A1,B1,C1)", "A1 B1 C1 TERM"},
      {"PERIODS(A1,B1,C1)", "A1 B1 C1 TERM"},
      {"PAYMENT(A1,B1*12,(C1))", "[12] A1 B1 #1 * C1 PAYMENT"},
      {"PAYMENT(ROUND(A1,2),B1,C1)", "[2] A1 #1 ROUND B1 C1 PAYMENT"},
  };
  for (const Case& c : cases) {
    TestPc t;
    EXPECT_EQ(compiledDump(t, c.entry), c.expected) << c.entry;
  }
}

// ERR, the marker a deleted reference leaves, is an operand of its own; in
// place of a range it makes the whole call that operand.
TEST(Parser, TheDeletedReferenceMarkerCompilesToTheErrorOperand) {
  // The marker replaces a call only where the range belongs. As the first argument of NPV or
  // LOOKUP it is an ordinary value and the node stays. In LOOKUP(A1,ERR,2)*2 the other arguments
  // vanish with the call: the table holds one 2, the factor, since equal constants are not merged.
  const Case cases[] = {
      {"ERR", "ERR"},
      {"ERR+1", "[1] ERR #1 +"},
      {"A1*ERR", "A1 ERR *"},
      {"SUM(ERR)", "ERR"},
      {"SUM(ERR)+SUM(A1:A3)", "ERR A1 A3 SUM +"},
      {"NPV(0.1,ERR)", "ERR"},
      {"LOOKUP(A1,ERR)", "ERR"},
      {"LOOKUP(A1,ERR,2)*2", "[2] ERR #1 *"},
      {"NPV(ERR,B1:B5)", "B1 B5 ERR NPV"},
      {"LOOKUP(ERR+1,B1:B5,ERR)", "[1] ERR B1 B5 ERR #1 + LOOKUP"},
      {"IF ERR THEN 1 ELSE 2", "[1 2] ERR IF #1 THEN #2 ELSE"},
      {"ERR A1", "refused: InvalidFormula"},
      {"ERRA1", "refused: InvalidFormula"},
      {"ERROR", "refused: InvalidFormula"},
  };
  for (const Case& c : cases) {
    TestPc t;
    EXPECT_EQ(compiledDump(t, c.entry), c.expected) << c.entry;
  }
  TestPc t;
  // In bytes the error operand is a constant token with number 0. Table numbers start at 1, so it
  // can't be mistaken for a real constant, and it needs no constant part.
  EXPECT_EQ(compiledHex(t, "ERR"), "FF 00 00 00");
}

// Each code follows the part it closes: IF comes after the condition, THEN after the first value
// and ELSE after the second. A missing or empty value becomes the constant 0, so the node always
// has both branches. A comma serves the innermost IF that still needs a part: in IF A1,IF B1,1,2,3
// the inner IF takes 1 and 2, and 3 is left for the outer one. In 2*IF(A1,1,2) the factor waits on
// the stack below the whole node.
TEST(Parser, IfRewriting) {
  const Case cases[] = {
      {"IF A1 THEN 1 ELSE 2", "[1 2] A1 IF #1 THEN #2 ELSE"},
      {"IF(A1,1,2)", "[1 2] A1 IF #1 THEN #2 ELSE"},
      {"IF(A1, 1, 2)", "[1 2] A1 IF #1 THEN #2 ELSE"},
      {"IF A1,1,2", "[1 2] A1 IF #1 THEN #2 ELSE"},
      {"IF A1 THEN 1", "[1 0] A1 IF #1 THEN #2 ELSE"},
      {"IF(A1,1)", "[1 0] A1 IF #1 THEN #2 ELSE"},
      {"IF(A1,,2)", "[0 2] A1 IF #1 THEN #2 ELSE"},
      {"IF A1>B1 THEN A1-B1 ELSE B1-A1", "A1 B1 > IF A1 B1 - THEN B1 A1 - ELSE"},
      {"IF(A1>2) THEN 1 ELSE 2", "[2 1 2] A1 #1 > IF #2 THEN #3 ELSE"},
      {"2*IF(A1,1,2)", "[2 1 2] #1 A1 IF #2 THEN #3 ELSE *"},
      {"(IF A1 THEN B1 ELSE C1)+1", "[1] A1 IF B1 THEN C1 ELSE #1 +"},
      {"A1+IF B1 THEN C1 ELSE D1", "A1 B1 IF C1 THEN D1 ELSE +"},
      {"IF A1 THEN B1+C1 ELSE D1*E1", "A1 IF B1 C1 + THEN D1 E1 * ELSE"},
      {"IF A1 THEN IF B1 THEN 1 ELSE 2 ELSE 3", "[1 2 3] A1 IF B1 IF #1 THEN #2 ELSE THEN #3 ELSE"},
      {"IF(A1,IF(B1,1,2),3)", "[1 2 3] A1 IF B1 IF #1 THEN #2 ELSE THEN #3 ELSE"},
      {"IF A1 THEN 1 ELSE IF B1 THEN 2 ELSE 3", "[1 2 3] A1 IF #1 THEN B1 IF #2 THEN #3 ELSE ELSE"},
      {"IF A1,IF B1,1,2,3", "[1 2 3] A1 IF B1 IF #1 THEN #2 ELSE THEN #3 ELSE"},
      // the inner IF takes the first ELSE; the outer one gets 0
      {"IF A1 THEN IF B1 THEN 1 ELSE 2", "[1 2 0] A1 IF B1 IF #1 THEN #2 ELSE THEN #3 ELSE"},
      {"ABS(IF A1 THEN B1 ELSE C1)", "A1 IF B1 THEN C1 ELSE ABS"},
      {"IF SUM(A1:A3)>10 THEN ROUND(A1,1) ELSE 0",
       "[10 1 0] A1 A3 SUM #1 > IF A1 #2 ROUND THEN #3 ELSE"},
  };
  for (const Case& c : cases) {
    TestPc t;
    EXPECT_EQ(compiledDump(t, c.entry), c.expected) << c.entry;
  }
}

// Spellings that must give exactly the same bytes.
TEST(Parser, EquivalentSpellingsCompileAlike) {
  // The first spelling in a row is the reference for the others, and nullptr fills unused places.
  // The percent row shows that A1%B1 means A1 as a percentage of B1, with 100 entering the table
  // as a constant.
  const char* groups[][4] = {
      {"A1 % B1", "A1*100/B1", "A1%B1", nullptr},
      {"A1 MOD B1", "A1\\B1", nullptr, nullptr},
      {"NOT A1", "~A1", nullptr, nullptr},
      {"A1 OR B1", "A1|B1", nullptr, nullptr},
      {"A1 AND B1", "A1&B1", nullptr, nullptr},
      {"A1<=B1", "A1=<B1", nullptr, nullptr},
      {"A1>=B1", "A1=>B1", nullptr, nullptr},
      {"A1<>B1", "A1><B1", nullptr, nullptr},
      {"SUM(A1:B3)", "SUM(A1.B3)", nullptr, nullptr},
      {"LOOKUP(A1,B1:B9)", "LOOKUP(A1,B1:B9,1)", nullptr, nullptr},
      {"PRINCIPAL(A1,2,3)", "PRINCIPLE(A1,2,3)", nullptr, nullptr},
      {"RATE(A1,2,3)", "INTEREST(A1,2,3)", nullptr, nullptr},
      {"TERM(A1,2,3)", "PERIODS(A1,2,3)", nullptr, nullptr},
      {"IF A1 THEN 2 ELSE 3", "IF(A1,2,3)", "IF A1,2,3", "IF(A1 THEN 2 ELSE 3)"},
      {"IF A1 THEN 2", "IF A1 THEN 2 ELSE 0", "IF(A1,2)", nullptr},
  };
  for (const auto& group : groups) {
    TestPc t;
    const std::string first = compiledHex(t, group[0]);
    // Without this check, a row whose spellings were all refused with the same message would count
    // as equal.
    EXPECT_EQ(first.rfind("refused", 0), std::string::npos) << group[0] << ": " << first;
    // The bound of 4 is needed as well as the nullptr test, because the row with four spellings
    // has no nullptr at its end.
    for (int i = 1; i < 4 && group[i]; ++i) {
      TestPc u;
      EXPECT_EQ(compiledHex(u, group[i]), first) << group[i] << " against " << group[0];
    }
  }
}

// The table fixes which message wins when several could apply. Corners are compared by column and
// by row, so B1:A3 and A3:B1 both fail. LOOKUP over the block B1:C5 gets the corner message, while
// a single cell gets the shape message. An open bracket is reported as such for SUM, LOG and IF,
// but ROUND(A1,2 gives InvalidFormula. Function names are case-sensitive and must touch their
// bracket. A leading sign is allowed only at the start of the text or of a bracket, hence 2*-3 is
// refused.
TEST(Parser, RefusedFormulasAndTheirMessages) {
  const Case cases[] = {
      // range functions
      {"SUM(A1)", "refused: RangeFunctionNeedsRange"},
      {"SUM(A1:B3", "refused: BracketsDoNotMatch"},  // the bracket is what is missing
      {"MAX(A1:B3+1", "refused: BracketsDoNotMatch"},
      {"SUM(A1:B3+1)", "refused: RangeFunctionNeedsRange"},
      {"SUM(A1:3)", "refused: RangeFunctionNeedsRange"},
      {"MAX(A1,B3)", "refused: RangeFunctionNeedsRange"},
      {"SUM(B1:A3)", "refused: RangeCornersOrder"},
      {"SUM(A3:B1)", "refused: RangeCornersOrder"},
      // NPV and LOOKUP
      {"NPV(0.1,B1)", "refused: NpvLookupRangeShape"},
      {"NPV(0.1)", "refused: NpvLookupRangeShape"},
      {"NPV(0.1,B1:B5", "refused: BracketsDoNotMatch"},
      {"NPV(0.1,B5:B1)", "refused: RangeCornersOrder"},
      {"LOOKUP(A1,B1)", "refused: NpvLookupRangeShape"},
      {"LOOKUP(A1)", "refused: NpvLookupRangeShape"},
      {"LOOKUP(A1,B1:C5)", "refused: RangeCornersOrder"},
      {"LOOKUP(A1,B5:B1)", "refused: RangeCornersOrder"},
      {"LOOKUP(A1,B1:B5,2", "refused: BracketsDoNotMatch"},
      // brackets
      {"(A1+B1", "refused: BracketsDoNotMatch"},
      {"A1+B1)", "refused: BracketsDoNotMatch"},
      {"((A1)", "refused: BracketsDoNotMatch"},
      {"(A1))", "refused: BracketsDoNotMatch"},
      {"LOG(A1", "refused: BracketsDoNotMatch"},
      {"ABS((A1)", "refused: BracketsDoNotMatch"},
      // words and syntax
      {"LOG2", "refused: InvalidFormula"},
      {"LOG 2", "refused: InvalidFormula"},
      {"XYZ(A1)", "refused: InvalidFormula"},
      {"abs(A1)", "refused: InvalidFormula"},
      {"sum(A1:A2)", "refused: InvalidFormula"},
      {"A1 and B1", "refused: InvalidFormula"},
      {"SUM (A1:B3)", "refused: InvalidFormula"},
      {"A1+", "refused: InvalidFormula"},
      {"A1=", "refused: InvalidFormula"},
      {"A1<", "refused: InvalidFormula"},
      {"A1 B1", "refused: InvalidFormula"},
      {"A1 2", "refused: InvalidFormula"},
      {"2*-3", "refused: InvalidFormula"},
      {"A1++B1", "refused: InvalidFormula"},
      {"A1 AND NOT B1", "refused: InvalidFormula"},
      {"()", "refused: InvalidFormula"},
      {"A1()", "refused: InvalidFormula"},
      {"1E", "refused: InvalidFormula"},
      {"A1,B1", "refused: InvalidFormula"},
      {"A1:B1", "refused: InvalidFormula"},
      {"A1 THEN 2", "refused: InvalidFormula"},
      {"IF A1 ELSE 2", "refused: InvalidFormula"},
      {"IF A1", "refused: InvalidFormula"},
      {"IF A1 THEN 1 ELSE 2 ELSE 3", "refused: InvalidFormula"},
      {"IF A1 THEN 1 THEN 2", "refused: InvalidFormula"},
      {"IF(A1,1,2,3)", "refused: InvalidFormula"},
      {"IF(A1,1,2", "refused: BracketsDoNotMatch"},
      {"IFA1", "refused: InvalidFormula"},
      {"ROUND(A1)", "refused: InvalidFormula"},
      {"ROUND(A1,2", "refused: InvalidFormula"},
      {"ROUND(A1,2,3)", "refused: InvalidFormula"},
      {"RATE(A1,B1)", "refused: InvalidFormula"},
      {"PAYMENT(A1,B1,C1,D1)", "refused: InvalidFormula"},
      {"RANDOM()", "refused: InvalidFormula"},
      {"NPV((A1),B1:B5)", "refused: InvalidFormula"},
      {"PAGE+1", "refused: InvalidFormula"},  // a keyword token is no operand
      {"A1#B1", "refused: InvalidFormula"},
      {"\"A1", "refused: InvalidFormula"},
      // a number too large for the decimal form
      {"1E99", "out of range"},
      {"A1+1E70", "out of range"},
  };
  for (const Case& c : cases) {
    TestPc t;
    EXPECT_EQ(compiledDump(t, c.entry), c.expected) << c.entry;
  }
}

TEST(Parser, TableLimitsAreRefusedAsError4) {
  // Builds a sum with the given number of constants: sum(3) is "1+1+1". Each 1 takes its own place
  // in the table.
  auto sum = [](int ones) {
    std::string s = "1";
    for (int i = 1; i < ones; ++i) s += "+1";
    return s;
  };
  auto nested = [](int depth) {
    return std::string(static_cast<size_t>(depth), '(') + "A1" +
           std::string(static_cast<size_t>(depth), ')');
  };
  // The 26th constant is refused at once: a number too large behind it is
  // never read.  (25 constants and their tokens never fit a text of 255
  // bytes, so the limit shows only this way.)
  {
    TestPc t;
    // Here 1E99 is the 26th number, and its size is reported rather than the full table. In the
    // next block the 26th is a plain 1, so the table limit is met before 1E99 is reached.
    EXPECT_EQ(compiledDump(t, sum(25) + "+1E99"), "out of range");
  }
  {
    TestPc t;
    EXPECT_EQ(compiledDump(t, sum(26) + "+1E99"), "refused: InvalidFormula");
  }
  {
    TestPc t;  // 19 constants: 247 bytes
    // With n ones the form takes 1 + 8n bytes of constants, 4n of tokens and n-1 of operators, 13n
    // in all: 247 for 19, and 260 for 20. Only the start of the dump is compared.
    EXPECT_EQ(compiledDump(t, sum(19)).substr(0, 6), "[1 1 1");
  }
  {
    TestPc t;  // 20 constants: 260 bytes, more than a text holds
    EXPECT_EQ(compiledDump(t, sum(20)), "refused: InvalidFormula");
  }
  {
    TestPc t;
    // Forty open brackets are the deepest nesting accepted, and they leave no trace in the
    // program; one more is refused.
    EXPECT_EQ(compiledDump(t, nested(40)), "A1");
  }
  {
    TestPc t;
    EXPECT_EQ(compiledDump(t, nested(41)), "refused: InvalidFormula");
  }
}

// 25 constants take 201 bytes; a long program after them would not fit a
// text of 255 bytes, so such a formula is refused rather than cut.
TEST(Parser, AFormTooLongForATextIsRefused) {
  // The form would need 201 bytes of constants, 37 tokens of 4 bytes and 36 operators, 385 bytes
  // in all, although the entry itself has only 85 characters.
  std::string entry = "1";
  for (int i = 1; i < 25; ++i) entry += "+1";   // 49 characters, 25 constants
  for (int i = 0; i < 12; ++i) entry += "+A1";  // 36 more
  TestPc t;
  EXPECT_EQ(compiledDump(t, entry), "refused: InvalidFormula");
  // This form takes 81 bytes of constants, 30 tokens of 4 bytes and 29 operators, 230 in all,
  // which is within the 255 a text can hold.
  std::string shorter = "1+1+1+1+1+1+1+1+1+1";  // 10 constants: 81 bytes
  for (int i = 0; i < 20; ++i) shorter += "+B2";
  TestPc u;
  const std::string form = compiledDump(u, shorter);
  EXPECT_EQ(form.rfind("error", 0), std::string::npos) << form;
}

// The constants lie in recBuf in slots of 8 bytes without a count byte before them, so the second
// one, 3, starts at offset 8. The strings are built with an explicit length because the encoded
// number contains zero bytes.
TEST(Parser, ConstantsAreKeptInTheRecordBuffer) {
  TestPc t;
  compiledHex(t, "2+3*4");
  uint8_t three[8];
  Decimal::fromInt(3).toBytes(three);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(t.ws.recBuf + 8), 8),
            std::string(reinterpret_cast<char*>(three), 8));
}

// An entry counts as constant only when it is one number with at most a leading sign; 5+1 and (5)
// do not qualify although they hold no reference. "- 5" is the one entry where the two modes
// differ: the blank after the sign costs it the flag when keepCompiled is false.
TEST(Parser, FlagsAfterATranslation) {
  struct FlagCase {
    const char* entry;
    bool isConst;              // encIsConst afterwards, keepCompiled true
    bool isConstMemorySaving;  // the same with keepCompiled false
  };
  const FlagCase cases[] = {
      {"5", true, true},      {"-5", true, true},    {"+5", true, true},    {"12.5", true, true},
      {"1E5", true, true},    {"5+1", false, false}, {"(5)", false, false}, {"5%2", false, false},
      {"-5*2", false, false}, {"- 5", true, false},  {"1.2.3", true, true},
  };
  for (const FlagCase& c : cases) {
    for (bool keep : {true, false}) {
      TestPc t;
      t.ws.keepCompiled = keep ? t.ws.trueValue : t.ws.falseValue;
      const std::string form = compiledDump(t, c.entry);
      EXPECT_EQ(form.rfind("error", 0), std::string::npos) << c.entry << ": " << form;
      EXPECT_EQ(t.ws.encIsConst, (keep ? c.isConst : c.isConstMemorySaving) ? 1 : 0)
          << c.entry << " keepCompiled=" << keep;
      EXPECT_EQ(t.ws.formulaError, 0);
      EXPECT_EQ(t.ws.refOutOfRange, 0);
    }
  }
}

// One TestPc serves all the entries so that flags from a failure are still set when the next entry
// begins. For the last A1, the range flag must already be clear after ENCODE, because translate
// returns before PARSER when it is set.
TEST(Parser, FormulaErrorAndRangeFlagsAreResetAtTheStart) {
  TestPc t;
  EXPECT_EQ(compiledDump(t, "SUM(A1)"), "refused: RangeFunctionNeedsRange");
  EXPECT_EQ(compiledDump(t, "A1+1"), "[1] A1 #1 +");
  EXPECT_EQ(t.ws.formulaError, 0);
  EXPECT_EQ(compiledDump(t, "1E99"), "out of range");
  EXPECT_EQ(compiledDump(t, "A1"), "A1");
  EXPECT_EQ(t.ws.refOutOfRange, 0);
}

TEST(Parser, AnEmptyTextChangesNothing) {
  TestPc t;
  // Both flags start at 1 because a value of 0 afterwards could not be told from a reset. An empty
  // text must return before PARSER clears its flags.
  t.ws.formulaError = 1;
  t.ws.refOutOfRange = 1;
  Text empty;
  Text compiled;
  PARSER(t.pc, empty, compiled);
  EXPECT_TRUE(compiled.empty());
  EXPECT_EQ(t.ws.formulaError, 1);
  EXPECT_EQ(t.ws.refOutOfRange, 1);
}

// With a compiled form already given, only the constant check runs.
TEST(Parser, AGivenCompiledFormIsOnlyChecked) {
  TestPc t;
  // A plain number holds no reference to encode, so the text can go to PARSER directly.
  t.ws.fmlText = "7";
  PARSER(t.pc);
  const Text seven = t.ws.compiled;
  ASSERT_FALSE(seven.empty());

  for (bool keep : {true, false}) {
    for (const char* text : {"7", "-7", "8", "7.5"}) {
      TestPc u;
      u.ws.keepCompiled = keep ? u.ws.trueValue : u.ws.falseValue;
      // The flag starts true because the check shows itself only by clearing it. With keepCompiled
      // true it stays set even for 8 against the form of 7. With it false, the text must give the
      // stored number, and a leading sign is ignored, so -7 passes while 8 and 7.5 clear the flag.
      u.ws.encIsConst = u.ws.trueValue;
      Text compiled = seven;
      PARSER(u.pc, Text(text), compiled);
      // The given form must come back unchanged even when the text holds another number; it is not
      // compiled again.
      EXPECT_EQ(compiled, seven) << text;
      const bool same = std::string_view(text) == "7" || std::string_view(text) == "-7";
      EXPECT_EQ(u.ws.encIsConst, (keep || same) ? 1 : 0) << text << " keepCompiled=" << keep;
    }
  }
}

TEST(Parser, EntriesThatAreNotEncodedTokensAreRefused) {
  // Tokens that ENCODE never makes, and the internal codes of the translator.
  const std::string cases[] = {
      std::string("\xFF\x00\x01\x00", 4),        // a constant token
      std::string("\xFF\x00\xE9\x03", 4),        // a sub-expression token (1001)
      std::string("\xFF\x01\x00\x00", 4),        // row 0
      std::string("\xFF\x01\x10\x27", 4),        // row 10000
      std::string("1+\xFF\x01", 4),              // a cut token
      std::string("(1)\x01", 4),                 // the code of ABS
      std::string("(1)\x14(2)\x15(3)\x16", 12),  // the IF codes
      std::string("(1)(2)\x81", 7),              // the code of ROUND
  };
  // The raw bytes skip ENCODE, which would not produce them. Rows are stored low byte first: 10 27
  // is 0x2710 = 10000, one above the highest row, and E9 03 is 0x03E9 = 1001. The lengths given
  // with the strings keep the zero bytes that would otherwise end them.
  for (const std::string& entry : cases) {
    TestPc t;
    t.ws.compiled.clear();
    PARSER(t.pc, Text(entry), t.ws.compiled);
    EXPECT_EQ(t.ws.formulaError, 1) << toHex(entry);
    EXPECT_EQ(t.ws.msgNo, msg::kInvalidFormula) << toHex(entry);
    EXPECT_TRUE(t.ws.compiled.empty());
  }
}

// The operator codes typed directly are the operators themselves.
TEST(Parser, TypedComparisonCodesActAsOperators) {
  TestPc t;
  // The literal is split because a hex escape takes in every hex digit that follows: joined,
  // \x1DB1 would be read as one escape. Code 1D is 29, which stands for <>.
  t.ws.fmlText = std::string(
      "A1\x1D"
      "B1");
  ENCODE(t.pc);
  PARSER(t.pc);
  EXPECT_EQ(dumpCompiled(t.ws.compiled.view()), "A1 B1 <>");
}

}  // namespace
}  // namespace plix
