// machine/pc.h: the PC a routine runs on: the shared machine (memory) and
// the devices attached to it.  Every public routine takes a Pc& first; pc.ws is
// the workspace record, pc.m the whole machine.  A Pc holds references (and the
// error routine's nesting count, process state that no hand-over keeps);
// tests build one over an in-memory machine and fake devices (tests/support).
#pragma once

#include "devices/devices.h"
#include "devices/file_system.h"
#include "machine/machine.h"

namespace plix {

// Told of every write to the cell store before it is made, while attached
// to a Pc (Pc::storeJournal): the host's undo of an entry keeps the records
// as they were (host/undo.h).  The cell store is the only caller.
class StoreJournal {
 public:
  virtual ~StoreJournal() = default;
  // Records first .. first + count - 1 of store are about to be written.
  virtual void beforeWrite(const uint8_t* store, int first, int count) = 0;
};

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
  // The file system under the DOS file layer: the operating system's
  // (posix/posix_file_system.h) or an in-memory one (fake/).  Given by whoever
  // builds the Pc; a test may put another here.  Never null.
  // What the program does when the terminal has changed its size, at a
  // wait for a key (ui/keyboard.h); null: the terminal only shows the same
  // screen again (display/screen_fit.h fitScreenToTerminal is the usual one).
  void (*onResize)(Pc& pc) = nullptr;
  FileSystem* fs;
  // Told of the cell store's writes; null when no one asks.
  StoreJournal* storeJournal = nullptr;

  Pc(Machine& machine, Keyboard& k, Display& d, Printer& p, Clock& c, FileSystem& files)
      : m(machine), ws(machine.ws), keyboard(k), display(d), printer(p), clock(c), fs(&files) {}
};

}  // namespace plix
