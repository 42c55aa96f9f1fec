// files/file_dialog.h: the entry-row prompts Load and Save share: the
// command path, the 14-character file-name field, one-key questions and
// messages shown without waiting.
//
// Reads:  entryRow, entryColor, inputCol, pathWord, the key codes, beep.
// Writes: pathDepth, msgNo/msgText, workText, editPos, cmdKey, the output
//         register, the entry and message rows.
// On failure: the screen and keyboard routines trap their own errors; these
//         helpers then carry on with whatever key was read last.
#pragma once

#include <string>
#include <string_view>

namespace plix {

struct Pc;

inline constexpr int kFileNameField = 14;  // the file-name prompts' field width

// Rings the bell as a refused key does (the characters of beep).
void soundBeep(Pc& pc);

// pathDepth = depth, then the command path on the entry row (POSPARM).
void showPath(Pc& pc, int depth);

// Shows text in the message rows at once, without waiting for a key.
void showNow(Pc& pc, std::string_view text);

// Writes text behind the command path (at inputCol) in the entry colour.
void echoAnswer(Pc& pc, std::string_view text);

// The file-name field on the entry row, behind the path already shown:
// field (padded or cut to 14 characters) is edited with the cursor at
// cursorPos (1-based).  False when the user left with Esc or the back key;
// otherwise *name is the answer without its blanks.
bool askFileName(Pc& pc, std::string_view field, int cursorPos, std::string* name);

// A one-key question: the pending message (msgText or msgNo) is shown, shown
// (perhaps empty) is written behind the path with the cursor on its first
// character, and one key is read in upper case.  Returns the key code.
int askOneKey(Pc& pc, std::string_view shown);

// Shows message n and waits until ENTER is pressed.
void waitForEnterWith(Pc& pc, int msgNo);

}  // namespace plix
