// fuzz/fuzz_run.h: the machine of one fuzz run: an in-memory machine filled
// by the host's start-up code, with a keyboard that answers ENTER to every
// wait, and the sheet cleared.  A target keeps a few and resets them for each
// input (allocating a machine afresh costs more than a load).
#pragma once

#include <cstring>
#include <memory>

#include "dos/dos_files.h"
#include "fake/fake_devices.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "posix/posix_file_system.h"
#include "sheet/cell_store.h"
#include "workspace/start_values.h"

namespace plix {

struct FuzzRun {
  // files: where the run's files live (null: the operating system's).
  explicit FuzzRun(FileSystem* files = nullptr)
      : machine(newMachine()), pc(*machine, keyboard, display, printer, clock, files ? *files : posixFileSystem()) {}
  // Closes every file and starts the machine again from the start values.
  void reset() {
    for (int n = 1; n <= kMaxFileNumbers; ++n) dosClose(pc, n);
    std::memset(static_cast<void*>(machine.get()), 0, sizeof(Machine));
    stampHeader(*machine);
    fillStartValues(pc.ws);
    pc.ws.workspaceActive = pc.ws.trueValue;
    ZAP(pc);
  }
  std::unique_ptr<Machine> machine;
  EnterKeyboard keyboard;
  NullDisplay display;
  FakePrinter printer;
  FixedClock clock;
  Pc pc;
};

}  // namespace plix
