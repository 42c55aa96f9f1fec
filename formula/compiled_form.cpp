// formula/compiled_form.cpp: priorities, constant tokens and the layout reader.
#include "formula/compiled_form.h"

namespace plix::fml {

int operatorPriority(uint8_t code) {
  switch (code) {
    case kPower: return 1;
    case kTimes:
    case kDivide: return 2;
    case kMod: return 3;
    case kPlus:
    case kMinus: return 4;
    case kEqual:
    case kLess:
    case kGreater:
    case kNotEqual:
    case kLessEqual:
    case kGreaterEqual: return 5;
    case kNot: return 6;
    case kAnd: return 7;
    case kOr: return 8;
    // A 0 sends Run::apply on to the function codes, so an operator missing here would fail its
    // formula.
    default: return 0;
  }
}

// Index 0 lies below the evaluator's lowest constant, 1, so reading it fails the formula.
std::string errorToken() { return constantToken(0); }

std::string constantToken(int k) { return referenceToken(0, k); }

int constantCount(std::string_view form) {
  if (form.empty()) return 0;
  const auto first = static_cast<uint8_t>(form[0]);
  return first == kRefMark ? 0 : first;
}

size_t programOffset(std::string_view form) {
  const int n = constantCount(form);
  // With two constants the program starts at 17, past the count byte and 16 constant bytes.
  return n == 0 ? 0 : static_cast<size_t>(kConstantBytes * n + 1);
}

}  // namespace plix::fml
