// fuzz/fuzz_run.h: the machine of one fuzz run: an in-memory machine filled
// by the host's start-up code, with a keyboard that answers ENTER to every
// wait, and the sheet cleared.  A target keeps a few and resets them for each
// input (allocating a machine afresh costs more than a load).  Their files
// live in one in-memory file system of the process (fuzzFiles), so that a
// run goes at the speed of the code, parallel workers share no file, no
// input can touch a real file, and nothing is left behind.
#pragma once

#include <cstring>
#include <memory>

#include "dos/dos_files.h"
#include "fake/fake_devices.h"
#include "fake/memory_file_system.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "sheet/cell_store.h"
#include "workspace/start_values.h"

namespace plix {

// The files of every run of this process.  (A fuzz target's state outlives
// its inputs: libFuzzer calls one function per input.)
inline MemoryFileSystem& fuzzFiles() {
  static MemoryFileSystem files;
  return files;
}

struct FuzzRun {
  FuzzRun() : machine(newMachine()), pc(*machine, keyboard, display, printer, clock, fuzzFiles()) {}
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
