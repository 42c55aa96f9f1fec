// session/finish_run.cpp: the end of a run.
#include "session/finish_run.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "dos/bios.h"
#include "machine/machine.h"

namespace plix {
namespace {

// The dump is made only when its variable names a file: most runs want none.
template <typename MakeText>
void writeDump(const char* variable, MakeText makeText) {
  const char* path = std::getenv(variable);
  if (!path || !*path) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << makeText();
  out.close();
  if (!out) std::fprintf(stderr, "cannot write the screen to %s\n", path);
}

}  // namespace

void finishRun(const Machine& m, Display& display) {
  display.suspend();
  const int lines = m.ws.screenLines;
  const int rows = (lines >= 7 && lines <= 32) ? lines : 25;
  writeDump("PLIX_SCREEN", [&] { return screenText(m, rows); });
  writeDump("PLIX_SCREEN_ATTRS", [&] { return screenAttributes(m, rows); });
}

}  // namespace plix
