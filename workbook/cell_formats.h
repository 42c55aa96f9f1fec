// workbook/cell_formats.h: a cell's format as a workbook number format and
// back.
//
// Writing: the effective settings (the cell's own, else the sheet's default)
// become one number format: fixed decimals "0.00", commas "#,##0.00",
// currency "$" in front, the percent sign as a literal "%" behind (the value
// is not scaled, as this system shows it), parentheses as the negative
// section "(...)", zero as blank as an empty third section, floating
// "General", scientific "0.0000000000000E+00"; a hidden cell ";;;".
// Reading: the format's code (or the built-in number of a format without
// one) gives the attribute letters back: decimals from the zeros after the
// point, commas, currency (a "$" or a currency in brackets), a literal "%"
// (a bare "%", which scales the value, is not this system's percent), a
// negative section in brackets, an empty zero section, "General" floating, an
// exponent scientific, ";;;" hidden.
//
// Pure text functions: no workspace.
#pragma once

#include <string>
#include <string_view>

namespace plix {

// The settings a number format carries, as this system holds them.
struct NumberLook {
  int decimals = 2;  // 0..13, 14 floating, 15 scientific
  bool commas = false, dollar = false, paren = false, percent = false, zeroBlank = false,
       hidden = false;
};

std::string numberFormatCode(const NumberLook& look);

// What a format code says; false when it is a date or time format (its
// value is written as the serial number, with the sheet's defaults).
bool lookOfFormatCode(std::string_view code, NumberLook* look);

// The code of a built-in format number (0 "General", 2 "0.00", 10 "0.00%",
// 14 a date ...); empty for a number that has none.
std::string builtInFormatCode(int id);

}  // namespace plix
