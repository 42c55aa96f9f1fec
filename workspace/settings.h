// workspace/settings.h: the settings a profile can carry, in one table: for
// each its keyword, the workspace member it sets, how its value is written,
// its limits and its built-in value.  The start values take the built-in
// values from here (workspace/start_values.h); the profile writer and
// reader (configure/profile_writer.h, configure/profile_reader.h) write and
// read the lines in the table's order.
//
// A new setting is one row here; a setting whose line does more than store
// one value (a printer type chosen by its name, the screen's size, the
// colours of BLACK AND WHITE, the negative brackets) is marked with its Rule,
// which the reader and the writer carry out.
//
// Touches no workspace member itself: the table is constant.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "workspace/workspace.h"

namespace plix {

enum class SettingKind : uint8_t {
  kFlag,         // the keyword alone: the member holds `value`
  kNumber,       // keyword and a number in lo..hi
  kPrintNumber,  // the same, with the option letter `value` kept in printOptions
  kOption,       // the keyword alone: the option letter `value` in printOptions
  kText,         // keyword, blank, the text as it stands (blanks kept)
  kColour,       // keyword, blank, "<colour> ON <colour>"
  kCharacter,    // keyword, blank, "[code]", the code in lo..hi
  kTranslation,  // keyword, blank, "[code] TO text", the code in 1..hi, into
                 // the key table (value 0) or the print table (value 1)
};

// What a line does besides storing its value; the reader and the writer
// know each.
enum class SettingRule : uint8_t {
  kNone,
  kPrinterName,    // reading a known printer's name sets its control strings
  kScreenLayout,   // read in upper case, only one of the known layouts
  kScreenLines,    // noted as given (the host fits the screen to it)
  kScreenWidth,    // sets scrWidth as well, and is noted as given
  kBlackAndWhite,  // the five colours of a monochrome screen at once; the
                   // colours without `follows` are not written beside it
  kBrackets,       // two characters into negOpen and negClose
};

struct Setting {
  std::string_view keyword;  // as written; read without regard to case
  SettingKind kind;
  int16_t Workspace::*number = nullptr;  // the member of a number, flag, colour or character
  Text Workspace::*text = nullptr;       // the member of a text
  int16_t value = 0;    // kFlag: what the keyword stands for; kPrintNumber, kOption: the letter
  int lo = 0, hi = 0;   // the range of a number or character code
  int16_t builtIn = 0;  // the built-in value of `number`; a flag's line is
                        // written while the member is not built-in when
                        // `unlessBuiltIn`, else while it holds `value`
  std::string_view builtInText = {};  // the built-in value of `text`
  bool unlessBuiltIn = false;
  // A colour that takes another's value unless its line is given (and is
  // written only when it differs from that one).
  int16_t Workspace::*follows = nullptr;
  SettingRule rule = SettingRule::kNone;
};

// The colours BLACK AND WHITE stands for.
struct SettingValue {
  int16_t Workspace::*member;
  int16_t value;
};
inline constexpr SettingValue kBlackAndWhiteColours[] = {
    {&Workspace::borderColor, 112}, {&Workspace::displayColor, 7},  {&Workspace::messageColor, 7},
    {&Workspace::entryColor, 7},    {&Workspace::cursorColor, 112},
};

// Every setting, in the order of the profile's lines.
std::span<const Setting> profileSettings();

// Sets every member of the table to its built-in value (a flag's member is
// set by the number row or the start values).
void fillBuiltInSettings(Workspace& ws);

}  // namespace plix
