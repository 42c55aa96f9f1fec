// files/file_dialog.cpp: the shared prompts of Load and Save (see file_dialog.h).
#include "files/file_dialog.h"

#include "files/file_names.h"
#include "platform/pc.h"
#include "platform/text.h"
#include "ui/diskdir.h"
#include "ui/entry_prompt.h"
#include "ui/keyboard.h"

namespace plix {

FileNameAnswer askFileName(Pc& pc, std::string_view field, std::string* typed, std::string* name) {
  Workspace& ws = pc.ws;
  std::string text(field);
  int cursor = 1;
  if (text.empty()) {
    text = defaultDrivePrefix(ws.defaultDrive.view());
    cursor = static_cast<int>(text.size()) + 1;
  }
  const int key = editAnswer(pc, text, kFileNameField, cursor);
  if (key == ws.keyEsc || key == ws.keyLeft) return FileNameAnswer::kLeft;
  *typed = std::string(trimBlanks(ws.workText.view()));
  if (isBareDrive(*typed)) {
    ws.workText = *typed;
    DISKDIR(pc);
    return FileNameAnswer::kListed;
  }
  *name = withDefaultExtension(*typed, ws.defaultExt.view());
  return FileNameAnswer::kName;
}

void waitForEnterWith(Pc& pc, int msgNo) {
  Workspace& ws = pc.ws;
  ws.msgNo = static_cast<int16_t>(msgNo);
  do {
    getKey(pc);
  } while (ws.cmdKey != ws.keyEnter);
}

}  // namespace plix
