// The help screen's lines broken to the screen's width: nothing cut, nothing
// lost, every row within the width; at 80 columns the lines as written.
#include "host/help.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace plix {
namespace {

// The words of a text, in order, without the "#" that marks a heading row.
std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;)
    if (w != "#") words.push_back(w);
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
    const std::vector<std::string> got = wordsOf(text);
    size_t same = 0;
    while (same < got.size() && same < words.size() && got[same] == words[same]) ++same;
    EXPECT_TRUE(same == got.size() && same == words.size())
        << "width " << width << ": word " << same << " is "
        << (same < got.size() ? got[same] : "(none)") << ", not "
        << (same < words.size() ? words[same] : "(none)");
  }
}

}  // namespace
}  // namespace plix
