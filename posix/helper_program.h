// posix/helper_program.h: running one of this system's helper programs
// (plixconvert) to its end, as Print runs a printer command, and the private
// directory the files handed to it live in.
//
// The helper is the binary of that name in the directory of the running
// binary (posix/handover.h).  It starts with the environment kept, its
// input from /dev/null, its output to /dev/null, its error stream into a
// pipe that is read (up to kHelperErrorBytes) while it runs, none of this
// program's other files (the machine, the session lock) and the default
// handling of every signal.  The caller waits for its end.
//
// A private directory is made under TMPDIR (else /tmp) with mode 0700 and a
// name no other process can have chosen; removing it removes the files in it.
//
// No workspace member is read or written; nothing raises.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plix {

inline constexpr size_t kHelperErrorBytes = 8192;

struct HelperRun {
  bool started = false;  // false: the program could not be started (why: errors)
  int status = -1;       // its exit status; 128 + n for a signal n
  std::string errors;    // what it wrote to its error stream
};

HelperRun runHelperProgram(std::string_view program, const std::vector<std::string>& args);

// The full path of the helper program (it may be missing).
std::string helperProgramPath(std::string_view program);

// A new private directory; empty (why: *error) when none could be made.
std::string makePrivateDirectory(std::string* error);

// Removes the directory and the plain files inside it.
void removePrivateDirectory(const std::string& dir);

// The whole content of the host file at path, at most maxBytes; false when it
// cannot be read or is longer.
bool readWholeHostFile(const std::string& path, size_t maxBytes, std::string* bytes);

}  // namespace plix
