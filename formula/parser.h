// formula/parser.h: PARSER, the formula translator.  It turns the entry text
// of a formula, in the encoded form that ENCODE leaves (sheet/encode.h), into
// its compiled form (formula/compiled_form.h).
//
// The language: numbers (digits, ".", an exponent after "E"), reference
// tokens, the operators + - * / ^ % = < > (with <= =< >= => <> ><), the
// words " MOD ", " AND ", " OR ", " NOT " (NOT also opening an expression)
// and their characters \ & | ~, brackets, the functions ABS ATN COS EXP FIX
// INT LOG SGN SIN SQR TAN, RANDOM, ROUND(x,n), MIN MAX SUM COUNT AVERAGE
// STDEV (range), NPV(rate,range), LOOKUP(x,range[,n]), RATE/INTEREST,
// PRINCIPAL/PRINCIPLE, TERM/PERIODS, PAYMENT (a,b,c), and IF c THEN a ELSE b
// (also IF(c,a,b), ELSE optional, nested).  A leading sign or NOT gets a left
// operand 0; "a % b" is "a*100/b".
//
// Reads:  keepCompiled, encIsConst, trueValue, falseValue.
// Writes: formulaError, msgNo (only when a formula is refused),
//         refOutOfRange (reset; set for a number too large), encIsConst
//         (cleared by an operator, a bracket or a function, and by the
//         constant check), recBuf (bytes 1..8n: the constants, as scratch),
//         and the compiled argument.
// On failure: a refused formula leaves formulaError true, compiled empty and
//         msgNo one of msg::kInvalidFormula (any other fault; a table limit
//         exceeded), kRangeFunctionNeedsRange, kRangeCornersOrder (also a
//         LOOKUP range not one row or column), kNpvLookupRangeShape and
//         kBracketsDoNotMatch; a number too large for the decimal form
//         leaves refOutOfRange true and compiled empty.  A PlixError inside
//         (none is expected) is trapped: errCode/errLine set, ERROR called.
#pragma once

#include "base/text.h"

namespace plix {

struct Pc;

// Translates text (the caller passes cellText) into compiled (the caller
// passes cellCompiled).  An empty text changes nothing.  When compiled is
// not empty on entry no translation is made: only the constant check runs
// (with keepCompiled false and encIsConst true, encIsConst becomes false
// unless the first constant equals the magnitude of the number read from the
// whole text).
// REQUIRES: compiled is empty when a translation is wanted; &text != &compiled.
void PARSER(Pc& pc, const Text& text, Text& compiled);

// The same for fmlText, into the workspace's compiled member (emptied first).
void PARSER(Pc& pc);

}  // namespace plix
