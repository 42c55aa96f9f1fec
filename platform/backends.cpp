// platform/backends.cpp: the end of a run.
#include "platform/backends.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/bios.h"
#include "platform/machine.h"

namespace plix {

void finishRun(const Machine& m, Display& display) {
  // Comes before the early return, so the display is suspended even when no screen file is wanted.
  display.suspend();
  const char* path = std::getenv("PLIX_SCREEN");
  if (!path || !*path) return;
  const int lines = m.ws.screenLines;
  const int rows = (lines >= 7 && lines <= 32) ? lines : 25;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << screenText(m, rows);
  out.close();
  // Tested after close, which flushes the buffer, so a write that fails only then is still
  // reported.
  if (!out) std::fprintf(stderr, "cannot write the screen to %s\n", path);
}

}  // namespace plix
