#include "machine/type_ahead.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace plix {
namespace {

std::string keysText(const std::vector<KeyStroke>& keys) {
  std::string s;
  for (const KeyStroke& k : keys) s += std::to_string(k.ch) + "/" + std::to_string(k.scan) + " ";
  return s;
}

TEST(TypeAhead, KeysComeBackInTheOrderTypedAndOnlyOnce) {
  auto m = newMachine();
  EXPECT_TRUE(takeTypedKeys(*m).empty());
  EXPECT_TRUE(keepTypedKey(*m, {'O', 24}));
  EXPECT_TRUE(keepTypedKey(*m, {0, 72}));
  EXPECT_TRUE(keepTypedKey(*m, {13, 28}));
  EXPECT_EQ(keysText(takeTypedKeys(*m)), "79/24 0/72 13/28 ");
  EXPECT_TRUE(takeTypedKeys(*m).empty());
}

TEST(TypeAhead, AFullBufferRefusesMoreAndKeepsWhatItHolds) {
  auto m = newMachine();
  for (int i = 0; i < kTypeAheadKeys; ++i)
    ASSERT_TRUE(keepTypedKey(*m, {static_cast<uint8_t>(i), 0})) << i;
  EXPECT_FALSE(keepTypedKey(*m, {200, 0}));
  const std::vector<KeyStroke> keys = takeTypedKeys(*m);
  ASSERT_EQ(keys.size(), static_cast<size_t>(kTypeAheadKeys));
  for (int i = 0; i < kTypeAheadKeys; ++i) EXPECT_EQ(keys[static_cast<size_t>(i)].ch, i);
}

TEST(TypeAhead, ACountBeyondTheBufferReadsAsFull) {
  auto m = newMachine();
  m->pc.typeAhead.count = 250;
  EXPECT_EQ(takeTypedKeys(*m).size(), static_cast<size_t>(kTypeAheadKeys));
  EXPECT_EQ(m->pc.typeAhead.count, 0);
  EXPECT_TRUE(keepTypedKey(*m, {'x', 45}));
}

}  // namespace
}  // namespace plix
