// tests/files/files_test_util.h: what the tests of Load, Save and the sheet
// file share besides tests/support: a PC whose user types at the prompts
// (tests/support/prompt_keyboard.h), a small message file, and helpers to
// fill cells and read the message row back.  The tests keep their files in a
// testsupport::MemoryDir.
#pragma once

#include <string>
#include <string_view>

#include "base/decimal.h"
#include "dos/bios.h"
#include "formula/parser.h"
#include "sheet/cell_store.h"
#include "sheet/encode.h"
#include "tests/support/cell_writers.h"
#include "tests/support/memory_dir.h"
#include "tests/support/message_file_fixture.h"
#include "tests/support/prompt_keyboard.h"
#include "tests/support/screen_text.h"
#include "tests/support/test_pc.h"
#include "ui/prtscrn.h"

namespace plix::filestest {

// The first message row of a screen dump from column 6, where messages
// begin (columns 1 to 5 show the free memory).
inline std::string messageOf(const std::string& screen, int messageRow = 23) {
  const std::string row = testsupport::trimmedRowOf(screen, messageRow);
  return row.size() > 5 ? row.substr(5) : std::string();
}

// The messages the commands show, under their numbers.
inline constexpr std::string_view kTestMessages =
    "@5\nwide: Load which file?\nnarrow: Load which file?\n"
    "@12\nwide: Save as which file?\nnarrow: Save as?\n"
    "@14\nwide: Returning . . .\nnarrow: Back\n"
    "@17\nwide: Memory full\nnarrow: Memory full\n"
    "@19\nwide: Bad range\nnarrow: Bad range\n"
    "@20\nwide: Reversed range\nnarrow: Reversed\n"
    "@82\nwide: Not all cells loaded. Press ENTER.\nnarrow: Not all loaded\n"
    "@92\nwide: Disk full, file deleted. Press ENTER.\nnarrow: Disk full\n"
    "@93\nwide: Read past end\nnarrow: Past end\n"
    "@94\nwide: Bad file name\nnarrow: Bad name\n"
    "@98\nwide: File not found\nnarrow: Not found\n"
    "@99\nwide: File ends in the cells. Press ENTER.\nnarrow: Ends early\n"
    "@120\nwide: Memory short\nnarrow: Memory short\n"
    "@300\nwide*: # cells outside the sheet. Press ENTER.\nnarrow: # outside\n"
    "@604\nwide*: Short:\nnarrow: Short:\n"
    "@605\nwide: ends early\nnarrow: ends\n"
    "@606\nwide: outside: #\nnarrow: out #\n"
    "@607\nwide: memory\nnarrow: memory\n"
    "@608\nwide: cut: #\nnarrow: cut #\n"
    "@609\nwide: Press ENTER.\nnarrow: ENTER.\n"
    "@615\nwide: # text was cut to 255 characters\nnarrow: # text cut to 255\n"
    "@616\nwide: # texts were cut to 255 characters\nnarrow: # texts cut to 255\n"
    "@617\nwide: # character without a DOS equivalent became \"?\"\nnarrow: # character became "
    "\"?\"\n"
    "@618\nwide: # characters without a DOS equivalent became \"?\"\nnarrow: # characters became "
    "\"?\"\n"
    "@619\nwide: # record could not be read\nnarrow: # record not read\n"
    "@620\nwide: # records could not be read\nnarrow: # records not read\n"
    "@621\nwide: . Press ENTER.\nnarrow: . ENTER.\n"
    "@640\nwide*: An unfinished save was kept as #. Press ENTER.\nnarrow: Kept #\n"
    "@642\nwide*: # was changed since it was loaded: overwrite it?\nnarrow: # changed\n";

// The cells the index holds.
inline int cellCount(const Workspace& ws) {
  int n = 0;
  for (int i = 0; i < ws.maxCols * ws.maxRows; ++i) n += ws.cellIndex[i] != 0;
  return n;
}

// A PC whose keyboard is a PromptKeyboard typing `script`, on its own
// in-memory file system or on `files`, which several PCs of a test share
// (tests/support/memory_dir.h).
struct CommandPc {
  explicit CommandPc(std::string_view script = "") : CommandPc(t.files, script) {}
  CommandPc(FileSystem& files, std::string_view script)
      : keyboard(script),
        pc(*t.machine, keyboard, t.display, t.printer, t.clock, files),
        ws(pc.ws) {}
  TestPc t;
  testsupport::PromptKeyboard keyboard;
  Pc pc;
  Workspace& ws;
};

// Sets up pc for a command: video mode, the message file (built under the
// name MSGFILE.MSG in the current directory), a cleared sheet.
inline void prepare(Pc& pc) {
  biosSetVideoMode(pc, 3);
  testsupport::openMessageFile(pc, kTestMessages, "MSGFILE.MSG");
  ZAP(pc);
  SCRLINES(pc);
}

// Cell writers, as the main program stores typed entries.
using testsupport::putFormula;
using testsupport::putText;
using testsupport::putValue;

}  // namespace plix::filestest
