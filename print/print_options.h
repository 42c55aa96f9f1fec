// print/print_options.h: the option letters of Print (printOptions) and the
// area a print covers.  Pure helpers: no workspace, no errors.
//
//   D  double spacing: a line end after every printed sheet line
//   P  pause between pages instead of ejecting them, and no final eject
//   C  a listing of the cells instead of a picture of the sheet
//   S  ask for printer setup keys
//   B  border: row numbers, and a line of column letters on every page
//   O  ask for the offset;  M  ask for copies;  T  ask for the top margin
//   H  heading rows on every page;  F  footing rows on every page
#pragma once

#include <string_view>

namespace plix {

struct PrintOptionSet {
  bool doubleSpace = false;  // D
  bool pause = false;        // P
  bool cellList = false;     // C
  bool setup = false;        // S
  bool border = false;       // B
  bool offset = false;       // O
  bool copies = false;       // M
  bool topMargin = false;    // T
  bool heading = false;      // H
  bool footing = false;      // F
};

// Reads an options answer: every option letter (in either case) is noted, as
// often as it comes, and blanks are allowed between them.  False when
// anything else is there; *out is then what was read up to it.
bool readPrintOptions(std::string_view answer, PrintOptionSet* out);

// The cells a print covers, first corner not after the last.
struct PrintArea {
  int col1 = 1, row1 = 1, col2 = 1, row2 = 1;
};

}  // namespace plix
