// display/screen_fit.h: the screen's size and video mode, and the screen
// following the terminal's size.
//
// The width and the lines of the screen follow the terminal's size where
// neither a profile nor Configure set them (screenFitsTerminal: bit 1 the
// width, bit 2 the lines), within 40..132 columns and 7..32 lines; a larger
// terminal is drawn at most that size, and a size that was set stays, drawn
// within the terminal (the terminal backend crops it and says so).
//
// Reads:  screenFitsTerminal, scrWidth, screenLines, monochrome,
//         cursorShapeAdjust, the display's size, the screen areas, the
//         window and the current cell, what redrawSheet reads.
// Writes: scrWidth, screenLines, the video mode, cursorTop and cursorBottom
//         (with cursorShapeAdjust), the area rows (SCRLINES), windowTopRow
//         and windowLeftCol (to keep the current cell in view),
//         bordersDrawn, redrawPending, the screen.
// On failure: the screen routines trap their own errors; the sizes are
//         taken whole or not at all.
#pragma once

namespace plix {

struct Pc;

// The limits of the sizes (kMinScreenWidth ...) are in workspace/workspace.h.

// screenFitsTerminal's bits.
inline constexpr int kWidthFitsTerminal = 1, kLinesFitTerminal = 2;

// The video mode for a screen width: 0 (40 columns, no colour), 1 (40,
// colour), 2 (80, no colour) or 3 (80, colour).  A width above 80 widens
// mode 2 or 3 to that many columns (setVideoForWidth).
int videoModeFor(int width, bool monochrome);

// Sets the video mode for scrWidth (and, with cursorShapeAdjust, the cursor
// scan lines of that mode: 6 and 7 for 40 columns, 11 and 12 for 80).  The
// video memory is cleared.
void setVideoForWidth(Pc& pc);

// Takes the terminal's size for the width and lines that follow it: true,
// with the new video mode set and the areas placed again (SCRLINES), when
// the size changed; the screen is then to be drawn anew.  False, and
// nothing changed, without a terminal or when the size is the same.
bool followTerminalSize(Pc& pc);

// After the terminal changed its size, at a wait for a key: followTerminalSize,
// and when the size changed the screen is drawn at once at the new size: the
// sheet whole, and the message rows and the entry row as they were (a
// prompt, its answer so far, the command path), cut to the new width, the
// cursor where it was on them.
void fitScreenToTerminal(Pc& pc);

}  // namespace plix
