// ui/error_routine.h: ERROR, the one error routine of both command programs,
// and `trap`, the one error trap that every public routine runs its body in.
//
// A failure anywhere inside a public routine is a thrown PlixError
// (base/error.h).  The routine's trap catches it, stores the number in
// errCode and the location in errLine, calls ERROR and returns false; the
// routine then returns to its caller at once, leaving its work unfinished.
//
// ERROR turns the known disk errors into messages (msgText or msgNo), shows a
// program-error notice for any other number, and waits for ENTER.
// Reads:  errCode, errLine, debugMode, fileNo, msgFile, keyEnter,
//         messageRow, cursorColor, messageColor and the screen geometry.
// Writes: msgNo, msgText, scrWidth (error 5 at location 31000 only),
//         workText ("B" once ENTER is pressed), the output register, the
//         frozen titles (cleared by CLRTITLE), the message rows; closes fileNo;
//         closes and re-opens the message file for program errors and
//         numbered messages (closing fileNo removes a file that was being
//         written in place of another, dos/dos_replace.h).
// On failure: an error inside ERROR (or inside a routine it calls) is only
//         recorded in errCode/errLine, and ERROR returns at once.  It never
//         calls itself more than one level deep.
#pragma once

#include <utility>

#include "base/error.h"
#include "machine/pc.h"
#include "ui/message_numbers.h"  // the messages ERROR chooses

namespace plix {

// The error routine; call it after storing errCode and errLine (trap does).
void ERROR(Pc& pc);

// errCode = e.code; errLine = e.line as a short decimal number.
void recordError(Pc& pc, const PlixError& e);

// Runs body.  A PlixError thrown inside it is recorded (recordError) and
// handed to ERROR; trap then returns false.  Returns true when body ran to
// its end.  Any other exception (RunEnded, ...) passes through untouched.
template <class F>
bool trap(Pc& pc, F&& body) {
  PlixError caught{};
  try {
    std::forward<F>(body)();
    return true;
  } catch (const PlixError& e) {
    caught = e;
  }
  // ERROR runs outside the handler, so that an error inside it is thrown and
  // trapped afresh rather than inside a live exception.
  recordError(pc, caught);
  ERROR(pc);
  return false;
}

}  // namespace plix
