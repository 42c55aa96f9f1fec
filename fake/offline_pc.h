// fake/offline_pc.h: a PC without a terminal: an in-memory machine filled
// by the host's start-up code (start values, workspaceActive set), with the
// fake devices of fake/ and an in-memory file system (`files`, empty at the
// start: its root is the current directory).  plixtool runs its subcommands
// on one; tests, benchmarks and fuzz targets build theirs on it.  One that
// must reach the disk points pc.fs at posixFileSystem()
// (posix/posix_file_system.h).
#pragma once

#include <memory>

#include "fake/fake_devices.h"
#include "fake/memory_file_system.h"
#include "machine/machine.h"
#include "machine/pc.h"

namespace plix {

struct OfflinePc {
  OfflinePc();
  std::unique_ptr<Machine> machine;
  FakeKeyboard keyboard;
  NullDisplay display;
  FakePrinter printer;
  FixedClock clock;
  MemoryFileSystem files;
  Pc pc;
  Workspace& ws;
};

}  // namespace plix
