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
//      exclusively (never through an existing name or a symlink), mode 0600,
//      and locked before it has its name (the lock lives as long as the
//      descriptor: a sweep, below, never takes it for a dead writer's).
//   2. dosCommitReplacement(pc, fileNo) flushes the file to the disk, closes
//      it (a failed close is a failed write), gives it the mode of the file
//      it replaces (a new file: 0666 less the umask, or the mode asked), and
//      with a backupName puts the backup in place first: the old file gets
//      a second name beside the backup (locked, as the temporary is), which
//      is renamed onto backupName (the name itself never misses, not even
//      for an instant); then the temporary is renamed onto the name in one
//      step.  At every instant the name holds a whole file, and once it
//      holds the new one, the backup name holds the old one.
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
// and the old file is byte for byte as it was; the file number is closed.
// The backup is as it was too, but when the very last step (the temporary
// onto the name) fails: the backup name then already holds the old file, a
// copy of what the name still holds.  A kill at any moment leaves the name
// holding the old file or the new one, whole, the backup holding the old one
// once the name holds the new, and perhaps a temporary file beside them,
// which the next sweep in that directory takes away.
//
// The sweep (sweepTemporaries) is for the next writer in a directory: the
// temporaries of writers that were killed.  It looks only at regular files
// of the temporaries' own name pattern that belong to this user and that no
// live writer holds locked, opened without following a link.  A second name
// of a file that still has another is removed; so is a file that the caller's
// test does not find whole; a whole one (a sheet the session never got to
// put in place) is kept under a plain name, PLIX$01.CAL to PLIX$99.CAL,
// created by renaming without replacing anything.
//
// Not kept: the owner and group of the replaced file (the new one is this
// user's), and other hard links to it (they keep the old content).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plix {

struct Pc;

// A new file's mode from the umask (0666 less it), as the programs' files get.
inline constexpr uint32_t kModeFromUmask = 0xFFFFFFFFu;

// Opens the temporary that will replace name under fileNo, which must be
// free (55 otherwise).  backupName empty: no backup; a backupName naming the
// same file as name is no backup either.
void dosOpenReplacement(Pc& pc, int fileNo, std::string_view name,
                        std::string_view backupName = {});

// Puts the complete temporary in the place of the file (keeping the backup).
// REQUIRES: fileNo was opened by dosOpenReplacement (54 otherwise).
// The number is closed afterwards, whether or not the commit succeeded.
// modeIfNew: the mode of the file when no file of the name was there.
void dosCommitReplacement(Pc& pc, int fileNo, uint32_t modeIfNew = kModeFromUmask);

// dosOpenReplacement, write() (which writes fileNo), dosCommitReplacement:
// an error raised by write() abandons the file (and is raised on).
void writeReplacing(Pc& pc, int fileNo, std::string_view name, std::string_view backupName,
                    const std::function<void()>& write, uint32_t modeIfNew = kModeFromUmask);

// Sweeps the temporaries of dead writers from the directory the typed name
// would be written in (see above).  isWhole(bytes) tells a whole file worth
// keeping from a partial one.  Returns the names (without directory) under
// which whole ones were kept.  Never raises: what cannot be looked at, locked
// or moved is left for a later sweep.
std::vector<std::string> sweepTemporaries(Pc& pc, std::string_view name,
                                          const std::function<bool(std::string_view)>& isWhole);

}  // namespace plix
