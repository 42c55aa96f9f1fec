// The host as a spreadsheet: formulas computed at once and saved fresh, a
// cell edited with F2, Arrange of formulas and its undo, manual
// calculation, the help screen, a file named on the command line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/run_program.h"
#include "tests/support/screen_text.h"
#include "tests/support/sheet_lines.h"

namespace plix::e2e {
namespace {

using testsupport::fileLines;
using testsupport::screenRows;

std::string budgetSample() {
  std::ifstream in(std::string(PLIX_SOURCE_DIR) + "/examples/BUDGET.CAL", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The value line of the cell group at (col, row) in a sheet file's lines.
std::string savedValue(const std::vector<std::string>& lines, int col, int row) {
  for (size_t i = 1; i + 3 < lines.size(); ++i)
    if (lines[i] == std::to_string(col) && lines[i + 1] == std::to_string(row)) return lines[i + 3];
  return "(no cell)";
}

std::vector<std::string> runHost(Sandbox& box, const std::string& keys, int status,
                                 const std::string& arg = "") {
  box.write("keys", keys);
  const RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("keys")}, {"PLIX_SCREEN", box.path("screen")}}, arg);
  EXPECT_EQ(r.status, status) << r.err << box.read("screen");
  return screenRows(box.read("screen"));
}

TEST(HostFormulas, BudgetWithB4ChangedShowsAndSavesTheNewTotals) {
  Sandbox box;
  box.write("BUDGET.CAL", budgetSample());
  auto rows = runHost(box, "{Down}{Down}{Down}{Right}1000{Enter}/S{Enter}O/Q", 0, "BUDGET.CAL");
  const std::vector<std::string> saved = fileLines(box.read("BUDGET.CAL"));
  EXPECT_EQ(savedValue(saved, 2, 4), "1000");
  EXPECT_EQ(savedValue(saved, 5, 4), "1900");     // the row's total: 1000 + 450 + 450
  EXPECT_EQ(savedValue(saved, 5, 10), "2930.1");  // the grand total, 550 more
  // Loaded back, the file shows the new totals without any recomputation.
  rows = runHost(box, "", 3, "BUDGET.CAL");
  ASSERT_GE(rows.size(), 14u);
  EXPECT_NE(rows[4].find("1,000.00     450.00     450.00   1,900.00"), std::string::npos)
      << rows[4];
  EXPECT_NE(rows[10].find("2,930.10"), std::string::npos) << rows[10];
}

TEST(HostFormulas, FixedDecimalsShowRoundedAndF2EditsTheFormula) {
  Sandbox box;
  auto rows = runHost(box, "2/3{Enter}{Down}=A1*3{Enter}{Up}{F2}", 3);
  ASSERT_GE(rows.size(), 25u);
  EXPECT_EQ(rows[1].substr(0, 14), "1          .67");
  EXPECT_EQ(rows[2].substr(0, 14), "2         2.01");  // 3 times the rounded .67
  EXPECT_EQ(rows[24].substr(0, 10), "A1    2/3 ");
  // F2 then Backspace and 5: the formula 2/5 replaces it.
  rows = runHost(box, "2/3{Enter}{F2}{BS}5{Enter}{Down}", 3);
  EXPECT_EQ(rows[1].substr(0, 14), "1          .40");
}

TEST(HostFormulas, SpecialValuesAndErrorsAsTheSheetShowsThem) {
  Sandbox box;
  const auto rows =
      runHost(box,
              "abc{Enter}{Down}A1{Enter}{Down}NOPRINT{Enter}{Down}PAGE(3){Enter}{Down}A1+1{Enter}"
              "{Down}1/0{Enter}{Down}A6*2{Enter}{Down}",
              3);
  const char* want[] = {"abc",         "abc",         "  [NOPRINT]", "  [PAGE(3)]",
                        "       1.00", "      ERROR", "      ERROR"};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(rows[1 + i].substr(3, std::string(want[i]).size()), want[i]) << i;
}

TEST(HostFormulas, DelClearsTheCellAndTheFormulasFollow) {
  Sandbox box;
  const auto rows = runHost(box, "5{Enter}{Down}A1*2{Enter}{Up}{Del}{Down}", 3);
  EXPECT_EQ(rows[1].substr(0, 14), "1             ");
  EXPECT_EQ(rows[2].substr(0, 14), "2          .00");
}

TEST(HostFormulas, ArrangeKeepsEachRowsValuesAndUndoPutsTheSheetBack) {
  Sandbox box;
  // A1:A3 = 3, 1, 2; B = A * 10, C = B + A in each row.
  const std::string build =
      "3{Enter}{Down}1{Enter}{Down}2{Enter}{Home}{Right}"
      "A1*10{Enter}{Down}A2*10{Enter}{Down}A3*10{Enter}{Home}{Right}{Right}"
      "B1+A1{Enter}{Down}B2+A2{Enter}{Down}B3+A3{Enter}{Home}";
  auto before = runHost(box, build, 3);
  auto rows = runHost(box, build + "/AC{Enter}{Enter}{Enter}", 3);
  ASSERT_GE(rows.size(), 5u);
  // Each row moved whole, its formulas following it.
  const char* sorted[] = {"1         1.00      10.00      11.00            ",
                          "2         2.00      20.00      22.00            ",
                          "3         3.00      30.00      33.00            "};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(rows[1 + i].substr(0, std::string(sorted[i]).size()), sorted[i]) << i;
  rows = runHost(box, build + "/AC{Enter}{Enter}{Enter}{@14}", 3);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(rows[i], before[i]) << i;
  EXPECT_NE(rows[22].find("Undone: the last Arrange"), std::string::npos) << rows[22];
  // Undo works once.
  rows = runHost(box, build + "/AC{Enter}{Enter}{Enter}{@14}/U", 3);
  EXPECT_NE(rows[22].find("nothing to undo"), std::string::npos) << rows[22];
}

TEST(HostFormulas, UndoOfAnEntry) {
  Sandbox box;
  const auto rows = runHost(box, "7{Enter}8{Enter}{@14}", 3);
  EXPECT_EQ(rows[1].substr(0, 14), "1         7.00");
  EXPECT_NE(rows[22].find("Undone: the last entry"), std::string::npos) << rows[22];
}

TEST(HostFormulas, UndoOfAConfigureBringsTheWidthBack) {
  Sandbox box;
  auto rows = runHost(box, "/CW40{Enter}{Esc}{Esc}", 3);
  EXPECT_EQ(rows[0].size(), 40u);
  rows = runHost(box, "/CW40{Enter}{Esc}{Esc}{@14}", 3);
  EXPECT_EQ(rows[0].size(), 80u);
  EXPECT_NE(rows[22].find("Undone: the last Configure"), std::string::npos) << rows[22];
}

TEST(HostFormulas, ManualCalculationWaitsForF9) {
  Sandbox box;
  // A sheet saved with A1 4 and A2 = A1*2, then switched to manual
  // calculation (the 17th settings line, after the widths' END).
  runHost(box, "4{Enter}{Down}A1*2{Enter}/SMANUAL.CAL{Enter}/Q", 0);
  std::vector<std::string> lines = fileLines(box.read("MANUAL.CAL"));
  int ends = 0;
  size_t settings = 0;
  for (size_t i = 0; i < lines.size() && ends < 2; ++i)
    if (lines[i] == "END" && ++ends == 2) settings = i + 1;
  ASSERT_LT(settings + 16, lines.size());
  lines[settings + 16] = "1";
  box.write("MANUAL.CAL", testsupport::sheetFile(lines));
  auto rows = runHost(box, "{Home}5{Enter}", 3, "MANUAL.CAL");
  EXPECT_EQ(rows[2].substr(0, 14), "2         8.00");  // not yet recomputed
  EXPECT_NE(rows[24].find("CALC"), std::string::npos) << rows[24];
  rows = runHost(box, "{Home}5{Enter}{F9}", 3, "MANUAL.CAL");
  EXPECT_EQ(rows[2].substr(0, 14), "2        10.00");
  EXPECT_EQ(rows[24].find("CALC"), std::string::npos) << rows[24];
}

TEST(HostFormulas, HelpScreenAndBack) {
  Sandbox box;
  auto rows = runHost(box, "{F1}", 3);
  EXPECT_NE(rows[0].find("PLIX help"), std::string::npos) << rows[0];
  bool f2 = false;
  for (const std::string& r : rows) f2 = f2 || r.find("F2 ") != std::string::npos;
  EXPECT_TRUE(f2);
  rows = runHost(box, "{F1}{Esc}", 3);
  EXPECT_EQ(rows[0].substr(0, 10), "        A ");
  const RunResult help = box.run("plix2", {}, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: plix2"), std::string::npos);
  EXPECT_NE(help.out.find("Alt+Backspace"), std::string::npos);
}

TEST(HostFormulas, AFileThatCannotBeLoadedLeavesTheEmptySheet) {
  Sandbox box;
  auto rows = runHost(box, "", 3, "NOSUCH.CAL");
  EXPECT_NE(rows[22].find("no file with the name"), std::string::npos) << rows[22];
  box.write("JUNK.CAL", "not a sheet\r\n");
  rows = runHost(box, "", 3, "JUNK.CAL");
  EXPECT_NE(rows[22].find("not a PLIX spreadsheet"), std::string::npos) << rows[22];
}

TEST(HostFormulas, TypedDosCharactersStay) {
  Sandbox box;
  // é is 130 in the DOS character set.
  const auto rows = runHost(box, "caf{#130}{Enter}", 3);
  EXPECT_EQ(rows[1].substr(0, 8), "1  café");  // é is two bytes in the dump
}

TEST(HostFormulas, AnEntryLongerThanTheRowIsKeptWhole) {
  Sandbox box;
  std::string text;
  for (int i = 0; i < 15; ++i) text += "word" + std::to_string(100 + i) + " ";  // 120 characters
  // Typed, then mended at its start (Home, overtype with Ins) and at its end.
  runHost(box, text + "{Home}{Ins}W{End}{BS}!{Enter}/SLONG.CAL{Enter}/Q", 0);
  const std::vector<std::string> saved = fileLines(box.read("LONG.CAL"));
  ASSERT_GT(saved.size(), 5u);
  std::string want = text;
  want[0] = 'W';
  want.back() = '!';
  EXPECT_EQ(saved[4], want);
}

// After a hand-back the host recomputes only when the command may have
// changed the sheet: RANDOMs keep their values across Saves, and get new ones
// after an Arrange (which always counts as a change).  The file keeps a value
// to its format's two decimals, so one RANDOM would draw the same saved value
// again about once in a hundred runs; three together almost never do.
TEST(HostFormulas, OnlyACommandThatMayChangeTheSheetRecomputesIt) {
  Sandbox box;
  runHost(box,
          "RANDOM{Down}RANDOM{Down}RANDOM{Enter}/SONE.CAL{Enter}/STWO.CAL{Enter}"
          "/A{Esc}{Esc}/STHREE.CAL{Enter}",
          3);
  const auto values = [&](const char* name) {
    const std::vector<std::string> lines = fileLines(box.read(name));
    return std::vector<std::string>{savedValue(lines, 1, 1), savedValue(lines, 1, 2),
                                    savedValue(lines, 1, 3)};
  };
  const std::vector<std::string> one = values("ONE.CAL");
  for (const std::string& v : one) ASSERT_NE(v, "(no cell)") << box.read("ONE.CAL");
  EXPECT_EQ(values("TWO.CAL"), one);
  EXPECT_NE(values("THREE.CAL"), one);
}

}  // namespace
}  // namespace plix::e2e
