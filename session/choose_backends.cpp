// session/choose_backends.cpp: chooseBackends and the terminal's two faces.
#include "session/choose_backends.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "posix/clock.h"
#include "posix/key_script.h"
#include "posix/posix_file_system.h"
#include "posix/printer.h"
#include "posix/session_signals.h"
#include "terminal/terminal.h"

namespace plix {
namespace {

// The display of a headless run: shows nothing (the screen can still be
// written out as text at the end).
class HeadlessDisplay : public Display {
 public:
  void present(const Machine&) override {}
};

// The terminal is keyboard and display at once.  The run owns it through its
// keyboard, which Backends destroys last; the display is a view of it.
class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(std::unique_ptr<TerminalBackend> t) : t_(std::move(t)) {}
  bool poll(Machine& m, KeyStroke* key) override { return t_->poll(m, key); }
  bool peek(Machine& m, KeyStroke* key) override { return t_->peek(m, key); }
  bool pollDuringWork(Machine& m, WorkPoll kind, const std::function<bool(KeyStroke)>& wanted,
                      KeyStroke* key) override {
    return t_->pollDuringWork(m, kind, wanted, key);
  }
  void waitForKey(Machine& m) override { t_->waitForKey(m); }
  void keepTypeAhead(Machine& m) override { t_->keepTypeAhead(m); }
  TerminalBackend& terminal() { return *t_; }

 private:
  std::unique_ptr<TerminalBackend> t_;
};

class TerminalDisplay : public Display {
 public:
  explicit TerminalDisplay(TerminalBackend& t) : t_(t) {}
  void present(const Machine& m) override { t_.present(m); }
  void suspend() override { t_.suspend(); }
  void handOff() override { t_.handOff(); }
  bool size(int* cols, int* rows) const override { return t_.size(cols, rows); }
  bool colours() const override { return t_.colours(); }
  bool takeResize() override { return t_.takeResize(); }

 private:
  TerminalBackend& t_;
};

}  // namespace

Backends chooseBackends(std::string* error) {
  Backends b;
  const char* keys = std::getenv("PLIX_KEYS");
  if (sessionSignal() != 0) {
    // The session is ending (the terminal may be gone already): no terminal,
    // and the first wait for a key ends the run.
    b.keyboard = ScriptKeyboard::fromText("", "", error);
    b.display = std::make_unique<HeadlessDisplay>();
  } else if (keys && *keys) {
    b.keyboard = ScriptKeyboard::fromFile(keys, error);
    if (!b.keyboard) return b;
    b.display = std::make_unique<HeadlessDisplay>();
  } else {
    std::unique_ptr<TerminalBackend> t = TerminalBackend::open(error);
    if (!t) return b;
    auto keyboard = std::make_unique<TerminalKeyboard>(std::move(t));
    b.display = std::make_unique<TerminalDisplay>(keyboard->terminal());
    b.keyboard = std::move(keyboard);
  }
  b.printer = printerFromEnvironment();
  b.clock = clockFromEnvironment();
  b.files = &posixFileSystem();
  return b;
}

}  // namespace plix
