// ui/prtscrn.h: PRTSCRN, text output on the screen, and the cursor routines.
//
// The routines take no arguments: the caller fills the output register
// (scrRow, scrCol 1-based; scrColor a text attribute, 0 = keep the attributes
// on the screen; prtText) and calls.  Text goes to the screen in one of three
// ways, by displayMode: 1 straight into video memory (80-column screens
// only), 2 the BIOS one string at a time, anything else the BIOS one
// character at a time.  No routine checks rows or columns against the screen.
//
// Reads:  scrRow, scrCol, scrColor, prtText, scrWidth, displayMode,
//         recolorOnly, cursorFollows, cursorTop, cursorBottom, insertMode,
//         the colour roles, displayTopRow, messageRow, entryRow.
// Writes: scrCol (advanced by the text written), scrColor (the print* and
//         ERASEOL colour choice), prtText (ERASEOL), cursorFollows (cleared by
//         cursorOff), the video memory and the hardware cursor.
// On failure: printText and ERASEOL trap errors (ui/error_routine.h) and
//         return with the output unfinished.
//
// This header also brings in the rest of the screen routines, so a screen
// user needs only this one: the screen areas (ui/screen_areas.h: SCRLINES,
// CLRSCRN, CLRTITLE, POSPARM) and the message rows (ui/message_rows.h:
// showMessage).
#pragma once

#include <string_view>

#include "ui/message_rows.h"
#include "ui/screen_areas.h"

namespace plix {

struct Pc;

// Writes prtText at scrRow/scrCol in scrColor; an empty text changes nothing.
// With recolorOnly only the attributes under the text change.  scrCol
// advances by the length of the text, also where it wrapped onto the next
// row; with cursorFollows the cursor is then put at scrRow/scrCol.
void printText(Pc& pc);

// The output register set to (row, col), color and text, then printText: the
// one way to write a text at a place.
void printAt(Pc& pc, int row, int col, std::string_view text, int color);

// scrColor = the role's colour, then printText.
void printDisplay(Pc& pc);  // displayColor
void printMessage(Pc& pc);  // messageColor
void printEntry(Pc& pc);    // entryColor
void printBorder(Pc& pc);   // borderColor
void printHelp(Pc& pc);     // helpColor
void printProtect(Pc& pc);  // protectColor

// The hardware cursor to scrRow/scrCol.
void POSCURSR(Pc& pc);

// Blanks the current row from scrCol to column scrWidth in the colour of the
// row's area (displayColor on displayTopRow, messageColor on the two message
// rows, entryColor on the entry row; scrColor on any other row), then puts
// the cursor back at the starting column.  The cursor is left hidden.
void ERASEOL(Pc& pc);

// Shows the cursor: the tall insert cursor (top line 2) in insertMode, else
// the normal one (cursorTop .. cursorBottom).
void cursorOn(Pc& pc);
// Hides the cursor and clears cursorFollows.
void cursorOff(Pc& pc);

}  // namespace plix
