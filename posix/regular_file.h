// posix/regular_file.h: reading a whole file that the user names in the
// environment or on the command line (the profile, the key script), where
// the name may stand for anything: only a regular file of a bounded size is
// read.  A directory, a device (/dev/zero), a FIFO or a socket is refused
// at once, without waiting on it and without reading from it; so is a file
// larger than the limit.
//
// Touches no workspace member; nothing is left open on any outcome.
#pragma once

#include <cstddef>
#include <string>

namespace plix {

// Reads the regular file at path, at most limit bytes, into *bytes.  False
// when it is refused, with *why a phrase to follow the file's name ("is not
// a regular file ...", "is larger than 1 MB"), or when it cannot be opened
// or read, with *why empty.
bool readRegularFile(const std::string& path, size_t limit, std::string* bytes, std::string* why);

}  // namespace plix
