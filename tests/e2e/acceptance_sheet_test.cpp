// Sheets at their limits, as a newcomer meets them through the host: the full
// 64 by 256 sheet of numbers loaded and saved, a frozen title row while the
// cursor goes down to row 60 and back, a Save to a drive that does not exist.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/acceptance_util.h"
#include "tests/support/screen_text.h"
#include "tests/support/sheet_lines.h"

namespace plix::e2e {
namespace {

using testsupport::fileLines;
using testsupport::trimRight;

// The value lines of a saved sheet's value cells.
Cells savedValues(const std::string& bytes) {
  const std::vector<std::string> lines = fileLines(bytes);
  Cells out;
  for (size_t i = 1; i + 4 < lines.size() && lines[i] != "END"; i += 5)
    out[{std::stoi(lines[i]), std::stoi(lines[i + 1])}] = lines[i + 3];
  return out;
}

TEST(AcceptanceSheet, TheFullSheetOfNumbersSavesTheValuesItLoaded) {
  Sandbox box;
  const std::vector<std::string> tail = settingsTail(box);
  // 64 by 256 numbers of up to 14 digits, some tiny, some with more
  // decimals than the two shown.
  std::mt19937 random(11);
  std::uniform_int_distribution<long long> digits(1, 99999999999999LL);
  Cells cells;
  for (int col = 1; col <= 64; ++col)
    for (int row = 1; row <= 256; ++row) {
      std::string v;
      switch ((col * 7 + row) % 5) {
        case 0: v = "8.4031287070825E-07"; break;
        case 1: v = "15962.839"; break;
        default: {
          // d.dddddddddddddd times a power of ten from 10^-2 to 10^5, as
          // plain decimals with no trailing zero.
          const long long d = digits(random);
          const int point = static_cast<int>(random() % 8);
          std::string s = std::to_string(d);
          if (static_cast<int>(s.size()) > point)
            s.insert(s.size() - point, ".");
          else
            s = "." + std::string(point - s.size(), '0') + s;
          while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.'))
            s.pop_back();
          if (s.front() == '.') s = "0" + s;
          if (s.rfind("0.", 0) == 0) s.erase(0, 1);
          v = (row % 2 ? "-" : "") + s;
        }
      }
      cells[{col, row}] = v;
    }
  box.write("FULL.CAL", valueSheet(cells, tail));

  const HostRun run = runHostKeys(box, "/LFULL.CAL{Enter}{Enter}/SOUT.CAL {Enter}/Q");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const Cells saved = savedValues(box.read("OUT.CAL"));
  ASSERT_EQ(saved.size(), cells.size());
  int changed = 0;
  for (const auto& [at, v] : cells)
    if (saved.at(at) != v && ++changed <= 5)
      ADD_FAILURE() << "column " << at.first << " row " << at.second << ": " << v << " saved as "
                    << saved.at(at);
  EXPECT_EQ(changed, 0);

  // Loaded again, a tiny value is shown as the number it is.
  const HostRun shown = runHostKeys(box, "", {"OUT.CAL"});
  ASSERT_GE(shown.rows.size(), 2u);
  EXPECT_EQ(cells.at({1, 3}), "8.4031287070825E-07");
  EXPECT_EQ(shown.rows[3].substr(0, 14), "3  8.40313E-07");
}

TEST(AcceptanceSheet, AFrozenTitleRowNeverRunsIntoTheMessageRows) {
  Sandbox box;
  std::vector<std::string> tail = settingsTail(box);
  // The settings after the widths' END: row 1 frozen, the cursor at A2.
  size_t settings = 0;
  for (int ends = 0; settings < tail.size() && ends < 2; ++settings)
    if (tail[settings] == "END") ++ends;
  ASSERT_LT(settings + 30, tail.size());
  for (auto [n, v] : {std::pair{2, "2"}, {25, "2"}, {27, "1"}, {31, "2"}})
    tail[settings + n - 1] = v;
  Cells cells;
  for (int row = 1; row <= 60; ++row) cells[{1, row}] = std::to_string(row);
  box.write("TITLES.CAL", valueSheet(cells, tail));

  // Down to row 60 a key at a time and back up past the title: at every
  // stop the title row is on line 2, the scrolling rows run on from the
  // window's first row, and the two message rows hold no sheet row.
  const std::vector<std::pair<int, int>> stops = {{0, 0},  {1, 0},   {20, 0}, {38, 0},
                                                  {58, 0}, {58, 30}, {58, 60}};
  for (const auto& [downs, ups] : stops) {
    std::string keys;
    for (int i = 0; i < downs; ++i) keys += "{Down}";
    for (int i = 0; i < ups; ++i) keys += "{Up}";
    const HostRun run = runHostKeys(box, keys, {"TITLES.CAL"});
    ASSERT_EQ(run.result.status, 3) << run.result.err;
    ASSERT_EQ(run.rows.size(), 25u);
    const std::string where = std::to_string(downs) + " down, " + std::to_string(ups) + " up";
    EXPECT_EQ(trimRight(run.rows[1]), "1         1.00") << where;
    const int first = std::stoi(run.rows[2].substr(0, 3));
    EXPECT_GE(first, 2) << where;
    for (int line = 2; line < 22; ++line) {
      const std::string label = std::to_string(first + line - 2);
      EXPECT_EQ(trimRight(run.rows[line].substr(0, 3)), label) << where << ", line " << line + 1;
    }
    // No sheet row on the message rows: at the start they hold the hint.
    if (downs == 0 && ups == 0) {
      EXPECT_EQ(run.rows[22].substr(0, 9), "     F1: ") << where;
      EXPECT_EQ(run.rows[23].substr(0, 10), "     Type ") << where;
    } else {
      EXPECT_EQ(trimRight(run.rows[22]), "") << where;
      EXPECT_EQ(trimRight(run.rows[23]), "") << where;
    }
    const int cursorRow = std::max(2, 2 + downs - ups);
    EXPECT_EQ(run.rows[24].substr(0, 6), "A" + std::to_string(cursorRow) +
                                             std::string(5 - std::to_string(cursorRow).size(), ' '))
        << where;
  }
}

TEST(AcceptanceSheet, SaveToADriveThatDoesNotExistGivesTheSheetBack) {
  Sandbox box;
  const std::string sheet = "Rent{Enter}{Right}450{Enter}";
  HostRun run = runHostKeys(box, sheet + "/SQ:X.CAL{Enter}");
  ASSERT_EQ(run.result.status, 3) << run.result.err;
  ASSERT_EQ(run.rows.size(), 25u);
  EXPECT_NE(run.rows[22].find("Press ENTER"), std::string::npos) << run.rows[22];
  run = runHostKeys(box, sheet + "/SQ:X.CAL{Enter}{Enter}");
  ASSERT_EQ(run.result.status, 3) << run.result.err;
  EXPECT_EQ(trimRight(run.rows[1]), "1  Rent            450.00");
  EXPECT_EQ(trimRight(run.rows[2]), "2");
  EXPECT_EQ(trimRight(run.rows[22]), "");
  // The entry row: the cell, and at its right end the name Save proposes next.
  EXPECT_EQ(trimRight(run.rows[24].substr(0, 70)), "B1    450");
  EXPECT_EQ(trimRight(run.rows[24]).substr(72), "Q:X.CAL");  // the last column stays free
  EXPECT_FALSE(box.exists("X.CAL"));
  // And the sheet goes on working: a Save to the current drive writes it.
  run = runHostKeys(box, sheet + "/SQ:X.CAL{Enter}{Enter}/SHERE.CAL{Enter}/Q");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_NE(box.read("HERE.CAL").find("Rent"), std::string::npos);
}

}  // namespace
}  // namespace plix::e2e
