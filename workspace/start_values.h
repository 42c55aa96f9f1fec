// workspace/start_values.h: the main program's start-up fill of the workspace:
// every read-only member (true and false, letter, digit and character codes,
// key codes, type codes, refMark, the database marks, month names) and every
// setting at its built-in value (the values a profile leaves unwritten, from
// the table of workspace/settings.h).
// The host uses it to create its machine; tests use it to build theirs.
#pragma once

namespace plix {

struct Machine;
struct Workspace;

// Sets the constants and the built-in settings; leaves the cell store, the
// files and the screen alone.  Derived members (the screen rows) are set
// too: SCRLINES's rule for the built-in layout.
void fillStartValues(Workspace& ws);

// The key codes this main program uses (the workspace members hold them).
namespace keycode {
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kAbort2 = 3;  // Ctrl-C
inline constexpr int kAccept2 = ',';
inline constexpr int kLeft = 8;          // Backspace: the back key
inline constexpr int kLeft2 = 256 + 71;  // Home
inline constexpr int kRight = 9;         // Tab
inline constexpr int kLeftArrow = 256 + 75;
inline constexpr int kRightArrow = 256 + 77;
inline constexpr int kUp = 256 + 72;
inline constexpr int kDown = 256 + 80;
inline constexpr int kInsert = 256 + 82;
inline constexpr int kDeleteChar = 256 + 83;
inline constexpr int kClearToEnd = 256 + 117;  // Ctrl-End
inline constexpr int kEnd = 256 + 79;
inline constexpr int kPgUp = 256 + 73;
inline constexpr int kPgDn = 256 + 81;
inline constexpr int kF1 = 256 + 59;
}  // namespace keycode

}  // namespace plix
