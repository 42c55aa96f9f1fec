// files/side_dialog.cpp: the side-format steps of Load and Save (see
// side_dialog.h).
#include "files/side_dialog.h"

#include <algorithm>
#include <string>

#include "dos/dos_files.h"
#include "files/csv_file.h"
#include "files/database_file.h"
#include "files/dif_file.h"
#include "files/file_dialog.h"
#include "files/mail_merge_file.h"
#include "files/sheet_file.h"
#include "files/side_format.h"
#include "files/workbook_file.h"
#include "machine/pc.h"
#include "sheet/celrange.h"
#include "sheet/token.h"
#include "ui/entry_prompt.h"
#include "ui/error_routine.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

// Puts the range and direction questions of a side-format Save or Load and then runs the writer or
// reader for the file kind. Got carries the outcome of each prompt upward: askSideRange chains
// askArea and askDirection, and saveSideFormat and loadSideFormat turn what is left into a
// SideStep. saveSideFile and loadSideFile start from a finished SideRange, so they can run without
// those questions. The prompts share the Workspace members, so each answer is taken from cmdKey,
// range and workText before the next prompt overwrites them.
enum class Got { kAnswer, kBack, kRestart };

// The range prompt behind the path at depth 3; the answer becomes path
// word 3.  *area the cells of the range; *single when one cell was given.
Got askArea(Pc& pc, std::string_view question, std::string_view defaultAnswer, CellArea* area,
            bool* all, bool* single) {
  Workspace& ws = pc.ws;
  for (;;) {
    showPath(pc, 3);
    ws.msgText = question;
    // Path word 3 is empty on the first pass, so the default is offered; after a step back from
    // the direction question it still holds the accepted answer, which is offered again. A range
    // that could not be read was never stored there, so its text is dropped.
    ws.workText = ws.pathWord[3].empty() ? defaultAnswer : ws.pathWord[3].view();
    ws.scrCol = ws.inputCol;
    ws.allowValues = ws.falseValue;
    ws.range.clear();
    askRange(pc);
    if (ws.cmdKey == ws.keyEsc) return Got::kRestart;
    if (ws.cmdKey == ws.keyLeft) return Got::kBack;
    *all = ws.range == std::string_view("ALL");
    // ALL skips readRange and leaves *area unchanged; askSideRange must then fill in the corners.
    if (!*all && !readRange(ws.range.view(), &area->col1, &area->row1, &area->col2, &area->row2))
      continue;  // the prompt failed: ask again
    *single = !*all && area->col1 == area->col2 && area->row1 == area->row2;
    ws.pathWord[3] = ws.workText;
    return Got::kAnswer;
  }
}

// The direction question at depth 4; path word 4 and depth 5 after it.
Got askDirection(Pc& pc, std::string_view question, bool acceptKey2, bool* byColumns) {
  Workspace& ws = pc.ws;
  for (;;) {
    showPath(pc, 4);
    ws.msgText = question;
    const int key = askOneKey(pc, "R");
    if (key == ws.keyEsc) return Got::kRestart;
    if (key == ws.keyLeft) return Got::kBack;
    // Only a load passes acceptKey2 as true, so keyAccept2 during a save falls through to the
    // beep.
    if (key == ws.keyEnter || key == ws.letterR || (acceptKey2 && key == ws.keyAccept2)) {
      *byColumns = false;
    } else if (key == ws.letterC) {
      *byColumns = true;
    } else {
      soundBeep(pc);
      continue;
    }
    ws.pathWord[4] = *byColumns ? "Column" : "Row";
    showPath(pc, 5);
    ws.msgNo = msg::kClearRows;
    showMessage(pc);
    return Got::kAnswer;
  }
}

// The range and the direction; kAnswer with *range complete.
Got askSideRange(Pc& pc, bool forLoad, FileKind kind, SideRange* range) {
  Workspace& ws = pc.ws;
  const std::string kindText = kindWords(kind);
  const std::string question =
      forLoad ? "Loading a " + kindText + ". Enter the starting cell (or cell range)."
              : "Saving a " + kindText + ". Enter the cell range to be saved (or ALL).";
  // Cleared once, outside the loop: clearing inside it would lose the range answer when the user
  // steps back from the direction question.
  ws.pathWord[3].clear();
  ws.pathWord[4].clear();
  for (;;) {
    bool all = false, single = false;
    const Got a = askArea(pc, question, forLoad ? "A1" : "ALL", &range->area, &all, &single);
    if (a != Got::kAnswer) return a;
    CellArea& area = range->area;
    if (forLoad) {
      if (all) area = {1, 1, ws.maxCols, ws.maxRows};
      // A start at column 3, row 5 with maxCols 64 and maxRows 254 gives columns 3 to 64 and rows
      // 5 to 254.
      if (single) area.col2 = ws.maxCols, area.row2 = ws.maxRows;
    } else {
      // With nothing used, the lower bound of 1 makes ALL the single cell at column 1, row 1, not
      // an area that ends before it starts.
      if (all) area = {1, 1, std::max<int>(1, ws.usedCols), std::max<int>(1, ws.usedRows)};
      if (single) {
        // A start beyond the used area must not turn the corners round: with 5 used columns and 10
        // used rows, a start at column 7, row 3 gives columns 7 to 7 and rows 3 to 10.
        area.col2 = std::max<int>(area.col1, ws.usedCols);
        area.row2 = std::max<int>(area.row1, ws.usedRows);
      }
    }
    if (kind == FileKind::kWorkbook) return Got::kAnswer;  // a workbook goes by rows
    const Got d = askDirection(pc,
                               forLoad ? "Enter R to load by Rows, C to load by columns."
                                       : "Enter R to save by Rows, C to save by columns.",
                               forLoad, &range->byColumns);
    // Back at the direction goes only one question back, so a kBack that leaves this function
    // comes from the range prompt.
    if (d == Got::kBack) continue;
    return d;
  }
}

// The default matches the last else in saveSideFile: a kind without its own case is both announced
// and written as CSV.
std::string_view savingText(FileKind kind) {
  switch (kind) {
    case FileKind::kDif: return "Saving DIF format file . . .";
    case FileKind::kMailMerge: return "Saving Mail-merge format file . . .";
    default: return "Saving CSV file . . .";
  }
}

// Shows text and waits for a key (ENTER when enterOnly).
void tell(Pc& pc, std::string_view text, bool enterOnly) {
  Workspace& ws = pc.ws;
  ws.msgText = text;
  getKey(pc);
  while (enterOnly && ws.cmdKey != ws.keyEnter) getKey(pc);
  ws.msgNo = msg::kClearRows;
  showMessage(pc);
}

// An error raised while opening or reading skips the close at the end, so loadSideFile calls this
// inside a trap and closes the number again afterwards.
SideLoadResult readSideFile(Pc& pc, std::string_view name, FileKind kind, const SideRange& range) {
  Workspace& ws = pc.ws;
  dosClose(pc, ws.fileNo);
  dosOpenInput(pc, ws.fileNo, name);
  SideLoadResult r;
  if (kind == FileKind::kDif)
    r = readDifFile(pc, ws.fileNo, range);
  else if (kind == FileKind::kMailMerge)
    r = readMailMergeFile(pc, ws.fileNo, range);
  else
    r = readCsvFile(pc, ws.fileNo, range);
  dosClose(pc, ws.fileNo);
  return r;
}

}  // namespace

SideStep saveSideFormat(Pc& pc, std::string_view name, FileKind kind, bool backup) {
  SideRange range;
  const Got a = askSideRange(pc, /*forLoad=*/false, kind, &range);
  if (a == Got::kBack) return SideStep::kToName;
  if (a == Got::kRestart) return SideStep::kRestart;
  // The notice is set only on success, so it cannot replace the message of a failed write.
  if (saveSideFile(pc, name, kind, range, backup)) pc.ws.msgText = savedNotice(pc, name);
  return SideStep::kDone;
}

bool saveSideFile(Pc& pc, std::string_view name, FileKind kind, const SideRange& range,
                  bool backup) {
  showNow(pc, savingText(kind));
  // The writer runs inside the trap of writeSideFile, so an error it raises comes back here as
  // false.
  return writeSideFile(pc, name, backup, [&](int fileNo) {
    if (kind == FileKind::kDif)
      writeDifFile(pc, fileNo, range);
    else if (kind == FileKind::kMailMerge)
      writeMailMergeFile(pc, fileNo, range);
    else
      writeCsvFile(pc, fileNo, range);
  });
}

bool confirmOverNonSheet(Pc& pc, std::string_view name) {
  Workspace& ws = pc.ws;
  // Stays false when the file cannot be opened or read, so a doubtful file leads to the question
  // and not to a silent overwrite.
  bool sheet = false;
  trap(pc, [&] {
    dosClose(pc, ws.fileNo);
    dosOpenInput(pc, ws.fileNo, name);
    std::string first;
    sheet = readSheetLine(pc, ws.fileNo, &first) && acceptsSignature(first);
  });
  // The close has its own trap because an error above may have skipped past it, and a failing
  // close must not change the answer already found.
  trap(pc, [&] { dosClose(pc, ws.fileNo); });
  if (sheet) return true;
  showPath(pc, 3);
  ws.msgText = std::string(name) + " is not a PLIX spreadsheet: overwrite it?";
  const int key = askOneKey(pc, "N");
  ws.msgNo = msg::kClearRows;
  showMessage(pc);
  return key == ws.letterY;
}

SideStep loadSideFormat(Pc& pc, std::string_view name, FileKind kind) {
  SideRange range;
  const Got a = askSideRange(pc, /*forLoad=*/true, kind, &range);
  if (a == Got::kBack) return SideStep::kToName;
  if (a == Got::kRestart) return SideStep::kRestart;
  loadSideFile(pc, name, kind, range);
  return SideStep::kDone;
}

bool loadSideFile(Pc& pc, std::string_view name, FileKind kind, const SideRange& range) {
  Workspace& ws = pc.ws;
  // A store that ran full before (and was cleared since) takes cells again.
  if (ws.memAvail > 0) ws.memFull = ws.falseValue;
  // The workbook loader shows its own messages and sets sheetName itself, so none of the steps
  // below apply to it.
  if (kind == FileKind::kWorkbook) return loadWorkbookFile(pc, name, range);
  SideLoadResult r;
  bool missing = false, tooLong = false;
  const bool ok = trap(pc, [&] {
    if (kind == FileKind::kDatabase)
      r = loadDatabase(pc, name, range, &missing, &tooLong);
    else
      r = readSideFile(pc, name, kind, range);
  });
  // Runs after a failed read too; an error in closing is kept apart from ok, so it does not turn a
  // good load into a failed one.
  trap(pc, [&] {
    dosClose(pc, ws.fileNo);
    if (kind == FileKind::kDatabase) closeDatabase(pc);
  });
  // Leaving here keeps the old sheetName, but nothing takes back cells already placed. r.stopped
  // is not tested, so a load ended by the stop key goes on to the finish.
  if (!ok || r.failed) return false;  // reported; the command ends
  if (missing || tooLong) {
    tell(pc, missing ? kDatabaseMissingText : kDatabaseHeaderTooLongText, /*enterOnly=*/false);
    return false;
  }
  std::string leftOut;
  trap(pc, [&] { leftOut = leftOutNotice(pc, r); });
  // Keys typed during the load wait for the next prompt, so ENTER is required lest another key
  // dismiss the notice unread.
  if (!leftOut.empty()) tell(pc, leftOut, /*enterOnly=*/true);
  std::string remarks;
  trap(pc, [&] { remarks = loadRemarks(pc, r.cutTexts, r.unmapped, r.unread); });
  if (!remarks.empty()) tell(pc, remarks, /*enterOnly=*/true);
  finishSideLoad(pc, name);
  return true;
}

}  // namespace plix
