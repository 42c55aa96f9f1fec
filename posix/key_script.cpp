// posix/key_script.cpp: reading key scripts and playing them as a keyboard.
#include "posix/key_script.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "dos/bios.h"
#include "machine/machine.h"
#include "posix/regular_file.h"
#include "posix/session_signals.h"

namespace plix {
namespace {

// Scan codes of the letter keys A to Z (the Alt and Ctrl combinations of a
// letter carry the same scan code as the letter itself).
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The scan code of the key that types character c on a US keyboard, shifted
// or not; the control codes 1 to 26 are Ctrl with a letter, except Backspace,
// Tab and Enter, which have keys of their own.
uint8_t charScan(uint8_t c) {
  // Both cases share a key: 'a' and 'A' give 30.
  if (c >= 'a' && c <= 'z') return kLetterScan[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kLetterScan[c - 'A'];
  // The digit row runs from '1' = 2 to '9' = 10; '0' comes after '9' on the keyboard and so gets
  // 11 below.
  if (c >= '1' && c <= '9') return static_cast<uint8_t>(2 + (c - '1'));
  switch (c) {
    case '0':
    case ')': return 11;
    case '!': return 2;
    case '@': return 3;
    case '#': return 4;
    case '$': return 5;
    case '%': return 6;
    case '^': return 7;
    case '&': return 8;
    case '*': return 9;
    case '(': return 10;
    case '-':
    case '_': return 12;
    case '=':
    case '+': return 13;
    case '[':
    case '{': return 26;
    case ']':
    case '}': return 27;
    case ';':
    case ':': return 39;
    case '\'':
    case '"': return 40;
    case '`':
    case '~': return 41;
    case '\\':
    case '|': return 43;
    case ',':
    case '<': return 51;
    case '.':
    case '>': return 52;
    case '/':
    case '?': return 53;
    case ' ': return 57;
    default: break;
  }
  // Ctrl+C is character 3 and takes the code of C, kLetterScan[2] = 46.
  if (c >= 1 && c <= 26) {
    switch (c) {
      case 8: return 14;
      case 9: return 15;
      case 13: return 28;
      default: return kLetterScan[c - 1];
    }
  }
  // Esc has scan code 1. The rest, such as 0, 28 to 31, 127 and the upper half, get 0 for no known
  // key.
  return c == 27 ? 1 : 0;
}

KeyStroke plainKey(uint8_t c) { return pcKeyOfChar(c); }
// Character 0 marks a key that types no character; the scan code alone tells which one it is.
KeyStroke extended(uint8_t scan) { return {0, scan}; }

// Names must be in lower case, because namedKey folds the written name before comparing; an entry
// with a capital would not be found.
struct NamedKey {
  const char* name;
  KeyStroke key;
};

// Names are compared whole. F11 and F12 are listed here because 133 and 134 do not continue the
// run 59 to 68 of F1 to F10.
constexpr NamedKey kNamedKeys[] = {
    {"esc", {27, 1}},        {"enter", {13, 28}},     {"tab", {9, 15}},
    {"bs", {8, 14}},         {"backspace", {8, 14}},  {"space", {32, 57}},
    {"up", {0, 72}},         {"down", {0, 80}},       {"left", {0, 75}},
    {"right", {0, 77}},      {"home", {0, 71}},       {"end", {0, 79}},
    {"pgup", {0, 73}},       {"pgdn", {0, 81}},       {"ins", {0, 82}},
    {"del", {0, 83}},        {"f11", {0, 133}},       {"f12", {0, 134}},
    {"shift+tab", {0, 15}},  {"ctrl+left", {0, 115}}, {"ctrl+right", {0, 116}},
    {"ctrl+end", {0, 117}},  {"ctrl+pgdn", {0, 118}}, {"ctrl+home", {0, 119}},
    {"ctrl+pgup", {0, 132}}, {"ctrl+up", {0, 141}},   {"ctrl+down", {0, 145}},
    {"ctrl+ins", {0, 146}},  {"ctrl+del", {0, 147}},  {"alt+backspace", {0, 14}},
    {"alt+bs", {0, 14}},     {"alt+home", {0, 151}},  {"alt+up", {0, 152}},
    {"alt+pgup", {0, 153}},  {"alt+left", {0, 155}},  {"alt+right", {0, 157}},
    {"alt+end", {0, 159}},   {"alt+down", {0, 160}},  {"alt+pgdn", {0, 161}},
    {"alt+ins", {0, 162}},   {"alt+del", {0, 163}},   {"center", {0, 76}},
};

// The function keys F1 to F10 with a shift key: their first scan code.
struct FunctionKeys {
  const char* prefix;
  uint8_t f1;
};
constexpr FunctionKeys kFunctionKeys[] = {
    {"f", 59}, {"shift+f", 84}, {"ctrl+f", 94}, {"alt+f", 104}};

// A decimal number 0..255 and nothing else.
bool byteNumber(std::string_view s, uint8_t* out) {
  // At most three digits keeps v below 1000, so it cannot overflow. Leading zeros pass: "007" is
  // 7.
  if (s.empty() || s.size() > 3) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > 255) return false;
  *out = static_cast<uint8_t>(v);
  return true;
}

// The key of a name between braces (as written, any case).
bool namedKey(std::string_view written, KeyStroke* key) {
  // The name must not be empty, as its first character is examined below; parseKeyScript refuses
  // {} beforehand.
  std::string name;
  for (char c : written) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  uint8_t n = 0;
  // {#200} is character 200 with scan code 0, while {@59} is the reverse: character 0 with scan
  // code 59, which is F1.
  if (name[0] == '#' && byteNumber(std::string_view(name).substr(1), &n)) {
    *key = {n, 0};
    return true;
  }
  if (name[0] == '@' && byteNumber(std::string_view(name).substr(1), &n)) {
    *key = extended(n);
    return true;
  }
  for (const NamedKey& k : kNamedKeys) {
    if (name == k.name) {
      *key = k.key;
      return true;
    }
  }
  for (const FunctionKeys& f : kFunctionKeys) {
    const std::string_view prefix = f.prefix;
    // The name must be longer than the prefix, so "alt+f" is not taken for a function key and
    // reaches the Alt test below.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view number = std::string_view(name).substr(prefix.size());
    // {shift+f3} gives 84 + 3 - 1 = 86. A leading zero is refused, so {f05} is unknown although
    // byteNumber would read it.
    if (byteNumber(number, &n) && n >= 1 && n <= 10 && number[0] != '0') {
      *key = extended(static_cast<uint8_t>(f.f1 + n - 1));
      return true;
    }
  }
  // Five characters leave exactly one after "alt+", and pcAltKey decides whether that one has an
  // Alt code.
  if (name.size() == 5 && name.compare(0, 4, "alt+") == 0) return pcAltKey(name[4], key);
  // {ctrl+a} is character 1. Because pcKeyOfChar supplies the scan code, {ctrl+h}, {ctrl+i} and
  // {ctrl+m} come out the same as Backspace, Tab and Enter.
  if (name.size() == 6 && name.compare(0, 5, "ctrl+") == 0) {
    const char c = name[5];
    if (c >= 'a' && c <= 'z') {
      *key = pcKeyOfChar(static_cast<uint8_t>(c - 'a' + 1));
      return true;
    }
  }
  return false;
}

// The length of the UTF-8 sequence at text[i] that stands for a PC
// character (stored in *pc), or 0 when the bytes there are not one.
size_t utf8PcChar(std::string_view text, size_t i, uint8_t* pc) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = b(i);
  size_t len;
  char32_t u;
  // C0 and C1 could only begin overlong forms and are left out. Four-byte sequences end in the 0
  // below.
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    u = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    u = lead & 0x0F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 41 = 0xE9.
    u = (u << 6) | (b(i + k) & 0x3F);
  }
  if (len == 3 && u < 0x800) return 0;  // an overlong form is no character
  const int c = unicodeToCp437(u);
  // Only the upper half of the character set may come from a multi-byte sequence.
  if (c < 128) return 0;
  *pc = static_cast<uint8_t>(c);
  return len;
}

// Both numbers start at 1. Columns count bytes, so a two-byte character before the error moves the
// column on by two.
std::string place(std::string_view text, size_t at) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < at && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col) + ": ";
}

}  // namespace

KeyStroke pcKeyOfChar(uint8_t c) { return {c, charScan(c)}; }

// The top row is numbered in keyboard order: '1' to '9' are 120 to 128, then '0', '-' and '=' are
// 129 to 131. On false *key is left as it was.
bool pcAltKey(char c, KeyStroke* key) {
  if (c >= 'a' && c <= 'z')
    *key = extended(kLetterScan[c - 'a']);
  else if (c >= 'A' && c <= 'Z')
    *key = extended(kLetterScan[c - 'A']);
  else if (c >= '1' && c <= '9')
    *key = extended(static_cast<uint8_t>(120 + (c - '1')));
  else if (c == '0')
    *key = extended(129);
  else if (c == '-')
    *key = extended(130);
  else if (c == '=')
    *key = extended(131);
  else
    return false;
  return true;
}

// Goes through the text once and records for each key the byte range it came from, begin included
// and end excluded. On false, *keys still holds the keys before the error.
bool parseKeyScript(std::string_view text, std::vector<ScriptKey>* keys, std::string* error) {
  keys->clear();
  size_t i = 0;
  while (i < text.size()) {
    const size_t begin = i;
    const uint8_t c = static_cast<uint8_t>(text[i]);
    KeyStroke key;
    // Line breaks only lay out the script; Enter is written {enter}. They belong to no key's
    // range, so there may be a gap between one key's end and the next one's begin.
    if (c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '{') {
      // "{{" stands for one typed brace and covers two bytes of the script.
      if (i + 1 < text.size() && text[i + 1] == '{') {
        key = plainKey('{');
        i += 2;
      } else {
        // The search also stops at a line break, so a forgotten "}" is reported at its own brace
        // instead of swallowing the following lines.
        const size_t close = text.find_first_of("}\n\r", i + 1);
        if (close == std::string_view::npos || text[close] != '}') {
          *error = place(text, begin) + "\"{\" without a closing \"}\" (write \"{{\" for a brace)";
          return false;
        }
        const std::string_view name = text.substr(i + 1, close - i - 1);
        if (name.empty() || !namedKey(name, &key)) {
          *error = place(text, begin) + "unknown key {" + std::string(name) + "}";
          return false;
        }
        i = close + 1;
      }
    } else if (uint8_t pcChar = 0; c >= 0x80 && utf8PcChar(text, i, &pcChar) > 0) {
      // Characters of the upper half get scan code 0, the same as charScan gives them.
      key = {pcChar, 0};
      i += utf8PcChar(text, i, &pcChar);
    } else {
      // A byte from 0x80 up that starts no usable UTF-8 sequence also lands here and is taken as
      // the PC character of that number.
      key = plainKey(c);
      ++i;
    }
    // The casts rely on a text of at most UINT32_MAX bytes, which fromText checks before parsing.
    keys->push_back({key, static_cast<uint32_t>(begin), static_cast<uint32_t>(i)});
  }
  return true;
}

std::unique_ptr<ScriptKeyboard> ScriptKeyboard::fromText(std::string_view text,
                                                         const std::string& name,
                                                         std::string* error) {
  if (text.size() > UINT32_MAX) {
    *error = "key script " + name + ": too large";
    return nullptr;
  }
  std::vector<ScriptKey> keys;
  std::string why;
  if (!parseKeyScript(text, &keys, &why)) {
    *error = "key script " + name + ", " + why;
    return nullptr;
  }
  return std::unique_ptr<ScriptKeyboard>(new ScriptKeyboard(std::move(keys)));
}

std::unique_ptr<ScriptKeyboard> ScriptKeyboard::fromFile(const std::string& path,
                                                         std::string* error) {
  std::string text, why;
  if (!readRegularFile(path, kMaxKeyScriptBytes, &text, &why)) {
    *error =
        why.empty() ? "cannot read the key script " + path : "the key script " + path + " " + why;
    return nullptr;
  }
  return fromText(text, path, error);
}

// Finds the next key from the position kept in the machine, not from a counter in this object, so
// a program that takes over with the same script carries on where the last one stopped.
const ScriptKey* ScriptKeyboard::next(const Machine& m) const {
  const uint32_t pos = m.pc.keyScriptPos;
  // The keys are in ascending order of begin, as the search needs. For "a", a line break and "b"
  // the ranges are 0 to 1 and 2 to 3: after "a" the position is 1, and the first begin not below
  // it is 2.
  const auto it = std::lower_bound(keys_.begin(), keys_.end(), pos,
                                   [](const ScriptKey& k, uint32_t p) { return k.begin < p; });
  return it == keys_.end() ? nullptr : &*it;
}

// waitForKey sets waiting_ and take clears it, so one wait releases one key. A second poll without
// another wait finds nothing, even when the script has more.
bool ScriptKeyboard::poll(Machine& m, KeyStroke* key) {
  if (!waiting_) return false;  // not typed yet: the program has not waited
  return take(m, key);
}

bool ScriptKeyboard::take(Machine& m, KeyStroke* key) {
  const ScriptKey* k = next(m);
  if (!k) return false;
  *key = k->key;
  // Moving to the key's end consumes it; nothing changes when the script has run out.
  m.pc.keyScriptPos = k->end;
  waiting_ = false;
  return true;
}

// Leaves both the position and waiting_ alone, so the same key is seen again by the next call.
bool ScriptKeyboard::peek(Machine& m, KeyStroke* key) {
  const ScriptKey* k = next(m);
  if (!k) return false;
  *key = k->key;
  return true;
}

// Does not look at waiting_, so a key can arrive during work without a wait. Only the next key of
// the script is offered to wanted; one that it refuses stays unconsumed for a later poll.
bool ScriptKeyboard::pollDuringWork(Machine& m, WorkPoll kind,
                                    const std::function<bool(KeyStroke)>& wanted, KeyStroke* key) {
  if (kind == WorkPoll::kInterrupt) return false;
  KeyStroke k;
  if (!peek(m, &k) || !wanted(k)) return false;
  return take(m, key);
}

void ScriptKeyboard::waitForKey(Machine& m) {
  endRunIfSignalled();
  // With no key left the wait could not end, so the run is ended by the exception instead.
  if (!next(m)) throw RunEnded{3};
  // From here on poll may hand out the next key.
  waiting_ = true;
}

}  // namespace plix
