// ui/error_routine.cpp: ERROR, the error routine.
#include "ui/error_routine.h"

#include <string>

#include "base/decimal.h"
#include "base/text.h"
#include "dos/bios.h"
#include "dos/dos_files.h"
#include "posix/handover.h"
#include "ui/message_file.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"

namespace plix {
namespace {

constexpr int kTextColumn = 6;

constexpr std::string_view kDiskIoText = "Disk I/O error has occurred. Press ENTER.";
constexpr std::string_view kNotReadyText =
    "Disk drive door open, or no disk in drive. Press ENTER.";
constexpr std::string_view kProgramErrorText =
    "A program error has occurred in PLIX. Please notify Brindlemark.";

// Marks the error routine as running for as long as it is in scope, however
// it is left (a used-up key script ends the run from inside the wait).
class Running {
 public:
  explicit Running(Pc& pc) : pc_(pc) { ++pc_.errorNesting; }
  ~Running() { --pc_.errorNesting; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  Pc& pc_;
};

bool validFileNumber(int n) { return n >= 1 && n <= kMaxFileNumbers; }

void closeCommandFile(Pc& pc) {
  if (validFileNumber(pc.ws.fileNo)) dosClose(pc, pc.ws.fileNo);
}

// The message file again, under its own number, if it can be opened.
void reopenMessageFile(Pc& pc) {
  const int n = pc.ws.msgFile;
  if (!validFileNumber(n)) return;
  dosClose(pc, n);
  if (dosHostFileExists(pc, messageFileName())) openMessageFile(pc, n);
}

// The message of each error that has one in the message file (the words of
// every error number are in base/error.h; the message file says them to the
// user of the sheet).  The others get the program-error notice.
struct ErrorMessage {
  int code;
  int msgNo;
};
constexpr ErrorMessage kErrorMessages[] = {
    {err::kDiskFull, msg::kDiskFull},
    {err::kReadPastEnd, msg::kReadPastEnd},
    {err::kBadFileName, msg::kBadFileName},
    {err::kTooManyFiles, msg::kTooManyFiles},
    {err::kDeviceUnavailable, msg::kDeviceUnavailable},
    {err::kPermissionDenied, msg::kWriteProtected},
    {err::kFileNotFound, msg::kFileNotFound},
    {err::kNotAFile, msg::kNotAFile},
};

int messageFor(int code) {
  for (const ErrorMessage& e : kErrorMessages)
    if (e.code == code) return e.msgNo;
  return 0;
}

void noticeLine(Pc& pc, int row, std::string_view text) {
  printAt(pc, row, kTextColumn, text, pc.ws.cursorColor);
  ERASEOL(pc);  // nothing of an earlier message stays behind the notice
}

// The file's folder and name ("sheet/cell_store.cpp"), however the build
// spelled its path.
std::string_view shortSourceName(std::string_view path) {
  const size_t last = path.rfind('/');
  if (last == std::string_view::npos || last == 0) return path;
  const size_t folder = path.rfind('/', last - 1);
  return folder == std::string_view::npos ? path : path.substr(folder + 1);
}

void showProgramError(Pc& pc) {
  Workspace& ws = pc.ws;
  const std::string line = Decimal::fromShortBytes(ws.errLine).toPlainText();
  noticeLine(pc, ws.messageRow, kProgramErrorText);
  std::string where = "Error " + std::to_string(ws.errCode) + " at line " + line;
  constexpr std::string_view kTail = ". Press ENTER to continue.";
  if (pc.errFile != nullptr) {
    const std::string_view file = shortSourceName(pc.errFile);
    // The notice keeps to its row: a name that does not fit is left out.
    if (kTextColumn - 1 + where.size() + 4 + file.size() + kTail.size() <=
        static_cast<size_t>(ws.scrWidth))
      where += " of " + std::string(file);
  }
  noticeLine(pc, ws.messageRow + 1, where + std::string(kTail));
}

// Waits for ENTER, reading the keyboard directly: no smart keys, no key
// translation.  An extended key in debug mode hands control to DEBUG.
void waitForEnter(Pc& pc) {
  Workspace& ws = pc.ws;
  for (;;) {
    int ch = 0, scan = 0;
    biosReadKey(pc, ch, scan);
    if (ch == 255) {  // nothing typed yet
      pc.keyboard.waitForKey(pc.m);
      continue;
    }
    if (ch == ws.keyEnter) {
      ws.workText = "B";
      CLRTITLE(pc);
      closeCommandFile(pc);
      return;
    }
    if (ch == 0 && isTrue(ws, ws.debugMode)) handOver(pc, "DEBUG");
  }
}

void runErrorRoutine(Pc& pc) {
  Workspace& ws = pc.ws;
  ws.msgNo = 0;
  const int code = ws.errCode;
  switch (code) {
    case err::kDeviceIo:
    case err::kDiskMedia:
    case err::kDiskNotReady:
      ws.msgText = code == err::kDiskNotReady ? kNotReadyText : kDiskIoText;
      biosBell(pc);
      showMessage(pc);
      waitForEnter(pc);
      return;
    case err::kIllegalFunction:
      if (Decimal::fromShortBytes(ws.errLine) == Decimal::fromInt(kWidthResetLocation)) {
        ws.scrWidth = 80;  // the video mode was refused: back to 80 columns, quietly
        return;
      }
      break;
    case err::kDiskFull:
      // The partly written file goes: a file written in place of another
      // (dos/dos_replace.h) is removed as its number is closed.
      closeCommandFile(pc);
      break;
    default: break;
  }
  ws.msgNo = static_cast<int16_t>(messageFor(code));
  biosBell(pc);
  reopenMessageFile(pc);
  if (ws.msgNo != 0) {
    showMessage(pc);
  } else {
    showProgramError(pc);
  }
  waitForEnter(pc);
}

}  // namespace

void recordError(Pc& pc, const PlixError& e) {
  pc.ws.errCode = static_cast<int16_t>(e.code);
  pc.errFile = e.file;
  Decimal::fromInt(e.line).toShortBytes(pc.ws.errLine);
}

void ERROR(Pc& pc) {
  // Inside the error routine an error is only recorded (by the trap that
  // caught it); the routine that is already running carries on.
  if (pc.errorNesting > 0) return;
  Running running(pc);
  trap(pc, [&] { runErrorRoutine(pc); });
}

}  // namespace plix
