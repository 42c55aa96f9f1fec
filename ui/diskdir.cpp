// ui/diskdir.cpp: DISKDIR, the directory list in the sheet area.
#include "ui/diskdir.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "dos/dos_files.h"
#include "machine/pc.h"
#include "ui/error_routine.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

constexpr int kMinColumnWidth = 14;  // an 8.3 name and two blanks
constexpr int kGap = 2;              // blanks between two names on a line

// The rows the sheet area owns from displayTopRow: the border row, the
// frozen title rows and the scrolling rows.
int sheetAreaRows(const Workspace& ws) {
  const int titles = ws.titleRowFirst != 0 ? std::max<int>(0, ws.titleRowCount) : 0;
  return 1 + titles + std::max<int>(0, ws.sheetRowsShown);
}

// The listing as lines of at most `width` characters: the names in columns
// of equal width, as many per line as fit.
std::vector<std::string> layOut(const std::vector<std::string>& names, int width) {
  width = std::clamp(width, 1, Text::kMax);
  size_t longest = 0;
  for (const std::string& n : names) longest = std::max(longest, n.size());
  const int column = std::min(width, std::max(kMinColumnWidth, static_cast<int>(longest) + kGap));
  const size_t perLine = static_cast<size_t>(std::max(1, (width + kGap) / column));
  std::vector<std::string> lines;
  for (size_t i = 0; i < names.size(); i += perLine) {
    std::string line;
    for (size_t j = i; j < std::min(names.size(), i + perLine); ++j) {
      if (j > i) line.resize(static_cast<size_t>(column) * (j - i), ' ');
      line += names[j];
    }
    if (line.size() > static_cast<size_t>(width)) line.resize(static_cast<size_t>(width));
    lines.push_back(std::move(line));
  }
  return lines;
}

void listDirectory(Pc& pc) {
  Workspace& ws = pc.ws;
  const int16_t color = ws.scrColor;  // the list and the repaint are in this colour
  if (!ws.workText.empty() && !isUpperLetter(ws.workText.at(1))) ws.workText.clear();

  // Blank the sheet area.
  for (int row = ws.displayTopRow; row <= ws.displayTopRow + ws.sheetRowsShown + 1; ++row) {
    ws.scrRow = static_cast<int16_t>(row);
    ws.scrCol = 1;
    POSCURSR(pc);
    ERASEOL(pc);
  }
  // The sheet must be drawn again whatever happens from here on.
  ws.redrawPending = 1;
  ws.bordersDrawn = ws.falseValue;

  std::string pattern = ws.workText.str();
  pattern += "*.*";
  const std::vector<std::string> names = dosDirectory(pc, pattern);

  // The names from column 1 of the sheet's top row down, within scrWidth
  // and within the rows of the sheet area (its border row, the title rows
  // and the scrolling rows).  A list longer than that is shown a page at a
  // time: any key shows the next page, Esc stops.
  const std::vector<std::string> lines = layOut(names, ws.scrWidth);
  const int pageRows = std::max(1, sheetAreaRows(ws));
  for (size_t first = 0; first < lines.size(); first += static_cast<size_t>(pageRows)) {
    if (first > 0) {
      ws.msgNo = msg::kDirectoryMore;
      getKey(pc);
      if (ws.msgNo == msg::kDirectoryMore) ws.msgNo = 0;  // a key typed ahead left it pending
      if (ws.cmdKey == ws.keyEsc) break;
      ws.scrColor = color;
      for (int r = 0; r < pageRows; ++r) {
        ws.scrRow = static_cast<int16_t>(ws.displayTopRow + r);
        ws.scrCol = 1;
        POSCURSR(pc);
        ERASEOL(pc);
      }
    }
    ws.scrColor = color;
    const size_t end = std::min(lines.size(), first + static_cast<size_t>(pageRows));
    for (size_t k = first; k < end; ++k) {
      ws.scrRow = static_cast<int16_t>(ws.displayTopRow + static_cast<int>(k - first));
      ws.scrCol = 1;
      ws.prtText = lines[k];
      printText(pc);
    }
  }

  ws.redrawPending = 1;
  ws.bordersDrawn = ws.falseValue;
  ws.scrColor = color;
  ws.recolorOnly = ws.trueValue;
  ws.clearInCurrentColor = ws.trueValue;
  CLRSCRN(pc);
}

}  // namespace

void DISKDIR(Pc& pc) {
  trap(pc, [&] { listDirectory(pc); });
}

}  // namespace plix
