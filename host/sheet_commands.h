// host/sheet_commands.h: the dialogues of the host's own slash commands that
// change the sheet (host/sheet_edit.h does the changes):
//   /I Insert     R or C, then how many: rows or columns before the cursor
//   /D Delete     R or C, then how many: rows or columns from the cursor on
//   /R Replicate  the range to copy, then the range to fill with copies
//   /M Move       the range to move, then the cell its top left corner goes to
//   /B Blank      a range whose entries go (formats stay)
//   /W Width      a range whose columns are set, then the width
//   /F Format     a range, then a letter (the prompt's help line lists them),
//                 then the decimals, the bar style or the kind of hiding
//   /G Go to      a cell
// Each question sits behind the command path on the entry row with its help
// on the message rows; Esc leaves the command, the back key (Backspace at the
// first place) steps back one question, a refused answer says why and asks
// again.  A range answer may be a cell (A5), two corners (B4:D8) or, where a
// block is cleared or formatted, ALL (the used area); an empty answer is the
// cell cursor.
//
// Reads/writes: as host/sheet_edit.h, and the command path, the prompts'
// members (msgNo, msgText, workText, range, cmdKey), the entry and message
// rows.  On failure: the prompts trap their own errors; an abandoned
// dialogue changes nothing.
#pragma once

#include <string>

#include "machine/pc.h"

namespace plix {

// Whether key (an upper-case letter code) starts one of these commands.
bool isSheetCommandKey(const Workspace& ws, int key);

// The command's name, as its path word and the undo message show it.
std::string sheetCommandName(const Workspace& ws, int key);

// Runs the command of key.  Returns true when the sheet (or, for Go to, the
// cursor) changed; the result's message is left pending (msgNo or msgText).
bool runSheetCommand(Pc& pc, int key);

}  // namespace plix
