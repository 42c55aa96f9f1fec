// ui/keyboard.h: KEYBOARD, the one reader of keys for every prompt, menu and
// text entry: BIOS keystrokes and smart-key playback become one key code,
// the pending message is shown before a wait, and fixed-width fields are
// edited on the screen.
//
// Key codes: 0 no key; 1..255 a character; 256 + scan code an extended key.
// The key-code members (keyEnter, keyEsc, keyLeft, ...) are the main
// program's; this module only compares against them.
//
// Reads:  the key codes, keySpace, digit0, digit9, oneKeyA/B/C, charEquals,
//         keyTransCode/keyTransText, playbackDelay, redrawPending, arrowsExit,
//         interruptKeys, beep, entryColor, inputCol, the edit-mode flags.
// Writes: cmdKey, lastKey, previousKey, keyQueue, playbackCountdown,
//         rawKeyOnce, workText (its characters, never its length), editPos,
//         lastEditPos, insertMode, msgNo/msgText (taken when shown), showOnly,
//         redrawInterrupted, the output register (scrRow/scrCol/scrColor/
//         prtText) and the cursor.
// On failure: each entry point traps the error (errCode/errLine, ERROR) and
//         returns at once.  An edit abandoned that way still clears its
//         one-edit flags and sets editPos to 1, so they never leak into the
//         next prompt; cmdKey holds whatever key was read last.
//
// Every entry point may block only in getKey (and the editors built on it):
// it waits on the keyboard device when no key and no queued key is there; a
// used-up key script ends the run there (RunEnded, not trapped).  When the
// terminal changes its size during that wait, the program's pc.onResize draws
// the screen anew, and the wait goes on.
#pragma once

namespace plix {

struct Pc;

// Non-blocking read: cmdKey = the next key, or 0.  Queued keys (smart-key
// playback) come first, held back 200 x playbackDelay calls each when
// playbackDelay > 0 (and not at all while redrawPending is set).  A key found
// in the key translation table is replaced by its text (bracket codes
// expanded); then the editing keys are translated unless rawKeyOnce is set
// (which this read clears).  A key read updates previousKey and lastKey.
void readKey(Pc& pc);

// Shows the pending message (msgNo or msgText), then waits for a key into
// cmdKey.  A key already typed when a message is pending is returned without
// drawing the message, which stays pending.  With showOnly set it only shows
// the message (dropped instead while keys are queued), clears showOnly and
// returns without a key.  With upperCaseKeys, letters come upper-cased;
// keyAbort2 comes as keyEsc unless doubleAbort is set.
void getKey(Pc& pc);

// getKey with upperCaseKeys set for this one read.
void getKeyUpper(Pc& pc);

// Edits workText (its length is the field width) at scrRow, inputCol.  Returns
// the ending key in cmdKey: keyEnter, keyEsc, keyLeft (the back key, also
// from the first position), the arrows with arrowsExit, keyUp/keyDown/
// keyLeft2/keyRight with exitOnVertical, a one-key answer's character.
// Afterwards editPos = 1, lastEditPos = where the edit stopped, msgNo = 0 and
// the one-edit flags are clear (autoEnter and exitOnVertical only when they
// fired; arrowsExit never).
// REQUIRES: scrRow is the row of the field.
void editLine(Pc& pc);

// editLine with wordEntry and upperCaseKeys set.
void editWord(Pc& pc);

// editLine with acceptKeyEnds, wordEntry and upperCaseKeys set.
void editCommandWord(Pc& pc);

// editLine and editCommandWord for a field that proposes an answer (a file
// name, a number): a character typed before any editing key replaces the
// whole field, as it would in a dialog of today; an editing key first (an
// arrow, Del, Ins, the clear keys) keeps the answer for editing.
void editLineReplacing(Pc& pc);
void editCommandWordReplacing(Pc& pc);

// A refused key: the output of the beep text rings the bell (once for each
// character 7 in it; its characters never reach the screen).
void soundBeep(Pc& pc);

// For the sheet redraw: when redrawInterrupted is not yet set and cmdKey is
// 0, looks at the next key (code 127 as keyLeft): when it is one of
// interruptKeys(1..17) it is read (readKey) into cmdKey and
// redrawInterrupted is set; any other key stays waiting for the next read.
// A key of the smart-key playback is read as it comes, and stays in cmdKey.
// A key script never cuts a redraw short (its keys are typed at the waits).
void pollInterruptKey(Pc& pc);

// A look at the keyboard while a command works (Load, Print, a
// recomputation): true when Esc or keyAbort2 was typed; that key is taken.
// Every other key stays waiting, in order, for the next prompt (a key script
// is looked at only as far as its next key).
bool pollStopKey(Pc& pc);

}  // namespace plix
