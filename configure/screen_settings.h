// configure/screen_settings.h: the Width, Height and Layout entries of the
// Configure menu, and the video mode that goes with a screen width (which
// the host also sets when it fits the screen to the terminal at start).
//
// Reads:  scrWidth, screenLines, layoutOrder, monochrome, cursorShapeAdjust,
//         the key codes.
// Writes: scrWidth and configuredWidth (Width), screenLines (Height),
//         layoutOrder (Layout); the area rows (SCRLINES), the video mode,
//         cursorTop and cursorBottom (with cursorShapeAdjust), the window
//         origin and the current cell (Height), the screen redrawn.
// On failure: the screen and keyboard routines trap their own errors; a
//         value is taken whole or not at all.
#pragma once

#include <string_view>

#include "machine/pc.h"

namespace plix {

// The video mode for a screen width: 0 (40 columns, no colour), 1 (40,
// colour), 2 (80, no colour) or 3 (80, colour).  A width above 80 widens
// mode 2 or 3 to that many columns (setVideoForWidth).
int videoModeFor(int width, bool monochrome);

// Sets the video mode for scrWidth (and, with cursorShapeAdjust, the cursor
// scan lines of that mode: 6 and 7 for 40 columns, 11 and 12 for 80).
void setVideoForWidth(Pc& pc);

// One of the six orders of the screen areas: DME, DEM, MDE, MED, EDM, EMD.
bool isLayoutOrder(std::string_view order);

void widthEntry(Pc& pc);
void heightEntry(Pc& pc);
void layoutEntry(Pc& pc);

}  // namespace plix
