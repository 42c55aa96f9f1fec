// host/entry_editor.h: the host's own editor of a cell entry on the entry
// row.  The command programs' prompts keep the line editor of ui/keyboard;
// a cell entry needs more: it can be as long as a cell holds (longer than
// the row, which then scrolls sideways), it takes every character of the
// DOS character set that a terminal can type (é, ü, £, ½, box characters:
// the terminal turns UTF-8 into them), and it starts in insert mode with the
// cursor where the caller puts it (F2: behind the entry).
//
// Keys: the characters 32 to 254 go in (insert, or overtype after Ins);
// Left, Right, Home, End move; Backspace deletes before the cursor, Del at
// it, Ctrl+End to the end; Enter and Esc end the edit, and so do Up, Down,
// Tab and Shift+Tab, which the host then takes to move the cell cursor (the
// entry stored, as in every spreadsheet of today).  Any other key, and a
// character past the limit, sounds the bell.
//
// Reads:  entryRow, scrWidth, entryColor, the key codes, the key
//         translation table (smart keys type their text here too).
// Writes: cmdKey (the ending key), the entry row from kEntryColumn on, the
//         output register, the cursor, rawKeyOnce.
// On failure: none of its own; a used-up key script ends the run in getKey.
#pragma once

#include <cstddef>
#include <string>

#include "machine/pc.h"

namespace plix {

// The longest entry: what a text cell with both attribute words holds.
inline constexpr size_t kEntryLimit = 194;

// Edits *text on the entry row with the cursor at *cursor (0-based, at most
// the text's length).  Returns when Enter, Esc or a key of endsWithMove is
// pressed; cmdKey says which; *cursor is where the cursor stood.
void editEntry(Pc& pc, std::string* text, size_t* cursor);

// Whether key, ending an edit, stores the entry and then moves the cell
// cursor (Up, Down, Tab, Shift+Tab).
bool endsWithMove(int key);

}  // namespace plix
