// platform/pc.h: the PC a routine runs on: the shared machine (memory) and
// the devices attached to it.  Every public routine takes a Pc& first; pc.ws is
// the workspace record, pc.m the whole machine.  A Pc holds references (and the
// error routine's nesting count, process state that no hand-over keeps);
// tests build one over an in-memory machine and fake devices (tests/support).
#pragma once

#include "platform/devices.h"
#include "platform/file_system.h"
#include "platform/machine.h"

namespace plix {

struct Pc {
  Machine& m;
  Workspace& ws;
  Keyboard& keyboard;
  Display& display;
  Printer& printer;
  Clock& clock;
  // The error routine's own state in this process: above 0 while ERROR runs,
  // so that an error inside it is only recorded (ui/error_routine).  Not part
  // of the machine: a program started by a hand-over begins outside it.
  int errorNesting = 0;
  // The source file of the error recorded last (PlixError::file; null when it
  // was raised at a location number), for the program-error notice.
  const char* errFile = nullptr;
  // The file system under the DOS file layer: the host's, or a fake that a
  // test puts here (platform/fake).  Never null.
  FileSystem* fs = &hostFileSystem();

  Pc(Machine& machine, Keyboard& k, Display& d, Printer& p, Clock& c)
      : m(machine), ws(machine.ws), keyboard(k), display(d), printer(p), clock(c) {}
};

}  // namespace plix
