// The printer types' control strings as Configure stores them in the
// workspace, for the printout's tests.
#pragma once

#include <string>

#include "devices/devices.h"

namespace plix {

// The printer-type functions fill PrinterCodes by position, so their strings must stay in the
// order of the struct's fields. A literal is split after \x1b where the next character is a hex
// digit, such as 2 or E, because the escape would otherwise swallow it. Trailing blanks, as in the
// Epson name, are part of the string.
inline PrinterCodes epsonCodes() {
  return {"Epson  ",
          "\x1bP\x12",
          "\x1bM",
          "\x1bP\x0f",
          "\x1b"
          "2",
          "\x1b"
          "0"};
}
inline PrinterCodes proprinterCodes() {
  return {"Proprinter",
          "\x12",
          "\x1b:",
          "\x12\x0f",
          "\x1b"
          "2",
          "\x1b"
          "0"};
}
inline PrinterCodes okidataCodes() {
  return {"Okidata",
          "\x1e",
          "\x1c",
          "\x1d",
          "\x1b"
          "6",
          "\x1b"
          "8"};
}
inline PrinterCodes mpiCodes() {
  return {"MPI    ",
          "\x1b^",
          "\x1b]",
          "\x1b_",
          "\x1b"
          "2",
          "\x1b"
          "0"};
}
inline PrinterCodes toshibaCodes() {
  return {"Toshiba",
          "\x1b*2\x1b"
          "E12",
          "\x1b*1\x1b"
          "E10",
          "\x1b*0\x1b[\x1b"
          "E12",
          "\x1bL08",
          "\x1bL06"};
}
// Epson's strings under another name.
inline PrinterCodes namedCodes(std::string name) {
  PrinterCodes c = epsonCodes();
  // Only the name changes; the control strings stay those of epsonCodes.
  c.name = std::move(name);
  return c;
}

}  // namespace plix
