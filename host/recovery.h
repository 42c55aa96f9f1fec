// host/recovery.h: the host's part in the life of a session beyond its key
// loop: at a fresh start, the sweep of the user's ended sessions and the
// notice of a recovery file; at a hang-up or termination, the recovery file.
//
// The recovery file holds the sheet's unsaved changes when a signal from
// outside ended the session (posix/session_signals.h): a sheet file, so
// that Load reads it back, written beside the sheet under the sheet's own
// name with the extension RCV (BUDGET.CAL gives BUDGET.RCV; a sheet never
// named gives UNTITLED.RCV).  A file of that name is never replaced: the
// name's last letters give way to a digit 1 to 9 (BUDGET1.RCV, ...).
//
// The recovery file gets the sheet file's mode (0600 when the sheet has no
// file), so that a private sheet's changes are never open to others.
//
// Reads:  sheetChanged, sheetName, the sheet (as Save writes it).
// Writes: msgText (the notice); the recovery file, through Save's writer,
//         which also clears sheetChanged and uses fileNo and workText.
// On failure: no recovery file (or none whole: Save's writer removes its
//         temporary file); the caller is told.
#pragma once

#include <string>
#include <string_view>

namespace plix {

struct Pc;

// At a fresh start, with the screen set up: removes the user's machine
// directories whose session has ended, and returns the recovery file to
// tell the user about: the newest of those of startFile (the sheet named on
// the command line, empty for none) when there is one, else the first in the
// current directory; empty when there is none.
std::string startSession(Pc& pc, std::string_view startFile);

// Makes the notice that names the recovery file found (nothing for an empty
// name) the pending message: it is shown at the next wait for a key, and
// nothing waits for it.
void showRecoveryNotice(Pc& pc, std::string_view recoveryFile);

// When a hang-up or termination ends the session: with unsaved changes,
// writes them to the recovery file.  The line to show on standard error once
// the terminal is given back: where the changes went, or that they could not
// be kept; empty when there was nothing to keep.
std::string keepUnsavedChanges(Pc& pc);

// The recovery file's name for a sheet name as Save took it (drive and
// directories kept), try 0 for the plain name, 1 to 9 for the others.
std::string recoveryFileName(std::string_view sheetName, int attempt);

}  // namespace plix
