// files/load_command.cpp: LOAD (see load_command.h).
#include "files/load_command.h"

#include <string>

#include "base/decimal.h"
#include "dos/dos_files.h"
#include "files/external_reference.h"
#include "files/file_dialog.h"
#include "files/file_names.h"
#include "files/sheet_file.h"
#include "files/side_dialog.h"
#include "files/side_format.h"
#include "formula/parser.h"
#include "machine/pc.h"
#include "sheet/celcoord.h"
#include "sheet/cell_store.h"
#include "sheet/celrange.h"
#include "sheet/token.h"
#include "ui/entry_prompt.h"
#include "ui/error_routine.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

constexpr std::string_view kNoFileText = "There is no file with this name.";
constexpr std::string_view kModeQuestion = "All, Part or Consolidate?";
constexpr std::string_view kRangeQuestion = "Enter the range of cells to be loaded.";
constexpr std::string_view kZapQuestion =
    "Spreadsheet area is not empty. Press Z to zap, or ENTER to load over it.";
constexpr std::string_view kLoadingText = "Loading file . . .";

LoadArea wholeSheet(const Workspace& ws) { return {1, 1, ws.maxCols, ws.maxRows}; }

bool inside(const LoadArea& a, int col, int row) {
  return col >= a.col1 && col <= a.col2 && row >= a.row1 && row <= a.row2;
}

// ---- the cells ----------------------------------------------------------------

enum class CellsEnd { kEnd, kStopped, kTruncated, kRestart, kFailed };

// The compiled form of a loaded formula, while compiled forms are kept.  A
// refused entry keeps none; the translator's verdict is no message for this
// load, and the cell keeps its type.  A value cell (a plain constant) gets
// none, as a typed one does: its value is all there is to evaluate, it holds
// no reference for Arrange to move, and the memory stays for the sheet.
void rebuildCompiled(Pc& pc) {
  Workspace& ws = pc.ws;
  const bool number = ws.cellType == ws.typeValue || ws.cellType == ws.typeFormula;
  if (ws.cellType == ws.typeFormula && isLoneKeyword(ws.cellText.view())) {
    // A print keyword (NOPRINT, PAGE(3), ...) is compiled to its own token,
    // as when it is typed; the translator makes no such form, so it is set
    // here in either mode, with the special value that shows the keyword.
    ws.cellCompiled = ws.cellText;
    ws.cellValue = Decimal::errorMarker();
  } else if (ws.cellType == ws.typeFormula && isTrue(ws, ws.keepCompiled)) {
    const int16_t msgNo = ws.msgNo;
    ws.cellCompiled.clear();
    PARSER(pc, ws.cellText, ws.cellCompiled);
    if (isTrue(ws, ws.formulaError) || isTrue(ws, ws.refOutOfRange)) ws.cellCompiled.clear();
    ws.formulaError = ws.falseValue;
    ws.msgNo = msgNo;
  }
  if (number && ws.cellValue.isErrorMarker()) {
    ws.recomputePending = ws.trueValue;
    ws.cellAux = ws.cellCompiled;  // what stands in for the formula until it is recomputed
  }
}

// All and Part: the group rebuilt and stored.  False when the load must
// start again (the store is full and an error was recorded).
bool storeGroup(Pc& pc, const CellGroupLines& g, int col, int row, bool* allStored) {
  Workspace& ws = pc.ws;
  decodeCellGroup(pc, g.attr, g.lineA, g.lineB);
  if (!ws.cellExtRef.empty()) XTERNAL(pc);  // the content comes fresh from its file
  rebuildCompiled(pc);
  if (isTrue(ws, ws.memFull)) {
    if (ws.errCode != 0) return false;
    *allStored = false;
    return true;
  }
  const int16_t changed = ws.sheetChanged;  // loading is no change of the sheet
  ws.errCode = 0;
  UPDATE(pc, col, row);
  ws.sheetChanged = changed;
  return true;
}

// Consolidate: a value group is added onto the cell at its coordinates.
void addGroup(Pc& pc, const CellGroupLines& g, int col, int row, bool* allStored) {
  Workspace& ws = pc.ws;
  if (g.attr.empty() || g.attr.at(1) != 'V') return;
  RETRIEVE(pc, col, row);
  if (ws.cellType == ws.typeText || ws.cellType == ws.typeFormula) return;
  if (isTrue(ws, ws.memFull)) {
    *allStored = false;
    return;
  }
  if (ws.cellType == 0) ws.cellType = ws.typeValue;
  ws.cellValue = ws.cellValue + fileNumber(g.lineA);
  ws.cellText = valueText(ws.cellValue);
  ws.cellCompiled.clear();
  ws.errCode = 0;
  UPDATE(pc, col, row);
}

// *outside counts the groups for cells outside this sheet, which are read
// and skipped.
CellsEnd readCells(Pc& pc, LoadMode mode, const LoadArea& area, bool* allStored, long* outside,
                   int* cutLines) {
  Workspace& ws = pc.ws;
  const int fileNo = ws.fileNo;
  CellGroupLines g;
  int lastRow = -1;
  for (;;) {
    if (loadStopKey(pc)) return CellsEnd::kStopped;
    if (!readSheetLine(pc, fileNo, &g.col, cutLines)) return CellsEnd::kTruncated;
    if (g.col == kEndLine) return CellsEnd::kEnd;
    Text* const rest[] = {&g.row, &g.attr, &g.lineA, &g.lineB};
    if (!readSheetLines(pc, fileNo, rest, 4, cutLines)) return CellsEnd::kTruncated;
    const int col = fileInteger(g.col), row = fileInteger(g.row);
    // A group for a cell outside this sheet is read and skipped.
    if (col < 1 || col > ws.maxCols || row < 1 || row > ws.maxRows) {
      ++*outside;
      continue;
    }
    if (mode == LoadMode::kConsolidate) {
      addGroup(pc, g, col, row, allStored);
    } else if (inside(area, col, row)) {
      if (!storeGroup(pc, g, col, row, allStored)) return CellsEnd::kRestart;
    }
    // An error reported inside (ERROR closes the command's file) ends the load.
    if (!dosIsOpen(pc, fileNo)) return CellsEnd::kFailed;
    if (row != lastRow) {
      showCoordinate(pc, 1, row);
      lastRow = row;
    }
  }
}

// What a load of a sheet file could not take as it was saved.
struct LoadShortfall {
  bool fileEnds = false;      // the file ended inside the cells
  long outside = 0;           // cells outside this sheet's size
  bool memoryRanOut = false;  // cells the store had no room for
  int cutLines = 0;           // lines cut to 255 characters
};

// One notice for all of it, and one wait for Enter.  A shortfall of one
// kind alone gets its own message; several are named together on the first
// row, the second saying what saving would do.
void tellShortfall(Pc& pc, const LoadShortfall& s) {
  const int kinds = (s.fileEnds ? 1 : 0) + (s.outside > 0 ? 1 : 0) + (s.memoryRanOut ? 1 : 0) +
                    (s.cutLines > 0 ? 1 : 0);
  if (kinds == 0) return;
  if (kinds == 1 && s.fileEnds) return waitForEnterWith(pc, msg::kFileEndsInCells);
  if (kinds == 1 && s.outside > 0)
    return waitForEnterWithCount(pc, msg::kLoadCellsOutsideSheet, s.outside);
  if (kinds == 1 && s.memoryRanOut) return waitForEnterWith(pc, msg::kLoadMemoryRanOut);
  std::string text;
  const bool ok = trap(pc, [&] {
    std::string parts;
    auto add = [&](const std::string& part) { parts += (parts.empty() ? "" : ", ") + part; };
    if (s.fileEnds) add(messageLineWith(pc, msg::kLoadShortFileEnds));
    if (s.outside > 0) add(messageLineWith(pc, msg::kLoadShortOutside, {s.outside}));
    if (s.memoryRanOut) add(messageLineWith(pc, msg::kLoadShortMemory));
    if (s.cutLines > 0) add(messageLineWith(pc, msg::kLoadShortCutLines, {s.cutLines}));
    text = messageLineWith(pc, msg::kLoadShortfall) + " " + parts + ".\n" +
           messageLineWith(pc, msg::kLoadShortfallEnter);
  });
  if (ok) waitForEnterWithText(pc, text);
}

// The frozen titles from the loaded title fields.  Titles that do not fit
// (no rows or columns, or no scrolling rows left) are dropped.
void rebuildTitles(Workspace& ws) {
  if (ws.titleRowFirst != 0) {
    const int count = ws.firstScrollRow - ws.titleRowFirst;
    if (count >= 1 && count < ws.sheetRowsShown) {
      ws.titleRowCount = static_cast<int16_t>(count);
      ws.sheetRowsShown = static_cast<int16_t>(ws.sheetRowsShown - count);
    } else {
      ws.titleRowFirst = 0;
      ws.titleRowCount = 0;
      ws.firstScrollRow = 1;
    }
  }
  if (ws.titleColFirst != 0) {
    const int count = ws.firstScrollCol - ws.titleColFirst;
    if (count >= 1) {
      ws.titleColCount = static_cast<int16_t>(count);
    } else {
      ws.titleColFirst = 0;
      ws.titleColCount = 0;
      ws.firstScrollCol = 1;
    }
  }
  if (ws.titleRowFirst == 0 && ws.titleColFirst == 0) ws.windowLeftCol = 0;
}

// The load proper, for a sheet file open on fileNo with its signature read.
LoadOutcome readOpenSheet(Pc& pc, std::string_view name, LoadMode mode, const LoadArea& area) {
  Workspace& ws = pc.ws;
  // The file as it is now, open and about to be read: a later save over it
  // asks first if someone else has changed it since.
  dosNoteSheetFile(pc, name);
  showNow(pc, kLoadingText);
  ws.workText = "B";
  CLRTITLE(pc);
  // A store that ran full before (and was cleared since, by Z) takes cells
  // again; UPDATE sets the flag anew when it finds no room.
  if (ws.memAvail > 0) ws.memFull = ws.falseValue;
  bool allStored = true;
  long outside = 0;
  int cutLines = 0;
  const CellsEnd end = readCells(pc, mode, area, &allStored, &outside, &cutLines);
  if (end == CellsEnd::kFailed) return LoadOutcome::kFailed;
  if (end == CellsEnd::kRestart) {
    dosClose(pc, ws.fileNo);
    return LoadOutcome::kRestart;
  }
  int widths = 0;
  if (end == CellsEnd::kEnd && readColumnWidths(pc, ws.fileNo, &cutLines, &widths))
    readSheetSettings(pc, ws.fileNo, &cutLines);
  // The widths cover the used columns of the sheet that was saved (a cell
  // there may have been emptied): a whole load takes that used area back,
  // so that the sheet saves again as it was read.
  if (mode == LoadMode::kAll && widths > ws.usedCols) ws.usedCols = static_cast<int16_t>(widths);
  // Saving over the file would lose what was left out or cut: the user is
  // told, in one notice.
  LoadShortfall s;
  s.fileEnds = end == CellsEnd::kTruncated;
  s.outside = outside;
  s.memoryRanOut = end != CellsEnd::kStopped && !allStored;
  s.cutLines = cutLines;
  tellShortfall(pc, s);
  dosClose(pc, ws.fileNo);
  rebuildTitles(ws);
  ws.bordersDrawn = ws.falseValue;
  ws.sheetName = sheetNameOfLoaded(name, ws.defaultExt.view());
  ws.redrawPending = 1;
  return LoadOutcome::kLoaded;
}

// Opens name on fileNo and reads its first line: false (and the file
// closed) when that is no sheet signature.
bool openSheet(Pc& pc, std::string_view name) {
  Workspace& ws = pc.ws;
  dosClose(pc, ws.fileNo);
  dosOpenInput(pc, ws.fileNo, name);
  std::string first;
  if (readSheetLine(pc, ws.fileNo, &first) && acceptsSignature(first)) return true;
  dosClose(pc, ws.fileNo);
  return false;
}

// ---- the dialogue -----------------------------------------------------------------

enum class Answer { kGoOn, kSide, kAgain, kBack, kRestart, kLeave };

// The name asked for, until a sheet file is open (kGoOn) or a file of a side
// format is named (kSide); an empty name lists the directory (kAgain).
Answer askName(Pc& pc, std::string* answer, std::string* name) {
  Workspace& ws = pc.ws;
  ws.pathWord[1] = "Load";
  ws.pathWord[2].clear();
  ws.pathWord[3] = "ALL";
  ws.pathWord[4].clear();
  showPath(pc, 2);
  ws.msgNo = msg::kLoadFileName;
  std::string typed;
  const FileNameAnswer got = askFileName(pc, *answer, &typed, name);
  if (got == FileNameAnswer::kLeft) return Answer::kLeave;
  *answer = typed;
  if (got == FileNameAnswer::kListed) return Answer::kAgain;
  ws.pathWord[2] = *name;
  ws.msgNo = msg::kClearRows;
  showMessage(pc);
  bool exists = false;
  // A disk error (reported and answered with ENTER) ends the command.
  if (!trap(pc, [&] { exists = dosExists(pc, *name); })) return Answer::kLeave;
  if (!exists) {
    ws.msgText = kNoFileText;
    return Answer::kAgain;
  }
  if (fileKindOf(*name, /*forLoad=*/true) != FileKind::kSheet) return Answer::kSide;
  bool sheet = false;
  if (!trap(pc, [&] { sheet = openSheet(pc, *name); })) return Answer::kLeave;
  if (!sheet) {
    ws.msgText = kNotSheetText;
    return Answer::kAgain;
  }
  return Answer::kGoOn;
}

// The range of a Part load.
Answer askPartRange(Pc& pc, LoadArea* area) {
  Workspace& ws = pc.ws;
  for (;;) {
    showPath(pc, 4);
    ws.msgText = kRangeQuestion;
    ws.workText.clear();
    ws.scrCol = ws.inputCol;
    ws.allowValues = ws.falseValue;
    ws.range.clear();
    askRange(pc);
    if (ws.cmdKey == ws.keyEsc) return Answer::kRestart;
    if (ws.cmdKey == ws.keyLeft) return Answer::kBack;
    if (ws.range == std::string_view("ALL")) {
      *area = wholeSheet(ws);
    } else if (!readRange(ws.range.view(), &area->col1, &area->row1, &area->col2, &area->row2)) {
      continue;  // the prompt failed: ask again
    }
    ws.pathWord[4] = ws.workText;
    return Answer::kGoOn;
  }
}

// How the file is loaded (All, or a part at a place).  kGoOn with *depth the
// path depth the next question shows.
Answer askMode(Pc& pc, LoadMode* mode, LoadArea* area, int* depth) {
  Workspace& ws = pc.ws;
  for (;;) {
    showPath(pc, 3);
    ws.msgText = kModeQuestion;
    const int key = askOneKey(pc, "ALL");
    if (key == ws.letterA || key == ws.keyEnter || key == ws.keyAccept2) {
      *mode = LoadMode::kAll;
      *area = wholeSheet(ws);
      ws.pathWord[3] = "ALL";
      *depth = 4;
      return Answer::kGoOn;
    }
    if (key == ws.letterC) {
      *mode = LoadMode::kConsolidate;
      *area = wholeSheet(ws);
      ws.pathWord[3] = "Consolidate";
      *depth = 4;
      return Answer::kGoOn;
    }
    if (key == ws.letterP) {
      ws.pathWord[3] = "Part";
      const Answer a = askPartRange(pc, area);
      if (a == Answer::kBack) continue;
      if (a != Answer::kGoOn) return a;
      *mode = LoadMode::kPart;
      *depth = 5;
      return Answer::kGoOn;
    }
    if (key == ws.keyEsc) return Answer::kRestart;
    if (key == ws.keyLeft) return Answer::kBack;
    soundBeep(pc);
  }
}

// Loading all into a sheet that is not empty: the question whether to clear it.
Answer askZap(Pc& pc, int depth) {
  Workspace& ws = pc.ws;
  showPath(pc, depth);
  if (sheetHoldsNothing(pc)) return Answer::kGoOn;
  for (;;) {
    ws.msgText = kZapQuestion;
    const int key = askOneKey(pc, "");
    if (key == ws.keyEnter) break;
    if (key == ws.letterZ) {
      ZAP(pc);
      CLRSCRN(pc);
      if (depth < kPathWords) ws.pathWord[depth].clear();
      showPath(pc, depth + 1);
      break;
    }
    if (key == ws.keyEsc) return Answer::kRestart;
    if (key == ws.keyLeft) return Answer::kBack;
    soundBeep(pc);
  }
  ws.msgNo = msg::kClearRows;
  showMessage(pc);
  return Answer::kGoOn;
}

void loadCommand(Pc& pc) {
  Workspace& ws = pc.ws;
  if (ws.memAvail == 0) {
    ws.memFull = ws.trueValue;
    return;
  }
  enum class Step { kName, kMode, kZap, kRead } step = Step::kName;
  std::string answer, name;
  LoadMode mode = LoadMode::kAll;
  LoadArea area = wholeSheet(ws);
  int depth = 4;
  for (;;) {
    switch (step) {
      case Step::kName: {
        const Answer a = askName(pc, &answer, &name);
        if (a == Answer::kLeave) return;
        if (a == Answer::kGoOn) step = Step::kMode;
        if (a == Answer::kSide &&
            loadSideFormat(pc, name, fileKindOf(name, true)) == SideStep::kDone)
          return;
        break;
      }
      case Step::kMode: {
        const Answer a = askMode(pc, &mode, &area, &depth);
        if (a == Answer::kGoOn) {
          step = mode == LoadMode::kConsolidate ? Step::kRead : Step::kZap;
          if (mode == LoadMode::kConsolidate) showPath(pc, depth);
        } else {
          dosClose(pc, ws.fileNo);
          step = Step::kName;
        }
        break;
      }
      case Step::kZap: {
        const Answer a = askZap(pc, depth);
        if (a == Answer::kGoOn) {
          step = Step::kRead;
        } else if (a == Answer::kBack) {
          step = Step::kMode;
        } else {
          dosClose(pc, ws.fileNo);
          step = Step::kName;
        }
        break;
      }
      case Step::kRead: {
        LoadOutcome out = LoadOutcome::kFailed;
        trap(pc, [&] { out = readOpenSheet(pc, name, mode, area); });
        if (out != LoadOutcome::kRestart) return;
        step = Step::kName;
        break;
      }
    }
  }
}

}  // namespace

LoadOutcome loadSheetFile(Pc& pc, std::string_view name, LoadMode mode, const LoadArea& area) {
  bool sheet = false;
  if (!trap(pc, [&] { sheet = openSheet(pc, name); })) return LoadOutcome::kFailed;
  if (!sheet) return LoadOutcome::kNotSheet;
  LoadOutcome out = LoadOutcome::kFailed;
  trap(pc, [&] { out = readOpenSheet(pc, name, mode, area); });
  return out;
}

LoadOutcome loadHostSheetFile(Pc& pc, const std::string& hostPath, std::string_view sheetName,
                              LoadMode mode, const LoadArea& area) {
  Workspace& ws = pc.ws;
  bool sheet = false;
  if (!trap(pc, [&] {
        dosClose(pc, ws.fileNo);
        dosOpenHostText(pc, ws.fileNo, hostPath, /*forWriting=*/false);
        std::string first;
        sheet = readSheetLine(pc, ws.fileNo, &first) && acceptsSignature(first);
        if (!sheet) dosClose(pc, ws.fileNo);
      }))
    return LoadOutcome::kFailed;
  if (!sheet) return LoadOutcome::kNotSheet;
  LoadOutcome out = LoadOutcome::kFailed;
  trap(pc, [&] { out = readOpenSheet(pc, sheetName, mode, area); });
  return out;
}

void LOAD(Pc& pc) {
  trap(pc, [&] { loadCommand(pc); });
}

}  // namespace plix
