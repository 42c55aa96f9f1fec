// print/print_output.cpp: printOutput and the print translation (see
// print_output.h).
#include "print/print_output.h"

#include <array>
#include <optional>
#include <string>

#include "dos/bios.h"
#include "dos/dos_files.h"
#include "files/file_dialog.h"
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

}  // namespace

// The table in use: for each character code, the index of its entry (0 for
// none), and the entries' expanded texts.
class PrintTranslation {
 public:
  explicit PrintTranslation(Pc& pc) {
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

 public:
  // The bytes text becomes; false with *msgNo as translatePrintText.
  bool translate(std::string_view text, std::string* out, int* msgNo) const {
    out->clear();
    if (empty()) {
      out->assign(text);
      return true;
    }
    out->reserve(text.size());
    for (char c : text) {
      const size_t budgetEnd = out->size() + kMaxTranslatedBytes;
      if (!add(static_cast<uint8_t>(c), 0, budgetEnd, out, msgNo)) return false;
    }
    return true;
  }
};

namespace {

// Sends one byte to the printer until it is taken; false when the user gave
// up on a printer that timed out.
bool sendToPrinter(Pc& pc, uint8_t b) {
  Workspace& ws = pc.ws;
  for (;;) {
    int value = b;
    biosPrinterByte(pc, value);
    if ((value & 0xFF) != kTimeOutStatus) return true;
    // No printer set up at all says so, and how to set one up.
    ws.msgNo = pc.printer.missing() ? msg::kPrinterMissing : msg::kPrinterNotReady;
    getKey(pc);
    if (ws.cmdKey == ws.keyEsc || ws.cmdKey == ws.keyAbort2) return false;
    ws.msgNo = msg::kPrinting;
    showMessage(pc);
  }
}

}  // namespace

bool translatePrintText(Pc& pc, std::string_view text, std::string* out, int* msgNo) {
  return PrintTranslation(pc).translate(text, out, msgNo);
}

void printOutput(Pc& pc, std::string_view text) {
  PrintOutput out(pc);
  out.send(text);
  out.flush();
}

PrintOutput::PrintOutput(Pc& pc)
    : pc_(pc),
      table_(std::make_unique<PrintTranslation>(pc)),
      toFile_(pc.ws.printDestination == std::string_view("D")) {}

PrintOutput::~PrintOutput() = default;

void PrintOutput::send(std::string_view text) {
  Workspace& ws = pc_.ws;
  ws.printOut = text;
  int refusal = 0;
  if (!table_->translate(text, &translated_, &refusal)) {
    flush();
    waitForEnterWith(pc_, refusal);
    ws.printAborted = ws.trueValue;
    return;
  }
  if (toFile_) {
    pending_ += translated_;
    if (pending_.size() >= kPrintBlockBytes) flush();
    return;
  }
  for (char c : translated_) {
    if (!sendToPrinter(pc_, static_cast<uint8_t>(c))) {
      ws.printAborted = ws.trueValue;
      return;
    }
  }
}

void PrintOutput::flush() {
  if (pending_.empty()) return;
  Workspace& ws = pc_.ws;
  // A failed write discards the print file's temporary before the error is
  // reported: the report waits for a key, and a session that ends there
  // must leave nothing behind.
  const bool written = trap(pc_, [&] {
    try {
      dosWrite(pc_, ws.fileNo, pending_);
    } catch (...) {
      dosClose(pc_, ws.fileNo);
      throw;
    }
  });
  if (!written) ws.printAborted = ws.trueValue;
  pending_.clear();
}

}  // namespace plix
