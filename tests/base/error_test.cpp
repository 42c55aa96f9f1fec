// tests/base/error_test.cpp: the words of the error numbers.
#include "base/error.h"

#include <gtest/gtest.h>

#include <set>

namespace plix {
namespace {

// Checks the table against its lookup: codes are distinct, texts non-empty, and numbers without an
// entry fall back to "error".
TEST(ErrorTexts, EveryNumberHasOneTextAndUnknownOnesReadAsError) {
  std::set<int> codes;
  for (const ErrorText& e : kErrorTexts) {
    EXPECT_TRUE(codes.insert(e.code).second) << "twice: " << e.code;
    EXPECT_FALSE(e.text.empty()) << e.code;
    EXPECT_EQ(errorText(e.code), e.text);
  }
  // Looked up in the set, because errorText() would hide a missing entry behind its fallback.
  for (int code : {err::kFileNotFound, err::kDiskFull, err::kDiskNotReady, err::kNotAFile})
    EXPECT_TRUE(codes.count(code)) << code;
  EXPECT_EQ(errorText(0), "error");
  EXPECT_EQ(errorText(199), "error");
}

// Pins literal wording, which the table walk above cannot catch since it compares against the
// table itself.
TEST(ErrorTexts, TheWordsPrseqReports) {
  EXPECT_EQ(errorText(err::kDiskNotReady), "disk not ready (no such drive)");
  EXPECT_EQ(errorText(err::kPermissionDenied), "permission denied (write-protected?)");
  EXPECT_EQ(errorText(err::kPathNotFound), "path not found");
}

}  // namespace
}  // namespace plix
