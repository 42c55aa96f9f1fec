// ui/message_rows.h: showMessage, the display of the pending message in the
// two message rows.  Part of the screen routines; include ui/prtscrn.h to
// use it.
//
// The pending message is msgText (a text; a leading "*" highlights it; a line
// feed starts its second row; each row is cut to 75 characters) or,
// when msgText is empty, msgNo: 0 none, 1 clear the rows, n >= 2 message n of
// the message file (open on msgFile, 80-byte records; ui/message_file.h gives
// the record layout).  Screens of 79 columns or more show records 3n-5 and,
// when its flag is "+", 3n-4; narrower screens show the two halves of record
// 3n-3.  Text starts at column 6; a "*" line is shown in cursorColor, other
// lines in messageColor.
//
// A message file that is not open (it vanished while the program ran and the
// error routine could not open it again) raises no error: the message is
// shown as its number.
//
// Reads:  msgText, msgNo, msgFile, scrWidth, messageRow, messageColor,
//         cursorColor.
// Writes: msgNo (0), msgText (emptied when taken), the output register, the
//         message rows; the cursor is left hidden.
// On failure: the error is trapped (ui/error_routine.h); the rows may be
//         half written.
#pragma once

#include <string>
#include <string_view>

namespace plix {

struct Pc;

// Shows the pending message and returns at once (no key is read).
void showMessage(Pc& pc);

// The line shown for message n when the message file is not open.
std::string missingMessageText(int n);

// The first line of message n as the screen's width shows it, with its "#"
// replaced by number, as a direct message for msgText (a leading "*" when
// the line is highlighted).  For one-line messages that carry a count or a
// limit.  The message file not open: missingMessageText(n).
std::string messageWithNumber(Pc& pc, int n, long number);
// The same with text in place of the "#".
std::string messageWithText(Pc& pc, int n, std::string_view text);

}  // namespace plix
