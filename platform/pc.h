// platform/pc.h: the PC a routine runs on: the shared machine (memory) and
// the devices attached to it.  Every public routine takes a Pc& first; pc.ws is
// the workspace record, pc.m the whole machine.  A Pc holds references only;
// tests build one over an in-memory machine and fake devices (tests/support).
#pragma once

#include "platform/devices.h"
#include "platform/machine.h"

namespace plix {

struct Pc {
  Machine& m;
  Workspace& ws;
  Keyboard& keyboard;
  Display& display;
  Printer& printer;
  Clock& clock;

  Pc(Machine& machine, Keyboard& k, Display& d, Printer& p, Clock& c)
      : m(machine), ws(machine.ws), keyboard(k), display(d), printer(p), clock(c) {}
};

}  // namespace plix
