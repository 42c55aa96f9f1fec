// Bad input: any text of up to 100 characters either compiles to a well
// formed compiled form or is refused with one of the translator's messages
// (or refOutOfRange); nothing is trapped as an error, nothing hangs.  Random
// texts with fixed seeds: arbitrary bytes, printable characters, and soups
// of the language's own pieces (which reach the deeper rules).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "formula/parser.h"
#include "sheet/encode.h"
#include "tests/formula/formula_support.h"
#include "tests/support/test_pc.h"
#include "ui/message_numbers.h"

namespace plix {
namespace {

// Feeds thousands of random texts to the formula translator and judges what comes out. Each test
// draws its texts from a seeded generator and hands them to its own Checker, which runs ENCODE and
// PARSER, or PARSER alone, and then compares the flags with the compiled form left behind. A
// failed assertion ends only the method it stands in, so the tests look for one after each round.
// Pieces of this table are drawn with equal chance, so the brackets and the space, listed twice,
// come up twice as often as the others.
constexpr const char* kPieces[] = {"A1",
                                   "B22",
                                   "IU9",
                                   "AA10",
                                   "1",
                                   "2.5",
                                   "1E5",
                                   "1E",
                                   ".",
                                   "0",
                                   "99999999999999999",
                                   "1E99",
                                   "+",
                                   "-",
                                   "*",
                                   "/",
                                   "^",
                                   "%",
                                   "=",
                                   "<",
                                   ">",
                                   "<>",
                                   "<=",
                                   ">=",
                                   "(",
                                   ")",
                                   "(",
                                   ")",
                                   ",",
                                   ":",
                                   " ",
                                   " ",
                                   " MOD ",
                                   " AND ",
                                   " OR ",
                                   " NOT ",
                                   "NOT ",
                                   "IF ",
                                   "IF(",
                                   " THEN ",
                                   " ELSE ",
                                   "SUM(",
                                   "MIN(",
                                   "COUNT(",
                                   "AVERAGE(",
                                   "NPV(",
                                   "LOOKUP(",
                                   "ABS(",
                                   "LOG(",
                                   "INT(",
                                   "ROUND(",
                                   "RATE(",
                                   "PRINCIPLE(",
                                   "PERIODS(",
                                   "PAYMENT(",
                                   "RANDOM",
                                   "A1:B3",
                                   "A1.A5",
                                   "B3:A1",
                                   "PAGE",
                                   "\\",
                                   "~",
                                   "|",
                                   "&",
                                   "x",
                                   "\x01",
                                   "\x14",
                                   "\xFF"};

// One instance, with one workspace, lives through all rounds of a test. State left by one text is
// therefore still there for the next, which is why entry and raw clear the error code and the
// compiled form first.
class Checker {
 public:
  Checker() {
    // ENCODE's own error (PAGE(n) too large) makes the error routine wait
    // for ENTER.
    for (int i = 0; i < 4; ++i) t_.keyboard.pushChar(13);
  }

  // ENCODE then PARSER, as the host does.
  void entry(const std::string& text) {
    Workspace& ws = t_.ws;
    ws.errCode = 0;
    ws.fmlText = text;
    ENCODE(t_.pc);
    if (ws.errCode != 0) {
      ws.errCode = 0;
      // Replaces the ENTER that the error routine took, so the few keys pushed at the start last
      // through thousands of rounds.
      t_.keyboard.pushChar(13);
      return;
    }
    // ENCODE has already refused the text, so PARSER is not run and the text counts as neither
    // compiled nor refused.
    if (isTrue(ws, ws.refOutOfRange)) return;
    // verify demands an empty form after a refusal, so nothing from an earlier text may remain
    // here.
    ws.compiled.clear();
    PARSER(t_.pc);
    verify(text);
  }

  // PARSER on the raw bytes, as Load may pass a stored text.
  void raw(const std::string& text) {
    Workspace& ws = t_.ws;
    ws.errCode = 0;
    ws.compiled.clear();
    PARSER(t_.pc, Text(text), ws.compiled);
    verify(text);
  }

  // Outcomes summed over entry and raw, so one text can add two. References out of range and
  // errors in ENCODE add to neither.
  int compiled = 0, refused = 0;

 private:
  // Expects errCode to have been cleared before PARSER ran, so that a nonzero value can only come
  // from this text.
  void verify(const std::string& text) {
    const Workspace& ws = t_.ws;
    ASSERT_EQ(ws.errCode, 0) << printable(text);
    if (isTrue(ws, ws.formulaError)) {
      const int m = ws.msgNo;
      ASSERT_TRUE(m == msg::kInvalidFormula ||
                  (m >= msg::kRangeFunctionNeedsRange && m <= msg::kBracketsDoNotMatch))
          << printable(text) << " msgNo " << m;
      ASSERT_TRUE(ws.compiled.empty()) << printable(text);
      ++refused;
    } else if (isTrue(ws, ws.refOutOfRange)) {
      ASSERT_TRUE(ws.compiled.empty()) << printable(text);
    } else {
      // Stricter than the isTrue test above: the flag must be exactly 0, not just something other
      // than true.
      ASSERT_EQ(ws.formulaError, 0);
      ASSERT_EQ(testing::checkCompiled(ws.compiled.view()), "")
          << printable(text) << " -> " << testing::dumpCompiled(ws.compiled.view());
      ++compiled;
    }
  }

  static std::string printable(const std::string& s) {
    std::string out = "\"";
    // The unsigned type keeps bytes from 128 up positive; a negative value would index outside the
    // digit string below.
    for (unsigned char c : s) {
      if (c >= 32 && c < 127) {
        out += static_cast<char>(c);
      } else {
        // The high four bits give the first digit and the low four the second: byte 20 gives 1 and
        // 4, shown as \x14.
        out += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
      }
    }
    return out + "\"";
  }

  TestPc t_;
};

TEST(BadInput, ArbitraryBytes) {
  // The seed makes a run repeatable, but the standard leaves the distributions' method to the
  // library, so another library may draw different texts.
  std::mt19937 rng(7);
  Checker check;
  for (int round = 0; round < 3000; ++round) {
    // Both bounds are included, so the empty text is tried too.
    std::string text(std::uniform_int_distribution<size_t>(0, 100)(rng), '\0');
    // Drawn as int because the standard does not allow a character type for this distribution.
    for (char& c : text) c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
    check.entry(text);
    check.raw(text);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(BadInput, PrintableCharacters) {
  std::mt19937 rng(11);
  static const std::string kAlphabet =
      "0123456789.+-*/^%=<>(),: ABCDEFGHIJKLMNOPQRSTUVWXYZ\\~|&abc\"$#!";
  Checker check;
  for (int round = 0; round < 3000; ++round) {
    std::string text(std::uniform_int_distribution<size_t>(1, 100)(rng), ' ');
    for (char& c : text)
      c = kAlphabet[std::uniform_int_distribution<size_t>(0, kAlphabet.size() - 1)(rng)];
    check.entry(text);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(BadInput, SoupsOfTheLanguage) {
  std::mt19937 rng(13);
  const size_t pieces = sizeof kPieces / sizeof kPieces[0];
  Checker check;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int n = std::uniform_int_distribution<int>(1, 24)(rng);
    // The length is tested before a piece is added, so the last one may run past 100.
    for (int i = 0; i < n && text.size() < 100; ++i)
      text += kPieces[std::uniform_int_distribution<size_t>(0, pieces - 1)(rng)];
    // May cut the last piece short: PRINCIPLE( added at length 95 makes 105, and only PRINC is
    // kept.
    if (text.size() > 100) text.resize(100);
    check.entry(text);
    check.raw(text);
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The soups must reach both outcomes, or they test little.
  EXPECT_GT(check.compiled, 100);
  EXPECT_GT(check.refused, 100);
}

}  // namespace
}  // namespace plix
