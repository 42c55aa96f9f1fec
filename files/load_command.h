// files/load_command.h: LOAD, the Load command of plix4: the dialogue on the
// entry row and the reading of a sheet file (files/sheet_file.h) into the
// cell store, whole (All), only the cells inside a range (Part), or added
// onto the sheet (Consolidate: values are summed into the cells at the same
// coordinates).
//
// The dialogue: the file name (the previous answer, or the default drive),
// the directory list for an empty name or a bare drive, the default
// extension, "There is no file with this name.", "File is not a PLIX
// spreadsheet.", "All, Part or Consolidate?", the range of a Part load, and
// "Spreadsheet area is not empty. ..." (Z clears the sheet first).  Esc or
// the back key at the name leaves; Esc at a later prompt starts again; the
// back key steps back one prompt.  A ".DIF", ".WS", ".CSV" or ".HDR" name
// goes on with the side-format steps (files/side_dialog.h).
//
// Loading: each cell group is rebuilt (decodeCellGroup; a cell with an
// external reference first takes its content from its file, XTERNAL), a
// formula's compiled form rebuilt by PARSER while keepCompiled is true (a
// value cell gets none, as a typed constant gets none), and stored with UPDATE
// without marking the sheet changed (Consolidate's sums do mark it).  A
// group whose column or row lies outside the sheet is read and skipped; the
// number of such cells is shown after the cells (message
// LoadCellsOutsideSheet), and Load waits for ENTER.
// Esc or keyAbort2, polled before each group, stops at once: the cells read
// so far stay, the widths and settings are not read.  A file that ends
// inside the cells keeps what was read (FileEndsInCells); when the store ran
// full the later cells are not stored (LoadMemoryRanOut).  The file's widths and
// settings are then taken in all three modes.  At the end the frozen titles
// are rebuilt from the settings, the file name becomes sheetName and
// redrawPending is set; sheetChanged is left as it was.
//
// Reads:  memAvail, memFull, keepCompiled, defaultExt, defaultDrive, maxCols,
//         maxRows, usedCols, usedRows, the key codes.
// Writes: the cells, colWidth, the settings members, the title and window
//         members, sheetRowsShown, sheetName, recomputePending (a loaded
//         error value), bordersDrawn, redrawPending, memFull, fileNo
//         (opened and closed), pathWord, pathDepth, msgNo, msgText,
//         workText, errCode, the entry and message rows.
// On failure: a disk error is trapped and reported (ERROR); the cells stored
//         so far stay and the command ends.
#pragma once

#include <string>
#include <string_view>

namespace plix {

struct Pc;

// The whole Load command; returns for the hand-back.
void LOAD(Pc& pc);

enum class LoadMode { kAll, kPart, kConsolidate };

// The cells a Part load accepts (All: the whole sheet).
struct LoadArea {
  int col1, row1, col2, row2;
};

// How loadSheetFile ended.
enum class LoadOutcome {
  kLoaded,    // read to the end of the file, or stopped by the user
  kNotSheet,  // the first line is no sheet signature: nothing was read
  kRestart,   // the store ran full with an error recorded: Load starts again
  kFailed,    // an error was reported (ERROR); the cells stored so far stay
};

// Loads the sheet file `name` as Load does once its questions are answered
// (steps "Load the cells" to the finish): opens it on fileNo, checks the
// signature, reads the cells, the widths and the settings, closes it and
// rebuilds the titles.  The file name becomes sheetName unless the file was
// refused.
LoadOutcome loadSheetFile(Pc& pc, std::string_view name, LoadMode mode, const LoadArea& area);

// The same for the sheet file at a host path (a helper program's output in a
// private directory, files/workbook_file.h); sheetName becomes the sheet's
// name.
LoadOutcome loadHostSheetFile(Pc& pc, const std::string& hostPath, std::string_view sheetName,
                              LoadMode mode, const LoadArea& area);

}  // namespace plix
