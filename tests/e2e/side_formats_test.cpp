// The side formats and external references from the host, as a user does
// it: a sheet saved as DIF and CSV and loaded at another cell, a CSV with a
// quoted comma and a UTF-8 letter, and a cell that takes a value from
// another sheet file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/run_program.h"
#include "tests/support/screen_text.h"

namespace plix::e2e {
namespace {

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The text of cell column (1 = A), row of a screen dump with columns 11 wide.
std::string shown(const std::vector<std::string>& rows, int col, int row) {
  const std::string& line = rows.at(static_cast<size_t>(row));
  const size_t from = 3 + 11 * static_cast<size_t>(col - 1);
  return from < line.size() ? trimmed(line.substr(from, 11)) : "";
}

TEST(SideFormats, ADifSavedAndLoadedAtAnotherCell) {
  Sandbox box;
  box.write("keys1", "\"Rent{Enter}{Right}450{Enter}/SBUDGET.DIF{Enter}{Enter}{Enter}/QY");
  ASSERT_EQ(box.run("plix2", {{"PLIX_KEYS", box.path("keys1")}}).status, 0);
  EXPECT_NE(box.read("BUDGET.DIF").find("1,0\r\n\"Rent\"\r\n0,450\r\nV\r\n"), std::string::npos);
  box.write("keys2", "/LBUDGET.DIF{Enter}B3{Enter}C");
  const RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("keys2")}, {"PLIX_SCREEN", box.path("screen")}});
  ASSERT_EQ(r.status, 3) << r.err;
  const std::vector<std::string> rows = testsupport::screenRows(box.read("screen"));
  EXPECT_EQ(shown(rows, 2, 3), "Rent");
  EXPECT_EQ(shown(rows, 2, 4), "450.00");  // by columns: the row's cells go down
  EXPECT_EQ(box.tmpEntries(), 0);
}

TEST(SideFormats, ACsvOfAnotherProgram) {
  Sandbox box;
  box.write("MENU.CSV", "Name,Price\n\"Caf\xC3\xA9, cr\xC3\xA8me\",2.5\n");
  box.write("keys", "/LMENU.CSV{Enter}{Enter}{Enter}");
  const RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("keys")}, {"PLIX_SCREEN", box.path("screen")}});
  ASSERT_EQ(r.status, 3) << r.err;
  const std::vector<std::string> rows = testsupport::screenRows(box.read("screen"));
  EXPECT_EQ(trimmed(rows.at(2).substr(3, 14)), "Caf\xC3\xA9, cr\xC3\xA8me");  // shown as UTF-8
  EXPECT_NE(rows.at(2).find("2.50"),
            std::string::npos);  // B2 (the letters above take two bytes each)
}

TEST(SideFormats, AnExternalReferenceTypedAtTheSheet) {
  Sandbox box;
  box.write("keys1", "42{Enter}/SOTHER.CAL{Enter}/QY");
  ASSERT_EQ(box.run("plix2", {{"PLIX_KEYS", box.path("keys1")}}).status, 0);
  box.write("keys2", "{Down}@OTHER.CAL,A1{Enter}{Down}@OTHER.CAL,B7{Enter}");
  const RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("keys2")}, {"PLIX_SCREEN", box.path("screen")}});
  ASSERT_EQ(r.status, 3) << r.err;
  const std::vector<std::string> rows = testsupport::screenRows(box.read("screen"));
  EXPECT_EQ(shown(rows, 1, 2), "42.00");
  EXPECT_NE(shown(rows, 1, 3), "");  // nothing in B7 there: the reference's error value
}

}  // namespace
}  // namespace plix::e2e
