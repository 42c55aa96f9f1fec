// The help screen's lines broken to the screen's width: nothing cut, nothing
// lost, every row within the width; at 80 columns the lines as written.
#include "host/help.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace plix {
namespace {

// The words of a text, in order.
std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

TEST(Help, RowsFitEveryWidthAndKeepEveryWord) {
  std::string all;
  for (const std::string& row : helpRows(79)) all += row + "\n";
  // The widest screen shows the lines as written: helpText has the same rows
  // (its headings end with a colon instead of starting with "# ").
  std::string plain;
  for (const std::string& row : helpRows(79))
    plain += row.rfind("# ", 0) == 0 ? "\n" + row.substr(2) + ":\n" : row + "\n";
  EXPECT_EQ(plain, helpText());
  for (const std::string& row : helpRows(79)) EXPECT_LE(row.size(), 79u) << row;
  const std::vector<std::string> words = wordsOf(all);
  for (int width = 39; width <= 78; ++width) {
    std::string text;
    for (const std::string& row : helpRows(width)) {
      EXPECT_LE(static_cast<int>(row.size()), width) << row;
      text += row + "\n";
    }
    EXPECT_EQ(wordsOf(text), words) << "width " << width;
  }
}

}  // namespace
}  // namespace plix
