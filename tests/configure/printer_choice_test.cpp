// The printer types: their names with their blanks, their control strings,
// and the Printer entry.
#include "configure/printer_choice.h"

#include <gtest/gtest.h>

#include "tests/configure/configure_fixture.h"
#include "tests/support/hex_text.h"

namespace plix {
namespace {

using configuretest::ConfigurePc;
using testsupport::toHex;

// Each row runs in its own ConfigurePc: P opens the entry, the row's key picks the type and Escape
// leaves the menu. The workspace's codes are compared as hex text, one blank between bytes.
TEST(PrinterTypes, NamesAndControlStrings) {
  const struct {
    char key;
    // The blanks at the end belong to the name and the comparison is exact: "Epson  " and "MPI
    // " are both filled up to seven characters.
    const char* name;
    const char *cpi10, *cpi12, *cpi17, *lpi6, *lpi8;
  } cases[] = {
      {'E', "Epson  ", "1B 50 12", "1B 4D", "1B 50 0F", "1B 32", "1B 30"},
      {'P', "Proprinter", "12", "1B 3A", "12 0F", "1B 32", "1B 30"},
      {'O', "Okidata", "1E", "1C", "1D", "1B 36", "1B 38"},
      {'M', "MPI    ", "1B 5E", "1B 5D", "1B 5F", "1B 32", "1B 30"},
      {'T', "Toshiba", "1B 2A 32 1B 45 31 32", "1B 2A 31 1B 45 31 30", "1B 2A 30 1B 5B 1B 45 31 32",
       "1B 4C 30 38", "1B 4C 30 36"},
  };
  // A type added to the table without a row here stops the test before the loop.
  ASSERT_EQ(printerTypes().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    ConfigurePc c(std::string("P") + cases[i].key + "{Esc}");
    EXPECT_TRUE(c.run());
    EXPECT_EQ(c.ws.printerName, cases[i].name);
    EXPECT_EQ(toHex(c.ws.cpi10Code.view()), cases[i].cpi10) << cases[i].key;
    EXPECT_EQ(toHex(c.ws.cpi12Code.view()), cases[i].cpi12) << cases[i].key;
    EXPECT_EQ(toHex(c.ws.cpi17Code.view()), cases[i].cpi17) << cases[i].key;
    EXPECT_EQ(toHex(c.ws.lpi6Code.view()), cases[i].lpi6) << cases[i].key;
    EXPECT_EQ(toHex(c.ws.lpi8Code.view()), cases[i].lpi8) << cases[i].key;
  }
}

// X and Z neither choose a type nor close the entry. The first run therefore needs two Escapes,
// one for the entry and one for the menu, while choosing O goes back to the menu by itself.
TEST(PrinterEntry, OtherKeysAreReadAgainAndLeavingChangesNothing) {
  ConfigurePc c("PXZ{Esc}{Esc}");
  EXPECT_TRUE(c.run());
  EXPECT_EQ(c.ws.printerName, "EPSON");
  ConfigurePc d("PXO{Esc}");
  EXPECT_TRUE(d.run());
  EXPECT_EQ(d.ws.printerName, "Okidata");
  // The keys run out while the entry still waits, so run() gives false and the prompt is left on
  // row 25.
  ConfigurePc e("P");
  EXPECT_FALSE(e.run());
  EXPECT_EQ(testsupport::trimRight(e.row(25, 7)), "/Configure,Printer,");
}

}  // namespace
}  // namespace plix
