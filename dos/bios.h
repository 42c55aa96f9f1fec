// dos/bios.h: the BIOS services the programs call, on the machine.
//
// Video: characters and attributes go into the machine's video memory
// (pc.m.pc.video), as on the PC; the display backend shows that memory.  The
// row pitch is 2 x the mode's columns (160 bytes in the 80-column modes).
// Rows and columns given to these wrappers are 1-based unless said otherwise.
// Keyboard: through pc.keyboard.  Printer: through pc.printer.
// Reads and writes: pc.m.pc (video, cursor, border, mode, equipment word).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/pc.h"

namespace plix {

// Video mode 0 to 3: clears the video memory (blanks in attribute 7), sets the
// mode, puts the cursor at the top left in the underline shape (lines 6, 7).
// Modes 0 and 1 have 40 columns, 2 and 3 have 80; 0 and 2 show no colour.
// Any other mode changes nothing.
void biosSetVideoMode(Pc& pc, int mode);
// Widens the 80-column mode in force (2 or 3) to `width` columns (81..132), as the
// extended text modes of wider adapters do: clears the video memory as a mode
// change does; the row pitch becomes 2 x width.  Other widths, or a
// 40-column mode, change nothing.  biosSetVideoMode ends a widened mode.
void biosSetTextColumns(Pc& pc, int width);
// The columns of the current video mode (40, 80, or those of a widened mode).
int videoColumns(const Machine& m);
// Cursor to (row, col), 1-based; both are lowered by 1 and only their low
// bytes are used.
void biosSetCursor(Pc& pc, int row, int col);
// Cursor shape: start and end scan line; a start line with bit 5 set hides it.
void biosCursorShape(Pc& pc, int top, int bottom);
// The overscan (border) colour.
void biosSetBorder(Pc& pc, int color);
// At the cursor: ch 0 = keep the character there; attr 0 = keep the attribute.
void biosWriteCharAttr(Pc& pc, int ch, int attr);
// Writes text from (row, col), 1-based on entry; row and col are overwritten
// with the 0-based position behind the text.  Each character is written at
// the cursor (attr 0 keeps the attributes); at lineWidth the text wraps to the
// next row.  No scrolling and no check against the last row (writes beyond
// the video memory are dropped, never made).
void biosWriteString(Pc& pc, std::string_view text, int& row, int& col, int attr, int lineWidth);
// Stores (attr << 8 | char) words from offset (row-1)*160 + (col-1)*2, the
// 80-column pitch (the pitch of the mode in a widened mode); text running
// past the row's end continues on the next row.  Writes beyond the video
// memory are dropped.
void directWriteString(Pc& pc, std::string_view text, int row, int col, int attr);
// The character and attribute at (row, col), 1-based, in the current mode.
uint8_t videoChar(const Machine& m, int row, int col);
uint8_t videoAttr(const Machine& m, int row, int col);
// Sounds the bell (the display shows or rings it).
void biosBell(Pc& pc);

// Keyboard: no key waiting gives ch = 255; otherwise the character code (0
// for an extended key) and the scan code.  Never waits.
void biosReadKey(Pc& pc, int& ch, int& scan);

// Printer 0: sends the low byte of value; the status comes back in value.
void biosPrinterByte(Pc& pc, int& value);

// The screen as text: `rows` lines of the current mode's width, characters
// of the PC set shown as UTF-8, trailing blanks kept, each line ended by "\n".
std::string screenText(const Machine& m, int rows);
// The attributes of the same screen: one line per row, each cell's
// attribute as two upper-case hex digits ("3E" is yellow on cyan), "\n"
// after each row.
std::string screenAttributes(const Machine& m, int rows);
// The Unicode character that shows PC character c.
char32_t cp437ToUnicode(uint8_t c);
// UTF-8 of a PC text.
std::string cp437ToUtf8(std::string_view text);
// The PC character that shows Unicode character u, or -1 when there is none.
// A blank is 32 (never 0); control codes below 32 come back unchanged.
int unicodeToCp437(char32_t u);

}  // namespace plix
