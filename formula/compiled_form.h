// formula/compiled_form.h: the compiled form of a formula, the one place that
// fixes its byte layout and its codes for everything that writes or reads it
// (the formula translator, Arrange, the tools and tests that look inside).
//
// Layout of a compiled form (cellCompiled), bytes counted from 1:
//   1            n, the number of constants (1..25)       only when n >= 1
//   2 .. 8n+1    the constants, 8 bytes each, in the 8-byte decimal form,
//                constant 1 first                          only when n >= 1
//   rest         the postfix program                       always
// The program always starts with an operand token, whose first byte is
// refMark (255); a reader tells the two layouts apart by byte 1: 255 means
// no constants, any other value is n (n never reaches 255).
//
// Elements of the program:
//   reference token  refMark, column 1..255, row (16-bit, low byte first)
//   constant token   refMark, 0, index k 1..25 (16-bit): constant k above
//   operator code    1 byte, takes two operands (table below)
//   function code    1 byte, after its operands (table below)
//
// Two choices are this system's own and are made here once: AND is coded by
// "&", and less-or-equal gets 30, greater-or-equal 31.
//
// Pure byte helpers: no workspace, no errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sheet/token.h"

namespace plix::fml {

// --- Operator codes (priority 1 binds tightest; equal priority groups left) --
inline constexpr uint8_t kPower = '^';        // priority 1
inline constexpr uint8_t kTimes = '*';        // 2
inline constexpr uint8_t kDivide = '/';       // 2
inline constexpr uint8_t kMod = 92;           // 3, the backslash
inline constexpr uint8_t kPlus = '+';         // 4
inline constexpr uint8_t kMinus = '-';        // 4
inline constexpr uint8_t kEqual = '=';        // 5
inline constexpr uint8_t kLess = '<';         // 5
inline constexpr uint8_t kGreater = '>';      // 5
inline constexpr uint8_t kNotEqual = 29;      // 5, "<>" or "><"
inline constexpr uint8_t kLessEqual = 30;     // 5, "<=" or "=<"
inline constexpr uint8_t kGreaterEqual = 31;  // 5, ">=" or "=>"
inline constexpr uint8_t kNot = 126;          // 6, the tilde; left operand 0
inline constexpr uint8_t kAnd = '&';          // 7
inline constexpr uint8_t kOr = 124;           // 8, the vertical bar

// The priority of an operator code, 1..8; 0 when the byte is no operator.
int operatorPriority(uint8_t code);

// --- Function codes (the node is its operands in postfix order, then the code)
// ABS ATN COS EXP FIX INT LOG SGN SIN SQR TAN (x):   x, code 1..11
inline constexpr uint8_t kAbs = 1, kAtn = 2, kCos = 3, kExp = 4, kFix = 5, kInt = 6, kLog = 7,
                         kSgn = 8, kSin = 9, kSqr = 10, kTan = 11;
inline constexpr uint8_t kRandom = 12;  // constant 0, code
// IF c THEN a ELSE b:  c, 20, a, 21, b, 22 (20 and 21 let an evaluator skip
// the branch not taken).
inline constexpr uint8_t kIfCondition = 20;
inline constexpr uint8_t kIfThen = 21;
inline constexpr uint8_t kIfElse = 22;
inline constexpr uint8_t kRound = 129;  // x, n, code
// MIN MAX SUM COUNT AVERAGE STDEV (range): first corner, last corner, code.
// The corners are reference tokens used as range corners, not as values.
inline constexpr uint8_t kMin = 130, kMax = 131, kSum = 132, kCount = 133, kAverage = 134,
                         kStdev = 135;
inline constexpr uint8_t kNpv = 140;        // first corner, last corner, rate, code
inline constexpr uint8_t kLookup = 145;     // n, first corner, last corner, x, code
inline constexpr uint8_t kRate = 150;       // RATE / INTEREST (a, b, c): a, b, c, code
inline constexpr uint8_t kPrincipal = 151;  // PRINCIPAL / PRINCIPLE
inline constexpr uint8_t kTerm = 152;       // TERM / PERIODS
inline constexpr uint8_t kPayment = 153;    // PAYMENT

// --- Limits of one formula ----------------------------------------------------
inline constexpr int kMaxConstants = 25;
inline constexpr int kConstantBytes = 8;

// The constant token of constant k (refMark, 0, k).
std::string constantToken(int k);

// The error operand (refMark, 0, 0: constant 0, which no form holds): the
// translation of ERR, the marker a deleted reference leaves in an entry
// (formula/reference_rewrite.h).  Its value, and that of every expression
// using it, is the error marker.
std::string errorToken();

// --- Reading a compiled form ----------------------------------------------------
// The number of constants at the front (0 when byte 1 is refMark or the form
// is empty).
int constantCount(std::string_view form);
// Where the postfix program begins, 0-based: 0, or 8n + 1.
size_t programOffset(std::string_view form);

}  // namespace plix::fml
