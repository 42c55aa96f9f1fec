// tests/support/test_pc.h: a PC for unit tests: an in-memory machine filled
// by the host's start-up code, in video mode 3 (80 columns, colour), with
// fake devices.  Build one on the stack:
//   TestPc t;  RETRIEVE(t.pc, 1, 1);
#pragma once

#include <memory>

#include "platform/fake/fake_devices.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace plix {

struct TestPc {
  TestPc();
  std::unique_ptr<Machine> machine;
  FakeKeyboard keyboard;
  NullDisplay display;
  FakePrinter printer;
  FixedClock clock;
  Pc pc;
  Workspace& ws;
};

}  // namespace plix
