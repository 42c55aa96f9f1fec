// dos/bios.cpp: the BIOS video, keyboard and printer services on the
// machine's own state.  Video memory is a flat array of (character, attribute)
// byte pairs; every store is checked against its size, so a position off the
// screen or past the end of the memory is simply dropped, as a write into
// unused video memory would be invisible on the PC.
#include "dos/bios.h"

#include <algorithm>
#include <cstddef>

namespace plix {
namespace {

// The offset of a cell, or -1 when the pair would not lie inside the memory.
long cellOffset(long row, long col, long pitch) {
  // Row and col count from 0 here, and pitch is in bytes: row 1, column 2 at pitch 160 gives 164.
  // Only the whole memory is checked, not the row's end, so column 80 at that pitch is the first
  // cell of the next row.
  const long offset = row * pitch + col * 2;
  if (offset < 0 || offset + 1 >= kVideoBytes) return -1;
  return offset;
}

// A negative ch or attr leaves that byte as it is. Only a negative offset is refused, so the
// offset has to come from cellOffset, which has already checked the upper end.
void storeAt(Machine& m, long offset, int ch, int attr) {
  if (offset < 0) return;
  if (ch >= 0) m.pc.video[offset] = static_cast<uint8_t>(ch);
  if (attr >= 0) m.pc.video[offset + 1] = static_cast<uint8_t>(attr);
}

// The BIOS "write character" at the cursor: ch < 0 keeps the character,
// attr < 0 keeps the attribute.
void writeAtCursor(Machine& m, int ch, int attr) {
  const long pitch = 2L * videoColumns(m);
  storeAt(m, cellOffset(m.pc.cursorRow, m.pc.cursorCol, pitch), ch, attr);
}

// Three bytes are enough because the table's entries are all below 0x10000. For example 0xE9
// becomes C3 A9, and 0x2502 becomes E2 94 82.
void appendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// The PC character set as Unicode; 0 is shown as a blank.
constexpr char16_t kCp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

void biosSetVideoMode(Pc& pc, int mode) {
  if (mode < 0 || mode > 3) return;  // only the text modes exist here
  PcState& s = pc.m.pc;
  // The whole memory is cleared, not just the rows of one screen, so nothing old shows up when the
  // pitch changes.
  for (int i = 0; i + 1 < kVideoBytes; i += 2) {
    s.video[i] = ' ';
    s.video[i + 1] = 7;
  }
  s.videoMode = static_cast<uint8_t>(mode);
  s.wideColumns = 0;
  s.cursorRow = 0;
  s.cursorCol = 0;
  s.cursorStart = 6;  // the BIOS's default underline cursor
  s.cursorEnd = 7;
}

void biosSetTextColumns(Pc& pc, int width) {
  PcState& s = pc.m.pc;
  if (s.videoMode < 2 || s.videoMode > 3 || width <= 80 || width > 132) return;
  // This call resets wideColumns to 0, so the new width must be stored after it; the other way
  // round the screen would stay at 80 columns.
  biosSetVideoMode(pc, s.videoMode);
  s.wideColumns = static_cast<uint8_t>(width);
}

int videoColumns(const Machine& m) {
  // The 40-column modes are decided first, so wideColumns counts only in the 80-column ones.
  if (m.pc.videoMode <= 1) return 40;
  return m.pc.wideColumns > 80 ? m.pc.wideColumns : 80;
}

void biosSetCursor(Pc& pc, int row, int col) {
  // The mask keeps the stored position within 0..255: row 0 becomes 255, not -1, and row 257
  // becomes 0.
  pc.m.pc.cursorRow = static_cast<int16_t>((row - 1) & 0xFF);
  pc.m.pc.cursorCol = static_cast<int16_t>((col - 1) & 0xFF);
}

void biosCursorShape(Pc& pc, int top, int bottom) {
  pc.m.pc.cursorStart = static_cast<uint8_t>(top);
  pc.m.pc.cursorEnd = static_cast<uint8_t>(bottom);
}

void biosSetBorder(Pc& pc, int color) { pc.m.pc.borderColor = static_cast<uint8_t>(color & 0x0F); }

void biosWriteCharAttr(Pc& pc, int ch, int attr) {
  // Masking comes before the test for 0, so 0x100 also means "keep". The cursor does not move; the
  // caller has to advance it.
  ch &= 0xFF;
  attr &= 0xFF;
  // Character 0 reads the character under the cursor and writes it back,
  // which comes to keeping it.
  writeAtCursor(pc.m, ch == 0 ? -1 : ch, attr == 0 ? -1 : attr);
}

void biosWriteString(Pc& pc, std::string_view text, int& row, int& col, int attr, int lineWidth) {
  // The caller's own variables are lowered, even for an empty text, so they must be raised by 1
  // before they are passed in again.
  row -= 1;
  col -= 1;
  attr &= 0xFF;
  for (char c : text) {
    // The cursor is set before each character and not after the last, so it ends on the last
    // character written, while row and col point behind it. Unlike in biosWriteCharAttr, a
    // character 0 in the text is stored as 0.
    biosSetCursor(pc, row + 1, col + 1);
    writeAtCursor(pc.m, static_cast<uint8_t>(c), attr == 0 ? -1 : attr);
    col += 1;
    // The test is for equality: with lineWidth 80, a character at column 80 is followed by column
    // 1 of the next row, but a text starting right of lineWidth does not wrap.
    if (col == lineWidth) {
      row += 1;
      col = 0;
    }
  }
}

void directWriteString(Pc& pc, std::string_view text, int row, int col, int attr) {
  // The pitch never drops below 160 bytes, so in a 40-column mode, where videoChar uses 80, text
  // written to row 2 is read back on row 3.
  const long pitch = 2L * std::max(80, videoColumns(pc.m));
  long offset = (static_cast<long>(row) - 1) * pitch + (static_cast<long>(col) - 1) * 2;
  for (char c : text) {
    // Each character is checked by itself, so a text starting at row 1, column 0 loses its first
    // character and the second lands at offset 0. The cursor is neither used nor moved, and attr 0
    // is stored as 0 instead of keeping the old attribute.
    if (offset >= 0 && offset + 1 < kVideoBytes) {
      pc.m.pc.video[offset] = static_cast<uint8_t>(c);
      pc.m.pc.video[offset + 1] = static_cast<uint8_t>(attr);
    }
    offset += 2;
  }
}

uint8_t videoChar(const Machine& m, int row, int col) {
  // A position outside the memory gives 0, the same as a stored character 0; screenText shows both
  // as a blank.
  const long offset = cellOffset(row - 1L, col - 1L, 2L * videoColumns(m));
  return offset < 0 ? 0 : m.pc.video[offset];
}

uint8_t videoAttr(const Machine& m, int row, int col) {
  const long offset = cellOffset(row - 1L, col - 1L, 2L * videoColumns(m));
  return offset < 0 ? 0 : m.pc.video[offset + 1];
}

void biosBell(Pc& pc) { ++pc.m.pc.bellCount; }

void biosReadKey(Pc& pc, int& ch, int& scan) {
  KeyStroke k;
  if (!pc.keyboard.poll(pc.m, &k)) {
    // Only the low byte is replaced, as if a byte register were set: 0x1234 becomes 0x12FF. scan
    // keeps its old value when no key is waiting.
    ch = (ch & ~0xFF) | 0xFF;
    return;
  }
  ch = (ch & ~0xFF) | k.ch;
  scan = (scan & ~0xFF) | k.scan;
}

void biosPrinterByte(Pc& pc, int& value) {
  const uint8_t status = pc.printer.sendByte(static_cast<uint8_t>(value & 0xFF));
  value = (value & ~0xFF) | status;
}

std::string screenText(const Machine& m, int rows) {
  const int cols = videoColumns(m);
  std::string out;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) appendUtf8(out, cp437ToUnicode(videoChar(m, r, c)));
    out += '\n';
  }
  return out;
}

std::string screenAttributes(const Machine& m, int rows) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const int cols = videoColumns(m);
  std::string out;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      const uint8_t a = videoAttr(m, r, c);
      out += kHex[a >> 4];
      out += kHex[a & 15];
    }
    out += '\n';
  }
  return out;
}

char32_t cp437ToUnicode(uint8_t c) { return kCp437[c]; }

std::string cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The cast is needed where char is signed: 0xE9 would otherwise be negative before it becomes a
  // table index.
  for (char c : text) appendUtf8(out, cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

int unicodeToCp437(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);  // ASCII and the control codes
  // The upper half is searched first, then the symbols at 1 to 31: 0x2502 gives 179 and 0x263A
  // gives 1. Entry 0 is left out because its blank has already been returned as 32.
  for (int c = 128; c < 256; ++c)
    if (kCp437[c] == u) return c;
  for (int c = 1; c < 32; ++c)
    if (kCp437[c] == u) return c;
  return u == 0x2302 ? 127 : -1;
}

}  // namespace plix
