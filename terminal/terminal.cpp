// terminal/terminal.cpp: the ncurses backend.
#include "terminal/terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dos/bios.h"
#include "machine/machine.h"
#include "machine/type_ahead.h"
#include "posix/key_script.h"
#include "posix/session_signals.h"

namespace plix {
namespace {

using SteadyClock = std::chrono::steady_clock;

// How often a busy program that only polls the keyboard gets its screen shown.
constexpr auto kPollRepaint = std::chrono::milliseconds(100);

// The PC's colours 0..15 in the xterm 256-colour palette (closest to the
// CGA's RGB values, brown included), in the 16 ANSI colours, and the low
// eight in the 8 ANSI colours (bright is then A_BOLD).
constexpr short k256[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                            240, 63, 83, 87, 203, 207, 227, 231};
constexpr short kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Brightness (0..255) of the PC's colours, for the monochrome modes.
constexpr int kLuma[16] = {0, 19, 100, 119, 51, 70, 93, 170, 85, 104, 185, 204, 136, 155, 236, 255};

// Cursor shapes.
constexpr int kHidden = 0, kNormal = 1, kTall = 2;

const char* stringCap(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  return (s == nullptr || s == reinterpret_cast<char*>(-1)) ? nullptr : s;
}

// The terminal as the session found it, for every way out of the session.
// A fatal signal's handler can reach no object, so this is the backend's one
// process-wide state; it is written before the handlers are installed and
// only read after.
struct ShellTerminal {
  bool known = false;
  termios modes{};       // the modes of the shell the session started from
  char reset[512] = {};  // what gives the screen back (attributes, cursor, keypad)
  size_t resetLength = 0;
};
ShellTerminal shellTerminal;

// The session's programs pass the shell's modes on in this variable: the
// next program finds the terminal in the session's own modes, which are not
// the ones to give back at the end.
constexpr const char* kShellModesVariable = "PLIX_SHELL_MODES";

std::string hexOf(const void* p, size_t n) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = static_cast<const uint8_t*>(p)[i];
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

bool bytesOfHex(std::string_view hex, void* p, size_t n) {
  if (hex.size() != 2 * n) return false;
  const auto digit = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  for (size_t i = 0; i < n; ++i) {
    const int hi = digit(hex[2 * i]), lo = digit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    static_cast<uint8_t*>(p)[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return true;
}

// The shell's modes: those the program before this one in the session
// passed on, else the terminal's own (this program starts the session), which
// are then passed on.
void learnShellModes() {
  const char* inSession = std::getenv("PLIX_MACHINE");
  const char* passed = std::getenv(kShellModesVariable);
  termios modes{};
  if (inSession && *inSession && passed && bytesOfHex(passed, &modes, sizeof modes)) {
    shellTerminal.modes = modes;
    shellTerminal.known = true;
    return;
  }
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  shellTerminal.modes = modes;
  shellTerminal.known = true;
  setenv(kShellModesVariable, hexOf(&modes, sizeof modes).c_str(), 1);
}

// The bytes that end the screen's attributes, show the cursor, end the
// keypad's application mode and leave the alternate screen (or go to the
// last row where there is none), made while the terminal's description is
// at hand, for the signal handler to write.
void prepareReset() {
  std::string reset;
  for (const char* cap : {"sgr0", "cnorm", "rmkx", "Se"}) {
    if (const char* s = stringCap(cap)) reset += s;
  }
  if (const char* rmcup = stringCap("rmcup")) {
    reset += rmcup;
  } else if (const char* cup = stringCap("cup")) {
    reset += tiparm(cup, LINES > 0 ? LINES - 1 : 0, 0);
    reset += "\r\n";
  }
  if (reset.size() > sizeof shellTerminal.reset) reset.clear();
  std::memcpy(shellTerminal.reset, reset.data(), reset.size());
  shellTerminal.resetLength = reset.size();
}

void restoreShellModes() {
  if (shellTerminal.known) tcsetattr(STDIN_FILENO, TCSADRAIN, &shellTerminal.modes);
}

// Gives the terminal back to the shell, as the session found it.  Called on
// every way out of a program but the hand-over to the next.
void restoreTerminal() {
  if (stdscr == nullptr || isendwin()) return;
  if (const char* se = stringCap("Se")) putp(se);
  curs_set(1);
  endwin();
  std::fflush(stdout);
  restoreShellModes();
}

// Only async-signal-safe calls: the reset bytes written, the shell's modes
// set, and the signal raised again with its default action.
void onFatalSignal(int sig) {
  if (shellTerminal.resetLength > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, shellTerminal.reset, shellTerminal.resetLength);
    (void)written;
  }
  if (shellTerminal.known) tcsetattr(STDIN_FILENO, TCSANOW, &shellTerminal.modes);
  signal(sig, SIG_DFL);
  raise(sig);
}

void installRestorers() {
  // SIGHUP, SIGTERM, SIGINT, SIGQUIT and the other signals from outside end
  // a session cleanly (posix/session_signals.h): only the faults are here.
  static const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
  for (int sig : kSignals) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(sig, &sa, nullptr);
  }
  std::atexit(restoreTerminal);
}

// Selects a UTF-8 character type so that ncursesw writes Unicode; only the
// character type, so that number formatting stays in the "C" locale.
bool chooseUtf8() {
  const char* got = std::setlocale(LC_CTYPE, "");
  if (got && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return true;
  got = std::setlocale(LC_CTYPE, "C.UTF-8");
  return got && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// Extended keys the terminal may report by name, with their PC scan codes.
struct NamedExtended {
  const char* cap;
  uint8_t scan;
};
constexpr NamedExtended kNamedKeys[] = {
    {"kLFT5", 115}, {"kRIT5", 116}, {"kEND5", 117}, {"kNXT5", 118}, {"kHOM5", 119},
    {"kPRV5", 132}, {"kUP5", 141},  {"kDN5", 145},  {"kIC5", 146},  {"kDC5", 147},
    {"kUP3", 152},  {"kLFT3", 155}, {"kRIT3", 157}, {"kDN3", 160},  {"kHOM3", 151},
    {"kEND3", 159}, {"kPRV3", 153}, {"kNXT3", 161}, {"kIC3", 162},  {"kDC3", 163},
};

// The PC scan code of a curses key code; 0 when it has none.
uint8_t scanOfKeyCode(int code) {
  switch (code) {
    case KEY_UP: return 72;
    case KEY_DOWN: return 80;
    case KEY_LEFT: return 75;
    case KEY_RIGHT: return 77;
    case KEY_HOME:
    case KEY_FIND:
    case KEY_A1: return 71;
    case KEY_END:
    case KEY_SELECT:
    case KEY_C1: return 79;
    case KEY_PPAGE:
    case KEY_A3: return 73;
    case KEY_NPAGE:
    case KEY_C3: return 81;
    case KEY_IC: return 82;
    case KEY_DC: return 83;
    case KEY_B2: return 76;
    case KEY_BTAB: return 15;
    default: break;
  }
  if (code >= KEY_F(1) && code <= KEY_F(60)) {
    const int n = code - KEY_F(0);
    // xterm's numbering: F13-F24 Shift, F25-F36 Ctrl, F49-F60 Alt.
    static const uint8_t kF11[2] = {133, 134};
    if (n <= 10) return static_cast<uint8_t>(58 + n);
    if (n <= 12) return kF11[n - 11];
    if (n >= 13 && n <= 22) return static_cast<uint8_t>(84 + n - 13);   // Shift+F1..F10
    if (n >= 25 && n <= 34) return static_cast<uint8_t>(94 + n - 25);   // Ctrl+F1..F10
    if (n >= 49 && n <= 58) return static_cast<uint8_t>(104 + n - 49);  // Alt+F1..F10
  }
  return 0;
}

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::open(std::string* error) {
  std::unique_ptr<TerminalBackend> t(new TerminalBackend());
  if (!t->start(error)) return nullptr;
  return t;
}

bool TerminalBackend::start(std::string* error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    *error =
        "standard input and output are not a terminal (set PLIX_KEYS to run from a key script)";
    return false;
  }
  utf8_ = chooseUtf8();
  learnShellModes();
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    const char* term = std::getenv("TERM");
    *error = std::string("cannot use the terminal type \"") + (term ? term : "") +
             "\" (set TERM, or PLIX_KEYS to run from a key script)";
    return false;
  }
  prepareReset();
  installRestorers();
  raw();  // Ctrl-C, Ctrl-S and Ctrl-Q are keys of the programs
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(25);
  const char* noColour = std::getenv("NO_COLOR");
  const bool colourWanted = noColour == nullptr || *noColour == '\0';
  if (colourWanted && has_colors() && start_color() == OK) {
    colourCount_ = COLORS >= 256 ? 256 : COLORS >= 16 ? 16 : 8;
    colours_ = COLOR_PAIRS > 1;
  }
  for (const NamedExtended& k : kNamedKeys) {
    if (const char* s = stringCap(k.cap)) {
      const int code = key_defined(s);
      if (code > 0) namedCodes_.push_back({code, k.scan});
    }
  }
  active_ = true;
  return true;
}

TerminalBackend::~TerminalBackend() { suspend(); }

bool TerminalBackend::size(int* cols, int* rows) const {
  if (stdscr == nullptr) return false;
  int height, width;
  getmaxyx(stdscr, height, width);
  if (height <= 0 || width <= 0) return false;
  *cols = width;
  *rows = height;
  return true;
}

void TerminalBackend::suspend() {
  if (!active_) return;
  restoreTerminal();
  active_ = false;
}

void TerminalBackend::handOff() {
  if (!active_) return;
  refresh();
  std::fflush(stdout);
}

short TerminalBackend::pairFor(int fg, int bg) {
  if (!colours_) return 0;
  short& p = pairs_[fg & 0xFF][bg & 0xFF];
  if (p == 0) {
    if (nextPair_ >= COLOR_PAIRS ||
        init_pair(nextPair_, static_cast<short>(fg), static_cast<short>(bg)) != OK)
      return 0;
    p = nextPair_++;
  }
  return p;
}

short TerminalBackend::cellStyle(int fg, int bg, bool mono, int* extra) {
  *extra = 0;
  if (mono) {
    // The four greys a monochrome screen shows.
    const auto grey = [](int pc) {
      const int y = kLuma[pc & 15];
      return y < 43 ? 0 : y < 128 ? 8 : y < 213 ? 7 : 15;
    };
    fg = grey(fg);
    bg = grey(bg);
  }
  fg &= 15;
  bg &= 15;
  if (!colours_) {
    // Without colours: bright text is bold, and text on a background
    // brighter than itself (the cell cursor among them) is reverse video.
    if (fg >= 8) *extra |= kBold;
    if (kLuma[bg] > kLuma[fg]) *extra |= kReverse;
    return 0;
  }
  if (colourCount_ >= 256) return pairFor(k256[fg], k256[bg]);
  if (colourCount_ >= 16) return pairFor(kAnsi[fg], kAnsi[bg]);
  if (fg >= 8) *extra |= kBold;
  return pairFor(kAnsi[fg & 7], kAnsi[bg & 7]);
}

void TerminalBackend::applyCursorShape(int shape) {
  if (shape == shape_) return;
  shape_ = shape;
  if (shape == kHidden) {
    curs_set(0);
    return;
  }
  // "Normal" first: on some terminals "very visible" alone does not undo
  // "invisible".
  curs_set(1);
  if (const char* ss = stringCap("Ss")) {
    // The terminal sets the shape itself: a blinking block or underline.
    putp(tiparm(ss, shape == kTall ? 1 : 3));
  } else if (shape == kTall) {
    curs_set(2);
  }
}

void TerminalBackend::present(const Machine& m) {
  if (!active_) {
    // Taking the terminal back after suspend(): everything is repainted.
    reset_prog_mode();
    clearok(curscr, TRUE);
    shape_ = -1;
    active_ = true;
  }
  const int rows = (m.ws.screenLines >= 7 && m.ws.screenLines <= 32) ? m.ws.screenLines : 25;
  const int cols = videoColumns(m);
  const bool mono = m.pc.videoMode == 0 || m.pc.videoMode == 2;
  int height, width;
  getmaxyx(stdscr, height, width);

  // The terminal beyond the PC screen is the border.
  const auto attrsOf = [](int extra) {
    return static_cast<attr_t>(((extra & kBold) ? A_BOLD : 0) |
                               ((extra & kReverse) ? A_REVERSE : 0));
  };
  int extra;
  const short borderPair = cellStyle(7, m.pc.borderColor & 7, mono, &extra);
  cchar_t cell;
  const wchar_t blank[2] = {L' ', 0};
  setcchar(&cell, blank, attrsOf(extra), borderPair, nullptr);
  for (int y = 0; y < height; ++y)
    for (int x = (y < rows ? cols : 0); x < width; ++x) mvadd_wch(y, x, &cell);

  for (int y = 0; y < rows && y < height; ++y) {
    for (int x = 0; x < cols && x < width; ++x) {
      const uint8_t ch = videoChar(m, y + 1, x + 1);
      const uint8_t attr = videoAttr(m, y + 1, x + 1);
      const short pair = cellStyle(attr & 0x0F, (attr >> 4) & 0x07, mono, &extra);
      // Without colours the cell cursor must still show: reverse video.
      if (!colours_ && attr == (m.ws.cursorColor & 0xFF)) extra |= kReverse;
      const attr_t attrs = attrsOf(extra);
      const char32_t u = cp437ToUnicode(ch);
      if (utf8_ || u < 0x80) {
        const wchar_t text[2] = {static_cast<wchar_t>(u), 0};
        setcchar(&cell, text, attrs, pair, nullptr);
        mvadd_wch(y, x, &cell);
      } else {
        mvaddch(y, x, static_cast<chtype>('?') | attrs | COLOR_PAIR(pair));
      }
    }
  }

  // A terminal smaller than the screen in use crops it: say so on its last
  // row rather than lose the entry and message rows without a word.
  // A program that keeps no sheet screen (prseq leaves scrWidth at 0) uses
  // the video mode's whole width.
  const int usedCols =
      (m.ws.scrWidth >= 40 && m.ws.scrWidth <= cols) ? static_cast<int>(m.ws.scrWidth) : cols;
  if (height < rows || width < usedCols) {
    const std::string note = "the terminal is smaller than the " + std::to_string(usedCols) +
                             (utf8_ ? " \u00d7 " : " x ") + std::to_string(rows) +
                             " screen: enlarge it";
    const short pair = cellStyle(15, 4, false, &extra);
    attrset(attrsOf(extra | kBold) | COLOR_PAIR(pair));
    move(height - 1, 0);
    clrtoeol();
    addnstr(note.c_str(), static_cast<int>(note.size()) > width ? width : -1);
    attrset(A_NORMAL);
  }

  const int cy = m.pc.cursorRow, cx = m.pc.cursorCol;
  const bool onScreen = cy >= 0 && cy < rows && cy < height && cx >= 0 && cx < cols && cx < width;
  if ((m.pc.cursorStart & 0x20) || !onScreen) {
    applyCursorShape(kHidden);
  } else {
    applyCursorShape(m.pc.cursorStart <= 2 ? kTall : kNormal);
    move(cy, cx);
  }
  if (lastBell_ >= 0 && lastBell_ != m.pc.bellCount) beep();
  lastBell_ = m.pc.bellCount;
  refresh();
  lastPresent_ = SteadyClock::now();
}

void TerminalBackend::takeTypeAhead(Machine& m) {
  if (m.pc.typeAhead.count == 0) return;
  const std::vector<KeyStroke> held = takeTypedKeys(m);
  pending_.insert(pending_.begin(), held.begin(), held.end());
}

void TerminalBackend::keepTypeAhead(Machine& m) {
  if (active_) readInput(0);  // what the terminal has passed on already
  takeTypeAhead(m);           // keys kept before and not read since stay first
  // Beyond the buffer keys are lost, as when the PC's buffer was full.
  while (!pending_.empty() && keepTypedKey(m, pending_.front())) pending_.pop_front();
  pending_.clear();
}

void TerminalBackend::waitForKey(Machine& m) {
  takeTypeAhead(m);
  present(m);
  while (pending_.empty()) {
    endRunIfSignalled();
    readInput(100);
    if (resized_) {
      resized_ = false;
      resizeNoted_ = true;
      clearok(curscr, TRUE);
      present(m);
      return;  // the program may draw the screen for the new size
    }
  }
}

bool TerminalBackend::peek(Machine& m, KeyStroke* key) {
  if (!active_ || SteadyClock::now() - lastPresent_ >= kPollRepaint) present(m);
  takeTypeAhead(m);
  if (pending_.empty()) readInput(0);
  if (pending_.empty()) return false;
  *key = pending_.front();
  return true;
}

bool TerminalBackend::poll(Machine& m, KeyStroke* key) {
  if (!peek(m, key)) return false;
  pending_.pop_front();
  return true;
}

bool TerminalBackend::pollDuringWork(Machine& m, WorkPoll kind,
                                     const std::function<bool(KeyStroke)>& wanted, KeyStroke* key) {
  KeyStroke first;
  if (!peek(m, &first)) return false;
  if (kind == WorkPoll::kInterrupt) {
    if (!wanted(first)) return false;
    return poll(m, key);
  }
  readInput(0);  // everything typed so far
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (wanted(*it)) {
      *key = *it;
      pending_.erase(it);
      return true;
    }
  }
  return false;
}

void TerminalBackend::readInput(int timeoutMs) {
  timeout(timeoutMs);
  wint_t wc;
  int r = get_wch(&wc);
  timeout(0);
  while (r != ERR) {
    decode(r == KEY_CODE_YES, wc);
    r = get_wch(&wc);
  }
}

void TerminalBackend::decodeEscapeSequence(char introducer) {
  // The parameters and the final character of ESC [ ... or ESC O x.
  std::string params;
  wint_t c = 0;
  for (int i = 0; i < 8; ++i) {
    if (get_wch(&c) != OK) return;  // cut short: nothing sensible to deliver
    if (c >= 0x40 && c <= 0x7E) break;
    params += static_cast<char>(c);
  }
  uint8_t scan = 0;
  switch (c) {
    case 'A': scan = 72; break;
    case 'B': scan = 80; break;
    case 'C': scan = 77; break;
    case 'D': scan = 75; break;
    case 'H': scan = 71; break;
    case 'F': scan = 79; break;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      if (introducer == 'O') scan = static_cast<uint8_t>(59 + (c - 'P'));  // F1..F4
      break;
    case '~': {
      const int n = std::atoi(params.c_str());
      static constexpr struct {
        int n;
        uint8_t scan;
      } kTilde[] = {{1, 71},  {7, 71},  {4, 79},  {8, 79},  {2, 82},  {3, 83},
                    {5, 73},  {6, 81},  {11, 59}, {12, 60}, {13, 61}, {14, 62},
                    {15, 63}, {17, 64}, {18, 65}, {19, 66}, {20, 67}, {21, 68}};
      for (const auto& t : kTilde)
        if (t.n == n) scan = t.scan;
      break;
    }
    default: break;
  }
  if (scan != 0) pending_.push_back({0, scan});
}

void TerminalBackend::decode(bool isKeyCode, unsigned code) {
  if (isKeyCode) {
    if (code == KEY_RESIZE) {
      resized_ = true;
      return;
    }
    if (code == KEY_BACKSPACE) {
      pending_.push_back({8, 14});
      return;
    }
    if (code == KEY_ENTER) {
      pending_.push_back({13, 28});
      return;
    }
    uint8_t scan = scanOfKeyCode(static_cast<int>(code));
    for (const auto& [c, s] : namedCodes_)
      if (static_cast<unsigned>(c) == code) scan = s;
    if (scan != 0) pending_.push_back({0, scan});
    return;
  }
  switch (code) {
    case 13: pending_.push_back({13, 28}); return;
    case 10: pending_.push_back({10, 36}); return;
    case 8:
    case 127: pending_.push_back({8, 14}); return;
    case 0: return;  // Ctrl-Space: no key of the PC's
    case 27: {
      // Esc followed at once by a key is Alt with that key; Esc with "[" or
      // "O" starts a cursor or function key that the terminal's description
      // did not name (ESC [ B and ESC O B both come for the down arrow).
      wint_t next;
      const int r = get_wch(&next);
      if (r == OK && (next == '[' || next == 'O')) {
        decodeEscapeSequence(static_cast<char>(next));
        return;
      }
      if ((r == OK && (next == 127 || next == 8)) || (r == KEY_CODE_YES && next == KEY_BACKSPACE)) {
        pending_.push_back({0, 14});  // Alt+Backspace
        return;
      }
      KeyStroke alt;
      if (r == OK && next < 0x80 && pcAltKey(static_cast<char>(next), &alt)) {
        pending_.push_back(alt);
        return;
      }
      pending_.push_back({27, 1});
      if (r != ERR) decode(r == KEY_CODE_YES, next);
      return;
    }
    default: break;
  }
  if (code < 0x80) {
    pending_.push_back(pcKeyOfChar(static_cast<uint8_t>(code)));
    return;
  }
  const int c = unicodeToCp437(static_cast<char32_t>(code));
  if (c >= 0x80) pending_.push_back({static_cast<uint8_t>(c), 0});
}

}  // namespace plix
