// Results that must hold through the real programs: print keywords kept by a
// save and a load, formula values exported, typed numbers of every size,
// loads that do not fit the sheet, and what the sheet shows for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/run_program.h"
#include "tests/support/screen_text.h"

namespace plix::e2e {
namespace {

using testsupport::screenRows;

// Runs the host on keys (and a file to open); the final screen's rows.
std::vector<std::string> runHost(Sandbox& box, const std::string& keys, int status,
                                 const std::string& arg = "") {
  box.write("keys", keys);
  const RunResult r = box.run(
      "plix2",
      {{"PLIX_KEYS", box.path("keys")}, {"PLIX_SCREEN", box.path("screen")}, {"PLIX_PRINTER", ""}},
      arg);
  EXPECT_EQ(r.status, status) << r.err << box.read("screen");
  return screenRows(box.read("screen"));
}

const std::string kPrintToDisk = "/P{Enter}{Enter}{Enter}{Enter}D";

TEST(SheetResults, PrintKeywordFormulasKeepTheirEffectThroughASaveAndALoad) {
  Sandbox box;
  runHost(box,
          "keep{Enter}{Down}drop{Enter}{Right}=NOPRINT{Enter}{Down}=CPI(17){Enter}"
          "/SK.CAL{Enter}/QY",
          0);
  // Loaded from the command line: shown as the keywords, and the NOPRINT row
  // is left out of the printout.
  auto rows = runHost(box, "", 3, "K.CAL");
  ASSERT_GE(rows.size(), 4u);
  EXPECT_NE(rows[2].find("[NOPRINT]"), std::string::npos) << rows[2];
  EXPECT_NE(rows[3].find("[CPI(17)]"), std::string::npos) << rows[3];
  runHost(box, "{F9}" + kPrintToDisk + "OUT.PRN{Enter}/QY", 0, "K.CAL");
  const std::string printed = box.read("OUT.PRN");
  EXPECT_EQ(printed.find("drop"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
  EXPECT_NE(printed.find("keep"), std::string::npos) << printed;
  // Loaded with /L into a running session, the same.
  rows = runHost(box, "/LK.CAL{Enter}{Enter}", 3);
  EXPECT_NE(rows[2].find("[NOPRINT]"), std::string::npos) << rows[2];
}

TEST(SheetResults, AFormulaShowingATextIsExportedAsThatText) {
  struct Case {
    const char* file;
    const char* written;  // the formula's part of the file
  } cases[] = {
      {"X.CSV", "abc\r\nabc\r\n1.5\r\n"},
      {"X.WS", "\"abc\"\r\n\"abc\"\r\n1.5\r\n"},
      {"X.DIF", "1,0\r\n\"abc\"\r\n-1,0\r\nBOT\r\n1,0\r\n\"abc\"\r\n-1,0\r\nBOT\r\n0,1.5\r\nV\r\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    runHost(
        box,
        "abc{Enter}{Down}=A1{Enter}{Down}1.5{Enter}/S" + std::string(c.file) + "{Enter}{Enter}R/QY",
        0);
    const std::string file = box.read(c.file);
    EXPECT_NE(file.find(c.written), std::string::npos) << c.file << "\n" << file;
    EXPECT_EQ(file.find("ERROR"), std::string::npos) << c.file << "\n" << file;
  }
}

TEST(SheetResults, ANumberTooLargeIsRefusedAndTheEntryStaysEditable) {
  Sandbox box;
  auto rows = runHost(box, "1E300{Enter}", 3);
  ASSERT_GE(rows.size(), 25u);
  EXPECT_NE(rows[22].find("Number too large"), std::string::npos) << rows[22];
  EXPECT_EQ(rows[24].substr(0, 12), "A1    1E300 ");
  // Mended there, stored; a formula with such a number refused the same way;
  // the session goes on and quits.
  rows = runHost(box, "1E300{Enter}{BS}{BS}{Enter}{Down}=1E63+0{Enter}{Esc}{Down}/QY", 0);
  EXPECT_EQ(rows[1].substr(0, 14), "1     1,000.00") << rows[1];
  EXPECT_EQ(rows[2].substr(0, 14), "2             ") << rows[2];
}

TEST(SheetResults, ASmallNumberTypedInTheFloatingFormatKeepsItsDigits) {
  Sandbox box;
  box.write("PLIX.PRO", "DEFAULT FLOATING\r\n");
  runHost(box, "1.5E-20{Enter}/SG.CAL{Enter}/QY", 0);
  // Saved with its value, not 0.
  const std::string saved = box.read("G.CAL");
  EXPECT_NE(saved.find("\r\n1.5E-20\r\n1.5E-20\r\n"), std::string::npos) << saved;
}

// A side-format file larger than the sheet: the load says how many cells
// were left out, and the size /C M would need.
TEST(SheetResults, ALoadLargerThanTheSheetSaysWhatWasLeftOut) {
  struct Case {
    const char* file;
    std::string body;
  };
  std::string csv, ws, dif = "TABLE\r\n0,1\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n";
  for (int i = 1; i <= 2000; ++i) {
    csv += "r" + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    ws += "\"r" + std::to_string(i) + "\"," + std::to_string(i) + "\r\n";
    dif += "-1,0\r\nBOT\r\n1,0\r\n\"r" + std::to_string(i) + "\"\r\n0," + std::to_string(i) +
           "\r\nV\r\n";
  }
  dif += "-1,0\r\nEOD\r\n";
  const Case cases[] = {{"X.CSV", csv}, {"X.WS", ws}, {"X.DIF", dif}};
  for (const Case& c : cases) {
    Sandbox box;
    box.write(c.file, c.body);
    auto rows = runHost(box, "/L" + std::string(c.file) + "{Enter}{Enter}R", 3);
    ASSERT_GE(rows.size(), 25u);
    EXPECT_NE(rows[22].find("3488 cells lie beyond the sheet's edge"), std::string::npos)
        << c.file << rows[22];
    EXPECT_NE(rows[23].find("/C M, at least 2 columns and 2000 rows"), std::string::npos)
        << c.file << rows[23];
    // Enter: the sheet holds what fits.
    rows = runHost(box, "/L" + std::string(c.file) + "{Enter}{Enter}R{Enter}{End}", 3);
    EXPECT_EQ(rows[22].find("beyond"), std::string::npos) << c.file << rows[22];
  }
  // A wider file than any sheet can hold: no size is offered.
  Sandbox box;
  std::string wide;
  for (int i = 1; i <= 300; ++i) wide += std::to_string(i) + ",";
  box.write("W.CSV", wide + "\r\n" + wide + "\r\n");
  const auto rows = runHost(box, "/LW.CSV{Enter}{Enter}R", 3);
  EXPECT_NE(rows[22].find("472 cells lie beyond"), std::string::npos) << rows[22];
  EXPECT_NE(rows[23].find("No sheet size holds them all"), std::string::npos) << rows[23];
}

// At a file-name prompt the first character typed replaces the name shown.
TEST(SheetResults, ANameTypedAtAFilePromptReplacesTheOneShown) {
  Sandbox box;
  // Then an editing key first keeps the name shown for editing.
  runHost(box,
          "a{Enter}/SMY.CSV{Enter}{Enter}R/SMY.WS{Enter}{Enter}R"
          "/S{Right}{Right}{Right}{Del}{Del}CAL{Enter}/QY",
          0);
  EXPECT_TRUE(box.exists("MY.WS"));
  EXPECT_FALSE(box.exists("MY.WSV"));
  EXPECT_TRUE(box.exists("MY.CAL")) << box.read("screen");
}

}  // namespace
}  // namespace plix::e2e
