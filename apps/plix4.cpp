// plix4: the command program of Arrange, Load and Save.
#include "workspace/command_program.h"

int main() {
  // Arrange, Load and Save join the command table as they are built; until
  // then every letter leads straight to the return path.
  static const plix::CommandProgram program{{}};
  return plix::runCommandProgram(program);
}
