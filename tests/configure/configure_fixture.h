// tests/configure/configure_fixture.h: a PC for the Configure tests whose
// user types at the prompts (tests/support/prompt_keyboard.h), with a
// cleared sheet on an 80-column colour screen.  No message file is open, so
// the message rows show each message by its number.
#pragma once

#include <string>
#include <string_view>

#include "configure/configure.h"
#include "display/sheet_display.h"
#include "dos/bios.h"
#include "sheet/cell_store.h"
#include "tests/support/prompt_keyboard.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"
#include "ui/prtscrn.h"

namespace plix::configuretest {

struct ConfigurePc {
  // On its own in-memory file system, or on `files`, which several PCs of a
  // test share (tests/support/memory_dir.h).
  explicit ConfigurePc(std::string_view script = "") : ConfigurePc(t.files, script) {}
  ConfigurePc(FileSystem& files, std::string_view script)
      : keyboard(script),
        pc(*t.machine, keyboard, t.display, t.printer, t.clock, files),
        ws(pc.ws) {
    ZAP(pc);
    SCRLINES(pc);
    // The sheet on the screen, as the main program leaves it.
    CLRSCRN(pc);
    ws.bordersDrawn = ws.falseValue;
    ws.redrawPending = 1;
    redrawSheet(pc);
  }
  // Runs the Configure command on the keys typed.  True when the command
  // ended by itself; false when it still waited for a key at the script's
  // end.
  bool run() {
    try {
      CONFIGURE(pc);
      return true;
    } catch (const RunEnded&) {
      return false;
    }
  }
  int bells() const { return t.machine->pc.bellCount; }
  // count characters of screen row `row` from column col.
  std::string row(int r, int col = 1, int count = 80) const {
    return testsupport::rowText(*t.machine, r, col, count);
  }

  TestPc t;
  testsupport::PromptKeyboard keyboard;
  Pc pc;
  Workspace& ws;
};

}  // namespace plix::configuretest
