// print/print_output.cpp: printOutput and the print translation (see
// print_output.h).
#include "print/print_output.h"

#include <array>
#include <optional>
#include <string>

#include "files/file_dialog.h"
#include "dos/bios.h"
#include "dos/dos_files.h"
#include "machine/pc.h"
#include "ui/bracket_codes.h"
#include "ui/error_routine.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

constexpr uint8_t kTimeOutStatus = 0x01;

// The table in use: for each character code, the index of its entry (0 for
// none), and the entries' expanded texts.
class Translation {
 public:
  explicit Translation(Pc& pc) {
    Workspace& ws = pc.ws;
    for (int i = 1; i <= kTransSlots && ws.printTransCode[i] != 0; ++i) {
      ++entries_;
      const int code = ws.printTransCode[i];
      if (code < 0 || code > 255 || slot_[static_cast<size_t>(code)] != 0) continue;
      Text t = ws.printTransText[i];
      expandCodes(pc, t);
      slot_[static_cast<size_t>(code)] = i;
      text_[static_cast<size_t>(i)] = t.str();
    }
  }
  bool empty() const { return entries_ == 0; }

  // Appends the bytes of c at chain depth depth; false with *msgNo on a loop
  // or an empty replacement.
  bool add(uint8_t c, int depth, size_t budgetEnd, std::string* out, int* msgNo) const {
    const int i = slot_[c];
    if (i == 0) {
      out->push_back(static_cast<char>(c));
      return true;
    }
    const std::string& r = text_[static_cast<size_t>(i)];
    if (r.empty()) {
      *msgNo = msg::kPrintTranslationEmpty;
      return false;
    }
    out->push_back(r[0]);
    for (size_t k = 1; k < r.size(); ++k) {
      if (depth >= entries_ || out->size() > budgetEnd) {
        *msgNo = msg::kPrintTranslationLoop;
        return false;
      }
      if (!add(static_cast<uint8_t>(r[k]), depth + 1, budgetEnd, out, msgNo)) return false;
    }
    return true;
  }

 private:
  int entries_ = 0;
  std::array<int, 256> slot_{};
  std::array<std::string, kTransSlots + 1> text_;
};

// Sends one byte to the printer until it is taken; false when the user gave
// up on a printer that timed out.
bool sendToPrinter(Pc& pc, uint8_t b) {
  Workspace& ws = pc.ws;
  for (;;) {
    int value = b;
    biosPrinterByte(pc, value);
    if ((value & 0xFF) != kTimeOutStatus) return true;
    ws.msgNo = msg::kPrinterNotReady;
    getKey(pc);
    if (ws.cmdKey == ws.keyEsc || ws.cmdKey == ws.keyAbort2) return false;
    ws.msgNo = msg::kPrinting;
    showMessage(pc);
  }
}

}  // namespace

bool translatePrintText(Pc& pc, std::string_view text, std::string* out, int* msgNo) {
  out->clear();
  const Translation table(pc);
  if (table.empty()) {
    out->assign(text);
    return true;
  }
  out->reserve(text.size());
  for (char c : text) {
    const size_t budgetEnd = out->size() + kMaxTranslatedBytes;
    if (!table.add(static_cast<uint8_t>(c), 0, budgetEnd, out, msgNo)) return false;
  }
  return true;
}

void printOutput(Pc& pc, std::string_view text) {
  Workspace& ws = pc.ws;
  ws.printOut = text;
  std::string bytes;
  int refusal = 0;
  if (!translatePrintText(pc, text, &bytes, &refusal)) {
    waitForEnterWith(pc, refusal);
    ws.printAborted = ws.trueValue;
    return;
  }
  if (ws.printDestination == std::string_view("D")) {
    // A failed write discards the print file's temporary before the error is
    // reported: the report waits for a key, and a session that ends there
    // must leave nothing behind.
    const bool written = trap(pc, [&] {
      try {
        dosWrite(pc, ws.fileNo, bytes);
      } catch (...) {
        dosClose(pc, ws.fileNo);
        throw;
      }
    });
    if (!written) ws.printAborted = ws.trueValue;
    return;
  }
  for (char c : bytes) {
    if (!sendToPrinter(pc, static_cast<uint8_t>(c))) {
      ws.printAborted = ws.trueValue;
      return;
    }
  }
}

}  // namespace plix
