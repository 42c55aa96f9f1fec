// fake/offline_pc.h: a PC without a terminal: an in-memory machine
// filled by the host's start-up code (start values, workspaceActive set),
// with the fake devices of fake/.  plixtool runs its subcommands on
// one; tests, benchmarks and fuzz targets build theirs on it.
#pragma once

#include <memory>

#include "fake/fake_devices.h"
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
  Pc pc;
  Workspace& ws;
};

}  // namespace plix
