// prseq/prseq.cpp: the editing loop and saving of the printer-code utility.
#include "prseq/prseq.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "base/error.h"
#include "dos/bios.h"
#include "posix/exec_path.h"
#include "prseq/com_file.h"
#include "prseq/prseq_screen.h"

namespace plix {
namespace {

// Scan codes of the extended keys the loop knows.
constexpr uint8_t kScanF1 = 59, kScanF9 = 67, kScanF10 = 68;
constexpr uint8_t kScanHome = 71, kScanUp = 72, kScanLeft = 75, kScanRight = 77;
constexpr uint8_t kScanEnd = 79, kScanDown = 80, kScanIns = 82, kScanDel = 83;
constexpr uint8_t kCharBackspace = 8, kCharEnter = 13;
constexpr int kShortScreenLines = 24;  // the common terminal's height

// The Alt-key table: the extended scan code that enters control code i.
constexpr uint8_t kAltScan[32] = {
    129,                                                     // Alt+0
    30,  48,  46,  32,  18, 33, 34, 35, 23, 36, 37, 38, 50,  // Alt+A .. Alt+M
    49,  24,  25,  16,  19, 31, 20, 22, 47, 17, 45, 21, 44,  // Alt+N .. Alt+Z
    126, 127, 128, 130, 131};                                // Alt+7 8 9 - =

constexpr std::string_view kNameCharacters =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-$%:\\";

constexpr std::string_view kEmptyListNotice = "Nothing saved: the code list is empty.";

struct Editor {
  std::string text[4];         // text[1..3]: the fields
  int field = kPathField;      // the current field
  int col = kFieldTextColumn;  // the cursor column; col - 24 characters lie before it
  bool insert = false;         // insert (true) or replace typed characters
  bool noticeShown = false;    // a notice on line 24 waits to be cleared by the next key
};

enum class Step { kGoOn, kQuit };

std::string& current(Editor& e) { return e.text[e.field]; }

int textEnd(const Editor& e) { return kFieldTextColumn + static_cast<int>(e.text[e.field].size()); }

// Fields 3 and 2 plainly, then field 1 as the current one, cursor before its
// first character.
void drawFieldsFromTop(Pc& pc, Editor& e) {
  drawField(pc, kCodeField, e.text[kCodeField], false);
  drawField(pc, kNameField, e.text[kNameField], false);
  e.field = kPathField;
  drawField(pc, kPathField, e.text[kPathField], true);
  e.col = kFieldTextColumn;
}

void startScreen(Pc& pc, Editor& e) {
  drawPrseqScreen(pc);
  for (int f = 1; f <= 3; ++f) e.text[f].clear();
  e.insert = false;
  drawFieldsFromTop(pc, e);
}

// Drops characters beyond the field's maximum (an insertion at the maximum
// pushes the last one out) and keeps the cursor within the text.
void enforceLength(Editor& e) {
  std::string& t = current(e);
  while (static_cast<int>(t.size()) > fieldMaxLength(e.field)) {
    t.pop_back();
    --e.col;
  }
  e.col = std::clamp(e.col, kFieldTextColumn, textEnd(e));
}

void moveTo(Pc& pc, Editor& e, int field) {
  drawField(pc, e.field, current(e), false);
  e.field = field;
  drawField(pc, e.field, current(e), true);
  e.col = kFieldTextColumn;
}

// An accepted character: inserted before the cursor, or replacing the one
// under it (appended at the end of the text); the cursor moves one right.
void enter(Editor& e, char c) {
  std::string& t = current(e);
  const size_t at = std::min(static_cast<size_t>(e.col - kFieldTextColumn), t.size());
  if (e.insert || at == t.size())
    t.insert(at, 1, c);
  else
    t[at] = c;
  ++e.col;
}

int altCode(uint8_t scan) {
  for (int code = 0; code < 32; ++code)
    if (kAltScan[code] == scan) return code;
  return -1;
}

// What a save did.
enum class Saved {
  kNothing,  // no name: nothing is written, nothing said
  kWritten,  // the file is written; the notice names it and its size
  kRefused,  // nothing written (no codes, or the file could not be made);
             // the notice says why, and the fields stay for a correction
};

// Saving, for F9 and F10.  *notice receives the line to show on the notice
// line (empty for none).
Saved save(Pc& pc, Editor& e, std::string* notice) {
  notice->clear();
  std::string& name = e.text[kNameField];
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  std::string& path = e.text[kPathField];
  std::string folder = path;
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  // The field keeps the "\" where it fits in its 55 characters.
  path = folder.substr(0, static_cast<size_t>(fieldMaxLength(kPathField)));
  if (name.empty()) return Saved::kNothing;  // nothing is written
  const std::string& codes = e.text[kCodeField];
  if (codes.empty()) {
    // A count of 0 would make the program's loop send 65536 bytes.
    *notice = kEmptyListNotice;
    return Saved::kRefused;
  }
  const std::string file = folder + name + ".com";
  try {
    writeComFile(pc, file, codes);
  } catch (const PlixError& failure) {
    // The utility's own report of a file it cannot make: what was typed
    // stays, so that the path can be corrected and the save tried again.
    *notice = "Not saved: " + file + ": " + std::string(errorText(failure.code)) + " (error " +
              std::to_string(failure.code) + ").";
    return Saved::kRefused;
  }
  *notice = "Saved " + file + ": " + std::to_string(kSkeletonBytes + codes.size()) + " bytes.";
  return Saved::kWritten;
}

void showSaveNotice(Pc& pc, Editor& e, const std::string& notice) {
  if (notice.empty()) return;
  showNotice(pc, notice);
  e.noticeShown = true;
}

Step act(Pc& pc, Editor& e, KeyStroke k) {
  const bool ext = k.ch == 0;
  if (ext && k.scan == kScanUp) {
    moveTo(pc, e, e.field == 1 ? 3 : e.field - 1);
    return Step::kGoOn;
  }
  if ((ext && k.scan == kScanDown) || k.ch == kCharEnter) {
    moveTo(pc, e, e.field == 3 ? 1 : e.field + 1);
    return Step::kGoOn;
  }
  if (k.ch == kCharBackspace && e.col > kFieldTextColumn) {
    current(e).erase(static_cast<size_t>(e.col - kFieldTextColumn - 1), 1);
    --e.col;
    return Step::kGoOn;
  }
  if (ext && k.scan == kScanLeft && e.col > kFieldTextColumn) {
    --e.col;
    return Step::kGoOn;
  }
  if (ext && k.scan == kScanRight && e.col < textEnd(e)) {
    ++e.col;
    return Step::kGoOn;
  }
  if (ext && k.scan == kScanHome) {
    e.col = kFieldTextColumn;
    return Step::kGoOn;
  }
  if (ext && k.scan == kScanEnd) {
    e.col = textEnd(e);
    return Step::kGoOn;
  }
  if (ext && k.scan == kScanDel) {
    if (e.col < textEnd(e)) current(e).erase(static_cast<size_t>(e.col - kFieldTextColumn), 1);
    return Step::kGoOn;
  }
  if (ext && k.scan == kScanIns) {
    e.insert = !e.insert;
    return Step::kGoOn;
  }
  if (ext && k.scan == kScanF9) {
    std::string notice;
    if (save(pc, e, &notice) != Saved::kRefused) {
      startScreen(pc, e);
    } else {
      drawFieldsFromTop(pc, e);
    }
    showSaveNotice(pc, e, notice);
    return Step::kGoOn;
  }
  if (ext && k.scan == kScanF10) {
    std::string notice;
    save(pc, e, &notice);
    drawFieldsFromTop(pc, e);
    showSaveNotice(pc, e, notice);
    return Step::kGoOn;
  }
  if (ext && k.scan == kScanF1) return Step::kQuit;

  // Any other key: a character for the current field, or nothing.
  if (e.field != kCodeField) {
    if (!ext && kNameCharacters.find(static_cast<char>(k.ch)) != std::string_view::npos)
      enter(e, static_cast<char>(k.ch));
  } else if (!ext) {
    enter(e, static_cast<char>(k.ch));  // any character, 128..255 included
  } else if (const int code = altCode(k.scan); code >= 0) {
    enter(e, static_cast<char>(code));
  }
  return Step::kGoOn;
}

// The screen's last line is always blank: on a terminal of 24 lines the
// screen is 24 lines high, so that nothing is cut and no "enlarge it" note
// covers the notice line.  From 25 lines on it is the 25-line screen.
void fitToTerminal(Pc& pc) {
  int cols = 0, rows = 0;
  if (pc.display.size(&cols, &rows) && rows == kShortScreenLines)
    pc.ws.screenLines = kShortScreenLines;
}

KeyStroke readKey(Pc& pc) {
  KeyStroke k;
  for (;;) {
    pc.keyboard.waitForKey(pc.m);
    if (pc.keyboard.poll(pc.m, &k)) return k;
  }
}

std::string report(const PlixError& failure) {
  return std::string(errorText(failure.code)) + " (error " + std::to_string(failure.code) + ")";
}

}  // namespace

PrseqEnd PRSEQ(Pc& pc) {
  Editor e;
  try {
    biosSetVideoMode(pc, 3);
    fitToTerminal(pc);
    startScreen(pc, e);
    for (;;) {
      enforceLength(e);
      hideCursor(pc);
      drawFieldText(pc, e.field, current(e), true);
      showFieldCursor(pc, e.field, e.col, e.insert);
      const KeyStroke k = readKey(pc);
      if (e.noticeShown) {
        showNotice(pc, "");
        e.noticeShown = false;
      }
      if (act(pc, e, k) == Step::kQuit) return {0, {}, true};
    }
  } catch (const PlixError& failure) {
    // The run-time's error report: PRSEQ ends here, there is no retry.
    return {1, report(failure), false};
  }
}

int leavePrseq(const PrseqEnd& end, std::ostream& err) {
  if (!end.report.empty()) err << "prseq: " << end.report << '\n';
  if (!end.toHomeback) return end.status;
  const std::string program = findOnSearchPath("homeback");
  if (program.empty()) return end.status;  // no menu program: PRSEQ simply ends
  err.flush();
  const std::string why = execProgram(program, "homeback");
  err << "prseq: cannot start homeback (" << program << "): " << why << '\n';
  return 1;
}

}  // namespace plix
