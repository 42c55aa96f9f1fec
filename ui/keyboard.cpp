// ui/keyboard.cpp: KEYBOARD (see keyboard.h).
//
// The entry points are thin traps around the private bodies below; inside the
// module the bodies call each other directly, so one failure abandons the
// whole entry point that the caller made.
#include "ui/keyboard.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "dos/bios.h"
#include "machine/pc.h"
#include "ui/bracket_codes.h"
#include "ui/error_routine.h"
#include "ui/prtscrn.h"
#include "workspace/start_values.h"

namespace plix {
namespace {

// Each queued key is held back this many reads per unit of playbackDelay.
constexpr int kPlaybackPolls = 200;
// More expansions than the table has slots within one read can only be a
// smart key that leads back to itself.
constexpr int kMaxExpansions = kTransSlots;

constexpr int kCtrlA = 1, kCtrlD = 4, kCtrlE = 5, kCtrlF = 6, kCtrlG = 7, kLineFeed = 10,
              kCtrlS = 19, kCtrlV = 22, kCtrlX = 24, kDel = 127;

bool on(const Workspace& ws, int16_t flag) { return isTrue(ws, flag); }
void setOn(Workspace& ws, int16_t& flag) { flag = ws.trueValue; }
void setOff(Workspace& ws, int16_t& flag) { flag = ws.falseValue; }

uint8_t popFront(Text& t) {
  const uint8_t c = t.at(1);
  std::copy(t.bytes + 1, t.bytes + t.len, t.bytes);
  --t.len;
  return c;
}

// Puts text in front of the queue; what no longer fits drops off its end.
void prependQueue(Text& queue, std::string_view text) {
  std::string joined(text);
  joined.append(queue.view());
  queue = joined;
}

// A character 0 at the front of a key stands for an extended key: the next
// queued character completes it.  A 0 with nothing behind it gives no key.
void completeExtended(Workspace& ws) {
  while (ws.cmdKey == 0 && !ws.keyQueue.empty())
    ws.cmdKey = static_cast<int16_t>(256 + popFront(ws.keyQueue));
}

// Replaces cmdKey by the text of its key-translation slot, queueing the rest
// of the text; a text may start with another smart key.  The whole table is
// searched whatever slot 1 holds: freeing one key must not silence the rest.
void applySmartKeys(Pc& pc) {
  Workspace& ws = pc.ws;
  int expansions = 0;
  bool again = true;
  while (again && ws.cmdKey != 0) {
    again = false;
    for (int i = 1; i <= kTransSlots; ++i) {
      if (ws.keyTransCode[i] != ws.cmdKey) continue;
      if (++expansions > kMaxExpansions) {  // a loop: drop it rather than hang
        ws.cmdKey = 0;
        ws.keyQueue.clear();
        return;
      }
      Text text = ws.keyTransText[i];
      expandCodes(pc, text);
      if (text.empty()) {  // a key translated to nothing is swallowed
        ws.cmdKey = 0;
        return;
      }
      ws.cmdKey = text.at(1);
      if (text.size() > 1) {
        prependQueue(ws.keyQueue, text.view().substr(1));
        completeExtended(ws);
        again = true;
      }
      break;  // the first matching slot wins
    }
  }
}

// The editing keys as the prompts know them.
int translated(const Workspace& ws, int k) {
  if (k == kDel) k = ws.keyLeft;
  if (k == ws.keyLeft2) k = ws.keyLeft;
  if (k == kCtrlS) k = ws.keyLeft;
  if (k == kCtrlA) k = ws.keyLeft2;
  if (k == kCtrlF) k = ws.keyRight;
  if (!on(ws, ws.arrowsExit)) {
    if (k == ws.keyLeftArrow) k = ws.keyLeft;
    if (k == ws.keyRightArrow) k = ws.keyRight;
  }
  return k;
}

void translateKey(Workspace& ws) { ws.cmdKey = static_cast<int16_t>(translated(ws, ws.cmdKey)); }

// The key code of a keystroke: the character, 256 + scan code for an
// extended key.
int codeOf(KeyStroke k) { return k.ch == 0 ? 256 + k.scan : k.ch; }

// What readKey makes of a key read into cmdKey: smart keys expanded, the
// editing keys translated (unless rawKeyOnce), the last keys noted.
void finishRead(Pc& pc) {
  Workspace& ws = pc.ws;
  applySmartKeys(pc);
  if (ws.cmdKey == 0) return;
  if (on(ws, ws.rawKeyOnce))
    setOff(ws, ws.rawKeyOnce);
  else
    translateKey(ws);
  ws.previousKey = ws.lastKey;
  ws.lastKey = ws.cmdKey;
}

bool isSmartKey(const Workspace& ws, int code) {
  for (int i = 1; i <= kTransSlots; ++i)
    if (ws.keyTransCode[i] == code) return true;
  return false;
}

bool isInterruptKey(const Workspace& ws, int code) {
  if (code == 0) return false;  // free entries of the table are 0: no key, no match
  for (int i = 1; i <= kInterruptKeys; ++i)
    if (ws.interruptKeys[i] == code) return true;
  return false;
}

// readKey's body.  holdForRedraw: a delayed playback gives no key while
// redrawPending is set.  Only a polling caller honours that: the main
// program redraws between its polls, but nothing would ever clear the flag
// while getKey waits, so getKey does not hold.
void readKeyBody(Pc& pc, bool holdForRedraw) {
  Workspace& ws = pc.ws;
  if (!ws.keyQueue.empty()) {
    if (ws.playbackDelay > 0) {
      ws.cmdKey = 0;
      if (holdForRedraw && ws.redrawPending != 0) return;
      if (ws.playbackCountdown == 0)
        ws.playbackCountdown =
            static_cast<int16_t>(std::min(kPlaybackPolls * ws.playbackDelay, 32767));
      if (ws.playbackCountdown > 1) {
        --ws.playbackCountdown;
        return;
      }
      ws.playbackCountdown = 0;
    }
    ws.cmdKey = popFront(ws.keyQueue);
    completeExtended(ws);
  } else {
    ws.cmdKey = 0;
    int ch = 0, scan = 0;
    biosReadKey(pc, ch, scan);
    if (ch == 255) return;  // nothing typed
    ws.cmdKey = static_cast<int16_t>(ch == 0 ? 256 + scan : ch);
  }
  finishRead(pc);
}

void getKeyBody(Pc& pc) {
  Workspace& ws = pc.ws;
  const bool showOnly = on(ws, ws.showOnly);
  if (!showOnly) ws.cmdKey = 0;
  if (!ws.msgText.empty()) ws.msgNo = 0;
  if (ws.msgNo != 0 || !ws.msgText.empty()) {
    const int16_t row = ws.scrRow, col = ws.scrCol, color = ws.scrColor;
    bool typedAhead = false;
    if (!showOnly) {
      cursorOn(pc);
      readKeyBody(pc, true);
      typedAhead = ws.cmdKey != 0;
    }
    if (typedAhead) {
      // The user is ahead of the prompt: the message waits for the next read.
    } else if (showOnly && !ws.keyQueue.empty()) {
      ws.msgNo = 0;  // during playback a passing message is dropped
      ws.msgText.clear();
    } else {
      showMessage(pc);
      ws.msgNo = 0;
    }
    cursorOn(pc);
    ws.scrRow = row;
    ws.scrCol = col;
    ws.scrColor = color;
    if (ws.editPos == 0) ws.editPos = 1;
    if (row != 0) POSCURSR(pc);
  }
  if (showOnly) {
    setOff(ws, ws.showOnly);
    return;
  }
  while (ws.cmdKey == 0) {
    readKeyBody(pc, false);
    if (ws.cmdKey == 0 && ws.keyQueue.empty()) {
      pc.keyboard.waitForKey(pc.m);
      if (pc.display.takeResize() && pc.onResize) pc.onResize(pc);
    }
  }
  if (on(ws, ws.upperCaseKeys) && ws.cmdKey >= 'a' && ws.cmdKey <= 'z')
    ws.cmdKey = static_cast<int16_t>(ws.cmdKey - 32);
  if (ws.cmdKey == ws.keyAbort2 && !on(ws, ws.doubleAbort)) ws.cmdKey = ws.keyEsc;
}

// --- the line editor ---------------------------------------------------------

// Writes the whole field again and puts the cursor back under editPos.
void redrawField(Pc& pc) {
  Workspace& ws = pc.ws;
  cursorOff(pc);
  ws.scrCol = ws.inputCol;
  ws.prtText = ws.workText;
  printEntry(pc);
  ws.scrCol = static_cast<int16_t>(ws.inputCol + ws.editPos - 1);
  POSCURSR(pc);
  cursorOn(pc);
}

// Shifts the field right from position p: a blank opens at p and the last
// character drops off; the length never changes.
void openBlankAt(Text& field, int p) {
  for (int i = field.size(); i > p; --i) field.put(i, field.at(i - 1));
  field.put(p, ' ');
}

// Removes the character at p; the rest shifts left and a blank fills the end.
void removeAt(Text& field, int p) {
  for (int i = p; i < field.size(); ++i) field.put(i, field.at(i + 1));
  field.put(field.size(), ' ');
}

// The one-edit flags, cleared however the edit ends.
void clearEditFlags(Workspace& ws) {
  setOff(ws, ws.digitsOnly);
  setOff(ws, ws.upperCaseKeys);
  setOff(ws, ws.wordEntry);
  setOff(ws, ws.acceptKeyEnds);
  setOff(ws, ws.oneKeyAnswer);
  setOff(ws, ws.allowControlChars);
  setOff(ws, ws.doubleAbort);
}

void endEdit(Pc& pc, bool keepInsertMode) {
  Workspace& ws = pc.ws;
  if (!keepInsertMode) setOff(ws, ws.insertMode);
  ws.scrCol = ws.inputCol;
  POSCURSR(pc);
  clearEditFlags(ws);
  ws.lastEditPos = ws.editPos;
  ws.editPos = 1;
  ws.msgNo = 0;
}

// F1 shows the prompt's own message again rather than a text shown with it
// (a refusal); true when the key was taken for that.
bool showPromptAgain(Workspace& ws, int key, bool helpKey, int16_t promptMsgNo,
                     const std::string& promptText) {
  if (key != keycode::kF1 || !helpKey || !(promptMsgNo > 1 || !promptText.empty())) return false;
  ws.msgText.clear();
  if (promptMsgNo > 1)
    ws.msgNo = promptMsgNo;
  else
    ws.msgText = promptText;
  return true;
}

// Keys that end the edit as they are; true with *key the key the edit ends
// with.
bool endsEditAsIs(const Workspace& ws, int* key) {
  if (*key == kLineFeed) *key = ws.keyEnter;
  if (*key == ws.keyEnter || *key == ws.keyEsc) return true;
  if (on(ws, ws.arrowsExit) && (*key == ws.keyRightArrow || *key == ws.keyLeftArrow)) return true;
  if (on(ws, ws.acceptKeyEnds) && *key == ws.keyAccept2) {
    *key = ws.keyEnter;
    return true;
  }
  if (*key == ws.keyAbort2 && (!on(ws, ws.doubleAbort) || ws.previousKey == ws.keyAbort2)) {
    *key = ws.keyEsc;
    return true;
  }
  return false;
}

// Turns the control keys of the editor and the arrows into the cursor keys
// they stand for; true when *key is a vertical move that ends this edit.
bool translateCursorKey(Workspace& ws, int* key) {
  switch (*key) {
    case kCtrlD: *key = ws.keyRightArrow; break;
    case kCtrlE: *key = ws.keyUp; break;
    case kCtrlS: *key = ws.keyLeft; break;
    case kCtrlX: *key = ws.keyDown; break;
    case kCtrlA: *key = ws.keyLeft2; break;
    case kCtrlF: *key = ws.keyRight; break;
    default: break;
  }
  if (on(ws, ws.exitOnVertical) &&
      (*key == ws.keyUp || *key == ws.keyDown || *key == ws.keyLeft2 || *key == ws.keyRight)) {
    setOff(ws, ws.exitOnVertical);
    return true;
  }
  if (*key == ws.keyRightArrow)
    *key = ws.keyRight;
  else if (*key == ws.keyLeftArrow)
    *key = ws.keyLeft;
  return false;
}

// What a key leaves the line editor to do next.
enum class EditNext { kReadKey, kEnd, kType };

// The keys that move the cursor or change the field of width w (insert,
// delete, clear to the end); kType when *key is none of them and the cursor
// stands in the field.
EditNext moveOrChangeField(Pc& pc, int w, int* key) {
  Workspace& ws = pc.ws;
  Text& field = ws.workText;
  if (*key == ws.keyLeft || *key == ws.keyLeft2) {
    *key = ws.keyLeft;
    if (ws.editPos <= 1) return EditNext::kEnd;  // the back key: to the previous prompt
    --ws.editPos;
    --ws.scrCol;
    return EditNext::kReadKey;
  }

  if (ws.editPos > w) {  // the cursor stands behind the field
    if (on(ws, ws.autoEnter)) {
      setOff(ws, ws.autoEnter);
      *key = ws.keyEnter;
      return EditNext::kEnd;
    }
    soundBeep(pc);
    return EditNext::kReadKey;
  }

  if (*key == ws.keyRight) {
    if (on(ws, ws.wordEntry) && field.at(ws.editPos) == ' ') return EditNext::kReadKey;
    ws.prtText = std::string(1, static_cast<char>(field.at(ws.editPos)));
    printEntry(pc);  // moves scrCol on by one
    ++ws.editPos;
    ws.scrCol = static_cast<int16_t>(ws.inputCol + ws.editPos - 1);
    return EditNext::kReadKey;
  }
  if (*key == ws.keyInsert || *key == kCtrlV) {
    if (on(ws, ws.insertOneSpace)) {
      openBlankAt(field, ws.editPos);
      redrawField(pc);
    } else {
      ws.insertMode = on(ws, ws.insertMode) ? ws.falseValue : ws.trueValue;
      cursorOn(pc);  // the tall cursor shows insert mode
    }
    return EditNext::kReadKey;
  }
  if (*key == ws.keyDeleteChar || *key == kCtrlG) {
    removeAt(field, ws.editPos);
    redrawField(pc);
    return EditNext::kReadKey;
  }
  if (*key == ws.keyClearToEnd || (on(ws, ws.wordEntry) && *key == ws.keySpace)) {
    for (int i = ws.editPos; i <= w; ++i) field.put(i, ' ');
    redrawField(pc);
    return EditNext::kReadKey;
  }
  return EditNext::kType;
}

// Types key into the field of width w at editPos, or beeps when the field
// refuses it (a refused key leaves *replacing as first).  The first key
// accepted blanks the proposed answer; insert mode opens a blank for it.
// True when the key answers a one-key question, which ends the edit.
bool typeKey(Pc& pc, int w, int key, bool first, bool* replacing, bool* keepInsertMode) {
  Workspace& ws = pc.ws;
  Text& field = ws.workText;
  if (on(ws, ws.digitsOnly) && (key < ws.digit0 || key > ws.digit9)) {
    *replacing = first;  // a refused key decides nothing
    soundBeep(pc);
    return false;
  }
  if ((key < ws.keySpace || key > 126) && !(on(ws, ws.allowControlChars) && key < 256)) {
    *replacing = first;
    soundBeep(pc);
    return false;
  }
  if (first) {
    for (int i = 1; i <= w; ++i) field.put(i, ' ');
    ws.editPos = 1;
    redrawField(pc);
  }
  if (on(ws, ws.insertMode)) {
    openBlankAt(field, ws.editPos);
    redrawField(pc);
  }
  ws.scrCol = static_cast<int16_t>(ws.inputCol + ws.editPos - 1);
  ws.prtText = std::string(1, static_cast<char>(key));
  printEntry(pc);
  field.put(ws.editPos, static_cast<uint8_t>(key));
  ++ws.editPos;
  ws.scrCol = static_cast<int16_t>(ws.inputCol + ws.editPos - 1);
  if (on(ws, ws.oneKeyAnswer) && ws.editPos == 2) {
    if (key == ws.oneKeyC) {
      *keepInsertMode = true;
      return true;
    }
    if (key == ws.oneKeyA || key == ws.oneKeyB || key == ws.charEquals) return true;
  }
  return false;
}

void editLineBody(Pc& pc, bool replacing) {
  Workspace& ws = pc.ws;
  const int w = ws.workText.size();
  // A position outside the field would let a key write past it.
  ws.editPos = static_cast<int16_t>(std::clamp<int>(ws.editPos, 1, w + 1));
  ws.scrCol = static_cast<int16_t>(ws.inputCol + ws.editPos - 1);
  bool keepInsertMode = false;
  int key = 0;
  // The prompt's own message, which F1 shows again (after a message that
  // took its place).  Not in the editors that record control keys (the
  // smart keys), where F1 keeps its meaning there.
  const bool helpKey = !on(ws, ws.allowControlChars);
  const int16_t promptMsgNo = ws.msgNo;
  const std::string promptText = ws.msgText.str();
  for (;;) {
    POSCURSR(pc);
    cursorOn(pc);
    setOn(ws, ws.rawKeyOnce);  // the editor translates the keys itself
    getKeyBody(pc);
    key = ws.cmdKey;
    if (showPromptAgain(ws, key, helpKey, promptMsgNo, promptText)) continue;
    if (endsEditAsIs(ws, &key)) break;
    if (translateCursorKey(ws, &key)) break;

    // The first key decides whether the proposed answer is kept: a
    // character accepted below replaces it, any other key keeps it.
    const bool first = replacing;
    replacing = false;

    const EditNext next = moveOrChangeField(pc, w, &key);
    if (next == EditNext::kEnd) break;
    if (next == EditNext::kReadKey) continue;
    if (typeKey(pc, w, key, first, &replacing, &keepInsertMode)) break;
  }
  ws.cmdKey = static_cast<int16_t>(key);
  endEdit(pc, keepInsertMode);
}

// Runs an edit under the trap; an edit abandoned by a failure still leaves
// the one-edit flags clear and editPos at 1.
void trappedEdit(Pc& pc, bool replacing = false) {
  if (!trap(pc, [&] { editLineBody(pc, replacing); })) {
    clearEditFlags(pc.ws);
    pc.ws.editPos = 1;
  }
}

}  // namespace

void soundBeep(Pc& pc) {
  for (uint8_t c : pc.ws.beep.view())
    if (c == 7) biosBell(pc);
}

void readKey(Pc& pc) {
  trap(pc, [&] { readKeyBody(pc, true); });
}

void getKey(Pc& pc) {
  trap(pc, [&] { getKeyBody(pc); });
}

void getKeyUpper(Pc& pc) {
  Workspace& ws = pc.ws;
  const int16_t before = ws.upperCaseKeys;
  setOn(ws, ws.upperCaseKeys);
  getKey(pc);
  ws.upperCaseKeys = before;
}

void editLine(Pc& pc) { trappedEdit(pc); }

void editWord(Pc& pc) {
  setOn(pc.ws, pc.ws.wordEntry);
  setOn(pc.ws, pc.ws.upperCaseKeys);
  trappedEdit(pc);
}

void editCommandWord(Pc& pc) {
  setOn(pc.ws, pc.ws.acceptKeyEnds);
  setOn(pc.ws, pc.ws.wordEntry);
  setOn(pc.ws, pc.ws.upperCaseKeys);
  trappedEdit(pc);
}

void editLineReplacing(Pc& pc) { trappedEdit(pc, true); }

void editCommandWordReplacing(Pc& pc) {
  setOn(pc.ws, pc.ws.acceptKeyEnds);
  setOn(pc.ws, pc.ws.wordEntry);
  setOn(pc.ws, pc.ws.upperCaseKeys);
  trappedEdit(pc, true);
}

void pollInterruptKey(Pc& pc) {
  trap(pc, [&] {
    Workspace& ws = pc.ws;
    if (on(ws, ws.redrawInterrupted) || ws.cmdKey != 0) return;
    if (!ws.keyQueue.empty()) {
      // Smart-key playback: the queued key is read as at a prompt.
      readKeyBody(pc, true);
      if (ws.cmdKey == kDel) ws.cmdKey = ws.keyLeft;
      if (isInterruptKey(ws, ws.cmdKey)) setOn(ws, ws.redrawInterrupted);
      return;
    }
    // A key typed is taken only when it cuts the redraw short; any other
    // stays first in line for the next read.  A smart key is expanded there.
    const auto cuts = [&](KeyStroke k) {
      const int code = codeOf(k);
      if (isSmartKey(ws, code)) return false;
      const int shown = on(ws, ws.rawKeyOnce) ? code : translated(ws, code);
      return isInterruptKey(ws, shown == kDel ? ws.keyLeft : shown);
    };
    KeyStroke k;
    if (!pc.keyboard.pollDuringWork(pc.m, WorkPoll::kInterrupt, cuts, &k)) return;
    ws.cmdKey = static_cast<int16_t>(codeOf(k));
    finishRead(pc);
    if (ws.cmdKey == kDel) ws.cmdKey = ws.keyLeft;
    setOn(ws, ws.redrawInterrupted);
  });
}

bool pollStopKey(Pc& pc) {
  Workspace& ws = pc.ws;
  const auto stops = [&](KeyStroke k) {
    const int code = codeOf(k);
    return code == ws.keyEsc || code == ws.keyAbort2;
  };
  KeyStroke k;
  return pc.keyboard.pollDuringWork(pc.m, WorkPoll::kStop, stops, &k);
}

}  // namespace plix
