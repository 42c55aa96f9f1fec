// posix/session_signals.h: the signals that end a session, and the one
// that must never end a program.
//
// SIGXFSZ is ignored by every program, so that a write beyond the file-size
// limit (ulimit -f) fails with EFBIG, which the DOS file layer reports as a
// full disk, instead of killing the program half-way through a file.
//
// The signals by which a session is ended from outside end it cleanly:
// SIGHUP (the terminal went away), SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2,
// SIGALRM, SIGXCPU, SIGVTALRM and SIGPROF (the "session signals" below).
// The faults (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) are not among them:
// a program that faults only gives the terminal back.  SIGPIPE stays
// ignored where a writer ignores it.  The handler only notes the signal; the program acts on it
// where it waits for a key (the keyboard backends call endRunIfSignalled), by ending the run with
// RunEnded{128 + signal, signal}: the host then keeps unsaved changes and
// removes the machine, a command program hands back to the host first.
//
// A hand-over keeps the session signals blocked across the exec
// (SignalsHeldForExec), and a signal already noted is raised again there, so
// that it is pending when the next program unblocks them in
// watchSessionSignals: no signal is lost between two programs.
//
// The note is the one process-wide state here: a signal handler can reach
// nothing else.
#pragma once

#include <signal.h>

namespace plix {

// Ignores SIGXFSZ.  For programs that wait for no key (plixtool, msgbuild).
void ignoreFileSizeSignal();

// ignoreFileSizeSignal, and the session signals noted and unblocked (a signal
// held by the hand-over that started this program is noted now).  For the
// programs that wait for keys: plix2, plix3, plix4, prseq.
void watchSessionSignals();

// The session signal noted, 0 when none.
int sessionSignal();

// Throws RunEnded{128 + signal, signal} when a session signal was noted.
void endRunIfSignalled();

// For the life of the object (from just before an exec until it fails),
// the session signals are blocked, and a signal already noted is pending
// again for the next program.  When the exec fails the object goes, the
// signals are unblocked and the pending one is noted again.
class SignalsHeldForExec {
 public:
  SignalsHeldForExec();
  ~SignalsHeldForExec();
  SignalsHeldForExec(const SignalsHeldForExec&) = delete;
  SignalsHeldForExec& operator=(const SignalsHeldForExec&) = delete;

 private:
  sigset_t old_;  // the mask before
};

}  // namespace plix
