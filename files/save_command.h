// files/save_command.h: SAVE, the Save command of plix4: the dialogue on the
// entry row and the writing of the sheet file (files/sheet_file.h).
//
// The dialogue: the file name (the current sheet name as the default, or the
// default drive), the directory list for an empty name or a bare drive, the
// default extension, "File exists. Overwrite or Backup?", then, when the
// file is the sheet file this session loaded or saved and someone has
// replaced or changed it since (dos/dos_files.h, dosNoteSheetFile), "NAME
// was changed since it was loaded: overwrite it?" (Y writes; any other key,
// ENTER among them, keeps the file and returns to the name), then the
// file.  Before the file is written, the temporaries that dead writers left
// beside it are swept (files/side_format.h, sweepUnfinishedSaves).
// The name becomes sheetName as soon as it is accepted, even if the user
// then abandons the command.  Esc or the back key at the name leaves; at the
// Overwrite/Backup question Esc restarts the command, N or the back key
// returns to the name.  A ".DIF" or ".WS" name is refused for now with a
// message (those formats come later); nothing is written.
//
// The file is written through the one write path (dos/dos_replace.h):
// a temporary file beside it takes its place in one step once complete, the
// old file kept under the backup name with Backup.  A failed save leaves the
// previous file (and an older backup) exactly as they were.
//
// Reads:  sheetName, defaultExt, defaultDrive, the cells, usedCols, usedRows,
//         colWidth, the settings members.
// Writes: sheetName, pathWord, pathDepth, sheetChanged (cleared after a
//         complete save), fileNo (opened and closed), msgNo,
//         msgText, the entry and message rows; the file, its backup and the
//         temporary file on disk; the note of the sheet file (after a save).
// On failure: the error is trapped and reported (ERROR); the command ends,
//         the temporary file is removed, sheetChanged stays as it was.
#pragma once

#include <cstdint>
#include <string_view>

namespace plix {

struct Pc;

// The whole Save command; returns for the hand-back.
void SAVE(Pc& pc);

// Writes the sheet to the sheet file `name` as Save does after its
// questions (backup: keep the previous file under the backup name), the
// temporaries of dead writers beside it swept first.  Returns true when the
// file is in place; false when it failed (the error routine has reported
// it and the previous file is untouched).
bool saveSheetFile(Pc& pc, std::string_view name, bool backup);

// The recovery file of a session that is ending: the sheet as Save writes
// it, to the new file `name` of mode `mode`, without a sweep or a question
// (nothing waits for a key).  True when it is in place.
bool saveRecoveryFile(Pc& pc, std::string_view name, uint32_t mode);

}  // namespace plix
