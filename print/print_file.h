// print/print_file.h: the disk destination of Print: the print file is
// written through dos/dos_replace.h, to a temporary file beside it that
// is only put in its place once the whole printout is written, so that a
// print that fails or is stopped never leaves a partial file under the
// user's name, and the old file (or, with Backup, the old file under its
// backup name) only changes once the new one is complete.
//
// Before anything is written the name is checked: a directory, a device or a
// file the user may not write is refused with a message, and nothing on disk
// is touched.
//
// Reads:  fileNo.
// Writes: fileNo (the temporary file is open on it between openPrintFile and
//         closePrintFile; closing it otherwise removes the temporary), msgNo;
//         the files on disk.
// On failure: errors are trapped and reported (ERROR); the temporary file is
//         removed, the user's file and its backup stay as they were.
#pragma once

#include <string>
#include <string_view>

namespace plix {

struct Pc;

struct PrintFile {
  std::string name;  // as typed
  bool backup = false;
};

// What stands in the way of printing to name: 0 when nothing does, else the
// message that says why (a directory, a device, a read-only file).  A bad
// name or a drive that is not ready is reported by the error routine, and
// the message is then -1.
int printFileRefusal(Pc& pc, std::string_view name);

// Creates the temporary file for name on fileNo.  False when it cannot be
// created (the error routine has reported why).
bool openPrintFile(Pc& pc, std::string_view name, bool backup, PrintFile* file);

// Closes the print file.  complete: the temporary file takes the place of
// the file (the old one becoming the backup when asked); returns false when
// that failed (reported).  Not complete: the temporary file is removed.
bool closePrintFile(Pc& pc, const PrintFile& file, bool complete);

}  // namespace plix
