// configure/printer_choice.h: the five printer types (their names and the
// control strings the Print command sends for 10, 12 and 17 characters per
// inch and 6 and 8 lines per inch) and the Printer entry of the Configure
// menu.  The profile reader (configure/profile_reader.h) sets the control strings
// of a type when a profile names it.
//
// Reads:  the key codes.
// Writes: printerName, cpi10Code, cpi12Code, cpi17Code, lpi6Code, lpi8Code;
//         pathWord, pathDepth, msgNo, the entry and message rows.
// On failure: the screen and keyboard routines trap their own errors; a
//         type is set whole or not at all.
#pragma once

#include <span>
#include <string_view>

#include "machine/pc.h"

namespace plix {

struct PrinterType {
  char key;               // E, P, O, M, T
  std::string_view name;  // printerName, blanks kept ("Epson  ", "MPI    ")
  std::string_view cpi10, cpi12, cpi17, lpi6, lpi8;  // the control strings' bytes
};

std::span<const PrinterType> printerTypes();

// Sets printerName and the five control strings of type t.
void setPrinterType(Workspace& ws, const PrinterType& t);

// The type whose name is `name` (exactly, blanks included), or null.
const PrinterType* printerTypeNamed(std::string_view name);

// The Printer entry: message 89, then E, P, O, M or T sets the type; Escape,
// the back key or Enter leave it unchanged.  Returns for the menu.
void printerEntry(Pc& pc);

}  // namespace plix
