// The host's screen drawn for what it is: the column letters over their data
// whatever the width of the row-number border.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/acceptance_util.h"

namespace plix::e2e {
namespace {

std::string repeated(const std::string& keys, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += keys;
  return s;
}

TEST(HostScreen, TheColumnLettersFollowTheBorderAcrossRow950) {
  Sandbox box;
  box.write("PLIX.PRO", "MAXIMUM COLUMNS 12\r\nMAXIMUM LINES 1300\r\n");
  // 46 pages of 21 rows down: the window's top row is 967, where the row
  // numbers take 4 columns and column A starts one column further right.
  HostRun run = runHostKeys(box, repeated("{PgDn}", 46));
  ASSERT_EQ(run.result.status, 3) << run.result.err;
  EXPECT_EQ(run.rows[1].substr(0, 4), "967 ");
  EXPECT_EQ(run.rows[0].substr(0, 10), "         A");
  // One page back up, at row 946, the border is 3 wide again.
  run = runHostKeys(box, repeated("{PgDn}", 46) + "{PgUp}");
  EXPECT_EQ(run.rows[1].substr(0, 4), "946 ");
  EXPECT_EQ(run.rows[0].substr(0, 9), "        A");
}

}  // namespace
}  // namespace plix::e2e
