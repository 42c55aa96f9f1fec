// posix/posix_file_system.h: the operating system's file system behind
// FileSystem (devices/file_system.h): POSIX calls, descriptors that a
// hand-over's exec inherits.  Holds no state of its own; touches no workspace
// member.  The programs' mains hand it to their Pc (session/choose_backends.h);
// a test uses it only where the real disk is what it tests.
#pragma once

#include "devices/file_system.h"

namespace plix {

// The one instance (it has no state: every call goes to the system).
FileSystem& posixFileSystem();

}  // namespace plix
