// Printing from the host, as a user does it: /P through a key script, to a
// disk file and to the printer that PLIX_PRINTER names.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/run_program.h"

namespace plix::e2e {
namespace {

// Two cells typed, then /P with every default but the destination.
const std::string kSheet = "Name{Enter}{Right}12{Enter}";
const std::string kPrintAll = "/P{Enter}{Enter}{Enter}{Enter}";
// A1 in its 11 columns, B1's 12 right-justified in its 11, the line end
// after the last strip, the final eject.
const std::string kPrinted = "Name" + std::string(13, ' ') + "12.00\r\n\r\n\f";

TEST(Print, ToADiskFileFromTheHost) {
  Sandbox box;
  box.write("keys", kSheet + kPrintAll + "DOUT.PRN{Enter}/QY");
  const RunResult r = box.run("plix2", {{"PLIX_KEYS", box.path("keys")}, {"PLIX_PRINTER", ""}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(box.read("OUT.PRN"), kPrinted);
  EXPECT_EQ(box.tmpEntries(), 0);
}

TEST(Print, ToThePrinterThatPlixPrinterNames) {
  Sandbox box;
  box.write("printer", "before\n");  // a printer file is appended to
  box.write("keys", kSheet + kPrintAll + "P" + kPrintAll + "{Enter}/QY");
  const RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("keys")}, {"PLIX_PRINTER", box.path("printer")}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(box.read("printer"), "before\n" + kPrinted + kPrinted);
}

TEST(Print, IntoAPrinterCommandAsOneJobPerPrint) {
  Sandbox box;
  box.write("keys", kSheet + kPrintAll + "P" + kPrintAll + "P/QY");
  const std::string jobs = box.path("jobs");
  const RunResult r =
      box.run("plix2", {{"PLIX_KEYS", box.path("keys")},
                        {"PLIX_PRINTER", "|(cat; echo '<end of job>') >> '" + jobs + "'"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(box.read("jobs"), kPrinted + "<end of job>\n" + kPrinted + "<end of job>\n");
}

}  // namespace
}  // namespace plix::e2e
