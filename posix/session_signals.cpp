// posix/session_signals.cpp: noting the signals that end a session,
// ignoring SIGXFSZ.
#include "posix/session_signals.h"

#include <signal.h>

#include "devices/devices.h"

namespace plix {
namespace {

// The signal noted; written only by the handler (and read anywhere).
volatile sig_atomic_t noted = 0;

void noteSignal(int sig) {
  if (noted == 0) noted = sig;
}

// The signals by which a session is ended from outside.
constexpr int kSessionSignals[] = {SIGHUP,  SIGTERM, SIGINT,  SIGQUIT,   SIGUSR1,
                                   SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF};

sigset_t sessionSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kSessionSignals) sigaddset(&set, sig);
  return set;
}

}  // namespace

void ignoreFileSizeSignal() {
  struct sigaction sa = {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGXFSZ, &sa, nullptr);
}

void watchSessionSignals() {
  ignoreFileSizeSignal();
  struct sigaction sa = {};
  sa.sa_handler = noteSignal;
  sigemptyset(&sa.sa_mask);
  // Restarted calls: a write to a pipe is never cut short by the signal; the
  // keyboard waits look at the note at least every tenth of a second.
  sa.sa_flags = SA_RESTART;
  for (int sig : kSessionSignals) sigaction(sig, &sa, nullptr);
  const sigset_t set = sessionSet();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);  // one held across the exec arrives now
}

int sessionSignal() { return noted; }

void endRunIfSignalled() {
  const int sig = noted;
  if (sig != 0) throw RunEnded{128 + sig, sig};
}

SignalsHeldForExec::SignalsHeldForExec() {
  const sigset_t set = sessionSet();
  sigprocmask(SIG_BLOCK, &set, &old_);
  // Pending again, for the next program to note when it unblocks it.
  if (noted != 0) raise(noted);
}

SignalsHeldForExec::~SignalsHeldForExec() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

}  // namespace plix
