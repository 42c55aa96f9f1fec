// posix/handover.h: handing control from one program to another so that
// the machine and the open files survive: the display is handed off (its
// screen and the terminal's modes stay for the next program), and the named
// program's binary, in the directory of the running binary (the name in lower
// case), replaces this process with the environment kept.  Open file numbers
// survive because their descriptors are inherited, and so does the machine
// named by PLIX_MACHINE (machine/machine.h).  A hang-up or termination
// signal received before the exec, or arriving during it, is pending for the
// next program (posix/session_signals.h).
#pragma once

#include <string>
#include <string_view>

#include "machine/pc.h"

namespace plix {

// Does not return when the hand-over succeeds.  A program that cannot be
// started raises err::kFileNotFound (53); the display is then taken back.
void handOver(Pc& pc, std::string_view program);

// The directory holding the running binary.
std::string binaryDirectory();

}  // namespace plix
