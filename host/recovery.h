// host/recovery.h: the host's part in the life of a session beyond its key
// loop: at a fresh start, the sweep of the user's ended sessions and the
// notice of a recovery file; at a hang-up or termination, the recovery file.
//
// The recovery file holds the sheet's unsaved changes when a SIGHUP or
// SIGTERM ended the session (posix/session_signals.h): a sheet file, so
// that Load reads it back, written beside the sheet under the sheet's own
// name with the extension RCV (BUDGET.CAL gives BUDGET.RCV; a sheet never
// named gives UNTITLED.RCV).  A file of that name is never replaced: the
// name's last letters give way to a digit 1 to 9 (BUDGET1.RCV, ...).
//
// Reads:  sheetChanged, sheetName, the sheet (as Save writes it).
// Writes: msgNo (the notice); the recovery file, through Save's writer,
//         which also clears sheetChanged and uses fileNo and workText.
// On failure: no recovery file (or none whole: Save's writer removes its
//         temporary file); the caller is told.
#pragma once

#include <string>
#include <string_view>

namespace plix {

struct Pc;

// At a fresh start, with the screen set up: removes the user's machine
// directories whose session has ended, and when the current directory holds
// a recovery file, the next message says so and how to load it.
void startSession(Pc& pc);

// When a hang-up or termination ends the session: with unsaved changes,
// writes them to the recovery file.  The line to show on standard error once
// the terminal is given back: where the changes went, or that they could not
// be kept; empty when there was nothing to keep.
std::string keepUnsavedChanges(Pc& pc);

// The recovery file's name for a sheet name as Save took it (drive and
// directories kept), try 0 for the plain name, 1 to 9 for the others.
std::string recoveryFileName(std::string_view sheetName, int attempt);

}  // namespace plix
