// Tests of the compiled form's codes and layout reader.
#include "formula/compiled_form.h"

#include <gtest/gtest.h>

#include <string>

namespace plix {
namespace {

// Priority 0 means the code is no two-operand operator; checkCompiled in the test support pops two
// operands for any code above 0, so functions, brackets and the comma must stay at 0. '~' has a
// priority because NOT is compiled with a 0 as its left operand.
TEST(CompiledForm, PrioritiesFollowTheOperatorTable) {
  struct Case {
    uint8_t code;
    int priority;
  };
  const Case cases[] = {{'^', 1}, {'*', 2}, {'/', 2}, {'\\', 3}, {'+', 4}, {'-', 4},
                        {'=', 5}, {'<', 5}, {'>', 5}, {29, 5},   {30, 5},  {31, 5},
                        {'~', 6}, {'&', 7}, {'|', 8}, {'%', 0},  {'(', 0}, {',', 0},
                        {1, 0},   {20, 0},  {255, 0}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(fml::operatorPriority(c.code), c.priority) << int(c.code);
}

TEST(CompiledForm, TheTwoOpenChoicesAreMadeOnce) {
  EXPECT_EQ(fml::kAnd, '&');
  EXPECT_EQ(fml::kLessEqual, 30);
  EXPECT_EQ(fml::kGreaterEqual, 31);
}

TEST(CompiledForm, LayoutReader) {
  EXPECT_EQ(fml::constantCount(""), 0);
  EXPECT_EQ(fml::programOffset(""), 0u);
  // A first byte of 0xFF starts a token, so it must not be read as a count of 255 constants.
  const std::string noConstants("\xFF\x01\x01\x00", 4);
  EXPECT_EQ(fml::constantCount(noConstants), 0);
  EXPECT_EQ(fml::programOffset(noConstants), 0u);
  // The program follows the count byte and two 8-byte constants: 1 + 2 * 8 = 17.
  const std::string two = std::string("\x02", 1) + std::string(16, '\0') + fml::constantToken(1);
  EXPECT_EQ(fml::constantCount(two), 2);
  EXPECT_EQ(fml::programOffset(two), 17u);
  EXPECT_EQ(fml::constantToken(3), std::string("\xFF\x00\x03\x00", 4));
}

}  // namespace
}  // namespace plix
