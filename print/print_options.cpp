// print/print_options.cpp: readPrintOptions (see print_options.h).
#include "print/print_options.h"

namespace plix {

// Starts from a cleared set and turns on one flag per letter, so repeats and order do not matter;
// an empty answer succeeds with no flags.
bool readPrintOptions(std::string_view answer, PrintOptionSet* out) {
  *out = PrintOptionSet{};
  for (char raw : answer) {
    // Lower case lies 32 above upper case: 'd' (100) becomes 'D' (68).
    const char c = (raw >= 'a' && raw <= 'z') ? static_cast<char>(raw - 32) : raw;
    switch (c) {
      case ' ': break;
      case 'D': out->doubleSpace = true; break;
      case 'P': out->pause = true; break;
      case 'C': out->cellList = true; break;
      case 'S': out->setup = true; break;
      case 'B': out->border = true; break;
      case 'O': out->offset = true; break;
      case 'M': out->copies = true; break;
      case 'T': out->topMargin = true; break;
      case 'H': out->heading = true; break;
      case 'F': out->footing = true; break;
      // With "DX", doubleSpace is already set when X ends the scan.
      default: return false;
    }
  }
  return true;
}

}  // namespace plix
