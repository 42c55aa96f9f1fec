// printout/printer_family.cpp: the printer types' control codes (see
// printer_family.h).
#include "printout/printer_family.h"

#include <cctype>
#include <string>

namespace plix {
namespace {

using namespace std::string_view_literals;
using E = CodeEffect;
using P = CodeParams;

// The codes that the Epson's and the MPI's escape language shares with
// many printers of the time (the MPI's pitch codes come from the workspace).
// clang-format off
constexpr ControlCode kEpson[] = {
    {"\x1b" "E"sv, E::kBoldOn},
    {"\x1b" "F"sv, E::kBoldOff},
    {"\x1b" "G"sv, E::kStrikeOn},
    {"\x1b" "H"sv, E::kStrikeOff},
    {"\x1b-"sv, E::kUnderline, 0, P::kFixed, 1},
    {"\x1bW"sv, E::kWide, 0, P::kFixed, 1},
    {"\x0e"sv, E::kWideLineOn},
    {"\x1b\x0e"sv, E::kWideLineOn},
    {"\x14"sv, E::kWideLineOff},
    {"\x0f"sv, E::kCondensedOn},
    {"\x1b\x0f"sv, E::kCondensedOn},
    {"\x12"sv, E::kCondensedOff},
    {"\x1b!"sv, E::kMasterSelect, 0, P::kFixed, 1},
    {"\x1b@"sv, E::kReset},
    {"\x1bP"sv, E::kPitch, 10},
    {"\x1bM"sv, E::kPitch, 12},
    {"\x1b" "0"sv, E::kSpacing, 8},
    {"\x1b" "1"sv, E::kSpacing, 72.0 / 7},
    {"\x1b" "2"sv, E::kSpacing, 6},
    // Understood, nothing to show: line spacing in other units, margins,
    // page length, tabs, character sets, italics, bit images.
    {"\x1b" "A"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1b" "3"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1b" "J"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1bj"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1bQ"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1bl"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1bN"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1bS"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1bx"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1bk"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1bp"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1bU"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1bR"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1bt"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1br"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1b$"sv, E::kDrop, 0, P::kFixed, 2},
    {"\x1b\\"sv, E::kDrop, 0, P::kFixed, 2},
    {"\x1b" "C"sv, E::kDrop, 0, P::kPageLength},
    {"\x1b" "D"sv, E::kDrop, 0, P::kUntilNul},
    {"\x1b" "B"sv, E::kDrop, 0, P::kUntilNul},
    {"\x1bK"sv, E::kDrop, 0, P::kImage},
    {"\x1bL"sv, E::kDrop, 0, P::kImage},
    {"\x1bY"sv, E::kDrop, 0, P::kImage},
    {"\x1bZ"sv, E::kDrop, 0, P::kImage},
    {"\x1b*"sv, E::kDrop, 0, P::kEpsonImage},
};

// The IBM Proprinter: DC2 is its 10 cpi, ESC : its 12, ESC ^ prints the
// next byte as a character.
constexpr ControlCode kProprinter[] = {
    {"\x1b" "E"sv, E::kBoldOn},
    {"\x1b" "F"sv, E::kBoldOff},
    {"\x1b" "G"sv, E::kStrikeOn},
    {"\x1b" "H"sv, E::kStrikeOff},
    {"\x1b-"sv, E::kUnderline, 0, P::kFixed, 1},
    {"\x1bW"sv, E::kWide, 0, P::kFixed, 1},
    {"\x0e"sv, E::kWideLineOn},
    {"\x14"sv, E::kWideLineOff},
    {"\x0f"sv, E::kCondensedOn},
    {"\x12"sv, E::kPitch, 10},
    {"\x1b:"sv, E::kPitch, 12},
    {"\x1b" "0"sv, E::kSpacing, 8},
    {"\x1b" "1"sv, E::kSpacing, 72.0 / 7},
    {"\x1b" "2"sv, E::kSpacing, 6},
    {"\x1b^"sv, E::kPrintNext, 0, P::kFixed, 1},
    {"\x1b" "A"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1b" "3"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1b" "J"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1bN"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1b" "5"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1b_"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1bU"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1bS"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1bX"sv, E::kDrop, 0, P::kFixed, 2},
    {"\x1b" "C"sv, E::kDrop, 0, P::kPageLength},
    {"\x1b" "D"sv, E::kDrop, 0, P::kUntilNul},
    {"\x1b" "B"sv, E::kDrop, 0, P::kUntilNul},
    {"\x1bK"sv, E::kDrop, 0, P::kImage},
    {"\x1bL"sv, E::kDrop, 0, P::kImage},
    {"\x1bY"sv, E::kDrop, 0, P::kImage},
    {"\x1bZ"sv, E::kDrop, 0, P::kImage},
    {"\x1b\\"sv, E::kDrop, 0, P::kImage},
};

// The Okidata in its own mode: single bytes for the pitch (RS 10, FS 12,
// GS 17) and US for double width, which a pitch byte ends.
constexpr ControlCode kOkidata[] = {
    {"\x1e"sv, E::kPitch, 10},
    {"\x1c"sv, E::kPitch, 12},
    {"\x1d"sv, E::kPitch, 17},
    {"\x1f"sv, E::kWideOn},
    {"\x1b" "C"sv, E::kUnderlineOn},
    {"\x1b" "D"sv, E::kUnderlineOff},
    {"\x1b" "H"sv, E::kBoldOn},
    {"\x1bT"sv, E::kStrikeOn},
    {"\x1bI"sv, E::kBoldAndStrikeOff},
    {"\x1b" "6"sv, E::kSpacing, 6},
    {"\x1b" "8"sv, E::kSpacing, 8},
    {"\x1b%9"sv, E::kDrop, 0, P::kFixed, 1},
};

// The Toshiba: ESC E nn sets the character spacing and ESC L nn the line
// spacing (in 120ths and 48ths of an inch), ESC * n picks a font; so ESC E
// is no bold here.
constexpr ControlCode kToshiba[] = {
    {"\x1b" "E"sv, E::kCharSpacing120, 0, P::kFixed, 2},
    {"\x1bL"sv, E::kLineSpacing48, 0, P::kFixed, 2},
    {"\x1b*"sv, E::kDrop, 0, P::kFixed, 1},
    {"\x1b["sv, E::kDrop},
    {"\x1b!"sv, E::kBoldOn},
    {"\x1b\""sv, E::kBoldOff},
    {"\x1bI"sv, E::kUnderlineOn},
    {"\x1bJ"sv, E::kUnderlineOff},
    {"\x0e"sv, E::kWideLineOn},
    {"\x14"sv, E::kWideLineOff},
};
// clang-format on

}  // namespace

PrinterFamily printerFamilyNamed(std::string_view name) {
  std::string key;
  for (char c : name)
    if (c != ' ') key.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  if (key == "PROPRINTER") return PrinterFamily::kProprinter;
  if (key == "OKIDATA") return PrinterFamily::kOkidata;
  if (key == "MPI") return PrinterFamily::kMpi;
  if (key == "TOSHIBA") return PrinterFamily::kToshiba;
  return PrinterFamily::kEpson;
}

std::span<const ControlCode> familyCodes(PrinterFamily family) {
  switch (family) {
    case PrinterFamily::kProprinter: return kProprinter;
    case PrinterFamily::kOkidata: return kOkidata;
    case PrinterFamily::kToshiba: return kToshiba;
    case PrinterFamily::kEpson:
    case PrinterFamily::kMpi: break;
  }
  return kEpson;
}

bool pitchEndsWide(PrinterFamily family) { return family == PrinterFamily::kOkidata; }

}  // namespace plix
