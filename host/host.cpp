// host/host.cpp: plix2's start, its key loop, the slash menu and quitting.
#include "host/host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "host/entry.h"
#include "host/recovery.h"
#include "host/sheet_view.h"
#include "host/start_settings.h"
#include "platform/backends.h"
#include "platform/bios.h"
#include "platform/dos_files.h"
#include "platform/error.h"
#include "platform/handover.h"
#include "platform/machine.h"
#include "platform/session_signals.h"
#include "sheet/cell_store.h"
#include "ui/entry_prompt.h"
#include "ui/error_routine.h"
#include "ui/keyboard.h"
#include "ui/message_file.h"
#include "ui/message_numbers.h"
#include "ui/message_rows.h"
#include "ui/prtscrn.h"
#include "ui/screen_areas.h"
#include "workspace/start_values.h"

namespace plix {
namespace {

constexpr const char* kHelp =
    "plix2: the spreadsheet (main program).\n"
    "usage: plix2 [--profile FILE] [--help]\n"
    "  --profile FILE     start with the settings of the profile FILE (also\n"
    "                     PLIX_PROFILE=FILE; else PLIX.PRO here when there is one)\n"
    "\n"
    "The slash key opens the menu: A Arrange, L Load, S Save (plix4), C Configure,\n"
    "P Print (plix3), Q Quit.\n"
    "\n"
    "Environment:\n"
    "  PLIX_KEYS=FILE     keys come from the key script FILE (the run is headless)\n"
    "  PLIX_SCREEN=FILE   when the run ends, the final screen is written to FILE\n"
    "  PLIX_SCREEN_ATTRS=FILE  and its colours (attributes, two hex digits a cell)\n"
    "  PLIX_PRINTER=DEST  printer output: a file or device path, or |command;\n"
    "                     unset: lp -o raw where lp exists\n"
    "  PLIX_CLOCK='YYYY-MM-DD HH:MM:SS'  fixes the date and time\n"
    "  PLIX_DRIVE_A..PLIX_DRIVE_Z=DIR    the directory a drive letter stands for\n"
    "                     (unset: C: is the current directory, others not ready)\n"
    "  PLIX_MSG=FILE      the message file (default: PLIX.MSG beside the programs)\n"
    "  PLIX_MACHINE       set by plix2 for the command programs; not for users\n";

constexpr const char* kMenu = "A Arrange  L Load  S Save  C Configure  P Print  Q Quit";

// A fresh start: constants, built-in settings, the two open files, the sheet
// cleared once, the screen set up.
void startFresh(Pc& pc, const std::string& machineDir, const std::string& profile) {
  Workspace& ws = pc.ws;
  fillStartValues(ws);
  ws.workspaceActive = ws.trueValue;
  applyStartSettings(pc, profile);
  trap(pc, [&] { dosOpenRandom(pc, ws.msgFile, messageFileName(), kMsgRecordLength); });
  trap(pc, [&] {
    dosOpenRandom(pc, ws.recBufFileNo, machineDir + "/" + kRecordBufferFileName, kRecBufBytes);
  });
  ZAP(pc);
  SCRLINES(pc);
  ws.redrawPending = 1;
}

// The slash menu.  Returns false when the user quits.
bool slashMenu(Pc& pc) {
  Workspace& ws = pc.ws;
  showPath(pc, 1);
  ws.msgText = kMenu;
  for (;;) {
    getKeyUpper(pc);
    const int key = ws.cmdKey;
    if (key == ws.keyEsc || key == ws.keyLeft) {
      ws.msgNo = msg::kClearRows;
      showMessage(pc);
      return true;
    }
    if (key == ws.letterA || key == ws.letterL || key == ws.letterS ||
        key == ws.letterC || key == ws.letterP) {
      ws.msgNo = msg::kClearRows;
      showMessage(pc);
      ws.cmdKey = static_cast<int16_t>(key);
      const bool plix3 = key == ws.letterC || key == ws.letterP;
      // A program that cannot be started is reported; the host carries on.
      trap(pc, [&] { handOver(pc, plix3 ? "PLIX3" : "PLIX4"); });
      ws.redrawPending = 1;
      return true;
    }
    if (key == ws.letterQ) {
      if (!isTrue(ws, ws.sheetChanged)) return false;
      ws.msgText = "Quit without saving? (Y/N)";
      for (;;) {
        getKeyUpper(pc);
        if (ws.cmdKey == ws.letterY) return false;
        if (ws.cmdKey == ws.letterN || ws.cmdKey == ws.keyEsc) {
          ws.msgNo = msg::kClearRows;
          showMessage(pc);
          return true;
        }
      }
    }
    // Any other key means nothing here: the menu stays.
  }
}

void hostLoop(Pc& pc) {
  Workspace& ws = pc.ws;
  // A key typed while the sheet was drawn ends up in cmdKey: it is the next
  // key, not one to lose, and is used before the drawing goes on.
  bool typedDuringRedraw = false;
  for (;;) {
    // At the sheet the arrow keys and Home move the cell cursor: they come as
    // read, not turned into the line editor's left and right keys.
    ws.rawKeyOnce = ws.trueValue;
    if (ws.redrawPending && !typedDuringRedraw) {
      ws.cmdKey = 0;
      redrawScreen(pc);
      typedDuringRedraw = ws.cmdKey != 0;
      ws.redrawInterrupted = ws.falseValue;
    }
    showCurrentCell(pc);
    if (!typedDuringRedraw) getKey(pc);
    typedDuringRedraw = false;
    ws.rawKeyOnce = ws.falseValue;
    const int key = ws.cmdKey;
    if (key == '/') {
      if (!slashMenu(pc)) return;
      ws.pathDepth = 1;
      ws.scrRow = ws.entryRow;
      ws.scrCol = kEntryColumn;
      ERASEOL(pc);
      continue;
    }
    if (moveCursor(pc, key)) {
      typedDuringRedraw = ws.cmdKey != 0;
      continue;
    }
    if (key >= ' ' && key < 256 && key != 127) {
      enterCell(pc, key);
      continue;
    }
    // Keys that mean nothing at the sheet are ignored.
  }
}

}  // namespace

int hostMain(int argc, char** argv, ChooseBackends chooseBackends) {
  watchSessionSignals();
  std::string profileOption, profile, problem;
  if (!takeProfileOption(argc, argv, &profileOption, &problem) ||
      (!std::getenv("PLIX_MACHINE") && !findStartProfile(profileOption, &profile, &problem))) {
    std::fprintf(stderr, "plix2: %s\n", problem.c_str());
    return 2;
  }
  if (argc > 1) {
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    std::fprintf(stderr, "plix2: unknown argument %s (try --help)\n", argv[1]);
    return 2;
  }
  std::string error;
  std::unique_ptr<MappedMachine> mapped;
  bool fresh = false;
  const char* path = std::getenv("PLIX_MACHINE");
  if (path && *path) {
    mapped = MappedMachine::attach(path, &error);  // a command program hands back
  } else {
    mapped = MappedMachine::create(&error);
    fresh = true;
    if (mapped) setenv("PLIX_MACHINE", mapped->handle().c_str(), 1);
  }
  if (!mapped) {
    std::fprintf(stderr, "plix2: %s\n", error.c_str());
    return 2;
  }
  Backends devices = chooseBackends(&error);
  if (!devices.keyboard) {
    std::fprintf(stderr, "plix2: %s\n", error.c_str());
    if (fresh) mapped->remove();
    return 2;
  }
  Machine& m = mapped->machine();
  Pc pc(m, *devices.keyboard, *devices.display, *devices.printer, *devices.clock);
  int status = 0;
  std::string kept;
  try {
    if (fresh) {
      startFresh(pc, mapped->directory(), profile);
      startSession(pc);
    } else {
      afterCommand(pc);
    }
    hostLoop(pc);
  } catch (const RunEnded& end) {
    status = end.status;
    if (end.signal != 0) kept = keepUnsavedChanges(pc);  // a hang-up or termination
  }
  finishRun(m, *devices.display);
  mapped->remove();
  if (!kept.empty()) std::fprintf(stderr, "plix2: %s\n", kept.c_str());
  return status;
}

}  // namespace plix
