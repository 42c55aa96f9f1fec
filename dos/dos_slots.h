// dos/dos_slots.h: the file-number table's helpers that the modules of
// the DOS file layer share (dos/dos_files.cpp, dos/dos_replace.cpp).
// Not for use above dos/: the public calls are in dos_files.h and
// dos_replace.h.
//
// Reads and writes pc.m.pc.files (machine/file_table.h); calls pc.fs.
#pragma once

#include <string>

#include "machine/file_table.h"

namespace plix {

struct Pc;

// The error number for a failed host call (an errno value).
int dosErrorFor(int e);
// Raises dosErrorFor(e) at the caller's line.
[[noreturn]] void raiseErrno(int e, int line = __builtin_LINE());

// The slot of an open file number; raises 52 when it is not open.
FileSlot& openSlot(Pc& pc, int fileNo);
// The slot of a free file number; raises 52 out of range, 55 when in use.
FileSlot& freeSlot(Pc& pc, int fileNo);
// Marks the slot open in `mode` on descriptor fd for host path `path`
// (shorter than kFilePathBytes); the rest of the slot is cleared.
void fillSlot(FileSlot& s, FileMode mode, int fd, const std::string& path);
// Marks the slot closed without closing its descriptor (whose new owner
// closes it).
void releaseSlot(FileSlot& s);
// Copies a host path (shorter than kFilePathBytes) into a slot's field.
void putSlotPath(char (&field)[kFilePathBytes], const std::string& path);

// Raises err::kNotAFile when the host path names something that exists and
// is not a regular file (followed through symlinks): a directory, a FIFO, a
// device.  Nothing is opened.
void refuseNonFile(Pc& pc, const std::string& path);

}  // namespace plix
