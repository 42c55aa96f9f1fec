// plix3: the command program of Configure and Print.
#include "workspace/command_program.h"

namespace {

void atStart(plix::Pc& pc) { pc.ws.sizeChanged = pc.ws.falseValue; }

void beforeHandBack(plix::Pc& pc) { pc.ws.pageNumber = 1; }

}  // namespace

int main() {
  static const plix::CommandProgram program{{}, beforeHandBack, atStart};
  return plix::runCommandProgram(program);
}
