// posix/key_script.h: the key script, the keyboard of a headless run.
//
// A key script is a text file in which each character stands for its key and
// a name in braces for a named key:
//   {Esc} {Enter} {Tab} {BS} {Up} {Down} {Left} {Right} {Home} {End} {PgUp}
//   {PgDn} {Ins} {Del} {F1} ... {F10}, {Alt+A} ... {Alt+Z}, {Alt+0} ... {Alt+9},
//   {Alt+-} {Alt+=}, {Ctrl+A} ... {Ctrl+Z}, {#n} the character with code n,
//   {@n} the extended key with scan code n (n decimal, 0 to 255), "{{" a brace.
// Besides these: {F11} {F12} {Space} {Shift+Tab} {Ctrl+Left} {Ctrl+Right}
// {Ctrl+Home} {Ctrl+End} {Ctrl+PgUp} {Ctrl+PgDn} {Ctrl+Up} {Ctrl+Down}
// {Ctrl+Ins} {Ctrl+Del}, {Alt+Backspace} (also {Alt+BS}), Alt with Home, Up,
// PgUp, Left, Right, End, Down, PgDn, Ins and Del, {Shift+F1} ... {Shift+F10},
// {Ctrl+F1} ... {Ctrl+F10}, {Alt+F1} ... {Alt+F10}, and {Center} (the keypad's
// 5): every key the terminal backend delivers has a name.  Names are matched without
// regard to case.  Line ends (CR and LF) are ignored.  A character outside
// ASCII written in UTF-8 stands for the PC character that shows it (so "│"
// types character 179); bytes that are not such a character stand for
// themselves.
//
// Keys come as the PC keyboard gives them: a plain character with the scan
// code of its key on a US keyboard (0 where it has none), Enter 13/28, Esc
// 27/1, Tab 9/15, BS 8/14, Ctrl+letter its control code with the letter's
// scan code, {#n} character n with scan code 0, and extended keys (the
// cursor keys, F-keys, Alt combinations, {@n}) with character 0.
//
// ScriptKeyboard keeps its place in the machine (m.pc.keyScriptPos, a byte
// offset into the file), so the program started by a hand-over goes on where
// its predecessor stopped.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/devices.h"

namespace plix {

// The keystroke of PC character c typed on its own: its scan code on a US
// keyboard for printable ASCII and Backspace, Tab, Enter, Esc; for the Ctrl
// letters 1 to 26 the scan code of the letter; 0 otherwise.
KeyStroke pcKeyOfChar(uint8_t c);
// Alt with key c (a letter in either case, a digit, '-' or '='): character 0
// and the Alt scan code; false for any other c.
bool pcAltKey(char c, KeyStroke* key);

// One key of a script and the bytes of the script it came from.
struct ScriptKey {
  KeyStroke key;
  uint32_t begin;  // offset of its first byte
  uint32_t end;    // offset behind its last byte
};

// Reads a whole script.  On failure returns false and sets *error to
// "line L, column C: ..." (1-based; columns count bytes).
bool parseKeyScript(std::string_view text, std::vector<ScriptKey>* keys, std::string* error);

inline constexpr size_t kMaxKeyScriptBytes = size_t{64} << 20;

class ScriptKeyboard : public Keyboard {
 public:
  // Reads and checks the script file; null (and *error) when it cannot be
  // read, is not a regular file (a directory, a device, a FIFO), is larger
  // than kMaxKeyScriptBytes or holds a mistake.
  static std::unique_ptr<ScriptKeyboard> fromFile(const std::string& path, std::string* error);
  // The same for a script held in memory; `name` stands for the file in errors.
  static std::unique_ptr<ScriptKeyboard> fromText(std::string_view text, const std::string& name,
                                                  std::string* error);

  // The next key at or behind m.pc.keyScriptPos, once the program has
  // waited for a key (waitForKey) since the last key was taken; the position
  // moves past it.  A script types its keys at the waits, as a person at a
  // prompt does: a look before the wait (a prompt that shows its message
  // only when no key is typed ahead) finds none.
  bool poll(Machine& m, KeyStroke* key) override;
  // The same key; the position stays.
  bool peek(Machine& m, KeyStroke* key) override;
  // A script types its keys when the program waits for one: a look while
  // the program works takes the next key only when it stops the work, and a
  // redraw, which takes no time for a typist, is never cut short.
  bool pollDuringWork(Machine& m, WorkPoll kind, const std::function<bool(KeyStroke)>& wanted,
                      KeyStroke* key) override;
  // Returns when a key is left (it is typed now); a used-up script throws
  // RunEnded{3}.
  void waitForKey(Machine& m) override;

 private:
  explicit ScriptKeyboard(std::vector<ScriptKey> keys) : keys_(std::move(keys)) {}
  const ScriptKey* next(const Machine& m) const;
  bool take(Machine& m, KeyStroke* key);
  std::vector<ScriptKey> keys_;
  bool waiting_ = false;  // the program waits for a key: the next one is typed
};

}  // namespace plix
