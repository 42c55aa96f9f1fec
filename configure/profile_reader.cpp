// configure/profile_reader.cpp: reading a profile's lines (see profile_reader.h).
#include "configure/profile_reader.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/text.h"
#include "configure/colours.h"
#include "configure/matrix.h"
#include "configure/printer_choice.h"
#include "configure/screen_settings.h"
#include "workspace/settings.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

// What one applyProfile call shares among its helpers. It holds references, so it must not outlive
// the workspace or the result it was built on.
struct Reading {
  Workspace& ws;
  ProfileResult& result;
  // The colours that follow others (HELP COLOR, PROTECT COLOR) given by a line.
  std::vector<int16_t Workspace::*> given;
};

// An integer with blanks around it; nothing else.
std::optional<int> readNumber(std::string_view s) {
  // A sign must touch its digits: " -5 " gives -5, while "- 5" and a lone "-" are refused.
  s = trimBlanks(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  long n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
    // Testing after each digit keeps n from overflowing however long the line is: it is at most
    // 32767 before a digit is added, so it never passes 327679. The result lies between -32767 and
    // 32767 and fits the int16_t members it is stored in.
    if (n > 32767) return std::nullopt;
  }
  return static_cast<int>(negative ? -n : n);
}

bool inRange(int n, int lo, int hi) { return n >= lo && n <= hi; }

void addOption(Workspace& ws, char letter) {
  // A letter already present in either case is not added again, so a repeated line leaves the
  // options as they are. The letter passed in must be a capital, because only the stored side is
  // raised.
  for (uint8_t c : ws.printOptions.view())
    if (toUpperAscii(static_cast<char>(c)) == letter) return;
  ws.printOptions.append(letter);
}

// "[code] TO text" into the first free entry of a translation table.
bool translation(int16_t* codes, Text* texts, int maxCode, std::string_view rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);  // the text keeps its blanks
  if (rest.empty() || rest.front() != '[') return false;
  const size_t close = rest.find(']');
  if (close == std::string_view::npos) return false;
  // The code ends at the first "]", so brackets later in the line belong to the text: "[5] TO
  // [13]" gives code 5 and the text "[13]".
  const std::optional<int> code = readNumber(rest.substr(1, close - 1));
  if (!code || !inRange(*code, 1, maxCode)) return false;
  std::string_view after = rest.substr(close + 1);
  while (!after.empty() && after.front() == ' ') after.remove_prefix(1);
  if (upperAscii(after.substr(0, 2)) != "TO") return false;
  after.remove_prefix(2);
  // Exactly one blank after TO is the separator, and further blanks are part of the text. "[5] TO"
  // alone stores an empty text, and "[5] TOP" is refused.
  if (!after.empty()) {
    if (after.front() != ' ') return false;
    after.remove_prefix(1);
  }
  // Slots count from 1 and a code of 0 marks a free one. The table is touched only here, after
  // every check on the line, so a refused line leaves it unchanged. A code given twice takes two
  // slots.
  for (int i = 1; i <= kTransSlots; ++i) {
    if (codes[i] != 0) continue;
    codes[i] = static_cast<int16_t>(*code);
    texts[i] = after;
    return true;
  }
  return false;  // the table is full
}

// Stores a number of the setting's kind (its range checked by the caller).
void storeNumber(Reading& r, const Setting& s, int n) {
  Workspace& ws = r.ws;
  ws.*s.number = static_cast<int16_t>(n);
  switch (s.rule) {
    case SettingRule::kScreenLines: r.result.setLines = true; break;
    case SettingRule::kScreenWidth:
      ws.scrWidth = static_cast<int16_t>(n);
      r.result.setWidth = true;
      break;
    default: break;
  }
  // For a print number, value is not a number but the option letter that goes with it. Giving the
  // number therefore switches the option on as well.
  if (s.kind == SettingKind::kPrintNumber) addOption(ws, static_cast<char>(s.value));
}

// Stores a text of the setting; false when the setting refuses it.
bool storeText(Reading& r, const Setting& s, std::string_view t) {
  Workspace& ws = r.ws;
  switch (s.rule) {
    case SettingRule::kScreenLayout: {
      const std::string order = upperAscii(trimBlanks(t));
      if (!isLayoutOrder(order)) return false;
      ws.layoutOrder = order;
      return true;
    }
    case SettingRule::kBrackets:
      if (t.size() != 2) return false;
      ws.negOpen = static_cast<uint8_t>(t[0]);
      ws.negClose = static_cast<uint8_t>(t[1]);
      return true;
    case SettingRule::kPrinterName:
      ws.printerName = t;
      // The lookup uses the name as the workspace holds it. A name that is not in the table is
      // still kept, and the control strings then stay as they were.
      if (const PrinterType* type = printerTypeNamed(ws.printerName.view()))
        setPrinterType(ws, *type);
      return true;
    default: ws.*s.text = t; return true;
  }
}

// The value behind a keyword of its kind; false when the line does not have
// that shape (the keyword only begins a longer word, say) or the value is
// out of range.
bool readLine(Reading& r, const Setting& s, std::string_view rest) {
  Workspace& ws = r.ws;
  switch (s.kind) {
    case SettingKind::kFlag:
      if (!trimBlanks(rest).empty()) return false;
      if (s.rule == SettingRule::kBlackAndWhite)
        for (const SettingValue& c : kBlackAndWhiteColours) ws.*c.member = c.value;
      else
        ws.*s.number = s.value;
      return true;
    case SettingKind::kOption:
      if (!trimBlanks(rest).empty()) return false;
      addOption(ws, static_cast<char>(s.value));
      return true;
    case SettingKind::kNumber:
    case SettingKind::kPrintNumber: {
      // A minus sign may touch the keyword because profileNumber writes negative values without a
      // blank. After a keyword, " 100" and "-3" pass, but "100" directly against it does not.
      if (!rest.empty() && rest.front() != ' ' && rest.front() != '-' && rest.front() != '+')
        return false;
      const std::optional<int> n = readNumber(rest);
      if (!n || !inRange(*n, s.lo, s.hi)) return false;
      storeNumber(r, s, *n);
      return true;
    }
    case SettingKind::kText:
      // A keyword with nothing after it stands for an empty text, which storeText may still
      // refuse, as it does for brackets. Otherwise one blank is dropped and the rest is kept as it
      // is.
      if (rest.empty()) return storeText(r, s, {});
      if (rest.front() != ' ') return false;
      return storeText(r, s, rest.substr(1));
    case SettingKind::kColour: {
      const int attribute = attributeOfText(trimBlanks(rest));
      if (attribute <= 0) return false;
      ws.*s.number = static_cast<int16_t>(attribute);
      // Noted so that the last step of applyProfile does not overwrite this colour with the one it
      // follows.
      if (s.follows) r.given.push_back(s.number);
      return true;
    }
    case SettingKind::kCharacter: {
      const std::string_view v = trimBlanks(rest);
      // The size test comes first: it keeps front and back off an empty view and stops size() - 2
      // from wrapping around. Blanks inside the brackets are allowed, as the writer puts one
      // before a positive code: "[ 5]".
      if (v.size() < 2 || v.front() != '[' || v.back() != ']') return false;
      const std::optional<int> n = readNumber(v.substr(1, v.size() - 2));
      if (!n || !inRange(*n, s.lo, s.hi)) return false;
      ws.*s.number = static_cast<int16_t>(*n);
      return true;
    }
    case SettingKind::kTranslation:
      if (!rest.empty() && rest.front() != ' ') return false;
      return s.value == 0 ? translation(ws.keyTransCode, ws.keyTransText, s.hi, rest)
                          : translation(ws.printTransCode, ws.printTransText, s.hi, rest);
  }
  return false;
}

// The line is the longest keyword's that begins it (TRANSLATE PRINT, not
// TRANSLATE).
bool applyLine(Reading& r, std::string_view line) {
  // The capitals serve only to find the keyword. The value is cut from the line itself, so texts
  // keep their case; this relies on both strings having the same length.
  const std::string upper = upperAscii(line);
  if (upper.rfind("PROMPT", 0) == 0 && (upper.size() == 6 || upper[6] == ' ')) return true;
  const Setting* best = nullptr;
  for (const Setting& s : profileSettings()) {
    if (upper.compare(0, s.keyword.size(), upperAscii(s.keyword)) != 0) continue;
    if (!best || s.keyword.size() > best->keyword.size()) best = &s;
  }
  // Only the longest match is tried. If readLine refuses its value, no shorter keyword gets the
  // line, and the line counts as a problem.
  return best && readLine(r, *best, line.substr(best->keyword.size()));
}

}  // namespace

ProfileResult applyProfile(Workspace& ws, std::string_view text) {
  ProfileResult result;
  Reading r{ws, result};
  const size_t end = text.find('\x1a');
  if (end != std::string_view::npos) text = text.substr(0, end);
  int number = 0;
  size_t pos = 0;
  std::string_view line;
  while (nextLine(text, &pos, &line)) {
    // Blank lines are counted too, so that the number reported matches the line's place in the
    // file.
    ++number;
    if (trimBlanks(line).empty()) continue;
    if (!applyLine(r, line)) result.problems.push_back({number, std::string(line)});
  }
  // This waits until all lines are read, so a followed colour passes on its final value wherever
  // its line stood in the profile.
  for (const Setting& s : profileSettings())
    if (s.follows && std::find(r.given.begin(), r.given.end(), s.number) == r.given.end())
      ws.*s.number = ws.*s.follows;
  const int limit = rowsLimit(ws.maxCols);
  if (ws.maxRows > limit) {
    ws.maxRows = static_cast<int16_t>(limit);
    result.problems.push_back(
        {0, "MAXIMUM LINES" + std::to_string(limit) + " (at most 16384 cells)"});
  }
  return result;
}

std::string profileProblemText(std::string_view name, const std::vector<ProfileProblem>& problems) {
  if (problems.empty()) return {};
  const ProfileProblem& first = problems.front();
  std::string where = first.line > 0 ? "line " + std::to_string(first.line) : "the sheet size";
  std::string s = "*" + std::string(name) + ": ";
  if (problems.size() > 1)
    s += std::to_string(problems.size()) + " lines not understood, first ";
  else
    s += "not understood: ";
  s += where + ": ";
  // The cast matters where char is signed: without it, bytes from 128 up would be negative and
  // turn into question marks too.
  for (char c : first.text) s += (static_cast<unsigned char>(c) < 32) ? '?' : c;
  if (s.size() > 76) s.resize(76);  // the star and 75 characters
  return s;
}

}  // namespace plix
