// posix/handover.cpp: exec of the next program.
#include "posix/handover.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/error.h"
#include "machine/machine.h"
#include "posix/session_signals.h"

namespace plix {

std::string binaryDirectory() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return self.parent_path().string();
}

void handOver(Pc& pc, std::string_view program) {
  std::string name;
  for (char c : program) {
    // A program name is a plain word: anything else can never name one of
    // our binaries and must not be able to reach another directory.
    if (c == '/' || c == '\\' || c == '\0' || c == '.') raise(err::kFileNotFound);
    name += static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
  }
  if (name.empty()) raise(err::kFileNotFound);
  const std::string path = binaryDirectory() + "/" + name;
  if (::access(path.c_str(), X_OK) != 0) raise(err::kFileNotFound);
  pc.display.present(pc.m);
  pc.keyboard.keepTypeAhead(pc.m);
  pc.display.handOff();
  const char* machine = std::getenv("PLIX_MACHINE");
  const std::string_view handle = machine ? machine : "";
  {
    // A hang-up or termination arriving now waits for the next program.
    const SignalsHeldForExec held;
    keepMachineOpenAcrossExec(handle, true);
    char* argv[] = {name.data(), nullptr};
    ::execv(path.c_str(), argv);
    keepMachineOpenAcrossExec(handle, false);
  }
  // Still here: the program could not be started (the keys kept are read
  // again from the machine, first).
  pc.display.present(pc.m);
  raise(err::kFileNotFound);
}

}  // namespace plix
