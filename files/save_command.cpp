// files/save_command.cpp: SAVE (see save_command.h).
#include "files/save_command.h"

#include <string>

#include "dos/dos_files.h"
#include "files/file_dialog.h"
#include "files/file_names.h"
#include "files/sheet_file.h"
#include "files/side_dialog.h"
#include "files/side_format.h"
#include "files/workbook_file.h"
#include "machine/pc.h"
#include "ui/entry_prompt.h"
#include "ui/error_routine.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

// Runs the Save dialogue as a loop around the file name and passes the accepted name to a writer.
// askName and askOverwrite report whether to go on, and saveCommand goes back to the name prompt
// when a later step turns the user away. Sheet names end in saveSheetFile, other kinds in
// saveSideFormat. SAVE wraps the whole run in trap, so an error raised at a prompt also ends the
// command.
constexpr std::string_view kExistsQuestion = "File exists. Overwrite or Backup?";
constexpr std::string_view kSavingText = "Saving file . . .";

enum class Answer { kGoOn, kAskName, kLeave };

// The name, with the directory list for an empty name or a
// bare drive.  kGoOn with *name complete (default extension, no final ".").
Answer askName(Pc& pc, std::string* name) {
  Workspace& ws = pc.ws;
  ws.pathWord[1] = "Save";
  ws.pathWord[2] = ws.sheetName;
  ws.pathWord[3].clear();
  showPath(pc, 2);
  ws.msgNo = msg::kSaveFileName;
  std::string typed;
  const FileNameAnswer got = askFileName(pc, trimBlanks(ws.sheetName.view()), &typed, name);
  if (got == FileNameAnswer::kLeft) return Answer::kLeave;
  return got == FileNameAnswer::kListed ? Answer::kAskName : Answer::kGoOn;
}

// A file of that name exists: overwrite it or keep it as the backup.  kGoOn
// with *backup set by the answer.
Answer askOverwrite(Pc& pc, bool* backup) {
  Workspace& ws = pc.ws;
  showPath(pc, 3);
  for (;;) {
    ws.msgText = kExistsQuestion;
    const int key = askOneKey(pc, "");
    // Esc, the back key and N share one result: the caller's loop asks for the name again, with
    // nothing written yet.
    if (key == ws.keyEsc || key == ws.keyLeft || key == ws.letterN) return Answer::kAskName;
    if (key == ws.letterO || key == ws.letterB) {
      *backup = key == ws.letterB;
      echoAnswer(pc, *backup ? "Backup" : "Overwrite");
      ws.msgNo = msg::kClearRows;  // the question goes
      showMessage(pc);
      return Answer::kGoOn;
    }
    soundBeep(pc);
  }
}

// The sheet file was replaced or changed by someone else since this session
// loaded or saved it: Y writes over it, any other key keeps it (back to the
// name).
bool confirmChangedSince(Pc& pc, const std::string& name) {
  Workspace& ws = pc.ws;
  ws.msgText = messageWithName(pc, msg::kChangedSinceLoaded, name);
  const int key = askOneKey(pc, "");
  ws.msgNo = msg::kClearRows;
  showMessage(pc);
  return key == ws.letterY;
}

void saveCommand(Pc& pc) {
  Workspace& ws = pc.ws;
  for (;;) {
    std::string name;
    const Answer a = askName(pc, &name);
    if (a == Answer::kLeave) return;
    if (a == Answer::kAskName) continue;

    ws.sheetName = name;
    ws.pathWord[2] = name;
    dosClose(pc, ws.fileNo);
    const FileKind kind = fileKindOf(name, /*forLoad=*/false);
    bool exists = false;
    if (!trap(pc, [&] { exists = dosExists(pc, name); })) return;  // a disk error ends the command
    bool backup = false;
    if (exists && kind == FileKind::kSheet && !confirmOverNonSheet(pc, name)) continue;
    if (exists && askOverwrite(pc, &backup) != Answer::kGoOn) continue;
    if (exists && kind == FileKind::kSheet && dosChangedSinceNoted(pc, name) &&
        !confirmChangedSince(pc, name))
      continue;

    if (kind == FileKind::kWorkbook) {  // the whole sheet, through the converter
      if (saveWorkbookFile(pc, name, backup)) pc.ws.msgText = savedNotice(pc, name);
      return;
    }
    if (kind != FileKind::kSheet) {
      if (saveSideFormat(pc, name, kind, backup) == SideStep::kDone) return;
      continue;
    }
    if (saveSheetFile(pc, name, backup)) pc.ws.msgText = savedNotice(pc, name);
    return;
  }
}

}  // namespace

bool saveSheetFile(Pc& pc, std::string_view name, bool backup) {
  Workspace& ws = pc.ws;
  sweepUnfinishedSaves(pc, name);
  showNow(pc, kSavingText);
  SideWrite how;
  how.sweep = false;
  if (!writeSideFile(
          pc, name, backup, [&](int fileNo) { writeSheetFile(pc, fileNo); }, how))
    return false;
  ws.sheetChanged = ws.falseValue;
  dosNoteSheetFile(pc, name);
  return true;
}

bool saveRecoveryFile(Pc& pc, std::string_view name, uint32_t mode) {
  Workspace& ws = pc.ws;
  SideWrite how;
  how.sweep = false;
  how.modeIfNew = mode;
  if (!writeSideFile(
          pc, name, false, [&](int fileNo) { writeSheetFile(pc, fileNo); }, how))
    return false;
  ws.sheetChanged = ws.falseValue;
  return true;
}

void SAVE(Pc& pc) {
  trap(pc, [&] { saveCommand(pc); });
}

}  // namespace plix
