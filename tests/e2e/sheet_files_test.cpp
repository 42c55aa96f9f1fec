// Saving and loading sheets from the host, as a user does it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/run_program.h"
#include "tests/support/screen_text.h"

namespace plix::e2e {
namespace {

std::vector<std::string> fileLines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      out.push_back(bytes.substr(at) + "<no line end>");
      break;
    }
    out.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

TEST(SheetFiles, SavingOneValueWritesTheSheetFile) {
  Sandbox box;
  box.write("keys", "5{Enter}/SONE{Enter}/QY");
  const RunResult r = box.run("plix2", {{"PLIX_KEYS", box.path("keys")}});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto lines = fileLines(box.read("ONE"));
  ASSERT_EQ(lines.size(), 9u + 31u);
  const char* head[] = {"PLIX 3.0", "1", "1", "V", "5", "5", "END", "11", "END"};
  for (size_t i = 0; i < std::size(head); ++i) EXPECT_EQ(trimmed(lines[i]), head[i]) << i;
}

TEST(SheetFiles, LoadAndSaveAgainGivesTheSameBytesAndBackupKeepsTheOld) {
  Sandbox box;
  box.write("keys1", "5{Enter}{Right}\"apple{Enter}{Down}A1*2{Enter}/SONE{Enter}/QY");
  ASSERT_EQ(box.run("plix2", {{"PLIX_KEYS", box.path("keys1")}}).status, 0);
  const std::string first = box.read("ONE");
  // A fresh host: load it, save it under another name, then change A1 and
  // save over the first file keeping a backup.
  // Load puts the cursor back where it was when the sheet was saved.
  box.write("keys2", "/LONE{Enter}{Enter}/STWO{Enter}{Home}7{Enter}/SONE{Enter}B/QY");
  const RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("keys2")}, {"PLIX_SCREEN", box.path("screen")}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(box.read("TWO"), first);
  EXPECT_EQ(box.read("ONE.BAK"), first);
  EXPECT_EQ(trimmed(fileLines(box.read("ONE"))[4]), "7");
  EXPECT_EQ(box.tmpEntries(), 0);
}

TEST(SheetFiles, ArrangeSortsTheMixedColumn) {
  Sandbox box;
  // The mixed column in A1:A7 (A3 empty), sorted ascending by column A.
  box.write("keys",
            "3{Enter}{Down}apple{Enter}{Down}{Down}-2{Enter}{Down}0{Enter}{Down}Banana{Enter}"
            "{Down}\"12x{Enter}{Home}/AC{Enter}{Enter}{Enter}");
  // The script ends at the sheet, once the sorted sheet is drawn (a key typed
  // ahead would cut the drawing short).
  const RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("keys")}, {"PLIX_SCREEN", box.path("screen")}});
  ASSERT_EQ(r.status, 3) << r.err << box.read("screen");
  const std::vector<std::string> rows = testsupport::screenRows(box.read("screen"));
  ASSERT_GE(rows.size(), 9u);
  // Zero shows as .00: a number below 1 loses its leading zero.
  const char* want[] = {"apple", "Banana", "12x", "-2.00", ".00", "3.00", ""};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(trimmed(rows[1 + i].substr(3, 11)), want[i]) << i;
}

}  // namespace
}  // namespace plix::e2e
