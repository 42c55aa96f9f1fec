// ui/entry_prompt.h: the prompts of the commands on the entry row, behind the
// command path: the path itself, answers written after it, one-key questions,
// fixed-width answer fields, and messages shown while the command works.
// Built on the screen routines (ui/prtscrn.h) and KEYBOARD (ui/keyboard.h);
// Arrange, Load and Save ask all their questions through these.
//
// Reads:  entryRow, inputCol, pathWord, the key codes, the edit-mode flags.
// Writes: pathDepth, msgNo/msgText (taken when shown), workText, editPos,
//         cmdKey, the output register, the entry and message rows, the cursor.
// On failure: the screen and keyboard routines trap their own errors; these
//         helpers then carry on with whatever key was read last.
#pragma once

#include <string_view>

namespace plix {

struct Pc;

// pathDepth = depth, then the command path on the entry row (POSPARM).
void showPath(Pc& pc, int depth);

// Shows text in the message rows at once, without waiting for a key.
void showNow(Pc& pc, std::string_view text);

// Writes text behind the command path (at inputCol) in the entry colour.
void echoAnswer(Pc& pc, std::string_view text);

// A one-key question: the pending message (msgText or msgNo) is shown, shown
// (perhaps empty) is written behind the path with the cursor on its first
// character, and one key is read, letters in upper case.  Returns the key.
int askOneKey(Pc& pc, std::string_view shown);

// An answer field of width characters behind the path: text, padded with
// blanks or cut to width, is written and edited as a command word
// (editCommandWord) from position cursorPos (1 where it lies outside the
// field).  Returns the key that ended the edit; workText holds the field.
// With replacing, text is a proposed answer that the first character typed
// replaces (editCommandWordReplacing): the file-name and number prompts.
int editAnswer(Pc& pc, std::string_view text, int width, int cursorPos, bool replacing = false);
// The same field edited as a line (editLine) from its first character, so
// that blanks may stand between the letters; the edit-mode flags set before
// the call (digitsOnly, upperCaseKeys) apply.  Returns the key that ended
// the edit; workText holds the field.
int editAnswerLine(Pc& pc, std::string_view text, int width, bool replacing = false);

}  // namespace plix
