// host/host.cpp: plix2's start, its key loop, the slash menu and quitting.
#include "host/host.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "configure/screen_settings.h"
#include "devices/backends.h"
#include "display/screen_fit.h"
#include "dos/bios.h"
#include "dos/dos_files.h"
#include "files/load_command.h"
#include "host/entry.h"
#include "host/entry_editor.h"
#include "host/help.h"
#include "host/recalc.h"
#include "host/recovery.h"
#include "host/sheet_commands.h"
#include "host/sheet_view.h"
#include "host/start_settings.h"
#include "host/undo.h"
#include "machine/machine.h"
#include "posix/handover.h"
#include "posix/posix_file_system.h"
#include "posix/session_signals.h"
#include "session/finish_run.h"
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
    "usage: plix2 [--profile FILE] [--help] [FILE]\n"
    "\n"
    "  FILE               a sheet file to load at the start, as /L would (All)\n"
    "  --profile FILE     start with the settings of the profile FILE (also\n"
    "                     PLIX_PROFILE=FILE; else PLIX.PRO here when there is one)\n"
    "  --help             this text\n"
    "\n"
    "The slash key opens the menu: A Arrange, L Load, S Save (plix4), C Configure,\n"
    "P Print (plix3); the host's own I Insert, D Delete, R Replicate, M Move,\n"
    "B Blank, W Width, F Format, G Go to; U Undo, Q Quit.\n"
    "\n"
    "Environment:\n"
    "  PLIX_KEYS=FILE     keys come from the key script FILE (the run is headless)\n"
    "  PLIX_SCREEN=FILE   when the run ends, the final screen is written to FILE\n"
    "  PLIX_SCREEN_ATTRS=FILE  and its colours (attributes, two hex digits a cell)\n"
    "  PLIX_PRINTER=DEST  printer output: a file or device path, or |command (the\n"
    "                     bytes as they are), or a NAME.pdf file (the pages as PDF);\n"
    "                     unset: the pages as PDF to lp; '|lp -o raw' for a raw queue\n"
    "  PLIX_PAPER=A4|LETTER  the PDF's paper (unset: the locale's)\n"
    "  PLIX_PRINTER_WAIT=SECONDS  how long a |command may take after a printout\n"
    "                     (default 10); one still running then is ended\n"
    "  PLIX_CLOCK='YYYY-MM-DD HH:MM:SS'  fixes the date and time\n"
    "  PLIX_DRIVE_A..PLIX_DRIVE_Z=DIR    the directory a drive letter stands for\n"
    "                     (unset: C: is the current directory, others not ready)\n"
    "  PLIX_MSG=FILE      the message file (default: PLIX.MSG beside the programs)\n"
    "  PLIX_MACHINE       set by plix2 for the command programs; not for users\n"
    "\n"
    "Keys (F1 shows them in the program too):\n";

constexpr int kMessageColumn = 6;  // the message rows' text starts here
// The menu's two rows: the command programs' letters, then the host's own.
constexpr const char* kMenu = "A Arrange  L Load  S Save  C Configure  P Print  U Undo  Q Quit";
constexpr const char* kMenuMore =
    "I Insert D Delete R Replicate M Move B Blank W Width F Format G Goto";

// The menu's items ("A Arrange", ...), in the order of its two rows.
std::vector<std::string> menuItems() {
  std::vector<std::string> items;
  for (const char* row : {kMenu, kMenuMore}) {
    std::istringstream words(row);
    for (std::string letter, word; words >> letter >> word;) items.push_back(letter + " " + word);
  }
  return items;
}

// The menu laid over the two message rows within `room` columns: its two
// rows as written where they fit; else its items two blanks apart, or one,
// or with their words cut as short as it takes (down to 3 letters); else
// only the letters, and where to read what they do.
void menuRows(int room, std::string* first, std::string* second) {
  if (static_cast<int>(std::strlen(kMenu)) <= room &&
      static_cast<int>(std::strlen(kMenuMore)) <= room) {
    *first = kMenu;
    *second = kMenuMore;
    return;
  }
  const std::vector<std::string> all = menuItems();
  // Two blanks apart, one, then the words cut ever shorter (to 3 letters).
  size_t longest = 0;
  for (const std::string& item : all) longest = std::max(longest, item.size());
  for (size_t cut = longest; cut >= 5; --cut) {
    std::vector<std::string> items;
    for (const std::string& item : all) items.push_back(item.substr(0, cut));
    for (const char* gap : {"  ", " "}) {
      if (cut < longest && std::strlen(gap) == 2) continue;
      std::string rows[2];
      size_t row = 0;
      for (const std::string& item : items) {
        const size_t wanted =
            rows[row].empty() ? item.size() : rows[row].size() + std::strlen(gap) + item.size();
        if (wanted > static_cast<size_t>(room) && !rows[row].empty()) ++row;
        if (row > 1) break;
        if (!rows[row].empty()) rows[row] += gap;
        rows[row] += item;
      }
      if (row <= 1 && rows[0].size() <= static_cast<size_t>(room) &&
          rows[1].size() <= static_cast<size_t>(room)) {
        *first = rows[0];
        *second = rows[1];
        return;
      }
    }
  }
  first->clear();
  for (const std::string& item : all) {
    if (!first->empty()) *first += ' ';
    *first += item.substr(0, 1);
  }
  *second = "F1 at the sheet: what they do";
}

// Shows the menu on the two message rows, fitted to the screen's width.
void showMenu(Pc& pc) {
  Workspace& ws = pc.ws;
  const int room = std::max(1, ws.scrWidth - (kMessageColumn - 1));
  std::string first, second;
  menuRows(room, &first, &second);
  ws.msgText = first.substr(0, static_cast<size_t>(room));
  showMessage(pc);
  ws.scrRow = static_cast<int16_t>(ws.messageRow + 1);
  ws.scrCol = kMessageColumn;
  ws.scrColor = ws.messageColor;
  ws.prtText = second.substr(0, static_cast<size_t>(room));
  printText(pc);
}

// A fresh start: constants, built-in settings, the two open files, the sheet
// cleared once, the screen set up.
void startFresh(Pc& pc, const std::string& profile) {
  Workspace& ws = pc.ws;
  fillStartValues(ws);
  ws.workspaceActive = ws.trueValue;
  applyStartSettings(pc, profile);
  trap(pc, [&] { openMessageFile(pc, ws.msgFile); });
  trap(pc, [&] { dosOpenMemoryRecords(pc, ws.recBufFileNo, kRecBufBytes); });
  ZAP(pc);
  SCRLINES(pc);
  ws.redrawPending = 1;
}

// What the host keeps for itself: its copy of the sheet's values for
// recomputing, the undo of entries (attached to the Pc), and the copy of the
// state taken before one of its own commands (kept for undo once the change
// is made; its storage is used again).
struct HostFiles {
  explicit HostFiles(Pc& pc) : entryUndo(pc) {}
  SheetRecomputer recomputer;
  bool noticeUp = false;  // a notice stands on the message rows until the next key
  EntryUndo entryUndo;
  UndoSnapshot beforeCommand;
};

// Whether the command that handed back may have changed the sheet or how it
// is computed: Arrange, Load and Configure always count, any other command
// when it wrote to the store.
bool commandChangedTheSheet(Pc& pc) {
  const Workspace& ws = pc.ws;
  const HandOverNote& note = pc.m.handOver;
  const int key = note.command;
  pc.m.handOver.command = 0;
  if (key == 0 || key == ws.letterA || key == ws.letterL || key == ws.letterC) return true;
  return note.storeWrites != note.writesAtHandOver;
}

// The message that says what an undo took back.
int undoneMessage(const std::string& label) {
  if (label == kUndoArrange) return msg::kUndoneArrange;
  if (label == kUndoLoad) return msg::kUndoneLoad;
  if (label == kUndoConfigure) return msg::kUndoneConfigure;
  if (label == kUndoClear) return msg::kUndoneClear;
  return msg::kUndoneEntry;
}

// Alt+Backspace and /U: the state before the last Arrange, Load, Configure,
// sheet command or entry comes back, once.
void undoLast(Pc& pc, HostFiles& files) {
  Workspace& ws = pc.ws;
  std::string label;
  const int16_t widthBefore = ws.scrWidth, monochromeBefore = ws.monochrome;
  if (!restoreUndo(pc, &label)) {
    ws.msgNo = msg::kNothingToUndo;
    return;
  }
  // A Configure undone may bring back another screen width.
  if (ws.scrWidth != widthBefore || ws.monochrome != monochromeBefore) setVideoForWidth(pc);
  files.recomputer.forgetAll();
  SCRLINES(pc);
  ws.bordersDrawn = ws.falseValue;
  ws.redrawPending = 1;
  ws.msgNo = static_cast<int16_t>(undoneMessage(label));
  if (label.rfind(kUndoSheetCommand, 0) == 0)  // "/" and the command's name
    ws.msgText = messageWithText(pc, msg::kUndoneSheetCommand, label.substr(1));
}

// The host's own commands that change the sheet (host/sheet_commands.h):
// the state before them is kept for undo, and the values are made fresh.
void sheetCommand(Pc& pc, HostFiles& files, int key) {
  files.beforeCommand.take(pc.m);
  if (!runSheetCommand(pc, key)) {
    // Left with Esc: the rows lose the question's help; a refusal says why.
    if (pc.ws.msgNo == 0 && pc.ws.msgText.empty()) pc.ws.msgNo = msg::kClearRows;
    return;
  }
  files.beforeCommand.keep(pc.m, std::string(kUndoSheetCommand) + sheetCommandName(pc.ws, key));
  files.recomputer.forgetAll();
  recalcAfterChange(pc, files.recomputer);
  pc.ws.redrawPending = 1;
}

// The slash menu.  Returns false when the user quits.
bool slashMenu(Pc& pc, HostFiles& files) {
  Workspace& ws = pc.ws;
  showPath(pc, 1);
  showMenu(pc);
  for (;;) {
    getKeyUpper(pc);
    const int key = ws.cmdKey;
    if (key == ws.keyEsc || key == ws.keyLeft) {
      ws.msgNo = msg::kClearRows;
      showMessage(pc);
      return true;
    }
    if (key == ws.letterA || key == ws.letterL || key == ws.letterS || key == ws.letterC ||
        key == ws.letterP) {
      ws.msgNo = msg::kClearRows;
      showMessage(pc);
      ws.cmdKey = static_cast<int16_t>(key);
      const bool plix3 = key == ws.letterC || key == ws.letterP;
      // Arrange, Load and Configure change the sheet or its settings: the
      // state before them is kept for undo.  Save and Print change neither.
      if (key == ws.letterA || key == ws.letterL || key == ws.letterC) {
        const char* label = key == ws.letterA   ? kUndoArrange
                            : key == ws.letterL ? kUndoLoad
                                                : kUndoConfigure;
        keepUndo(pc.m, label);
      }
      // On its return the host tells from this whether the command changed
      // the sheet.
      pc.m.handOver.command = static_cast<int16_t>(key);
      pc.m.handOver.writesAtHandOver = pc.m.handOver.storeWrites;
      files.entryUndo.beforeHandOver();
      // A program that cannot be started is reported; the host carries on.
      trap(pc, [&] { handOver(pc, plix3 ? "PLIX3" : "PLIX4"); });
      ws.redrawPending = 1;
      return true;
    }
    if (key == ws.letterU) {
      ws.msgNo = msg::kClearRows;
      showMessage(pc);
      undoLast(pc, files);
      return true;
    }
    if (isSheetCommandKey(ws, key)) {
      ws.msgNo = msg::kClearRows;
      showMessage(pc);
      sheetCommand(pc, files, key);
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

// Stores an entry typed or edited at the sheet, keeping the state before it
// for undo, and recomputes.
// An entry ended by Up, Down, Tab or Shift+Tab is stored, then the cursor
// moves; true when a key typed while the window scrolled waits in cmdKey.
bool entryAtSheet(Pc& pc, HostFiles& files, std::string_view initial, int cursorPos) {
  files.entryUndo.begin();
  int endKey = 0;
  if (!enterCell(pc, initial, cursorPos, &endKey)) {
    files.entryUndo.cancel();
    return false;
  }
  files.entryUndo.keep(kUndoEntry);
  files.recomputer.cellChanged(pc.ws.curCol, pc.ws.curRow);
  recalcAfterChange(pc, files.recomputer);
  redrawCells(pc);
  if (!endsWithMove(endKey)) return false;
  pc.ws.rawKeyOnce = pc.ws.trueValue;
  moveCursor(pc, endKey);
  pc.ws.rawKeyOnce = pc.ws.falseValue;
  return pc.ws.cmdKey != 0;
}

// handedBack: a command program has just handed the session back.
void hostLoop(Pc& pc, HostFiles& files, bool handedBack) {
  Workspace& ws = pc.ws;
  bool firstRound = true;
  // A key typed while the sheet was drawn ends up in cmdKey: it is the next
  // key, not one to lose, and is used before the drawing goes on.
  bool typedDuringRedraw = false;
  bool afterEnd = false;  // End was pressed: an arrow goes to the last used cell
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
    // The start's hint and a command's notice ("Saved BUDGET.CAL") stand on
    // the message rows until the next key.
    const bool notice =
        ws.msgNo == msg::kStartHint || (handedBack && firstRound && !ws.msgText.empty());
    firstRound = false;
    if (!typedDuringRedraw) getKey(pc);
    typedDuringRedraw = false;
    if (notice || files.noticeUp) {  // shown, or passed over by a key typed ahead
      files.noticeUp = false;
      ws.msgText.clear();
      ws.msgNo = msg::kClearRows;
      showMessage(pc);
    }
    ws.rawKeyOnce = ws.falseValue;
    const int key = ws.cmdKey;
    const bool endPending = afterEnd;
    afterEnd = false;
    if (key == '/') {
      if (!slashMenu(pc, files)) return;
      ws.pathDepth = 1;
      ws.scrRow = ws.entryRow;
      ws.scrCol = kEntryColumn;
      ERASEOL(pc);
      continue;
    }
    if (key == keycode::kEnd) {
      afterEnd = true;
      continue;
    }
    if (moveCursor(pc, key, endPending)) {
      typedDuringRedraw = ws.cmdKey != 0;
      continue;
    }
    if (key == keycode::kF1) {
      showHelpScreen(pc);
      continue;
    }
    if (key == hostkey::kF2) {
      const std::string text = entryTextOf(pc, ws.curCol, ws.curRow);
      typedDuringRedraw = entryAtSheet(pc, files, text, static_cast<int>(text.size()) + 1);
      continue;
    }
    if (key == hostkey::kDel) {
      files.entryUndo.begin();
      if (!clearCell(pc)) {
        files.entryUndo.cancel();
      } else {
        files.entryUndo.keep(kUndoClear);
        files.recomputer.cellChanged(ws.curCol, ws.curRow);
        recalcAfterChange(pc, files.recomputer);
        redrawCells(pc);
      }
      continue;
    }
    if (key == hostkey::kF9) {
      recalcNow(pc, files.recomputer);
      ws.redrawPending = 1;
      continue;
    }
    if (key == hostkey::kAltBackspace) {
      undoLast(pc, files);
      continue;
    }
    if (key >= ' ' && key < 256 && key != 127) {
      typedDuringRedraw = entryAtSheet(pc, files, std::string(1, static_cast<char>(key)), 2);
      continue;
    }
    // Keys that mean nothing at the sheet are ignored.
  }
}

// plix2 FILE: the file is loaded whole, as Load loads it once its questions
// are answered.  A file that cannot be loaded leaves the empty sheet and a
// message that says why.
void loadAtStart(Pc& pc, const std::string& name) {
  Workspace& ws = pc.ws;
  bool exists = false;
  if (!trap(pc, [&] { exists = dosExists(pc, name); })) return;
  if (!exists) {
    ws.msgNo = msg::kStartFileMissing;
    return;
  }
  const LoadArea all{1, 1, ws.maxCols, ws.maxRows};
  const LoadOutcome got = loadSheetFile(pc, name, LoadMode::kAll, all);
  if (got == LoadOutcome::kNotSheet) ws.msgNo = msg::kStartFileNotSheet;
  ws.redrawPending = 1;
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
  std::string startFile;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelp, stdout);
      std::fputs(helpText().c_str(), stdout);
      return 0;
    }
    if (argv[i][0] == '-' || !startFile.empty()) {
      std::fprintf(stderr, "plix2: unknown argument %s (try --help)\n", argv[i]);
      return 2;
    }
    startFile = argv[i];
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
  // A missing or damaged message file is said before the screen is taken.
  if (fresh) error = messageFileProblem(posixFileSystem(), messageFileName());
  Backends devices = error.empty() ? chooseBackends(&error) : Backends{};
  if (!devices.keyboard) {
    std::fprintf(stderr, "plix2: %s\n", error.c_str());
    if (fresh) mapped->remove();
    return 2;
  }
  Machine& m = mapped->machine();
  Pc pc(m, *devices.keyboard, *devices.display, *devices.printer, *devices.clock, *devices.files);
  pc.onResize = fitScreenToTerminal;
  HostFiles files(pc);
  int status = 0;
  std::string kept;
  try {
    if (fresh) {
      startFresh(pc, profile);
      const std::string recoveryFile = startSession(pc, startFile);
      if (!startFile.empty()) loadAtStart(pc, startFile);
      // Said after the load, whose messages would take its place: unsaved
      // changes matter more than a start file that is not there.
      if (!recoveryFile.empty()) {
        showRecoveryNotice(pc, recoveryFile);
        files.noticeUp = true;
      }
      // Where nothing else is to be said at the start: how to begin.
      if (pc.ws.msgNo == 0 && pc.ws.msgText.empty()) pc.ws.msgNo = msg::kStartHint;
      recalcAfterChange(pc, files.recomputer, false);
    } else {
      afterCommand(pc);
      // Load and Arrange ask for it, Configure may change the order or the
      // passes: after them the values are made fresh, and after any other
      // command that wrote to the store.  A command that changed nothing
      // (Save, Print, one given up) leaves the values as fresh as they were.
      if (commandChangedTheSheet(pc)) recalcAfterChange(pc, files.recomputer, false);
    }
    hostLoop(pc, files, !fresh);
  } catch (const RunEnded& end) {
    status = end.status;
    if (end.signal != 0) kept = keepUnsavedChanges(pc);  // a hang-up or termination
  }
  finishRun(m, *devices.display);
  forgetUndo(m);
  mapped->remove();
  if (!kept.empty()) std::fprintf(stderr, "plix2: %s\n", kept.c_str());
  return status;
}

}  // namespace plix
