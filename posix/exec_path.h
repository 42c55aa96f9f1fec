// posix/exec_path.h: starting a program outside this system by its name,
// found on the search path (PATH), as a DOS program is started by name.  Used
// by prseq to hand control to the menu program "homeback".
//
// Unlike posix/handover.h, which starts this system's own binaries from
// their directory and keeps the machine, this looks the name up in PATH and
// keeps nothing but the environment.
#pragma once

#include <string>
#include <string_view>

namespace plix {

// The first directory of `searchPath` (directories separated by ":", an empty
// entry meaning the current directory) holding an executable regular file
// called `name`, joined with the name; empty when there is none.  A name
// holding "/" is never looked up.
std::string findOnPath(std::string_view name, std::string_view searchPath);

// findOnPath with the value of PATH (unset: nothing is found).
std::string findOnSearchPath(std::string_view name);

// Replaces the running program with the program at `path`, started as `name`
// with no arguments and the environment kept, and with the default handling
// of SIGXFSZ (which this system's programs ignore) and no signal blocked.  Returns only when it
// could not be started, with the reason as text.
std::string execProgram(const std::string& path, const std::string& name);

}  // namespace plix
