// host/undo.h: undo of the last command or entry.  The whole state of the
// spreadsheet is one machine, so before an Arrange, a Load, a Configure, an
// entry or a cleared cell the host keeps a copy of the workspace record and
// the cell store; Alt+Backspace (or /U) puts them back, once, and says what
// was undone.  The copy lives in the machine itself (its undo area), so that
// it survives the hand-over to a command program and back without a file,
// and costs memory only as far as it is written.  Files already written are
// not touched.
//
// What is put back: every member of the workspace record (the sheet's
// settings, the window and the cursor with it) and the store, except the
// keyboard's state (keys queued, the last keys read) and the pending
// message.  The PC's own state (video memory, open files) stays.  The copy
// holds the store only up to its last record in use (a free record is all
// zeros, and so is everything after the last one in use); putting it back
// zeroes the rest, so the store comes back byte for byte.
//
// Reads/writes: the whole workspace and pc.m.store (restoreUndo), the
// machine's undo area.  On failure: a copy whose size does not fit the
// area's layout is refused and forgotten, the machine untouched.
#pragma once

#include <string>
#include <string_view>

#include "machine/pc.h"

namespace plix {

// The labels of what a copy was taken before.
inline constexpr const char* kUndoArrange = "Arrange";
inline constexpr const char* kUndoLoad = "Load";
inline constexpr const char* kUndoConfigure = "Configure";
inline constexpr const char* kUndoEntry = "entry";
inline constexpr const char* kUndoClear = "clear";
// A host command that changes the sheet: this, then the command's name.
inline constexpr const char* kUndoSheetCommand = "/";

// A copy of the state, taken before a change that may or may not happen.
class UndoSnapshot {
 public:
  UndoSnapshot() = default;  // holds nothing until take()
  // Copies the workspace and the used part of the store now.
  explicit UndoSnapshot(const Machine& m) { take(m); }
  // The same into this snapshot, its storage used again.
  void take(const Machine& m);
  // Keeps the copy in m's undo area, labelled with what the change is
  // ("Arrange", "the entry in B4"), as the one to undo.
  void keep(Machine& m, std::string_view label) const;

 private:
  std::string bytes_;
};

// Keeps a copy of m's state as it is now, labelled; the same as
// UndoSnapshot(m).keep(m, label) with one copy fewer.
void keepUndo(Machine& m, std::string_view label);

// Puts the kept copy back and forgets it.  Returns false (the machine
// untouched) when there is none; *label says what was undone.
bool restoreUndo(Pc& pc, std::string* label);

// Forgets the kept copy.
void forgetUndo(Machine& m);

}  // namespace plix
