// plixtool as a script uses it: every verb that reports a fault ends with a
// non-zero status, so that a shell script can tell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/run_program.h"

namespace plix::e2e {
namespace {

TEST(Plixtool, StatusTellsAResultFromAFault) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;  // standard output, when the verb writes a result there
    std::string err;  // a part of standard error
  };
  const Case cases[] = {
      {{"coord", "1", "1"}, 0, "A1\n", ""},
      {{"coord", "255", "9999"}, 0, "IU9999\n", ""},
      {{"coord", "0", "0"}, 1, "", "outside the sheet"},
      {{"coord", "256", "1"}, 1, "", "outside the sheet"},
      {{"coord", "1", "10000"}, 1, "", "outside the sheet"},
      {{"coord", "x", "1"}, 1, "", "needs a column and a row number"},
      {{"compile", "A1+1"}, 0, "01 41 10 00 00 00 00 00 00 FF 01 01 00 FF 00 01 00 2B\n", ""},
      {{"compile", "=A1"}, 1, "error 4\n", ""},
      {{"compile", "IV1+1"}, 1, "out of range\n", ""},
      {{"format", "1E99", "V", "5"}, 1, "", "too large for a cell"},
      {{"format", "0.5", "V 1", "5"}, 0, "\".5\" R\n", ""},
      {{"decode", "4G"}, 1, "", "not a list of two-digit hex bytes"},
      {{"nosuchverb"}, 2, "", "unknown command"},
      {{"coord", "1"}, 2, "", "usage"},
  };
  Sandbox box;
  for (const Case& c : cases) {
    const RunResult r = box.run("plixtool", {}, c.args);
    const std::string shown = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(r.status, c.status) << shown << ": " << r.out << r.err;
    if (!c.out.empty()) {
      EXPECT_EQ(r.out, c.out) << shown;
    }
    if (!c.err.empty()) {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << shown << ": " << r.err;
    }
  }
}

}  // namespace
}  // namespace plix::e2e
