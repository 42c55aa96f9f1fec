// configure/smart_keys.h: the smart-key editor of the Configure menu (key
// K): the twelve smart keys Alt+1 .. Alt+9, Alt+0, Alt+minus and Alt+equals
// (key codes 376 .. 387), each standing for a text that the keyboard types
// when the key is pressed.  Their texts live in the key translation table
// (keyTransCode, keyTransText, entries 1..50) beside the profile's other key
// translations, which the editor leaves alone.
//
// The screen: "KEY" at row 1, column 77, a rule on row 2, rows 5 to 16 the
// labels and the first 75 characters of each text, the question on row 21.
// A chosen key's text is edited in one field from row 20, column 13, that
// runs on over the rows below; Up, Down, Left and Right jump inside it
// (smartKeyJump).  The field holds kSmartKeyField characters: the length a
// text of the table can have.
//
// Reads:  keyTransCode, keyTransText, the key codes, the screen geometry.
// Writes: keyTransCode, keyTransText (stored only when a text is confirmed;
//         a full table changes nothing), workText, editPos, the screen (the
//         sheet is redrawn when the editor is left), redrawPending,
//         bordersDrawn.
// On failure: the screen and keyboard routines trap their own errors; the
//         table is changed whole or not at all.
#pragma once

#include <string>
#include <string_view>

#include "machine/pc.h"

namespace plix {

inline constexpr int kSmartKeys = 12;
inline constexpr int kSmartKeyField = 255;  // characters of the text field

// The key code of smart key k (1..12): 375 + k.
constexpr int smartKeyCode(int k) { return 375 + k; }
// The label of smart key k: "1" .. "9", "0", "-", "=".
char smartKeyLabel(int k);
// The smart key a typed label chooses (1..12), or 0.
int smartKeyOfLabel(int key);

// The text of smart key k: that of the last entry with its code, or empty.
std::string smartKeyText(const Workspace& ws, int k);

// How the field's cursor moves when the editor stops with one of the jump
// keys at position p (1..kSmartKeyField): Up and Down go a screen row up or
// down, wrapping between the first and the last row; Left and Right step,
// wrapping between the ends.
enum class Jump { kUp, kDown, kLeft, kRight };
int smartKeyJump(Jump jump, int p);

// Stores text (trailing blanks removed) as smart key k: into the first entry
// with its code, freeing that entry (code 0) when the text is empty; or,
// when no entry has the code, into the first free entry.  Returns false when
// the table is full and nothing was stored.
bool storeSmartKey(Workspace& ws, int k, std::string_view text);

// The whole editor; returns for the Configure menu with the sheet redrawn.
// On a screen smaller than 80 x 25 it only says that it needs one and waits
// for a key.
void smartKeyEntry(Pc& pc);

}  // namespace plix
