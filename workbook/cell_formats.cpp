// workbook/cell_formats.cpp: number formats (see cell_formats.h).
#include "workbook/cell_formats.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace plix {

// Turns a NumberLook into a number format code and reads such a code back. Writing builds one
// body, then adds a negative and an empty zero section when the look asks for them: two decimals
// with commas, dollar and paren give "$"#,##0.00;("$"#,##0.00). Reading splits the code at its
// semicolons, has plainCode separate format characters from literal text, and takes the settings
// from both. builtInFormatCode supplies a code for formats known only by number, in a form the
// reader accepts.
std::string numberFormatCode(const NumberLook& look) {
  if (look.hidden) return ";;;";
  std::string body;
  if (look.decimals == 14) {
    body = "General";
  } else if (look.decimals == 15) {
    body = "0.0000000000000E+00";
  } else {
    body = look.commas ? "#,##0" : "0";
    const int d = std::clamp(look.decimals, 0, 13);
    if (d > 0) body += "." + std::string(static_cast<size_t>(d), '0');
  }
  if (look.dollar) body = "\"$\"" + body;
  if (look.percent) body += "\"%\"";
  if (!look.paren && !look.zeroBlank) return body;
  // Once a code has a second section the minus sign is no longer added by itself, so it is spelled
  // out: zeroBlank alone with no decimals gives "0;-0;".
  const std::string negative = look.paren ? "(" + body + ")" : "-" + body;
  return body + ";" + negative + (look.zeroBlank ? ";" : "");
}

namespace {

// The code without its quoted literals, escapes and bracketed parts (colour,
// locale), upper case; the literals' text goes to *literals.
std::string plainCode(std::string_view code, std::string* literals) {
  std::string out;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') {
      const size_t end = code.find('"', i + 1);
      // A quote that is never closed runs to the end of the code.
      const size_t stop = end == std::string_view::npos ? code.size() : end;
      literals->append(code.substr(i + 1, stop - i - 1));
      i = stop;
    } else if (c == '\\' && i + 1 < code.size()) {
      *literals += code[++i];
    } else if (c == '[') {
      // Bracketed words must go, or the letters of [Red] would be taken for an exponent or a date.
      const size_t end = code.find(']', i + 1);
      const std::string_view inside =
          code.substr(i + 1, (end == std::string_view::npos ? code.size() : end) - i - 1);
      if (inside.substr(0, 1) == "$") literals->append("$");  // a currency: [$$-409], [$EUR]
      i = end == std::string_view::npos ? code.size() : end;
    } else if (c == '_' || c == '*') {
      // In "0_(" the bracket only sets a width; kept, it could pass for a negative section in
      // parentheses.
      ++i;  // a padding character follows
    } else {
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

}  // namespace

bool lookOfFormatCode(std::string_view code, NumberLook* look) {
  *look = NumberLook{};
  std::vector<std::string_view> sections;
  size_t from = 0;
  bool quoted = false;
  // The loop runs one step past the end to store the last section, so sections[0] exists even for
  // an empty code.
  for (size_t i = 0; i <= code.size(); ++i) {
    if (i < code.size() && code[i] == '"') quoted = !quoted;
    if (i == code.size() || (code[i] == ';' && !quoted)) {
      sections.push_back(code.substr(from, i - from));
      from = i + 1;
    }
  }
  // Tested before the general reading, which would take the empty sections for a floating format
  // with blank zeros and miss hidden.
  if (code == ";;;") {
    look->hidden = true;
    look->decimals = 14;
    return true;
  }
  std::string literals;
  const std::string first = plainCode(sections[0], &literals);
  // Quoted text is already gone, so the letters in 0" days" do not make a date.
  if (first.find_first_of("DMYHS") != std::string::npos &&
      first.find("GENERAL") == std::string::npos && first.find('E') == std::string::npos)
    return false;  // a date or a time
  if (first.empty() || first.find("GENERAL") != std::string::npos) {
    look->decimals = 14;
  } else if (first.find('E') != std::string::npos) {
    look->decimals = 15;
  } else {
    const size_t point = first.find('.');
    int d = 0;
    if (point != std::string::npos)
      for (size_t i = point + 1; i < first.size() && (first[i] == '0' || first[i] == '#'); ++i) ++d;
    // "#,##0.00" counts 2 and "0.0##" counts 3. The cap keeps a long code from reaching 14 or 15,
    // which stand for floating and scientific.
    look->decimals = std::min(d, 13);
  }
  look->commas = first.find(',') != std::string::npos;
  look->dollar = literals.find('$') != std::string::npos || first.find('$') != std::string::npos;
  look->percent = literals.find('%') != std::string::npos;
  if (sections.size() >= 2) {
    std::string negLiterals;
    const std::string negative = plainCode(sections[1], &negLiterals);
    look->paren = negative.find('(') != std::string::npos;
  }
  if (sections.size() >= 3) {
    std::string zeroLiterals;
    // "0;-0;" ends in an empty third section and blanks zeros; a third section holding a quoted
    // "-" shows something, so it does not.
    look->zeroBlank = plainCode(sections[2], &zeroLiterals).empty() && zeroLiterals.empty();
  }
  return true;
}

std::string builtInFormatCode(int id) {
  switch (id) {
    case 0: return "General";
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 5: return "\"$\"#,##0;(\"$\"#,##0)";
    case 6: return "\"$\"#,##0;(\"$\"#,##0)";
    case 7: return "\"$\"#,##0.00;(\"$\"#,##0.00)";
    case 8: return "\"$\"#,##0.00;(\"$\"#,##0.00)";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 12:
    case 13: return "# ?/?";
    case 37: return "#,##0;(#,##0)";
    case 38: return "#,##0;(#,##0)";
    case 39: return "#,##0.00;(#,##0.00)";
    case 40: return "#,##0.00;(#,##0.00)";
    case 48: return "##0.0E+0";
    case 49: return "@";
    default:
      // One date code serves all these numbers, since lookOfFormatCode only has to recognise a
      // date and return false.
      if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return "d/m/yy";  // dates and times
      // The caller has to test for this: lookOfFormatCode would read an empty code as floating and
      // return true.
      return {};
  }
}

}  // namespace plix
