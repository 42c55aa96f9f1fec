// configure/profile_writer.h: the profile, a text file of keyword lines that
// holds the settings which differ from their built-in values, and the Save
// entry of the Configure menu that writes it.  The main program reads it at
// start (configure/profile_reader.h reads every line written here).
//
// The lines are those of the table of settings (workspace/settings.h), in
// its order, each only when its setting is not at its built-in value (a
// flag: while it holds the flag's value; HELP and PROTECT COLOR: while they
// differ from the colour they follow; the eight other colours not beside
// BLACK AND WHITE; a print number while its option letter is set).  A number
// follows its keyword with a blank before a positive value or a minus sign
// before a negative one ("MAXIMUM COLUMNS 100"); a colour is
// "<foreground> ON <background>".  Translation texts are written as stored,
// except that a line feed (10) or an end of file (26) in them, or a carriage
// return (13) at their end, is written as its bracket code ("[13]"), which
// plays back as the same key and keeps the line whole.
//
// The file is written through dos/dos_replace.h: a temporary file beside
// it takes the place of the old profile only once it is complete, so a failed
// save leaves the previous profile as it was.
//
// Reads:  every setting the lines name; profileName, defaultDrive.
// Writes: profileName, workText (the name field), fileNo (opened and closed), pathWord,
//         pathDepth, msgNo, the entry and message rows, the file on disk.
// On failure: the error routine reports it (ERROR); the temporary file is
//         removed and the old profile stays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "machine/pc.h"

namespace plix {

// A number as the profile writes it: " 100", "-3", " 0".
std::string profileNumber(int n);

// The lines of the profile for the settings in ws (no line ends).
std::vector<std::string> profileLines(const Workspace& ws);

// The profile's file name for a typed name: without a "." in the file's own
// name ".PRO" is added, with one everything after that first "." becomes
// "PRO" ("WORK" and "WORK.XYZ" both give "WORK.PRO").
std::string profileFileName(std::string_view typed);

// Writes the lines to the file `name`, each ended by CR LF, through a
// temporary file that then replaces it.  True when the file is in place;
// false when it failed (reported; the previous file untouched).
bool writeProfileFile(Pc& pc, std::string_view name, const std::vector<std::string>& lines);

// The Save entry; returns for the menu.
void saveProfileEntry(Pc& pc);

}  // namespace plix
