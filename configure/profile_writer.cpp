// configure/profile_writer.cpp: the profile's lines and the Save entry.
#include "configure/profile_writer.h"

#include "base/text.h"
#include "configure/colours.h"
#include "configure/config_prompt.h"
#include "dos/dos_files.h"
#include "dos/dos_replace.h"
#include "files/file_dialog.h"
#include "files/file_names.h"
#include "files/side_format.h"
#include "ui/diskdir.h"
#include "ui/entry_prompt.h"
#include "ui/error_routine.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"
#include "workspace/settings.h"

namespace plix {
namespace {

constexpr int kNameField = 16;

// Treats printOptions as a set of letters in any order. Only the stored side is turned into
// capitals, so callers must pass a capital: a stored "d" answers to 'D'.
bool hasOption(const Workspace& ws, char letter) {
  for (uint8_t c : ws.printOptions.view())
    if (toUpperAscii(static_cast<char>(c)) == letter) return true;
  return false;
}

// A translation text as a line can carry it: a line feed or an end of file
// anywhere, or a carriage return at its end, would end the line (or the
// file) early when it is read, and is written as its bracket code.
std::string lineSafe(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A carriage return matters only as the last character: "AB\r" becomes "AB[13]", while "A\rB"
    // stays as it is. Of two at the end only the second is replaced, and the first is then no
    // longer at the line's end.
    if (c == '\n' || c == '\x1a' || (c == '\r' && i + 1 == text.size()))
      out += "[" + std::to_string(static_cast<unsigned char>(c)) + "]";
    else
      out += c;
  }
  return out;
}

std::string ownName(std::string_view name) {
  // A drive colon counts as a separator too: "B:WORK" gives "WORK". A name that ends in a
  // separator gives an empty string.
  const size_t cut = name.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

}  // namespace

std::string profileNumber(int n) { return (n < 0 ? "" : " ") + std::to_string(n); }

namespace {

bool isBlackAndWhite(const Workspace& ws) {
  for (const SettingValue& c : kBlackAndWhiteColours)
    if (ws.*c.member != c.value) return false;
  return true;
}

// Whether a flag of s's member stands for the value n (DEFAULT FLOATING for
// 14 decimals): that line says it, and the number's is not written.
bool flagSays(const Setting& s, int n) {
  for (const Setting& f : profileSettings())
    if (f.kind == SettingKind::kFlag && f.number == s.number && f.value == n) return true;
  return false;
}

// Whether the setting's line is written for ws: its value is not what the
// start leaves (or what a colour follows), or a flag holds its value.
bool written(const Workspace& ws, const Setting& s) {
  switch (s.kind) {
    case SettingKind::kFlag:
      if (s.rule == SettingRule::kBlackAndWhite) return isBlackAndWhite(ws);
      return s.unlessBuiltIn ? ws.*s.number != s.builtIn : ws.*s.number == s.value;
    case SettingKind::kOption:
    case SettingKind::kPrintNumber: return hasOption(ws, static_cast<char>(s.value));
    case SettingKind::kNumber: {
      const int n = ws.*s.number;
      return n != s.builtIn && !flagSays(s, n);
    }
    case SettingKind::kText:
      if (s.rule == SettingRule::kBrackets)
        return ws.negOpen != s.builtInText[0] || ws.negClose != s.builtInText[1];
      return upperAscii((ws.*s.text).view()) != upperAscii(s.builtInText);
    case SettingKind::kColour:
      if (s.follows) return ws.*s.number != ws.*s.follows;
      return !isBlackAndWhite(ws) && ws.*s.number != s.builtIn;
    case SettingKind::kCharacter: return ws.*s.number != s.builtIn;
    case SettingKind::kTranslation: return true;  // one line per entry, if any
  }
  return false;
}

// The line (or lines) of a setting that is written.
void addLines(const Workspace& ws, const Setting& s, std::vector<std::string>* out) {
  const std::string keyword(s.keyword);
  switch (s.kind) {
    case SettingKind::kFlag:
    case SettingKind::kOption: out->push_back(keyword); return;
    case SettingKind::kNumber:
    case SettingKind::kPrintNumber: out->push_back(keyword + profileNumber(ws.*s.number)); return;
    case SettingKind::kText:
      if (s.rule == SettingRule::kBrackets) {
        out->push_back(keyword + " " + static_cast<char>(ws.negOpen) +
                       static_cast<char>(ws.negClose));
        return;
      }
      out->push_back(keyword + " " + (ws.*s.text).str());
      return;
    case SettingKind::kColour:
      out->push_back(keyword + " " + colourText(ws.*s.number, " ON "));
      return;
    case SettingKind::kCharacter:
      out->push_back(keyword + " [" + profileNumber(ws.*s.number) + "]");
      return;
    case SettingKind::kTranslation: {
      const int16_t* codes = s.value == 0 ? ws.keyTransCode : ws.printTransCode;
      const Text* texts = s.value == 0 ? ws.keyTransText : ws.printTransText;
      for (int i = 1; i <= kTransSlots; ++i)
        if (codes[i] != 0)
          out->push_back(keyword + " [" + std::to_string(codes[i]) + "] TO " +
                         lineSafe(texts[i].view()));
      return;
    }
  }
}

}  // namespace

std::vector<std::string> profileLines(const Workspace& ws) {
  std::vector<std::string> lines;
  for (const Setting& s : profileSettings())
    if (written(ws, s)) addLines(ws, s, &lines);
  return lines;
}

std::string profileFileName(std::string_view typed) {
  std::string name(typed);
  // Finds where the file's own name begins, so that a dot in a directory is not taken for the
  // extension: in "..\WORK" the search starts at the W, finds no dot and gives "..\WORK.PRO".
  const size_t ownStart = name.size() - ownName(name).size();
  const size_t dot = name.find('.', ownStart);
  if (dot == std::string::npos) return name + ".PRO";
  // Keeps the dot itself and replaces what follows: "A.B.C" has its first dot at index 1 and
  // becomes "A.PRO".
  return name.substr(0, dot + 1) + "PRO";
}

bool writeProfileFile(Pc& pc, std::string_view name, const std::vector<std::string>& lines) {
  Workspace& ws = pc.ws;
  dosClose(pc, ws.fileNo);
  sweepUnfinishedSaves(pc, name);
  const bool ok = trap(pc, [&] {
    writeReplacing(pc, ws.fileNo, name, "", [&] {
      for (const std::string& line : lines) dosWriteLine(pc, ws.fileNo, line);
    });
  });
  dosClose(pc, ws.fileNo);
  return ok;
}

void saveProfileEntry(Pc& pc) {
  Workspace& ws = pc.ws;
  for (;;) {
    showConfigurePath(pc, "Save");
    ws.msgNo = msg::kProfileName;
    const int key = editAnswer(pc, ws.profileName.view(), kNameField, 1, /*replacing=*/true);
    if (key == ws.keyEsc || key == ws.keyLeft) return;
    if (key != ws.keyEnter) continue;
    const std::string typed(trimBlanks(ws.workText.view()));
    if (typed.empty() || (typed.size() == 2 && typed[1] == ':')) {
      ws.workText = typed;
      DISKDIR(pc);
      continue;
    }
    ws.profileName = typed;
    echoAnswer(pc, typed + ",");
    ERASEOL(pc);
    ws.scrRow = ws.displayTopRow;
    ws.scrCol = 1;
    POSCURSR(pc);
    cursorOn(pc);
    const std::string file = profileFileName(typed);
    if (writeProfileFile(pc, file, profileLines(ws))) {
      // Said above the menu's letters, which the menu shows again.
      std::string menu;
      if (trap(pc, [&] { menu = messageLineWith(pc, msg::kConfigureMenu); }))
        ws.msgText = savedNotice(pc, file) + "\n" + menu;
    }
    return;
  }
}

}  // namespace plix
