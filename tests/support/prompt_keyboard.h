// tests/support/prompt_keyboard.h: a keyboard that types as a person at a
// prompt does.  Each key comes only once the program waits for one (the
// keyboard device's waitForKey), so nothing is typed ahead and every prompt
// shows its pending message before its key is read; a look at the keyboard
// while the program works finds nothing (but see pressDuringWork).  At each
// wait the keyboard keeps the screen as it was then.  Once every key is
// typed, the next wait ends the run, as a used-up key script does
// (RunEnded{3}).
//
//   PromptKeyboard keys("BUDGET{Enter}");   keys in the key-script notation
//   keys.text("C"); keys.enter();           or key by key
//   Pc pc(*t.machine, keys, t.display, t.printer, t.clock, *t.pc.fs);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "devices/devices.h"
#include "dos/bios.h"
#include "machine/machine.h"
#include "posix/key_script.h"

namespace plix::testsupport {

// The keys of a key script (posix/key_script.h); a script that does not
// read is a test failure.
inline std::vector<KeyStroke> keysOf(std::string_view script) {
  std::vector<ScriptKey> parsed;
  std::string error;
  EXPECT_TRUE(parseKeyScript(script, &parsed, &error)) << error;
  std::vector<KeyStroke> keys;
  for (const ScriptKey& k : parsed) keys.push_back(k.key);
  return keys;
}

class PromptKeyboard : public Keyboard {
 public:
  explicit PromptKeyboard(std::string_view script = "") { type(script); }

  // More keys to type, in the key-script notation.
  void type(std::string_view script) {
    for (KeyStroke k : keysOf(script)) keys_.push_back(k);
  }
  // One key by its code as the keyboard module sees it: 1..255 a character,
  // 256 + scan code an extended key.
  void key(int code) {
    keys_.push_back(code < 256 ? KeyStroke{static_cast<uint8_t>(code), 0}
                               : KeyStroke{0, static_cast<uint8_t>(code - 256)});
  }
  // Each character of chars as its key (no script notation: "\r" is Enter).
  void text(std::string_view chars) {
    for (char c : chars) key(static_cast<uint8_t>(c));
  }
  void enter() { key(13); }
  void esc() { key(27); }
  void back() { key(8); }

  // A key pressed while the program works without waiting, once every other
  // key is typed: it arrives at the atLook-th look at the keyboard after the
  // last key was taken, and waits, when the look does not take it, for the
  // next read.
  void pressDuringWork(std::string_view script, int atLook) {
    during_ = keysOf(script);
    duringAt_ = atLook;
  }

  bool peek(Machine&, KeyStroke* key) override {
    if (released_ > 0 && !keys_.empty()) {
      *key = keys_.front();
      return true;
    }
    if (arrived_.empty() && keys_.empty() && released_ == 0 && !during_.empty() &&
        ++looks_ == duringAt_) {
      arrived_.push_back(during_.front());
      during_.erase(during_.begin());
    }
    if (arrived_.empty()) return false;
    *key = arrived_.front();  // pressed during the work, and not yet read
    return true;
  }
  bool poll(Machine& m, KeyStroke* key) override {
    if (!peek(m, key)) return false;
    if (released_ > 0 && !keys_.empty()) {
      keys_.pop_front();
      --released_;
    } else {
      arrived_.pop_front();
    }
    return true;
  }
  void waitForKey(Machine& m) override {
    if (!arrived_.empty()) return;
    if (keys_.empty()) throw RunEnded{3};
    screens.push_back(screenText(m, 25));
    cursorTops.push_back(m.pc.cursorStart);
    ++released_;
  }

  // The keys not yet typed.
  size_t pending() const { return keys_.size(); }

  std::vector<std::string> screens;  // the screen at each wait
  std::vector<int> cursorTops;       // the cursor's top scan line at each wait

 private:
  std::deque<KeyStroke> keys_;
  std::vector<KeyStroke> during_;
  std::deque<KeyStroke> arrived_;  // pressed during the work, not yet read
  int duringAt_ = 0;
  int looks_ = 0;
  int released_ = 0;
};

}  // namespace plix::testsupport
