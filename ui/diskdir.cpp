// ui/diskdir.cpp: DISKDIR, the directory list in the sheet area.
#include "ui/diskdir.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/pc.h"
#include "platform/text.h"
#include "ui/error_routine.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

constexpr int kMinColumnWidth = 14;  // an 8.3 name and two blanks
constexpr int kGap = 2;              // blanks between two names on a line
constexpr int kScreenRows = 25;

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

  // The names from column 1 of the sheet's top row down, within scrWidth;
  // a long list runs on below the sheet area but not off the screen.
  const int lastRow = std::max<int>(kScreenRows, ws.screenLines);
  int row = ws.displayTopRow;
  ws.scrColor = color;
  for (const std::string& line : layOut(names, ws.scrWidth)) {
    if (row > lastRow) break;
    ws.scrRow = static_cast<int16_t>(row++);
    ws.scrCol = 1;
    ws.prtText = line;
    printText(pc);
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
