// DIF and CSV as a newcomer meets them: the budget sample saved as DIF by
// rows and read back by an independent reader (and by Gnumeric's ssconvert
// where it is installed), and a CSV as other spreadsheet programs export it
// loaded into the sheet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/acceptance_util.h"
#include "tests/support/screen_text.h"
#include "tests/support/sheet_lines.h"

namespace plix::e2e {
namespace {

using testsupport::fileLines;
using testsupport::trimRight;

// The budget sample as rows of comma-separated cells, numbers as a
// spreadsheet program shows them unformatted, texts with their quotes where
// they hold a blank (as ssconvert writes them).
const std::vector<std::string> kBudget = {
    "\"Household budget, first quarter 1990\",,,,",
    ",,,,",
    "Item,January,February,March,Quarter",
    "Rent,450,450,450,1350",
    "Food,210.5,198.25,225.4,634.15",
    "Power,61.2,58.9,49.75,169.85",
    "Phone,22,22,24.5,68.5",
    "Travel,35,80,42.6,157.6",
    ",,,,",
    "\"Total spent\",778.7,809.15,792.25,2380.1",
    ",,,,",
    "Income,1000,1000,1150,3150",
    "\"Left over\",221.3,190.85,357.75,769.9",
};

// A DIF file read by the rules of the format alone: after DATA, each tuple
// starts with -1,0 BOT; 0,n V is a number, 1,0 "s" a text; -1,0 EOD ends.
// The tuples come back in the form of kBudget.
std::vector<std::string> difAsRows(const std::string& bytes) {
  const std::vector<std::string> lines = fileLines(bytes);
  std::vector<std::string> rows;
  size_t i = 0;
  while (i < lines.size() && lines[i] != "DATA") ++i;
  i += 3;  // DATA, 0,0, ""
  std::vector<std::string> cells;
  bool inTuple = false;
  auto endTuple = [&] {
    std::string row;
    for (size_t c = 0; c < cells.size(); ++c) row += (c ? "," : "") + cells[c];
    rows.push_back(row);
    cells.clear();
  };
  for (; i + 1 < lines.size(); i += 2) {
    const std::string& head = lines[i];
    const std::string& value = lines[i + 1];
    if (head == "-1,0") {
      if (inTuple) endTuple();
      if (value == "EOD") return rows;
      inTuple = true;
    } else if (head.rfind("0,", 0) == 0 && value == "V") {
      cells.push_back(head.substr(2));
    } else if (head == "1,0" && value.size() >= 2 && value.front() == '"') {
      std::string text = value.substr(1, value.size() - 2);
      if (text.find(' ') != std::string::npos) text = "\"" + text + "\"";
      cells.push_back(text);
    } else {
      ADD_FAILURE() << "not a DIF item: " << head << " / " << value;
    }
  }
  ADD_FAILURE() << "no EOD";
  return rows;
}

TEST(AcceptanceSideFormats, TheBudgetSavedAsDifHoldsItsCellsByRows) {
  Sandbox box;
  copySample(box, "BUDGET.CAL");
  const HostRun run = runHostKeys(box, "/SBUDGET.DIF{Enter}{Enter}{Enter}/Q", {"BUDGET.CAL"});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  const std::string dif = box.read("BUDGET.DIF");
  ASSERT_FALSE(dif.empty());
  EXPECT_EQ(box.read("BUDGET.CAL"), sampleSheet("BUDGET.CAL"));  // the sheet file untouched
  const std::vector<std::string> lines = fileLines(dif);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "TABLE");
  EXPECT_EQ(lines[4], "0,5");   // five vectors (columns)
  EXPECT_EQ(lines[7], "0,13");  // thirteen tuples (rows)
  EXPECT_EQ(difAsRows(dif), kBudget);

  // Another spreadsheet program, where one is installed, reads the same.
  if (std::system("command -v ssconvert >/dev/null 2>&1") != 0) return;
  const std::string convert =
      "cd '" + box.dir() +
      "' && ssconvert -T Gnumeric_stf:stf_csv BUDGET.DIF OTHER.CSV >/dev/null 2>&1";
  ASSERT_EQ(std::system(convert.c_str()), 0);
  std::vector<std::string> other;
  for (const std::string& line : fileLines(box.read("OTHER.CSV"))) {
    // ssconvert ends its lines with LF alone.
    size_t begin = 0;
    for (size_t end; (end = line.find('\n', begin)) != std::string::npos; begin = end + 1)
      other.push_back(line.substr(begin, end - begin));
    if (begin < line.size()) other.push_back(line.substr(begin));
  }
  EXPECT_EQ(other, kBudget);
}

TEST(AcceptanceSideFormats, ACsvFromAnotherProgramFillsOneCellAField) {
  Sandbox box;
  // As a spreadsheet program exports it: CR LF, quoted fields with commas and
  // doubled quotes, UTF-8 letters.
  box.write("PEOPLE.CSV",
            "Name,City,Amount\r\n"
            "\"Smith, John\",Montr\xc3\xa9"
            "al,\"1,250.50\"\r\n"
            "\"Dupont, \"\"Zo\xc3\xa9\"\"\",Orl\xc3\xa9"
            "ans,42\r\n");
  const HostRun run = runHostKeys(box, "/LPEOPLE.CSV{Enter}{Enter}{Enter}/SPEOPLE.CAL{Enter}/Q");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  // The sheet file holds each field as its own cell, é as the DOS character
  // 130.
  const std::vector<std::string> saved = fileLines(box.read("PEOPLE.CAL"));
  auto cell = [&](int col, int row) {
    for (size_t i = 1; i + 3 < saved.size(); ++i)
      if (saved[i] == std::to_string(col) && saved[i + 1] == std::to_string(row))
        return saved[i + 2].substr(0, 1) + ":" + saved[i + 3];
    return std::string("(no cell)");
  };
  EXPECT_EQ(cell(1, 1), "T:Name");
  EXPECT_EQ(cell(3, 1), "T:Amount");
  EXPECT_EQ(cell(1, 2), "T:Smith, John");
  EXPECT_EQ(cell(2, 2),
            "T:Montr\x82"
            "al");
  EXPECT_EQ(cell(1, 3), "T:Dupont, \"Zo\x82\"");
  EXPECT_EQ(cell(2, 3),
            "T:Orl\x82"
            "ans");
  EXPECT_EQ(cell(3, 3), "V:42");
  EXPECT_EQ(cell(4, 2), "(no cell)");

  // On the screen, é is shown as é.
  const HostRun shown = runHostKeys(box, "/LPEOPLE.CSV{Enter}{Enter}{Enter}");
  ASSERT_EQ(shown.result.status, 3) << shown.result.err;
  ASSERT_GE(shown.rows.size(), 4u);
  EXPECT_EQ(trimRight(shown.rows[2]),
            "2  Smith, JohnMontr\xc3\xa9"
            "al   1,250.50");
  EXPECT_NE(shown.rows[3].find("Orl\xc3\xa9"
                               "ans"),
            std::string::npos)
      << shown.rows[3];
}

}  // namespace
}  // namespace plix::e2e
