// files/sheet_file.cpp: the sheet file's writer and reader (see sheet_file.h).
#include "files/sheet_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "base/decimal.h"
#include "base/text.h"
#include "dos/dos_files.h"
#include "machine/pc.h"
#include "sheet/celcoord.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "sheet/encode.h"

namespace plix {
namespace {

constexpr int kAttrField = 15;         // the attribute line's field
constexpr int kAttrUsed = 12;          // positions 13..15 are always blank
constexpr size_t kFlushBytes = 16384;  // the writer hands the file this much at a time

// --- attribute letters -----------------------------------------------------------

char yesNo(int v) { return v == 1 ? 'N' : v == 2 ? 'Y' : ' '; }
// Reverses yesNo; a blank or any unknown letter gives 0, the unset state, which is distinct from
// an explicit N.
int fromYesNo(char c) { return c == 'N' ? 1 : c == 'Y' ? 2 : 0; }

char justLetter(int v) { return v == 1 ? 'C' : v == 2 ? 'R' : v == 3 ? 'L' : ' '; }
int fromJustLetter(char c) { return c == 'C' ? 1 : c == 'R' ? 2 : c == 'L' ? 3 : 0; }

char decimalsLetter(int v) {
  // 10 to 13 have no digit of their own and run on into the characters after '9': 10 is written as
  // ':' and 13 as '='. This keeps the attribute one character wide, and decodeAttributes subtracts
  // '0' to get the number back.
  if (v >= 0 && v <= 13) return static_cast<char>('0' + v);
  return v == 14 ? 'F' : v == 15 ? 'S' : ' ';
}

char graphLetter(int v) {
  switch (v) {
    case 1: return 'N';
    case 2: return '1';
    case 3: return '2';
    case 4: return '3';
    default: return ' ';
  }
}

char hiddenLetter(int v) { return v == 1 ? 'P' : v == 2 ? 'S' : v == 3 ? 'B' : ' '; }

bool allBlank(std::string_view s) { return trimBlanks(s).empty(); }

// Text that reads whole as one number.
bool isNumberText(std::string_view s) {
  size_t used = 0;
  Decimal::parseOrZero(s, &used);
  return used == s.size();
}

// The limits must fit 16 bits and lo must not exceed hi, or std::clamp has no defined result.
int16_t clampTo(int v, int lo, int hi) { return static_cast<int16_t>(std::clamp(v, lo, hi)); }

// Positions 2..12 of the attribute field into the attribute members.
void decodeAttributes(Workspace& ws, const std::array<char, kAttrField + 1>& f) {
  ws.cellJust = static_cast<int16_t>(fromJustLetter(f[2]));
  const char d = f[3];
  if (d >= '0' && d <= '0' + 13)
    ws.cellDecimals = static_cast<int16_t>(d - '0');
  else if (d == 'F')
    ws.cellDecimals = 14;
  else if (d == 'S')
    ws.cellDecimals = 15;
  ws.cellCommas = static_cast<int16_t>(fromYesNo(f[4]));
  switch (f[5]) {
    case 'N': ws.cellGraph = 1; break;
    case '1':
    case 'Y': ws.cellGraph = 2; break;
    case '2': ws.cellGraph = 3; break;
    case '3': ws.cellGraph = 4; break;
    default: break;
  }
  ws.cellDollar = static_cast<int16_t>(fromYesNo(f[6]));
  ws.cellParen = static_cast<int16_t>(fromYesNo(f[7]));
  ws.cellPercent = static_cast<int16_t>(fromYesNo(f[8]));
  switch (f[10]) {
    case 'P': ws.cellHidden = 1; break;
    case 'S': ws.cellHidden = 2; break;
    case 'B': ws.cellHidden = 3; break;
    default: break;
  }
  ws.cellProtected = f[11] == 'Y' ? 1 : 0;
  ws.cellZeroBlank = static_cast<int16_t>(fromYesNo(f[12]));
}

// Hands the file its lines in large pieces; the bytes are the same as line
// by line, with far fewer writes.  The lines gather in a fixed buffer (every
// line is a text of at most 255 characters, or a number).
class LineWriter {
 public:
  LineWriter(Pc& pc, int fileNo) : pc_(pc), fileNo_(fileNo) {}
  void line(std::string_view s) {
    if (used_ + s.size() + 2 > sizeof buf_) {  // longer than any line written: never
      flush();
      dosWrite(pc_, fileNo_, s);
      dosWrite(pc_, fileNo_, "\r\n");
      return;
    }
    if (!s.empty()) std::memcpy(buf_ + used_, s.data(), s.size());  // an empty view may hold null
    used_ += s.size();
    buf_[used_++] = '\r';
    buf_[used_++] = '\n';
    // Flushing at this mark leaves at most 16383 bytes waiting. A longest line of 255 characters
    // with its line end makes 16640, which still fits the 16896 bytes of the buffer.
    if (used_ >= kFlushBytes) flush();
  }
  void line(int v) {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    line(std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  // There is no destructor to do this, so the owner must call it after the last line or the tail
  // of the file is lost.
  void flush() {
    if (used_ == 0) return;
    dosWrite(pc_, fileNo_, std::string_view(buf_, used_));
    used_ = 0;
  }

 private:
  Pc& pc_;
  int fileNo_;
  char buf_[kFlushBytes + 512];
  size_t used_ = 0;
};

void writeCells(Pc& pc, LineWriter& w) {
  Workspace& ws = pc.ws;
  const int rows = ws.usedRows, cols = ws.usedCols;
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= cols; ++col) {
      RETRIEVE(pc, col, row);
      if (ws.cellType == 0) continue;
      w.line(col);
      w.line(row);
      if (ws.cellType == ws.typeText) {
        w.line(attributeLine(ws));
        w.line(ws.cellText.view());
        w.line(ws.cellHasExtRef == 1 ? ws.cellExtRef.view() : std::string_view());
        continue;
      }
      const std::string value = valueText(ws.cellValue);
      if (ws.cellType == ws.typeValue && ws.cellHasExtRef == 1) {
        w.line(attributeLine(ws));
        w.line(value);
        w.line(ws.cellExtRef.view());
        continue;
      }
      std::string attr = attributeLine(ws);
      std::string entry = decodedCellText(pc);
      // Load makes a value of an entry that is blank (the value it holds)
      // or a number and nothing else: such a formula (the translator may
      // have dropped characters it does not take) is written as the value
      // it will be read as, so that the file loads back to itself.
      const std::string_view plain = trimBlanks(entry);
      if (plain.empty()) {
        attr[0] = 'V';
        entry = value;
      } else if (ws.cellType == ws.typeFormula && isNumberText(plain)) {
        attr[0] = 'V';
      }
      w.line(attr);
      w.line(value);
      w.line(entry);
    }
    showCoordinate(pc, 1, row + 1);
  }
}

}  // namespace

// --- numbers -------------------------------------------------------------------

Decimal fileNumber(std::string_view text, size_t* used) {
  return Decimal::parseOrZero(text, used);  // too large for the decimal type: read as 0
}

// Reads a whole number and limits it to 16 bits, so callers can narrow the result without
// wrapping. "99999" takes the short path, adds up to 99999 and comes back as 32767. A sign, a
// blank, a decimal point or an empty line goes through fileNumber instead.
int fileInteger(std::string_view text) {
  // The commonest line, one to five digits, without the general reading.
  if (!text.empty() && text.size() <= 5) {
    int v = 0;
    size_t k = 0;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) v = v * 10 + (text[k] - '0');
    if (k == text.size()) return std::min(v, static_cast<int>(INT16_MAX));
  }
  bool ok = true;
  const long long v = fileNumber(text).toInt(&ok);
  return static_cast<int>(std::clamp<long long>(v, INT16_MIN, INT16_MAX));
}

std::string valueText(const Decimal& value) {
  std::string s = value.toPlainText();
  // An exponent marked D is written with E in the file.
  std::replace(s.begin(), s.end(), 'D', 'E');
  return s;
}

// --- writing -------------------------------------------------------------------

std::string attributeLine(const Workspace& ws) {
  char f[kAttrField];
  std::memset(f, ' ', sizeof f);
  if (ws.cellType == ws.typeText)
    f[0] = 'T';
  else if (ws.cellType == ws.typeValue)
    f[0] = 'V';
  else if (ws.cellType == ws.typeFormula)
    f[0] = 'F';
  f[1] = justLetter(ws.cellJust);
  f[2] = decimalsLetter(ws.cellDecimals);
  f[3] = yesNo(ws.cellCommas);
  f[4] = graphLetter(ws.cellGraph);
  f[5] = yesNo(ws.cellDollar);
  f[6] = yesNo(ws.cellParen);
  f[7] = yesNo(ws.cellPercent);
  f[8] = ws.cellHasExtRef == 1 ? 'Y' : ' ';
  f[9] = hiddenLetter(ws.cellHidden);
  f[10] = ws.cellProtected == 1 ? 'Y' : ' ';
  f[11] = yesNo(ws.cellZeroBlank);
  // Trailing blanks go; positions 13..15 are always blank, and most cells
  // set none of 5..12.
  size_t length = kAttrUsed;
  if (std::memcmp(f + 4, "        ", 8) == 0) length = 4;
  while (length > 0 && f[length - 1] == ' ') --length;
  return std::string(f, length);
}

std::string settingsLine(const Workspace& ws, int lineNo) {
  auto num = [](int v) { return std::to_string(v); };
  switch (lineNo) {
    case 1: return num(ws.curCol);
    case 2: return num(ws.curRow);
    case 3: return num(ws.calculationOrder);
    case 4: return num(ws.bordersShown);
    case 5: return ws.defDecimals == 14 ? "F" : ws.defDecimals == 15 ? "S" : num(ws.defDecimals);
    case 6: return std::string(1, justLetter(ws.defJust));
    case 7: return std::string(1, yesNo(ws.defCommas));
    case 8: return std::string(1, yesNo(ws.defZeroBlank));
    case 9: return num(ws.printerWidth);
    case 10: return num(ws.linesPerPage);
    case 11: return ws.printOptions.str();
    case 12: return num(ws.printerOffset);
    case 13: return std::string(1, graphLetter(ws.defGraphics));
    case 14: return std::string(1, yesNo(ws.defDollar));
    case 15: return std::string(1, yesNo(ws.defParen));
    case 16: return std::string(1, yesNo(ws.defPercent));
    case 17: return num(ws.manualCalculation);
    case 18: return num(ws.globalFormulas);
    case 19: return num(ws.topMargin);
    case 20: return num(ws.copies);
    case 21: return num(ws.headingTop);
    case 22: return num(ws.headingBottom);
    case 23: return num(ws.footingTop);
    case 24: return num(ws.footingBottom);
    case 25: return num(ws.windowTopRow);
    case 26: return num(ws.windowLeftCol);
    case 27: return num(ws.titleRowFirst);
    case 28: return num(ws.titleColFirst);
    case 29: return "0";  // reserved
    case 30: return num(ws.firstScrollCol);
    case 31: return num(ws.firstScrollRow);
    default: return {};
  }
}

void writeSheetFile(Pc& pc, int fileNo, bool withSettings) {
  Workspace& ws = pc.ws;
  LineWriter w(pc, fileNo);
  w.line(kSheetSignature);
  writeCells(pc, w);
  w.line(kEndLine);
  for (int col = 1; col <= ws.usedCols && col <= kMaxColsLimit; ++col) w.line(ws.colWidth[col]);
  w.line(kEndLine);
  for (int n = 1; withSettings && n <= kSettingsLines; ++n) w.line(settingsLine(ws, n));
  w.flush();
}

// --- reading -------------------------------------------------------------------

bool isWholeSheetFile(std::string_view bytes) {
  size_t at = 0;
  // The next CR LF line; false when none is left.
  const auto next = [&](std::string_view* line) {
    const size_t end = bytes.find("\r\n", at);
    if (end == std::string_view::npos) return false;
    *line = bytes.substr(at, end - at);
    at = end + 2;
    return true;
  };
  std::string_view line;
  if (!next(&line) || line != kSheetSignature) return false;
  for (;;) {  // cell groups
    if (!next(&line)) return false;
    if (line == kEndLine) break;
    for (int i = 0; i < 4; ++i)
      if (!next(&line)) return false;
  }
  do {  // widths
    if (!next(&line)) return false;
  } while (line != kEndLine);
  for (int n = 0; n < kSettingsLines; ++n)
    if (!next(&line)) return false;
  return at == bytes.size();
}

bool acceptsSignature(std::string_view firstLine) {
  // This name must be ruled out first, because it also begins with "PLIX" and would pass the
  // prefix test below.
  if (firstLine == "PLIX.MSG") return false;
  return firstLine.substr(0, 4) == "PLIX" || firstLine.substr(0, 7) == "TRIVOLA";
}

bool readSheetLine(Pc& pc, int fileNo, std::string* line, int* cutLines) {
  if (!dosReadNextLine(pc, fileNo, line)) return false;
  if (line->size() > static_cast<size_t>(Text::kMax)) {
    line->resize(Text::kMax);
    if (cutLines) ++*cutLines;
  }
  return true;
}

bool readSheetLine(Pc& pc, int fileNo, Text* line, int* cutLines) {
  return dosReadLines(pc, fileNo, &line, 1, cutLines) == 1;
}

bool readSheetLines(Pc& pc, int fileNo, Text* const* lines, int count, int* cutLines) {
  return dosReadLines(pc, fileNo, lines, count, cutLines) == count;
}

void decodeCellGroup(Pc& pc, std::string_view attr, std::string_view lineA,
                     std::string_view lineB) {
  Workspace& ws = pc.ws;
  clearCellRegisters(ws);
  // The field, positions 1..15, padded with blanks (element 0 unused).
  std::array<char, kAttrField + 1> f;
  f.fill(' ');
  for (int i = 0; i < kAttrUsed && i < static_cast<int>(attr.size()); ++i) f[i + 1] = attr[i];

  if (f[1] == 'T')
    ws.cellType = ws.typeText;
  else if (f[1] == 'V')
    ws.cellType = ws.typeValue;
  else if (f[1] == 'F')
    ws.cellType = ws.typeFormula;
  const bool typed = ws.cellType != 0;
  bool extRef = false;
  if (typed && attr.size() > 1) {
    decodeAttributes(ws, f);
    extRef = f[9] == 'Y';
    packAttributes(ws);  // without attributes both words stay the 0 they were cleared to
  }

  if (!typed || ws.cellType == ws.typeText) {
    ws.cellText = lineA;
    if (typed && extRef) ws.cellExtRef = lineB;
    return;
  }
  size_t usedA = 0;
  ws.cellValue = fileNumber(lineA, &usedA);
  // A value that refers outside: line B is the reference.  Without one (an
  // empty line) it is a plain value, read as any other, so that it saves
  // as one and reads back the same.
  if (ws.cellType == ws.typeValue && extRef && !lineB.empty()) {
    ws.cellText = trimBlanks(lineA);
    ws.cellExtRef = lineB;
    return;
  }
  std::string written;  // the entry made from the value when line B is blank
  std::string_view entry = lineB;
  if (allBlank(entry)) {
    written = valueText(ws.cellValue);
    entry = written;
  }
  ws.fmlText = entry;
  ENCODE(pc);
  ws.cellText = ws.fmlText;
  // A value is an entry that is a number and nothing else; anything more
  // ("2*3", "(5)") is a formula, as it was when it was typed.  The entry is
  // read as a number only where it is not the value line itself (as Save
  // writes a value cell) or the value's own text, which were read already.
  const std::string_view plain = trimBlanks(entry);
  bool constant = false;
  if (isTrue(ws, ws.encIsConst) && !plain.empty()) {
    const std::string_view valueLine = trimBlanks(lineA);
    const size_t valueLineEnd =
        static_cast<size_t>(valueLine.data() - lineA.data()) + valueLine.size();
    if (!written.empty() || (plain == valueLine && usedA == valueLineEnd)) {
      constant = true;  // the value line read whole as a number, or the value's own text
    } else {
      size_t used = 0;
      fileNumber(plain, &used);
      constant = used == plain.size();
    }
  }
  ws.cellType = constant ? ws.typeValue : ws.typeFormula;
}

bool readColumnWidths(Pc& pc, int fileNo, int* cutLines, int* columns) {
  Workspace& ws = pc.ws;
  std::string line;
  if (columns) *columns = 0;
  for (int n = 1;; ++n) {
    if (!readSheetLine(pc, fileNo, &line, cutLines)) return false;
    if (line == kEndLine) return true;
    if (columns && n <= ws.maxCols && n <= kMaxColsLimit) *columns = n;
    if (n <= ws.maxCols && n <= kMaxColsLimit)
      ws.colWidth[n] = clampTo(fileInteger(line), 0, kMaxColumnWidth);
  }
}

void takeSettingsLine(Workspace& ws, int lineNo, std::string_view line) {
  const int v = fileInteger(line);
  const int cols = std::max<int>(ws.maxCols, 1), rows = std::max<int>(ws.maxRows, 1);
  auto flag = [&](int16_t& m) { m = v != 0 ? 1 : 0; };
  auto threeState = [&](int16_t& m) {
    if (allBlank(line))
      m = 0;
    else if (line == "N")
      m = 1;
    else if (line == "Y")
      m = 2;
  };
  switch (lineNo) {
    case 1: ws.curCol = clampTo(v, 1, cols); break;
    case 2: ws.curRow = clampTo(v, 1, rows); break;
    case 3: ws.calculationOrder = static_cast<int16_t>(v); break;
    case 4: flag(ws.bordersShown); break;
    case 5:
      if (line == "F")
        ws.defDecimals = 14;
      else if (line == "S")
        ws.defDecimals = 15;
      else
        ws.defDecimals = clampTo(v, 0, 15);
      break;
    case 6:
      if (allBlank(line))
        ws.defJust = 0;
      else if (line == "L")
        ws.defJust = 3;
      else if (line == "R")
        ws.defJust = 2;
      else if (line == "C")
        ws.defJust = 1;
      break;
    case 7: threeState(ws.defCommas); break;
    case 8: threeState(ws.defZeroBlank); break;
    case 9: ws.printerWidth = static_cast<int16_t>(v); break;
    case 10: ws.linesPerPage = static_cast<int16_t>(v); break;
    case 11: ws.printOptions = line; break;
    case 12: ws.printerOffset = static_cast<int16_t>(v); break;
    case 13: {
      int g = 0;
      if (allBlank(line))
        g = 0;
      else if (line == "N")
        g = 1;
      else if (line == "Y")
        g = 2;
      else
        g = v + 1;
      if (g >= 0 && g <= 4) ws.defGraphics = static_cast<int16_t>(g);
      break;
    }
    case 14: threeState(ws.defDollar); break;
    case 15: threeState(ws.defParen); break;
    case 16: threeState(ws.defPercent); break;
    case 17: flag(ws.manualCalculation); break;
    case 18: flag(ws.globalFormulas); break;
    case 19: ws.topMargin = static_cast<int16_t>(v); break;
    case 20: ws.copies = static_cast<int16_t>(v); break;
    case 21: ws.headingTop = static_cast<int16_t>(v); break;
    case 22: ws.headingBottom = static_cast<int16_t>(v); break;
    case 23: ws.footingTop = static_cast<int16_t>(v); break;
    case 24: ws.footingBottom = static_cast<int16_t>(v); break;
    case 25: ws.windowTopRow = clampTo(v, 1, rows); break;
    case 26: ws.windowLeftCol = clampTo(v, 0, cols); break;  // Load leaves 0 behind
    case 27: ws.titleRowFirst = clampTo(v, 0, rows); break;
    case 28: ws.titleColFirst = clampTo(v, 0, cols); break;
    case 29: break;  // reserved
    case 30: ws.firstScrollCol = clampTo(v, 1, cols); break;
    case 31: ws.firstScrollRow = clampTo(v, 1, rows); break;
    default: break;
  }
}

void readSheetSettings(Pc& pc, int fileNo, int* cutLines) {
  std::string line;
  for (int n = 1; n <= kSettingsLines; ++n) {
    if (!readSheetLine(pc, fileNo, &line, cutLines)) return;
    takeSettingsLine(pc.ws, n, line);
  }
}

}  // namespace plix
