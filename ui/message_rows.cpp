// ui/message_rows.cpp: showMessage, the pending message in the message rows.
#include "ui/message_rows.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dos/dos_files.h"
#include "machine/pc.h"
#include "ui/error_routine.h"
#include "ui/message_file.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

constexpr int kTextColumn = 6;    // message text starts here
constexpr int kBlankLength = 40;  // characters shown for a length field of 0
// Room for one record of any record length the file layer allows, so that a
// message file opened with another length can never overrun the buffer.
constexpr size_t kRecordBuffer = 32768;

// A direct message as a record line: a leading "*" highlights it; the text
// fills the wide field, and a longer one is cut to it.
MessageLine lineFromText(std::string_view text) {
  MessageLine l;
  if (!text.empty() && text.front() == '*') {
    l.flag = '*';
    text.remove_prefix(1);
  }
  l.length = static_cast<int>(std::min(text.size(), static_cast<size_t>(kWideTextWidth)));
  l.text = std::string(text.substr(0, kWideTextWidth));
  l.text.resize(kWideTextWidth, ' ');
  return l;
}

// One row of a message: the line's first k characters from column 6 of
// scrRow, then the row erased from column (length + 6).
void showLine(Pc& pc, const MessageLine& line) {
  Workspace& ws = pc.ws;
  int k = std::min(line.length, ws.scrWidth - 5);
  if (k <= 0) k = kBlankLength;
  k = std::min<int>(k, static_cast<int>(line.text.size()));  // never past the field
  cursorOff(pc);
  ws.scrCol = kTextColumn;
  ws.scrColor = line.flag == '*' ? ws.cursorColor : ws.messageColor;
  ws.prtText = std::string_view(line.text).substr(0, static_cast<size_t>(k));
  printText(pc);
  ws.scrCol = static_cast<int16_t>(line.length + kTextColumn);
  ws.scrColor = ws.messageColor;
  ERASEOL(pc);
}

void eraseFromText(Pc& pc, int row) {
  Workspace& ws = pc.ws;
  ws.scrRow = static_cast<int16_t>(row);
  ws.scrCol = kTextColumn;
  ws.scrColor = ws.messageColor;
  ERASEOL(pc);
}

void display(Pc& pc) {
  Workspace& ws = pc.ws;
  const bool direct = !ws.msgText.empty();
  if (!direct && ws.msgNo <= 0) {
    ws.msgNo = 0;
    return;
  }
  ws.scrRow = ws.messageRow;
  ws.scrCol = kTextColumn;
  POSCURSR(pc);
  if (!direct && ws.msgNo == msg::kClearRows) {
    eraseFromText(pc, ws.messageRow);
    eraseFromText(pc, ws.messageRow + 1);
    ws.msgNo = 0;
    return;
  }

  const bool wide = ws.scrWidth >= 79;
  const int n = ws.msgNo;
  std::vector<uint8_t> record;
  MessageLine first;
  std::string directSecond;  // a direct message's second row, after a line feed
  if (direct) {
    const std::string text = ws.msgText.str();
    const size_t feed = text.find('\n');
    first = lineFromText(std::string_view(text).substr(0, feed));
    if (feed != std::string::npos) directSecond = text.substr(feed + 1);
    ws.msgText.clear();
  } else if (!dosIsOpen(pc, ws.msgFile)) {
    // The message file is gone: show the number rather than raise an error
    // that would want to show a message again.
    first = lineFromText(missingMessageText(n));
  } else {
    record.assign(kRecordBuffer, 0);
    dosGetRecord(pc, ws.msgFile, wide ? wideFirstRecord(n) : narrowRecord(n), record.data());
    first = wide ? wideLine(record.data()) : narrowFirstLine(record.data());
  }

  ws.scrRow = ws.messageRow;
  showLine(pc, first);
  ws.scrRow = static_cast<int16_t>(ws.messageRow + 1);
  ws.scrCol = kTextColumn;
  POSCURSR(pc);
  if (!directSecond.empty()) {
    showLine(pc, lineFromText(directSecond));
  } else if (first.flag == '+' && !record.empty()) {
    MessageLine second;
    if (wide) {
      dosGetRecord(pc, ws.msgFile, wideSecondRecord(n), record.data());
      second = wideLine(record.data());
    } else {
      second = narrowSecondLine(record.data());
    }
    showLine(pc, second);
  } else {
    eraseFromText(pc, ws.messageRow + 1);
  }
  ws.msgNo = 0;
}

}  // namespace

void showMessage(Pc& pc) {
  trap(pc, [&] { display(pc); });
}

std::string messageWithNumber(Pc& pc, int n, long number) {
  return messageWithText(pc, n, std::to_string(number));
}

std::string messageWithText(Pc& pc, int n, std::string_view inserted) {
  Workspace& ws = pc.ws;
  std::string text = missingMessageText(n);
  trap(pc, [&] {
    if (!dosIsOpen(pc, ws.msgFile)) return;
    const bool wide = ws.scrWidth >= 79;
    std::vector<uint8_t> record(kRecordBuffer, 0);
    dosGetRecord(pc, ws.msgFile, wide ? wideFirstRecord(n) : narrowRecord(n), record.data());
    const MessageLine line = wide ? wideLine(record.data()) : narrowFirstLine(record.data());
    text = line.text.substr(0, static_cast<size_t>(std::clamp<int>(
                                   line.length, 0, static_cast<int>(line.text.size()))));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (line.flag == '*') text.insert(0, "*");
  });
  if (const size_t at = text.find('#'); at != std::string::npos) text.replace(at, 1, inserted);
  return text;
}

std::string missingMessageText(int n) {
  return "Message " + std::to_string(n) + " (PLIX.MSG is missing)";
}

}  // namespace plix
