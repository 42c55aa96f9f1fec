// tests/prseq/prseq_fixture.h: running PRSEQ on a key script in a machine of
// its own, with drive A: in a fresh temporary directory, and reading back its
// screen and the files it wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "dos/bios.h"
#include "fake/fake_devices.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "posix/key_script.h"
#include "posix/posix_file_system.h"
#include "prseq/prseq.h"
#include "tests/support/hex_text.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/screen_text.h"

namespace plix::prseq_test {

namespace fs = std::filesystem;

// Drive A: and the runs of the program sit in fresh temporary directories;
// files are compared as hex text.
using testsupport::TempDir;
using testsupport::toHex;

// Drive A: is a temporary directory; drive B: is not ready.
class PrseqTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("PLIX_DRIVE_A", driveA.str().c_str(), 1);
    ::unsetenv("PLIX_DRIVE_B");
  }
  void TearDown() override { ::unsetenv("PLIX_DRIVE_A"); }

  // Runs PRSEQ until F1, a failure or the end of the script.
  void run(std::string_view script) {
    std::string error;
    keys = ScriptKeyboard::fromText(script, "test script", &error);
    ASSERT_TRUE(keys) << error;
    machine->pc.keyScriptPos = 0;  // a new script starts at its beginning
    Pc pc(*machine, *keys, display, printer, clock, posixFileSystem());
    scriptUsedUp = false;
    try {
      end = PRSEQ(pc);
    } catch (const RunEnded& stop) {
      scriptUsedUp = true;
      end.status = stop.status;
    }
  }

  // Screen line `row` (1-based) from column `from` to 80, as PC bytes.
  std::string line(int row, int from = 1) const {
    return testsupport::rowText(*machine, row, from, 81 - from);
  }
  // The same without trailing blanks.
  std::string trimmed(int row, int from = 1) const {
    return testsupport::trimRight(line(row, from));
  }
  int attr(int row, int col) const { return videoAttr(*machine, row, col); }
  // The text of field 1 or 2 as shown (names hold no blanks).
  std::string shownField(int field) const { return trimmed(5 + field, 24); }
  // The cursor, 1-based.
  int cursorRow() const { return machine->pc.cursorRow + 1; }
  int cursorCol() const { return machine->pc.cursorCol + 1; }

  TempDir driveA;
  std::unique_ptr<Machine> machine = newMachine();
  std::unique_ptr<ScriptKeyboard> keys;
  FakeKeyboard keysNone;  // for routines that read no keys
  NullDisplay display;
  FakePrinter printer;
  FixedClock clock;
  PrseqEnd end;
  bool scriptUsedUp = false;
};

}  // namespace plix::prseq_test
