// configure/colours.h: the sixteen colour names, the ten colour roles, the
// background and foreground steps of the Color entry, and that entry's
// dialogue.  The names and the steps are shared with the profile writer and
// the profile reader (configure/profile_reader.h).
//
// A colour attribute is background * 16 + foreground: background 0..7,
// foreground 0..15, never 0 as a whole.
//
// Reads:  the colour roles, displayMode, curCol, curRow, the key codes.
// Writes: the chosen role's colour member; the screen (the sample on the
//         entry row, the sheet redrawn or repainted in place, the border
//         colour), redrawPending, bordersDrawn, pathWord, pathDepth, msgNo.
// On failure: the screen and keyboard routines trap their own errors; the
//         colour already stepped stays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/pc.h"

namespace plix {

// The name of colour c (0..15): "Black", "Blue", ..., "Bright White".
std::string_view colourName(int c);
// The colour of a name, case-insensitive, or -1.
int colourOfName(std::string_view name);

// "Bright White on Blue" (joiner " on ") or "Bright White ON Blue" (the
// profile's " ON ") for attribute 31.
std::string colourText(int attribute, std::string_view joiner);
// Reads "<foreground> ON <background>" (case-insensitive, blanks around the
// names allowed); -1 when it is not two colour names with a background 0..7,
// or would be attribute 0.
int attributeOfText(std::string_view text);

// The background step: all background bits set (112) keep only the
// foreground, else 16 is added; a result of 0 becomes 16.
int stepBackground(int attribute);
// The foreground step: all foreground bits set (15) keep only the
// background, else 1 is added; a result of 0 becomes 1.
int stepForeground(int attribute);

// The Color entry of the Configure menu; returns for the menu.
void colorEntry(Pc& pc);

}  // namespace plix
