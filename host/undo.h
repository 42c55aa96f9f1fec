// host/undo.h: undo of the last command or entry.  The whole state of the
// spreadsheet is one machine, so before an Arrange, a Load, a Configure, an
// entry or a cleared cell the host keeps a copy of the workspace record and
// the cell store; Alt+Backspace (or /U) puts them back, once, and says what
// was undone.  The copy lives in the machine itself (its undo area), so that
// it survives the hand-over to a command program and back without a file,
// and costs memory only as far as it is written.  Files already written are
// not touched.
//
// An entry's copy (EntryUndo) holds the workspace and only the records of
// the store the entry wrote, each as it was: an entry costs a constant and
// what it changed, not a copy of the store.  Every later write to the store
// in the host (the recomputation after the entry, F9) adds the records it
// touches first, as they were, so the copy always gives back the store of
// before the entry.  A copy taken in another way (a command's) ends that.
// After a hand-back the host takes the entry's copy up again when the
// command wrote nothing to the store; when it did, the copy no longer says
// how the store was, and is forgotten.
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

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The undo of entries (see above), attached to pc while it lives.
class EntryUndo final : public StoreJournal {
 public:
  // Attaches to pc; takes up an entry's copy the machine holds, or forgets
  // it when the store was written since it was last brought up to date.
  explicit EntryUndo(Pc& pc);
  ~EntryUndo() override;
  EntryUndo(const EntryUndo&) = delete;
  EntryUndo& operator=(const EntryUndo&) = delete;

  // Before an entry: the workspace is copied and the store's writes are
  // noted from now on.  The copy kept so far stays until keep().
  void begin();
  // The entry was made: what begin() noted becomes the copy to undo.
  void keep(std::string_view label);
  // The entry was not made: the copy kept so far stays the one to undo.
  void cancel();
  // Before a hand-over: the copy is stamped with the store's write count.
  void beforeHandOver();

  void beforeWrite(const uint8_t* store, int first, int count) override;

 private:
  // The records of a journal, each noted once.
  struct Journal {
    std::vector<uint64_t> seen;   // a bit per record of the store
    std::vector<uint32_t> noted;  // the records in the order noted
    bool sees(int n) const { return (seen[static_cast<size_t>(n) >> 6] >> (n & 63)) & 1; }
    void mark(int n) { seen[static_cast<size_t>(n) >> 6] |= uint64_t{1} << (n & 63); }
    void clear();
  };
  bool extending() const;  // the machine's copy is this object's entry copy

  Pc& pc_;
  bool pending_ = false;   // between begin() and keep() or cancel()
  std::string workspace_;  // the workspace at begin()
  std::string records_;    // the noted records' old bytes, kUndoRecordBytes each
  Journal pendingJournal_, keptJournal_;
  uint32_t keptSerial_ = 0;  // the serial of the copy keptJournal_ belongs to
  bool keptActive_ = false;
};

// Puts the kept copy back and forgets it.  Returns false (the machine
// untouched) when there is none; *label says what was undone.
bool restoreUndo(Pc& pc, std::string* label);

// Forgets the kept copy.
void forgetUndo(Machine& m);

}  // namespace plix
