// plix4: the command program of Arrange, Load and Save.
#include <array>

#include "arrange/arrange.h"
#include "display/screen_fit.h"
#include "files/load_command.h"
#include "files/save_command.h"
#include "session/choose_backends.h"
#include "session/command_program.h"

// Binds three command letters to their routines and hands the table to the shared command runner;
// the two null slots are the before-hand-back and at-start hooks, which these commands do without.
int main() {
  static const std::array<plix::CommandEntry, 3> commands{{
      {&plix::Workspace::letterA, plix::ARRANGE},
      {&plix::Workspace::letterL, plix::LOAD},
      {&plix::Workspace::letterS, plix::SAVE},
  }};
  static const plix::CommandProgram program{commands, nullptr, nullptr, plix::fitScreenToTerminal};
  return plix::runCommandProgram(program, plix::chooseBackends);
}
