// devices/backends.h: the devices of one run, as the programs' mains hand them
// to their main routines.  Which devices they are is chosen from the
// environment by session/choose_backends.h (the only code that knows the
// terminal); a main routine takes the chooser as a ChooseBackends, so that it
// can be run with other devices.  Touches no workspace member.
#pragma once

#include <memory>
#include <string>

#include "devices/devices.h"
#include "devices/file_system.h"

namespace plix {

struct Backends {
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<Display> display;
  std::unique_ptr<Printer> printer;
  std::unique_ptr<Clock> clock;
  // The file system the run's files live on; not owned (the chooser's is the
  // operating system's, which lives as long as the process).
  FileSystem* files = nullptr;
};

// Picks the keyboard and display, the printer, the clock and the file system.
// On failure returns backends with a null keyboard and sets *error.
using ChooseBackends = Backends (*)(std::string* error);

}  // namespace plix
