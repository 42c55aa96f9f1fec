// printout/printer_family.h: the control codes that each printer type of the
// Configure Printer entry understands besides its pitch and line-spacing
// strings: emphasis (bold, double strike, underline, double width,
// condensed), a reset, and the codes with parameters whose bytes must not be
// printed (margins, tabs, bit images).  The renderer (printout/page_render.h)
// looks a code up here after the workspace's own strings.
//
// The type is known by its name (the Configure names, the built-in "EPSON",
// in any case, blanks ignored); a name of no known type is taken for the
// Epson, whose codes most printers of the time understood.
//
// Reads and writes no workspace member; nothing here fails.
#pragma once

#include <span>
#include <string_view>

namespace plix {

enum class PrinterFamily { kEpson, kProprinter, kOkidata, kMpi, kToshiba };

// What a control code does.  The codes marked (n) act on their first
// parameter byte.
enum class CodeEffect {
  kDrop,  // understood, but nothing a page shows: dropped and counted
  kBoldOn,
  kBoldOff,
  kStrikeOn,  // double strike, drawn bold
  kStrikeOff,
  kBoldAndStrikeOff,
  kUnderline,  // (n) on when n is 1 or '1', off when 0 or '0'
  kUnderlineOn,
  kUnderlineOff,
  kWide,  // (n) double width on or off, as kUnderline
  kWideOn,
  kWideOff,
  kWideLineOn,  // double width up to the end of the line
  kWideLineOff,
  kCondensedOn,
  kCondensedOff,
  kMasterSelect,    // (n) Epson's bits: 1 elite, 4 condensed, 8 bold, 16 double
                    // strike, 32 double width, 128 underline
  kPitch,           // value characters per inch; condensed ends
  kSpacing,         // value lines per inch
  kCharSpacing120,  // (n n) two digits: characters n/120 inch apart
  kLineSpacing48,   // (n n) two digits: lines n/48 inch apart
  kPrintNext,       // (n) the parameter is printed as a character
  kReset,           // the printer's start state: 10 cpi, 6 lpi, no emphasis
};

// How many parameter bytes follow a code's own bytes.
enum class CodeParams {
  kFixed,       // `count` bytes
  kImage,       // two bytes n1 n2, then n1 + 256 * n2 bytes of dots
  kEpsonImage,  // a mode m and n1 n2, then n1 + 256 * n2 columns of 1 or 3 bytes
  kUntilNul,    // bytes up to a NUL (at most 33, a tab list)
  kPageLength,  // one byte; 0 means a second byte follows
};

struct ControlCode {
  std::string_view bytes;  // the code as sent, parameters excluded
  CodeEffect effect;
  double value = 0;  // kPitch, kSpacing
  CodeParams params = CodeParams::kFixed;
  int count = 0;  // kFixed: the parameter bytes
};

// The family a printer type's name stands for.
PrinterFamily printerFamilyNamed(std::string_view name);

// The family's codes, in no order: where several match, the longest counts.
std::span<const ControlCode> familyCodes(PrinterFamily family);

// True when the family's pitch strings also end double width (the Okidata's
// pitch bytes do).
bool pitchEndsWide(PrinterFamily family);

}  // namespace plix
