// Tests of expandCodes.
#include "ui/bracket_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

TEST(ExpandCodes, Table) {
  using namespace std::string_literals;
  struct Case {
    std::string in, out;
  };
  // Codes up to 255 give one character. Codes 256 to 511 give a zero byte and the code less 256,
  // so [300] becomes 0 and 44, the comma. Brackets that hold no number count as code 0, while
  // numbers outside 0 to 511 stay as typed.
  const Case cases[] = {
      {"AB[65]C", "ABAC"},
      {"[600]", "[600]"},
      {"[300]", "\0,"s},
      {"[x]", "\0"s},
      {"[12", "[12"},
      {"12]", "12]"},
      {"[27]E",
       "\x1b"
       "E"},
      {"[13]", "\r"},
      {"[255]", "\xff"},
      {"[256]", "\0\0"s},
      {"[511]", "\0\xff"s},
      {"[512]", "[512]"},
      {"[-1]", "[-1]"},
      {"a[65][66]b", "aABb"},
      {"[600][65]", "[600]A"},
      {"[ 65]", "A"},
      {"[]", "\0"s},
      {"", ""},
      {"no codes", "no codes"},
      {"[27][69][13]",
       "\x1b"
       "E\r"},
  };
  for (const Case& c : cases) {
    TestPc t;
    Text text(c.in);
    expandCodes(t.pc, text);
    EXPECT_EQ(text.str(), c.out) << c.in;
    EXPECT_EQ(t.ws.errCode, 0);
  }
}

TEST(ExpandCodes, NeverGrowsPastTheText) {
  TestPc t;
  std::string s;
  while (s.size() + 5 <= 255) s += "[300]";
  // The loop fits 51 codes of 5 characters into 255. Each shrinks to 2, so 102 remain.
  Text text(s);
  expandCodes(t.pc, text);
  EXPECT_EQ(text.size(), 2 * static_cast<int>(s.size() / 5));
}

}  // namespace
}  // namespace plix
