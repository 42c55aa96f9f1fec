// What the host says about where the user is and what just happened: the
// hint at the start, "Saved ..." after Save and after a profile is written,
// the sheet's name on the entry row, F1 at a command prompt, and the name a
// recovered sheet takes.  None of these waits for a key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/run_program.h"
#include "tests/support/screen_text.h"

namespace plix::e2e {
namespace {

using testsupport::screenRows;

std::vector<std::string> runHost(Sandbox& box, const std::string& keys, int status = 3) {
  box.write("keys", keys);
  const RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("keys")}, {"PLIX_SCREEN", box.path("screen")}});
  EXPECT_EQ(r.status, status) << r.err << box.read("screen");
  std::vector<std::string> rows = screenRows(box.read("screen"));
  rows.resize(25);
  return rows;
}

std::string trimRight(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

TEST(HostNotices, AHintAtTheStartGoesWithTheFirstKey) {
  Sandbox box;
  auto rows = runHost(box, "");
  EXPECT_EQ(rows[22].substr(0, 28), "     F1: the keys and help. ") << rows[22];
  EXPECT_NE(rows[23].find("ENTER stores it"), std::string::npos) << rows[23];
  rows = runHost(box, "{Down}");
  EXPECT_EQ(trimRight(rows[22]), "");
  EXPECT_EQ(trimRight(rows[23]), "");
}

TEST(HostNotices, SaveSaysSoAndTheSheetsNameStandsOnTheEntryRow) {
  Sandbox box;
  auto rows = runHost(box, "Rent{Enter}/SHOME.CAL{Enter}");
  EXPECT_EQ(trimRight(rows[22]), "     Saved HOME.CAL");
  EXPECT_EQ(trimRight(rows[24]), "A1    Rent" + std::string(61, ' ') + "HOME.CAL");
  // The next key takes the notice away; the name stays.
  Sandbox again;
  rows = runHost(again, "Rent{Enter}/SHOME.CAL{Enter}{Down}");
  EXPECT_EQ(trimRight(rows[22]), "");
  EXPECT_EQ(trimRight(rows[24]), "A2" + std::string(69, ' ') + "HOME.CAL");
  // A CSV file too.
  rows = runHost(again, "Rent{Enter}/SHOME.CSV{Enter}{Enter}R");
  EXPECT_EQ(trimRight(rows[22]), "     Saved HOME.CSV");
}

TEST(HostNotices, AProfileWrittenIsSaidAboveTheMenu) {
  Sandbox box;
  const auto rows = runHost(box, "/CSMINE{Enter}");
  EXPECT_TRUE(box.exists("MINE.PRO"));
  EXPECT_EQ(trimRight(rows[22]), "     Saved MINE.PRO");
  EXPECT_NE(rows[23].find("Width  Height  Layout"), std::string::npos) << rows[23];
  EXPECT_EQ(trimRight(rows[24]), "A1    /Configure,");
}

TEST(HostNotices, F1AtACommandPromptShowsItsHelpAgain) {
  Sandbox box;
  // The name of a file that is not there: the refusal takes the help's place.
  auto rows = runHost(box, "/LNOPE.CAL{Enter}");
  EXPECT_EQ(rows[22].find("File to load"), std::string::npos) << rows[22];
  rows = runHost(box, "/LNOPE.CAL{Enter}{F1}");
  EXPECT_NE(rows[22].find("File to load"), std::string::npos) << rows[22];
  EXPECT_NE(rows[24].find("/Load,"), std::string::npos) << rows[24];
}

TEST(HostNotices, ARecoveredSheetKeepsItsOwnName) {
  Sandbox box;
  box.write("MY.RCV", "PLIX 3.0\r\n1\r\n1\r\nT\r\nkept\r\n\r\nEND\r\nEND\r\n");
  const auto rows = runHost(box, "/LMY.RCV{Enter}{Enter}/S");
  EXPECT_NE(rows[24].find("/Save,MY.CAL"), std::string::npos) << rows[24];
}

}  // namespace
}  // namespace plix::e2e
