// dos/dos_names.h: the name rules of the DOS file layer: a name as typed
// on the entry row, its drive, and the host path it stands for.
//
// A typed name is upper case, perhaps with a drive letter ("A:") and
// directories separated by "\" or "/".  It may not hold control characters,
// wildcards (but in a pattern's last component) or any of " + , ; < = > [ ]
// | (64, bad name).  Its drive stands for a host directory: the one in
// PLIX_DRIVE_A .. PLIX_DRIVE_Z, and where that is unset the current
// directory for C: and a drive that is not ready (71) for any other; a name
// without a drive is in the current directory.
//
// A typed name is always inside its drive's directory: a leading "\" or "/"
// begins at the drive's directory (never the host's root), "." is dropped
// and ".." goes up one directory but never above the drive's.  Each
// component is then matched case-insensitively against the real directory,
// so BUDGET.CAL opens budget.cal (the exact name first, else the first match
// in byte order); a name with no match stays as typed, so a new file is
// created with the name as typed.
//
// The programs' own files (the message file, the record buffer) are host
// paths and never pass here: see dosOpenHostRecords in dos/dos_files.h.
//
// No workspace member is read or written.  Errors raise PlixError: 64 a bad
// name, 71 a drive not ready, 53 a directory of the name missing, 76 a
// directory of the name that is a file.
#pragma once

#include <string>
#include <string_view>

namespace plix {

class FileSystem;

// The host path a typed file name stands for.  With missingDirectory given,
// a directory of the name that does not exist sets it (and the path is
// empty) instead of raising 53.  The path is shorter than a file slot's
// (machine/file_table.h), else 64.
std::string resolveTypedName(FileSystem& fs, std::string_view typed,
                             bool* missingDirectory = nullptr);

// A directory pattern such as "*.*", "A:*.CAL" or "SUB\*.*" taken apart: the
// host directory and the pattern of names in it.  A bare drive, a bare
// directory or nothing means "*.*".
struct DosPattern {
  std::string directory;  // empty: the current directory
  std::string names;      // the last component, with its wildcards
};
DosPattern resolveTypedPattern(FileSystem& fs, std::string_view pattern);

// Does a file name match a DOS pattern?  "*" matches any run and "?" one
// character, ASCII case folded; name and extension (split at the last ".")
// are matched apart, so "*.*" takes every name and "*" only names without an
// extension.
bool matchDosPattern(std::string_view pattern, std::string_view name);

}  // namespace plix
