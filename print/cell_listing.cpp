// print/cell_listing.cpp: the cell listing (see cell_listing.h).
#include "print/cell_listing.h"

#include <string>
#include <string_view>

#include "machine/pc.h"
#include "print/page_run.h"
#include "sheet/cell_store.h"
#include "sheet/coord_text.h"
#include "sheet/encode.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

constexpr size_t kCoordPlaces = 6;
constexpr int kExternalIndent = 15;

// One letter from a table by the attribute's value; a blank outside it.
char letterOf(int value, std::string_view letters) {
  // The tables start with a blank for the value 0, so 2 in " CRL" gives R, and a negative or too
  // large value is a blank too.
  return value >= 0 && value < static_cast<int>(letters.size())
             ? letters[static_cast<size_t>(value)]
             : ' ';
}

// Characters from..to (1-based) of text, without the blanks around them.
std::string part(std::string_view text, size_t from, size_t to) {
  // This test is needed because substr throws when it starts beyond the end; a field cut short at
  // its end is simply shorter.
  if (from > text.size()) return {};
  return std::string(trimBlanks(text.substr(from - 1, to - from + 1)));
}

}  // namespace

// The attributes and the content come from the current-cell members, so the caller must RETRIEVE
// (col, row) first; the two arguments only give the coordinate.
std::string cellListingLine(Pc& pc, int col, int row) {
  Workspace& ws = pc.ws;
  std::string line(static_cast<size_t>(std::max<int>(0, ws.printerOffset)), ' ');
  std::string coord = coordinateText(col, row);
  coord.resize(std::max(coord.size(), kCoordPlaces), ' ');
  line += coord;
  const bool text = ws.cellType == ws.typeText;
  const bool formula = ws.cellType == ws.typeFormula;
  line += text ? 'T' : formula ? 'F' : 'V';
  // A negative number of decimals means unset; 12 decimals would show as 2, which keeps the
  // attribute one character wide.
  line += ws.cellDecimals < 0 ? ' ' : std::to_string(ws.cellDecimals).back();
  line += letterOf(ws.cellJust, " CRL");
  line += letterOf(ws.cellCommas, " NY");
  line += letterOf(ws.cellGraph, " N123");
  line += letterOf(ws.cellDollar, " NY");
  line += letterOf(ws.cellParen, " NY");
  line += letterOf(ws.cellPercent, " NY");
  line += ws.cellHasExtRef == 1 ? 'Y' : ' ';
  line += letterOf(ws.cellHidden, " PSB");
  line += ws.cellProtected == 1 ? 'Y' : ' ';
  line += letterOf(ws.cellZeroBlank, " NY");
  line += ' ';
  if (text)
    line += "\"" + ws.cellText.str();
  else if (formula)
    line += decodedCellText(pc);
  else
    line += ws.cellText.empty() ? ws.cellValue.toPlainText() : ws.cellText.str();
  return line;
}

// The first character of the reference chooses its kind: F has five fields at fixed places, of
// which part() takes off the padding; another character means a sheet reference.
std::string externalReferenceLine(Pc& pc) {
  Workspace& ws = pc.ws;
  const std::string ref = ws.cellExtRef.str();
  std::string line(static_cast<size_t>(std::max<int>(0, ws.printerOffset) + kExternalIndent), ' ');
  line += "(External) ";
  if (!ref.empty() && ref[0] == 'F') {
    line += "FILE," + part(ref, 2, 15) + "," + part(ref, 16, 27) + "," + part(ref, 28, 52) + "," +
            part(ref, 53, 55) + "," + part(ref, 56, 67);
  } else {
    // The cell part starts at the 16th character in encoded form. DECODE takes it from fmlText and
    // leaves the readable form there, so the former content of fmlText is lost.
    ws.fmlText = ref.size() > 15 ? ref.substr(15) : std::string();
    DECODE(pc);
    line += "PLIX," + part(ref, 2, 15) + "," + std::string(trimBlanks(ws.fmlText.view()));
  }
  return line;
}

void printCellListing(Pc& pc, PageRun& run, const PrintArea& area) {
  Workspace& ws = pc.ws;
  run.pageEnd();  // nothing counted yet: the page top
  auto sendLine = [&](const std::string& line) {
    run.beforeLine();
    run.send(line + ws.lineEnd.str());
    if (run.options().doubleSpace) run.send(ws.lineEnd.view());
    run.countLines(run.options().doubleSpace ? 2 : 1);
  };
  for (int r = area.row1; r <= area.row2; ++r) {
    for (int c = area.col1; c <= area.col2; ++c) {
      RETRIEVE(pc, c, r);
      if (ws.cellType == 0) continue;
      const bool external = ws.cellHasExtRef == 1;
      // Copied out of the current-cell members before the first line is built and sent, so that
      // nothing done on the way can change it.
      const std::string second = external ? externalReferenceLine(pc) : std::string();
      sendLine(cellListingLine(pc, c, r));
      if (external) sendLine(second);
      // Asked after both lines of a cell, so a stop key never separates a cell from its external
      // reference.
      run.pollStop();
    }
  }
  // A page that has just ended was ejected by pageEnd already; another eject would put out an
  // empty sheet.
  if (!run.options().pause && !run.pageJustEnded()) run.send(ws.pageEject.view());
}

}  // namespace plix
