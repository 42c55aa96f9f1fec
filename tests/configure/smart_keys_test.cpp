// The smart-key editor: the jumps inside its field, storing and freeing
// entries of the key translation table, and its screen.
#include "configure/smart_keys.h"

#include <gtest/gtest.h>

#include "tests/configure/configure_fixture.h"

namespace plix {
namespace {

using configuretest::ConfigurePc;

TEST(SmartKeys, CodesAndLabels) {
  EXPECT_EQ(smartKeyCode(1), 376);
  EXPECT_EQ(smartKeyCode(10), 385);
  EXPECT_EQ(smartKeyCode(12), 387);
  const std::string labels = "1234567890-=";
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(smartKeyLabel(k), labels[k - 1]);
    EXPECT_EQ(smartKeyOfLabel(labels[k - 1]), k);
  }
  EXPECT_EQ(smartKeyOfLabel('A'), 0);
}

TEST(SmartKeys, Jumps) {
  const struct {
    Jump jump;
    int from, to;
  } cases[] = {
      {Jump::kUp, 10, 250},    {Jump::kUp, 67, 255},    {Jump::kUp, 68, 1},
      {Jump::kUp, 100, 20},    {Jump::kDown, 250, 10},  {Jump::kDown, 228, 1},
      {Jump::kDown, 227, 255}, {Jump::kDown, 100, 180}, {Jump::kLeft, 1, 255},
      {Jump::kLeft, 2, 1},     {Jump::kRight, 255, 1},  {Jump::kRight, 7, 8},
  };
  for (const auto& c : cases)
    EXPECT_EQ(smartKeyJump(c.jump, c.from), c.to) << static_cast<int>(c.jump) << " " << c.from;
}

TEST(SmartKeys, StoreFreeAndFullTable) {
  TestPc t;
  Workspace& ws = t.ws;
  ws.keyTransCode[1] = 65;  // a translation of the profile's: never touched
  ws.keyTransText[1] = "x";
  EXPECT_TRUE(storeSmartKey(ws, 1, "hello   "));
  EXPECT_EQ(ws.keyTransCode[2], 376);
  EXPECT_EQ(ws.keyTransText[2], "hello");
  EXPECT_TRUE(storeSmartKey(ws, 1, "again"));
  EXPECT_EQ(ws.keyTransText[2], "again");
  EXPECT_TRUE(storeSmartKey(ws, 1, "   "));  // an empty text frees the entry
  EXPECT_EQ(ws.keyTransCode[2], 0);
  EXPECT_EQ(smartKeyText(ws, 1), "");
  EXPECT_EQ(ws.keyTransCode[1], 65);
  for (int i = 1; i <= kTransSlots; ++i) ws.keyTransCode[i] = static_cast<int16_t>(1000 + i);
  const Workspace before = ws;
  EXPECT_FALSE(storeSmartKey(ws, 12, "thirteenth"));
  for (int i = 1; i <= kTransSlots; ++i) {
    EXPECT_EQ(ws.keyTransCode[i], before.keyTransCode[i]);
    EXPECT_EQ(ws.keyTransText[i], before.keyTransText[i]);
  }
}

TEST(SmartKeys, TheLastEntryWithTheCodeIsShown) {
  TestPc t;
  t.ws.keyTransCode[3] = 387;
  t.ws.keyTransText[3] = "first";
  t.ws.keyTransCode[9] = 387;
  t.ws.keyTransText[9] = "last";
  EXPECT_EQ(smartKeyText(t.ws, 12), "last");
}

TEST(SmartKeyEditor, TheScreen) {
  ConfigurePc c("K");
  c.ws.keyTransCode[4] = 377;
  c.ws.keyTransText[4] = std::string(90, 'z');
  EXPECT_FALSE(c.run());
  EXPECT_EQ(c.row(1, 77, 3), "KEY");
  EXPECT_EQ(c.row(2, 1, 79), std::string(79, '\xC4'));
  EXPECT_EQ(testsupport::trimRight(c.row(5)), "1");
  EXPECT_EQ(c.row(6), "2 " + std::string(75, 'z') + "   ");
  EXPECT_EQ(testsupport::trimRight(c.row(14)), "0");
  EXPECT_EQ(testsupport::trimRight(c.row(16)), "=");
  EXPECT_EQ(testsupport::trimRight(c.row(21)),
            "Which Smart Key to define? (ESCAPE to exit)\x10 \x11");
  EXPECT_EQ(c.t.machine->pc.cursorRow, 20);  // row 21, column 45
  EXPECT_EQ(c.t.machine->pc.cursorCol, 44);
}

TEST(SmartKeyEditor, DefineChangeAndFree) {
  ConfigurePc c("K3abc{Enter}-{Up}X{Enter}{Esc}{Esc}");
  EXPECT_TRUE(c.run());
  EXPECT_EQ(smartKeyText(c.ws, 3), "abc");
  // Up from the first place goes to the last row: place 241.
  EXPECT_EQ(smartKeyText(c.ws, 11), std::string(240, ' ') + "X");
  // The field as it is being edited, with the marks around it.
  ConfigurePc d("K3");
  d.ws.keyTransCode[7] = 378;
  d.ws.keyTransText[7] = "abc";
  EXPECT_FALSE(d.run());
  EXPECT_EQ(d.row(20, 1, 16),
            "SmartKey 3 \x10"
            "abc ");
  // Clearing the text frees its entry.
  ConfigurePc e("K3{Del}{Del}{Del}{Enter}{Esc}{Esc}");
  e.ws.keyTransCode[7] = 378;
  e.ws.keyTransText[7] = "abc";
  EXPECT_TRUE(e.run());
  EXPECT_EQ(e.ws.keyTransCode[7], 0);
}

TEST(SmartKeyEditor, EscapeStoresNothingAndTypingPastTheEndStores) {
  ConfigurePc c("K1abc{Esc}{Esc}{Esc}");
  EXPECT_TRUE(c.run());
  EXPECT_EQ(smartKeyText(c.ws, 1), "");
  // Left from the first place wraps to the last; typing there fills it and
  // the next key ends the edit and stores.
  ConfigurePc d("K1{Left}QR{Esc}{Esc}");
  EXPECT_TRUE(d.run());
  EXPECT_EQ(smartKeyText(d.ws, 1), std::string(254, ' ') + "Q");
}

TEST(SmartKeyEditor, ControlCharactersCanBeTyped) {
  ConfigurePc c("K2a{Ctrl+B}b{Enter}{Esc}{Esc}");
  EXPECT_TRUE(c.run());
  EXPECT_EQ(smartKeyText(c.ws, 2),
            "a\x02"
            "b");
}

}  // namespace
}  // namespace plix
