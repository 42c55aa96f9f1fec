// files/file_dialog.cpp: the shared prompts of Load and Save (see file_dialog.h).
#include "files/file_dialog.h"

#include <vector>

#include "base/text.h"
#include "dos/dos_files.h"
#include "files/file_names.h"
#include "machine/pc.h"
#include "ui/diskdir.h"
#include "ui/entry_prompt.h"
#include "ui/error_routine.h"
#include "ui/keyboard.h"
#include "ui/message_file.h"
#include "ui/message_numbers.h"
#include "ui/message_rows.h"

namespace plix {

FileNameAnswer askFileName(Pc& pc, std::string_view field, std::string* typed, std::string* name) {
  Workspace& ws = pc.ws;
  std::string text(field);
  int cursor = 1;
  if (text.empty()) {
    text = defaultDrivePrefix(ws.defaultDrive.view());
    cursor = static_cast<int>(text.size()) + 1;
  }
  // A proposed name is replaced by the first character typed; the drive
  // prefix of an empty field is kept and typed after.
  const int key = editAnswer(pc, text, kFileNameField, cursor, /*replacing=*/!field.empty());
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

namespace {

// The first line of message n as the message rows show it on this screen
// ("*" in front when it is highlighted).
std::string firstMessageLine(Pc& pc, int n) {
  Workspace& ws = pc.ws;
  if (!dosIsOpen(pc, ws.msgFile)) return missingMessageText(n);
  std::vector<uint8_t> record(32768, 0);  // room for a record of any length the file layer allows
  const bool wide = ws.scrWidth >= 79;
  dosGetRecord(pc, ws.msgFile, wide ? wideFirstRecord(n) : narrowRecord(n), record.data());
  const MessageLine line = wide ? wideLine(record.data()) : narrowFirstLine(record.data());
  std::string text = line.text.substr(0, static_cast<size_t>(std::max(line.length, 0)));
  return line.flag == '*' ? "*" + text : text;
}

void waitForEnter(Pc& pc) {
  Workspace& ws = pc.ws;
  do {
    getKey(pc);
  } while (ws.cmdKey != ws.keyEnter);
}

}  // namespace

void waitForEnterWith(Pc& pc, int msgNo) {
  pc.ws.msgNo = static_cast<int16_t>(msgNo);
  waitForEnter(pc);
}

std::string messageLineWith(Pc& pc, int msgNo, std::initializer_list<long> numbers) {
  std::string text = firstMessageLine(pc, msgNo);
  size_t from = 0;
  for (long n : numbers) {
    const size_t at = text.find('#', from);
    if (at == std::string::npos) break;
    const std::string digits = std::to_string(n);
    text.replace(at, 1, digits);
    from = at + digits.size();
  }
  return text;
}

std::string savedNotice(Pc& pc, std::string_view name) {
  std::string text;
  if (!trap(pc, [&] { text = messageLineWith(pc, msg::kSavedFile); })) return {};
  return text + " " + std::string(name);
}

void waitForEnterWithText(Pc& pc, std::string_view text) {
  pc.ws.msgText = text;
  waitForEnter(pc);
}

void waitForEnterWithCount(Pc& pc, int msgNo, long count) {
  std::string text;
  if (!trap(pc, [&] { text = firstMessageLine(pc, msgNo); })) return;
  const size_t at = text.find('#');
  if (at != std::string::npos) text.replace(at, 1, std::to_string(count));
  pc.ws.msgText = text;
  waitForEnter(pc);
}

std::string messageWithName(Pc& pc, int msgNo, std::string_view name) {
  std::string text;
  if (!trap(pc, [&] { text = firstMessageLine(pc, msgNo); })) return text;
  for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + name.size()))
    text.replace(at, 1, name);
  return text;
}

}  // namespace plix
