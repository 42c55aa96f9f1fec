// configure/screen_settings.h: the Width, Height and Layout entries of the
// Configure menu, and the video mode that goes with a screen width (which
// the host also sets when it fits the screen to the terminal at start).
//
// Reads:  scrWidth, screenLines, layoutOrder, monochrome, cursorShapeAdjust,
//         the key codes.
// Writes: scrWidth and configuredWidth (Width), screenLines (Height), the
//         bit of screenFitsTerminal for each (the size chosen stays),
//         layoutOrder (Layout); the area rows (SCRLINES), the video mode,
//         cursorTop and cursorBottom (with cursorShapeAdjust), the window
//         origin and the current cell (Height), the screen redrawn.
// On failure: the screen and keyboard routines trap their own errors; a
//         value is taken whole or not at all.
#pragma once

#include <string_view>

#include "display/screen_fit.h"
#include "machine/pc.h"

namespace plix {

// The sizes and the video mode for a width: display/screen_fit.h.

// One of the six orders of the screen areas: DME, DEM, MDE, MED, EDM, EMD.
bool isLayoutOrder(std::string_view order);

void widthEntry(Pc& pc);
void heightEntry(Pc& pc);
void layoutEntry(Pc& pc);

}  // namespace plix
