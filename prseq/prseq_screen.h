// prseq/prseq_screen.h: the one screen of the printer-code utility: the
// centred title lines, the key lines, the chart of control codes and the three
// entry fields.  Everything is written into the machine's video memory of an
// 80-column text mode; the display backend shows it.
//
// Reads and writes: pc.m.pc (video memory, cursor position and shape) only.
// Nothing here can fail: writes that would fall outside the video memory are
// dropped by the BIOS layer.
#pragma once

#include <string_view>

#include "machine/pc.h"

namespace plix {

// The fields, their lines and where their text starts.
inline constexpr int kPathField = 1;  // "Drive\path for file:"
inline constexpr int kNameField = 2;  // "Name of file:"
inline constexpr int kCodeField = 3;  // "Complete code list:"
inline constexpr int kFieldTextColumn = 24;
int fieldLine(int field);       // 6, 7, 8 (field 3 runs on to line 9)
int fieldMaxLength(int field);  // 55, 55, 130

// Colours (PC text attributes).
inline constexpr int kBright = 15;        // title and key lines; the cleared screen
inline constexpr int kGrey = 7;           // everything else
inline constexpr int kCurrentLabel = 9;   // light blue
inline constexpr int kCurrentText = 14;   // yellow
inline constexpr int kChartCodes = 0x70;  // black on grey: how codes look in field 3

// The character that shows control code 0..31 in field 3 ("0", "A".."Z",
// "7", "8", "9", "-", "=").  REQUIRES: 0 <= code <= 31.
char shownAs(int code);

// Clears the 25 x 80 screen to bright white on black and draws the title,
// byline, key lines, chart and notice lines (not the fields).
void drawPrseqScreen(Pc& pc);

// Draws a field: its label at column 1 and its text from column 24, plainly
// (grey) or as the current field (light blue label, yellow text), followed by
// one blank.  Field 3 runs on past column 80 onto the next line; its control
// codes show as their Alt key's character in black on the text colour.
void drawField(Pc& pc, int field, std::string_view text, bool current);

// Only the text of a field and the blank behind it, in the given role.
void drawFieldText(Pc& pc, int field, std::string_view text, bool current);

// The cursor at a field's cursor column: columns beyond 80 (field 3 only) are
// shown at column - 80 of the next line.  Scan lines 6 to 7 in replace mode,
// 0 to 7 in insert mode.
void showFieldCursor(Pc& pc, int field, int cursorColumn, bool insert);
void hideCursor(Pc& pc);

// A one-line notice, centred on line 24 in bright white (cut at 80
// characters); an empty text clears the line.
void showNotice(Pc& pc, std::string_view text);

// The column that centres a text of `length` characters on an 80-column line:
// (80 - length) / 2, rounded, and never left of column 1.
int centreColumn(int length);

}  // namespace plix
