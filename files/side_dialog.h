// files/side_dialog.h: the side-format steps of Load and Save: the range a
// DIF, mail-merge or CSV file is saved from, the cell or range a DIF,
// mail-merge, CSV file or database is loaded at, the direction, and then
// the writer or the reader of the format with the side-format finish.
//
// Save: "Saving a KIND. Enter the cell range to be saved (or ALL)." (ALL the
// used area; a single cell reaches to the highest used column and row),
// then "Enter R to save by Rows, C to save by columns." (Enter: R), then
// "Saving ... format file . . ." and the file, written through a temporary
// file; sheetChanged is left as it was.
// Load: "Loading a KIND. Enter the starting cell (or cell range)." (ALL the
// whole sheet; a single cell reaches to the sheet's last column and row),
// then "Enter R to load by Rows, C to load by columns." (Enter or
// keyAccept2: R), then the reader, a message for what it could not take
// (lines cut, characters without a DOS equivalent, database records not
// read), and the finish: the file becomes sheetName.
// Esc at a prompt starts the command again; the back key steps back, from
// the first of these prompts to the file name.
//
// Reads:  usedCols, usedRows, maxCols, maxRows, the key codes, the cells.
// Writes: pathWord 3 and 4, pathDepth, msgText, msgNo, range (askRange),
//         fileNo (opened and closed), workText, the cells and what the
//         readers write, sheetName, windowLeftCol, bordersDrawn,
//         redrawPending; the file on disk.
// On failure: disk errors are trapped and reported (ERROR) and the command
//         ends; a failed save leaves the old file as it was.
#pragma once

#include <string_view>

#include "files/file_names.h"
#include "files/side_format.h"

namespace plix {

struct Pc;

// How the side-format steps ended.
enum class SideStep {
  kDone,     // the file was written or read (or that failed and was reported)
  kToName,   // the back key at the first prompt: ask for the file name again
  kRestart,  // Esc: start the command again
};

// Save's steps for a DIF, mail-merge or CSV name (the backup question
// answered: backup keeps the old file under the backup name).
SideStep saveSideFormat(Pc& pc, std::string_view name, FileKind kind, bool backup);

// Save's writing once the questions are answered: "Saving ... . . ." and
// the file through a temporary file.  True when the file is in place.
bool saveSideFile(Pc& pc, std::string_view name, FileKind kind, const SideRange& range,
                  bool backup);

// Before the sheet format is written over an existing file: true when the
// file is a sheet file, or when the user answers Y to "NAME is not a PLIX
// spreadsheet: overwrite it?" (any other key, Enter among them, keeps it).
bool confirmOverNonSheet(Pc& pc, std::string_view name);

// Load's steps for a DIF, mail-merge, CSV or database name that exists.
SideStep loadSideFormat(Pc& pc, std::string_view name, FileKind kind);

// Load's reading once the questions are answered: the reader of the kind,
// the message about what it could not take, and the finish.  False when
// nothing was finished: an error was reported, or the database could not
// be read (its message shown).
bool loadSideFile(Pc& pc, std::string_view name, FileKind kind, const SideRange& range);

}  // namespace plix
