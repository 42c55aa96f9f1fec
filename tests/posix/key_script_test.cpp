#include "posix/key_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

// Keystrokes as "ch/scan" words, for exact comparison.
std::string dump(const std::vector<ScriptKey>& keys) {
  std::string s;
  for (const ScriptKey& k : keys) {
    if (!s.empty()) s += ' ';
    s += std::to_string(k.key.ch) + "/" + std::to_string(k.key.scan);
  }
  return s;
}

std::string parsed(std::string_view script) {
  std::vector<ScriptKey> keys;
  std::string error;
  if (!parseKeyScript(script, &keys, &error)) return "error: " + error;
  return dump(keys);
}

TEST(KeyScript, Notation) {
  // Plain characters carry the scan code of their key on a US keyboard.
  const struct {
    const char* script;
    const char* keys;
  } cases[] = {
      {"", ""},
      {"a", "97/30"},
      {"A1 ", "65/30 49/2 32/57"},
      {"q=,", "113/16 61/13 44/51"},
      {"/", "47/53"},
      {"{Esc}{Enter}{Tab}{BS}", "27/1 13/28 9/15 8/14"},
      {"{esc}{ENTER}", "27/1 13/28"},
      {"{Up}{Down}{Left}{Right}", "0/72 0/80 0/75 0/77"},
      {"{Home}{End}{PgUp}{PgDn}{Ins}{Del}", "0/71 0/79 0/73 0/81 0/82 0/83"},
      {"{F1}{F2}{F9}{F10}", "0/59 0/60 0/67 0/68"},
      {"{Alt+A}{Alt+Q}{Alt+Z}{alt+m}", "0/30 0/16 0/44 0/50"},
      {"{Alt+1}{Alt+9}{Alt+0}{Alt+-}{Alt+=}", "0/120 0/128 0/129 0/130 0/131"},
      {"{Ctrl+A}{Ctrl+C}{Ctrl+S}{Ctrl+Z}", "1/30 3/46 19/31 26/44"},
      {"{#0}{#65}{#255}", "0/0 65/0 255/0"},
      {"{@117}{@0}{@255}", "0/117 0/0 0/255"},
      {"{{", "123/26"},
      {"{{Esc}", "123/26 69/18 115/31 99/46 125/27"},
      {"}", "125/27"},
      {"ab\ncd\r\n", "97/30 98/48 99/46 100/32"},
      {"\t", "9/15"},
      {"{Space}{Shift+Tab}{Ctrl+End}{F11}{F12}", "32/57 0/15 0/117 0/133 0/134"},
      {"\xE2\x94\x82\xC3\xBC", "179/0 129/0"},  // "│ü" in UTF-8
      {"\xFF", "255/0"},                        // a byte that is no UTF-8 stands for itself
      // The keys a terminal can type beyond those: Alt+Backspace (the host's
      // undo), the shifted function keys, Ctrl and Alt with the cursor keys.
      {"{Alt+Backspace}{alt+bs}", "0/14 0/14"},
      {"{Shift+F1}{Shift+F10}{Ctrl+F1}{Ctrl+F10}{Alt+F1}{Alt+F10}",
       "0/84 0/93 0/94 0/103 0/104 0/113"},
      {"{Ctrl+Up}{Ctrl+Down}{Ctrl+Ins}{Ctrl+Del}", "0/141 0/145 0/146 0/147"},
      {"{Alt+Home}{Alt+Up}{Alt+PgUp}{Alt+Left}{Alt+Right}", "0/151 0/152 0/153 0/155 0/157"},
      {"{Alt+End}{Alt+Down}{Alt+PgDn}{Alt+Ins}{Alt+Del}", "0/159 0/160 0/161 0/162 0/163"},
      {"{Center}", "0/76"},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.script), c.keys) << c.script;
}

TEST(KeyScript, MistakesAreRefusedWithTheirPlace) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"{Foo}", "error: line 1, column 1: unknown key {Foo}"},
      {"ab\nc{Escape}", "error: line 2, column 2: unknown key {Escape}"},
      {"{}", "error: line 1, column 1: unknown key {}"},
      {"{F0}{F11}", "error: line 1, column 1: unknown key {F0}"},
      {"{F01}", "error: line 1, column 1: unknown key {F01}"},
      {"{Shift+F11}", "error: line 1, column 1: unknown key {Shift+F11}"},
      {"{Alt+F0}", "error: line 1, column 1: unknown key {Alt+F0}"},
      {"x{#256}", "error: line 1, column 2: unknown key {#256}"},
      {"{@-1}", "error: line 1, column 1: unknown key {@-1}"},
      {"{#}", "error: line 1, column 1: unknown key {#}"},
      {"{Alt+!}", "error: line 1, column 1: unknown key {Alt+!}"},
      {"{Ctrl+1}", "error: line 1, column 1: unknown key {Ctrl+1}"},
      {"abc{Esc",
       "error: line 1, column 4: \"{\" without a closing \"}\" (write \"{{\" for a brace)"},
      {"{Esc\n}",
       "error: line 1, column 1: \"{\" without a closing \"}\" (write \"{{\" for a brace)"},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.script), c.error) << c.script;
}

TEST(KeyScript, KeysRememberTheBytesTheyCameFrom) {
  std::vector<ScriptKey> keys;
  std::string error;
  ASSERT_TRUE(parseKeyScript("a\n{Esc}b", &keys, &error));
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].begin, 0u);
  EXPECT_EQ(keys[0].end, 1u);
  EXPECT_EQ(keys[1].begin, 2u);
  EXPECT_EQ(keys[1].end, 7u);
  EXPECT_EQ(keys[2].begin, 7u);
  EXPECT_EQ(keys[2].end, 8u);
}

TEST(KeyScript, KeyboardPlaysTheScriptAndKeepsItsPlaceInTheMachine) {
  TestPc t;
  Machine& m = *t.machine;
  std::string error;
  auto kb = ScriptKeyboard::fromText("ab{F1}", "keys", &error);
  ASSERT_TRUE(kb) << error;
  KeyStroke k;
  // A key is typed when the program waits for one, one key a wait.
  EXPECT_FALSE(kb->poll(m, &k));
  kb->waitForKey(m);
  ASSERT_TRUE(kb->poll(m, &k));
  EXPECT_EQ(k.ch, 'a');
  EXPECT_EQ(m.pc.keyScriptPos, 1u);
  EXPECT_FALSE(kb->poll(m, &k));

  // The next program of a hand-over reads the same file anew and goes on.
  auto next = ScriptKeyboard::fromText("ab{F1}", "keys", &error);
  ASSERT_TRUE(next);
  next->waitForKey(m);
  ASSERT_TRUE(next->poll(m, &k));
  EXPECT_EQ(k.ch, 'b');
  next->waitForKey(m);
  ASSERT_TRUE(next->poll(m, &k));
  EXPECT_EQ(k.ch, 0);
  EXPECT_EQ(k.scan, 59);
  EXPECT_EQ(m.pc.keyScriptPos, 6u);
  EXPECT_FALSE(next->poll(m, &k));
  EXPECT_FALSE(kb->poll(m, &k));
}

TEST(KeyScript, ALookDuringWorkTakesTheNextKeyOnlyWhenItStopsTheWork) {
  TestPc t;
  Machine& m = *t.machine;
  std::string error;
  auto kb = ScriptKeyboard::fromText("{Esc}x{Esc}", "keys", &error);
  ASSERT_TRUE(kb) << error;
  const auto isEsc = [](KeyStroke k) { return k.ch == 27; };
  KeyStroke k;
  // A redraw is never cut short by a script.
  EXPECT_FALSE(kb->pollDuringWork(m, WorkPoll::kInterrupt, isEsc, &k));
  EXPECT_EQ(m.pc.keyScriptPos, 0u);
  // A stop key next is taken without a wait: it was typed to stop the work.
  ASSERT_TRUE(kb->pollDuringWork(m, WorkPoll::kStop, isEsc, &k));
  EXPECT_EQ(k.ch, 27);
  // Any other key stays, and the Esc behind it is not looked at.
  EXPECT_FALSE(kb->pollDuringWork(m, WorkPoll::kStop, isEsc, &k));
  ASSERT_TRUE(kb->peek(m, &k));
  EXPECT_EQ(k.ch, 'x');
  EXPECT_EQ(m.pc.keyScriptPos, 5u);
}

TEST(KeyScript, AUsedUpScriptEndsTheRunWithStatusThree) {
  TestPc t;
  Machine& m = *t.machine;
  std::string error;
  auto kb = ScriptKeyboard::fromText("x\n", "keys", &error);
  ASSERT_TRUE(kb);
  KeyStroke k;
  kb->waitForKey(m);
  ASSERT_TRUE(kb->poll(m, &k));
  try {
    kb->waitForKey(m);
    FAIL() << "waitForKey returned on a used-up script";
  } catch (const RunEnded& e) {
    EXPECT_EQ(e.status, 3);
  }
  auto empty = ScriptKeyboard::fromText("", "keys", &error);
  ASSERT_TRUE(empty);
  m.pc.keyScriptPos = 0;
  EXPECT_THROW(empty->waitForKey(m), RunEnded);
}

TEST(KeyScript, APositionInsideAKeyOrPastTheEndIsSafe) {
  TestPc t;
  Machine& m = *t.machine;
  std::string error;
  auto kb = ScriptKeyboard::fromText("{Esc}z", "keys", &error);
  ASSERT_TRUE(kb);
  KeyStroke k;
  m.pc.keyScriptPos = 2;  // inside {Esc}: the next whole key is z
  kb->waitForKey(m);
  ASSERT_TRUE(kb->poll(m, &k));
  EXPECT_EQ(k.ch, 'z');
  m.pc.keyScriptPos = 1000000;
  EXPECT_FALSE(kb->poll(m, &k));
}

TEST(KeyScript, FromFile) {
  const testsupport::TempDir dir;
  const std::string path = dir.str() + "/script.keys";
  {
    std::ofstream out(path, std::ios::binary);
    out << "/S{Enter}\r\n";
  }
  std::string error;
  auto kb = ScriptKeyboard::fromFile(path, &error);
  ASSERT_TRUE(kb) << error;
  TestPc t;
  KeyStroke k;
  std::string got;
  for (int i = 0; i < 3; ++i) {
    kb->waitForKey(*t.machine);
    if (kb->poll(*t.machine, &k)) got += std::to_string(k.ch) + " ";
  }
  EXPECT_THROW(kb->waitForKey(*t.machine), RunEnded);
  EXPECT_EQ(got, "47 83 13 ");

  {
    std::ofstream out(path, std::ios::binary);
    out << "ok\n{Nonsense}";
  }
  EXPECT_FALSE(ScriptKeyboard::fromFile(path, &error));
  EXPECT_EQ(error, "key script " + path + ", line 2, column 1: unknown key {Nonsense}");
  std::remove(path.c_str());

  EXPECT_FALSE(ScriptKeyboard::fromFile(path, &error));
  EXPECT_EQ(error, "cannot read the key script " + path);
}

TEST(KeyScript, CharacterKeys) {
  const struct {
    uint8_t c, ch, scan;
  } cases[] = {
      {'z', 'z', 44}, {'Z', 'Z', 44}, {'0', '0', 11}, {')', ')', 11}, {'?', '?', 53},
      {13, 13, 28},   {8, 8, 14},     {27, 27, 1},    {3, 3, 46},     {200, 200, 0},
  };
  for (const auto& c : cases) {
    const KeyStroke k = pcKeyOfChar(c.c);
    EXPECT_EQ(k.ch, c.ch) << int(c.c);
    EXPECT_EQ(k.scan, c.scan) << int(c.c);
  }
  KeyStroke k;
  ASSERT_TRUE(pcAltKey('x', &k));
  EXPECT_EQ(k.scan, 45);
  ASSERT_TRUE(pcAltKey('X', &k));
  EXPECT_EQ(k.scan, 45);
  EXPECT_FALSE(pcAltKey('[', &k));
}

}  // namespace
}  // namespace plix
