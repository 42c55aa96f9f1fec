// files/file_dialog.h: the file-name prompt Load and Save share (the
// 14-character field with its defaults, a bare drive listing that drive's
// directory) and the wait for ENTER under a message.  The other prompts of
// both commands are those of ui/entry_prompt.h.
//
// Reads:  entryRow, entryColor, inputCol, defaultDrive, defaultExt, the key
//         codes, msgFile and scrWidth (a message with a count).
// Writes: msgNo/msgText, workText, editPos, cmdKey, the output register, the
//         entry and message rows; DISKDIR's screen for a bare drive.
// On failure: the screen and keyboard routines trap their own errors; these
//         helpers then carry on with whatever key was read last.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace plix {

struct Pc;

inline constexpr int kFileNameField = 14;  // the file-name prompts' field width

enum class FileNameAnswer {
  kName,    // a file name: *name is complete (the default extension added)
  kListed,  // a bare drive ("B:"): its directory was listed; ask again
  kLeft,    // Esc or the back key
};

// The file-name field on the entry row, its message pending and the path
// already shown: field is offered for editing, or, when it is empty, the
// default drive's prefix with the cursor behind it.  *typed is the answer as
// typed, without its blanks (kName and kListed).
FileNameAnswer askFileName(Pc& pc, std::string_view field, std::string* typed, std::string* name);

// Shows message n and waits until ENTER is pressed.
void waitForEnterWith(Pc& pc, int msgNo);
// The same for a message that holds a count: its first line, with the "#"
// in it replaced by the count.
void waitForEnterWithCount(Pc& pc, int msgNo, long count);
// The same for a text made of messages (msgText: a line feed starts its
// second row).
void waitForEnterWithText(Pc& pc, std::string_view text);

// The confirmation of a file written, "Saved BUDGET.CAL", for msgText: the
// main program shows it when the command is over, and it waits for no key.
// Empty when the message file cannot be read.
std::string savedNotice(Pc& pc, std::string_view name);

// The first line of message msgNo as the message rows show it on this
// screen (a leading "*" when it is highlighted), each "#" in it replaced by
// the next of the numbers in turn.  Raises the platform's errors.
std::string messageLineWith(Pc& pc, int msgNo, std::initializer_list<long> numbers = {});
// The first line of message n as the message rows show it, every "#" in it
// replaced by name: a text for msgText.
std::string messageWithName(Pc& pc, int msgNo, std::string_view name);

}  // namespace plix
