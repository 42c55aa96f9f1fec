// prseq/prseq_screen.cpp: drawing the printer-code utility's screen.
#include "prseq/prseq_screen.h"

#include <string>

#include "dos/bios.h"

namespace plix {
namespace {

// Paints the utility's one screen by writing text and attributes at 1-based rows and columns, with
// put as the single way to directWriteString. drawPrseqScreen blanks all 25 rows, so fields and a
// notice have to be drawn after it. No state is kept here: the caller passes a field's text, role
// and cursor column on each call.
constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int kNoticeLine = 24;

constexpr std::string_view kTitle = "PRSEQ  -  Printer Code Program Builder";
constexpr std::string_view kByline =
    "Type your printer codes once; the program it writes sends them";
constexpr std::string_view kNotice = "Free to copy and to share; it comes with no warranty";

// Indexed by the code itself: 1 gives A, 26 gives Z, 27 gives 7 and 31 gives =.
constexpr std::string_view kShownAs = "0ABCDEFGHIJKLMNOPQRSTUVWXYZ789-=";

// Fields count from 1, so entry 0 is only a filler.
constexpr std::string_view kLabels[4] = {
    "", "Drive\\path for file:", "Name of file:", "Complete code list:"};

void put(Pc& pc, int row, int col, std::string_view text, int attr) {
  directWriteString(pc, text, row, col, attr);
}

void putCentred(Pc& pc, int row, std::string_view text) {
  put(pc, row, centreColumn(static_cast<int>(text.size())), text, kBright);
}

// " ##": a number right-aligned in three columns.
std::string threeColumns(int n) {
  std::string s = std::to_string(n);
  // Needs n of at most three characters; a longer one would wrap the unsigned subtraction.
  return std::string(3 - s.size(), ' ') + s;
}

// The chart: each code's number, the key that enters it and the way it shows
// in field 3 line up in the same columns.
void drawChart(Pc& pc) {
  std::string numbers = "For characters";
  for (int n = 0; n <= 15; ++n) numbers += threeColumns(n);
  put(pc, 14, 1, numbers, kGrey);

  // The 0 in this label is code 0's key: it lands in column 17, and code n follows at 17 + 3n,
  // under the last digit of its number.
  std::string keys = "Enter Alt + 0 ";
  for (int code = 1; code <= 15; ++code) keys += std::string{' ', shownAs(code), ' '};
  put(pc, 15, 5, keys, kGrey);

  std::string seen;
  for (int code = 0; code <= 15; ++code) seen += std::string{' ', shownAs(code), ' '};
  put(pc, 16, 11, "See  ", kGrey);
  put(pc, 16, 16, seen, kChartCodes);

  numbers.clear();
  for (int n = 16; n <= 31; ++n) numbers += threeColumns(n);
  put(pc, 18, 15, numbers, kGrey);

  std::string letters;
  for (int code = 16; code <= 26; ++code) letters += std::string{' ', shownAs(code), ' '};
  letters += " 7  8  9  -  =";
  put(pc, 19, 5, "Enter Alt +", kGrey);
  put(pc, 19, 16, letters, kGrey);
  put(pc, 20, 11, "See  ", kGrey);
  put(pc, 20, 16, letters, kChartCodes);
}

}  // namespace

int fieldLine(int field) { return 5 + field; }

// From column 24, 55 characters end at column 78, while 130 run on to column 73 of the next line.
int fieldMaxLength(int field) { return field == kCodeField ? 130 : 55; }

char shownAs(int code) { return kShownAs[static_cast<size_t>(code)]; }

int centreColumn(int length) {
  // A length of 38 gives 43 / 2 = 21; a length of 80 gives 0, which is raised to 1.
  const int col = (kScreenColumns - length + 1) / 2;  // halves round up
  return col < 1 ? 1 : col;
}

void drawPrseqScreen(Pc& pc) {
  const std::string blankLine(kScreenColumns, ' ');
  for (int row = 1; row <= kScreenRows; ++row) put(pc, row, 1, blankLine, kBright);
  putCentred(pc, 2, kTitle);
  putCentred(pc, 4, kByline);
  put(pc, 11, 2, "F10- save file     F9- save file and reset names", kBright);
  put(pc, 12, 2, "F1- exits ", kBright);
  drawChart(pc);
  putCentred(pc, 22, kNotice);
}

void drawField(Pc& pc, int field, std::string_view text, bool current) {
  put(pc, fieldLine(field), 1, kLabels[field], current ? kCurrentLabel : kGrey);
  drawFieldText(pc, field, text, current);
}

void drawFieldText(Pc& pc, int field, std::string_view text, bool current) {
  const int colour = current ? kCurrentText : kGrey;
  const int line = fieldLine(field);
  if (field != kCodeField) {
    put(pc, line, kFieldTextColumn, text, colour);
  } else {
    // One character at a time: a control code shows as its Alt key's
    // character in black on the text colour.  directWriteString runs on to
    // the next line past column 80, as field 3 does.
    int col = kFieldTextColumn;
    for (char c : text) {
      const auto code = static_cast<uint8_t>(c);
      // The unsigned cast keeps characters from 128 up out of this branch where char is signed.
      // Shifting yellow 14 gives 0xE0, black on yellow.
      if (code < 32)
        put(pc, line, col, std::string(1, shownAs(code)), (colour << 4) & 0xFF);
      else
        put(pc, line, col, std::string_view(&c, 1), colour);
      ++col;
    }
  }
  // Wipes the character left behind when the text has become one shorter; a larger cut leaves the
  // rest standing.
  put(pc, line, kFieldTextColumn + static_cast<int>(text.size()), " ", colour);
}

void showFieldCursor(Pc& pc, int field, int cursorColumn, bool insert) {
  int row = fieldLine(field), col = cursorColumn;
  if (col > kScreenColumns) {
    row += 1;
    col -= kScreenColumns;
  }
  biosSetCursor(pc, row, col);
  biosCursorShape(pc, insert ? 0 : 6, 7);
}

// Bit 5 of the start scan line turns the cursor off.
void hideCursor(Pc& pc) { biosCursorShape(pc, 0x20, 7); }

void showNotice(Pc& pc, std::string_view text) {
  put(pc, kNoticeLine, 1, std::string(kScreenColumns, ' '), kBright);
  if (!text.empty()) putCentred(pc, kNoticeLine, text.substr(0, kScreenColumns));
}

}  // namespace plix
