// tests/print/print_support.h: small sheets printed to disk through the
// print run, the way Print does after its questions: the print file is
// opened in a scratch directory, the run prints into it, the file is put in
// place and read back byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "fake/fake_devices.h"
#include "print/page_layout.h"
#include "print/print_file.h"
#include "tests/display/display_support.h"
#include "tests/support/memory_dir.h"
#include "tests/support/prompt_keyboard.h"

namespace plix::printtest {

// "\r\n" n times.
inline std::string lineEnds(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\r\n";
  return s;
}

class PrintSheet : public displaytest::Sheet {
 protected:
  void SetUp() override {
    Sheet::SetUp();
    ws.printerWidth = 80;
    ws.linesPerPage = 0;
    ws.printOptions.clear();
    ws.printerOffset = 0;
    ws.topMargin = 0;
    ws.copies = 1;
    ws.headingTop = ws.headingBottom = ws.footingTop = ws.footingBottom = 0;
    ws.printAborted = ws.falseValue;
    ws.globalFormulas = 0;
  }

  // Prints area to a disk file and returns its bytes; *end says how the run
  // ended.  keys: typed at the waits (pauses, the printer's questions).
  std::string printed(PrintArea area, std::string_view keys = "", PrintEnd* end = nullptr) {
    testsupport::MemoryDir dir(t.files);
    testsupport::PromptKeyboard keyboard(keys);
    Pc pc(*t.machine, keyboard, t.display, t.printer, t.clock, *t.pc.fs);
    ws.printDestination = "D";
    PrintFile file;
    EXPECT_TRUE(openPrintFile(pc, "OUT.PRN", false, &file));
    const PrintEnd e = printRun(pc, area);
    if (end) *end = e;
    EXPECT_TRUE(closePrintFile(pc, file, true));
    EXPECT_EQ(keyboard.pending(), 0u) << "keys left untyped";
    return dir.read("OUT.PRN");
  }

  void widths(std::initializer_list<int> w) {
    int c = 1;
    for (int x : w) ws.colWidth[c++] = static_cast<int16_t>(x);
  }
};

}  // namespace plix::printtest
