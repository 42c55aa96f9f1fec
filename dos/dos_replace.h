// dos/dos_replace.h: the one way the programs write a whole file by a
// typed name (Save's sheet, and every later writer: Print to disk, DIF,
// mail-merge, the profile, the printer-code program), so that a file is never
// lost, mixed with another or redirected, whatever fails.
//
// How a file is written:
//   1. dosOpenReplacement(pc, fileNo, name, backupName) looks at what the
//      name stands for and opens a new temporary file in that file's own
//      directory on fileNo, in output mode: write it with dosWrite and
//      dosWriteLine as any output file.  The temporary's name is unique
//      ("PLIX" and random letters, extension ".$$$") and it is created
//      exclusively (never through an existing name or a symlink), mode 0600.
//   2. dosCommitReplacement(pc, fileNo) flushes the file to the disk, closes
//      it (a failed close is a failed write), gives it the mode of the file
//      it replaces (a new file: 0666 less the umask), keeps the old file
//      under backupName when one was given (as a second name of the same
//      file: the name is never missing, not even for an instant), and then
//      renames the temporary onto the name in one step.
//   Or dosClose(pc, fileNo) before the commit abandons it: the temporary is
//   removed.  writeReplacing does the three in one.
//
// What the name may stand for:
//   - nothing yet: the file is created;
//   - a regular file: it is replaced, keeping its mode;
//   - a symlink: the file it leads to is replaced (the link stays), in that
//     file's directory;
//   - a read-only file: refused with 70 (write-protected) at the open;
//   - a directory, FIFO or device: refused with err::kNotAFile at the open.
// Names are typed names (dos/dos_names.h): inside their drive.
//
// Errors (raised as PlixError): those of the DOS layer for the name and the
// directory (64, 71, 53, 70), 61 for a full disk or a file-size limit, 57
// for an I/O error.  On any failure, at any step, the temporary is removed
// and the old file and the backup are byte for byte as they were; the file
// number is closed.  Only the very last step, the old file's second name
// renamed onto the backup name, comes after the new file is in place; when
// it fails the old file is put back under its name and the backup is as it
// was.  A kill at any moment leaves the name holding the old file or the
// new one, whole (perhaps with a temporary file beside it).
//
// Not kept: the owner and group of the replaced file (the new one is this
// user's), and other hard links to it (they keep the old content).
#pragma once

#include <functional>
#include <string_view>

namespace plix {

struct Pc;

// Step 1: fileNo must be free (55 otherwise).  backupName empty: no backup;
// a backupName naming the same file as name is no backup either.
void dosOpenReplacement(Pc& pc, int fileNo, std::string_view name,
                        std::string_view backupName = {});

// Step 2.  REQUIRES: fileNo was opened by dosOpenReplacement (54 otherwise).
// The number is closed afterwards, whether or not the commit succeeded.
void dosCommitReplacement(Pc& pc, int fileNo);

// Steps 1 and 2 around write(), which writes fileNo: an error raised by
// write() abandons the file (and is raised on).
void writeReplacing(Pc& pc, int fileNo, std::string_view name, std::string_view backupName,
                    const std::function<void()>& write);

}  // namespace plix
