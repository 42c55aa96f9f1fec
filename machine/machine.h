// machine/machine.h: the machine, the state that survives the hand-over from
// one program to the next, as the PC's memory did: the workspace record, the
// cell store's memory and the PC's own state (video memory, cursor, border,
// video mode, equipment word, the open-file table, the key-script position,
// the keys typed ahead).
//
// Machine is one plain struct with no pointers.  The host creates it in
// memory for a session (MappedMachine below); the programs that follow map
// it (MAP_SHARED) through the descriptors the hand-over passes on.  A header
// with a magic, a layout version and the size guards against mapping a
// machine of another layout.  Unit tests build a Machine in memory with
// newMachine().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "devices/devices.h"
#include "machine/file_table.h"
#include "workspace/workspace.h"

namespace plix {

inline constexpr int kStoreRecords = 32700 + 17;  // 16-byte records, reserve included
inline constexpr int kStoreBytes = kStoreRecords * 16;
inline constexpr int kVideoBytes = 32768;  // the text video memory (B800h)
inline constexpr int kTypeAheadKeys = 64;

// Keys typed but not yet read when control passed to the next program, in
// the order typed: the keyboard buffer the PC kept from program to program.
// Only machine/type_ahead touches it.
struct TypeAhead {
  uint8_t count;  // keys held, 0..kTypeAheadKeys
  KeyStroke key[kTypeAheadKeys];
};

struct MachineHeader {
  char magic[8];  // "PLIXMACH"
  uint32_t layoutVersion;
  uint32_t size;  // sizeof(Machine)
};

// The PC's own state.
struct PcState {
  uint8_t video[kVideoBytes];      // character, attribute pairs; row pitch = 2 x columns
  int16_t cursorRow, cursorCol;    // 0-based hardware cursor position
  uint8_t cursorStart, cursorEnd;  // cursor scan lines; bit 5 of start hides it
  uint8_t borderColor;             // overscan colour, 0..15
  uint8_t videoMode;               // 0, 1: 40 columns; 2, 3: 80 columns; 2 and 0 grey
  uint8_t wideColumns;             // 81..132: modes 2 and 3 widened to that many columns; else 0
  uint16_t equipmentWord;          // BIOS equipment word: bits 4-5 = 3 monochrome
  uint8_t bellCount;               // bells sounded since the terminal last showed one
  uint32_t keyScriptPos;           // bytes of the key script already consumed
  TypeAhead typeAhead;
  FileTable files;
};

// What the host notes when it hands control to a command program, so that
// on its return it can tell whether the command changed the sheet: the
// command's letter and the count of the store's writes then.  Only the
// host reads it; sheet/cell_store counts the writes.
struct HandOverNote {
  uint32_t storeWrites;       // records written to the store so far (wraps)
  uint32_t writesAtHandOver;  // storeWrites when the host handed over
  int16_t command;            // cmdKey of the command handed over to; 0 none
};

inline constexpr int kUndoLabelBytes = 64;
inline constexpr int kUndoRecordBytes = 4 + 16;  // a record's number and its 16 bytes

// The host's copy of the state for undo (host/undo.h owns it), kept in the
// machine so that it survives the hand-overs without a file: the workspace
// as it was before the last change, then either the used part of the store
// (a whole copy) or, for an entry, the records the change wrote, each as it
// was before (patchRecords of them, kUndoRecordBytes each).  Only the part
// in use is ever written, so the rest of it costs no memory.
struct UndoArea {
  uint32_t bytes;               // 0: no copy kept; else the copy's size
  uint32_t patchRecords;        // 0: a whole copy; else the records held
  uint32_t serial;              // counts the copies kept, so a copy can be told from the next
  uint32_t storeWrites;         // a patch: the store's write count it was last brought up to
  char label[kUndoLabelBytes];  // what the copy was taken before, NUL-ended
  uint8_t copy[sizeof(Workspace) + kStoreRecords * kUndoRecordBytes];
};

struct Machine {
  MachineHeader header;
  Workspace ws;
  uint8_t store[kStoreBytes];  // the cell store's memory; only sheet/cell_store touches it
  PcState pc;
  HandOverNote handOver;
  UndoArea undo;
};

static_assert(std::is_trivially_copyable_v<Machine>);

inline constexpr uint32_t kMachineLayoutVersion = 5;

// A zero-filled machine with a valid header, on the heap (for tests and for
// the command programs run without a main program).
std::unique_ptr<Machine> newMachine();

// Fills in the header of a machine.
void stampHeader(Machine& m);

// Why a mapped image is not a machine of this layout; empty when it is.
std::string checkHeader(const void* image, size_t size);

// Sets n bytes of a machine's memory, from p, to zero.  The whole pages of a
// machine mapped from its memory file are given back instead of written
// (they read as zero again), so that clearing memory a run has not used, as
// the host's first clearing of the sheet does, touches none of it.
void clearMachineMemory(void* p, size_t n);

// The name of the file that marks a session directory as made whole (it
// holds the creating process's id); written once the directory is locked.
inline constexpr const char* kSessionMarkName = "session";

// The machine of one session.  The machine lives in memory: an anonymous
// memory file (0600) mapped shared, gone when the last program of the
// session ends, whatever ended it.  The memory file itself carries the
// session's lock (flock, held by every program of the session through the
// one descriptor it was handed), so a session needs no directory and leaves
// nothing behind: a session is alive exactly while its memory file is
// open, and an ended one is gone with it.
//
// Only where the system has no memory files, or under a file-size limit
// (ulimit -f) too small for the machine (a limit memory files obey too), a
// session also has a private directory (0700) under the temporary
// directory (TMPDIR; unset, a memory file system: XDG_RUNTIME_DIR or
// /dev/shm where there is one, else /tmp), named plix-machine-XXXXXX,
// locked (flock) for as long as any program of the session runs; the
// machine is then an unnamed file in it, or a shared memory segment (0600)
// that the directory's mark names, and the session's removal or the sweep
// of ended sessions removes it.
//
// The memory file (and the locked directory, where there is one) are open
// descriptors that the hand-over keeps across the exec
// (keepMachineOpenAcrossExec); PLIX_MACHINE names them: "M:M:=INO" for a
// session in memory (M the descriptor, INO the memory file's inode), else
// "M:L:DIR" (M is "s" and the id for a segment); handle().  A program
// attaches the machine only through descriptors it was handed: a second
// host started with a live session's PLIX_MACHINE has none (or another
// file under that number) and is refused, and so is a machine (or
// directory) of another user or open to others, one of another layout, and
// one whose values the programs cannot work with (machine/machine_check.h).
// Refused machines are never mapped or changed.
class MappedMachine {
 public:
  // Makes a new session: the machine, zero-filled with its header stamped,
  // locked (and where needed the directory, locked and marked).  On failure
  // returns null, sets *error and leaves nothing behind.
  static std::unique_ptr<MappedMachine> create(std::string* error);
  // Attaches the machine of the session that handed control to this
  // program; handle is PLIX_MACHINE's value.  On refusal returns null and
  // *error says why, beginning "refusing the machine".
  static std::unique_ptr<MappedMachine> attach(const std::string& handle, std::string* error);
  // Unmaps the machine and closes this process's descriptors of it (the
  // lock and the memory stay while another program of the session has them).
  ~MappedMachine();
  MappedMachine(const MappedMachine&) = delete;
  MappedMachine& operator=(const MappedMachine&) = delete;

  Machine& machine() { return *machine_; }
  // The session directory; empty for a session without one.
  const std::string& directory() const { return dir_; }
  // The value of PLIX_MACHINE for the programs that follow.
  const std::string& handle() const { return handle_; }
  // Lets the machine's descriptors survive an exec (keep) or not; they are
  // opened closed-on-exec, so that no other program inherits them.
  void keepOpenAcrossExec(bool keep) const;
  // Removes the session directory and what the session put in it (the host
  // does this on quit); the directory stays when something else is in it.
  // A session without a directory has nothing to remove.
  void remove();

 private:
  static std::unique_ptr<MappedMachine> attachMemorySession(int fd, unsigned long long inode,
                                                            std::string* error);
  MappedMachine(Machine* m, bool segment, int memId, int lockFd, std::string dir);
  Machine* machine_;
  bool segment_;  // the memory is a shared memory segment, memId_ its id
  int memId_;     // else the memory file's descriptor
  int lockFd_;
  std::string dir_, handle_;
};

// keepOpenAcrossExec for the session named by a PLIX_MACHINE value; a
// value that names no descriptors is left alone.
void keepMachineOpenAcrossExec(std::string_view handle, bool keep);

// Removes the session directories of this user under the system's temporary
// directory whose session has ended: marked, owned by the user, private,
// and not locked by any program.  A session of another user, a live one and
// one still being made are left alone.  Returns how many were removed.
int removeEndedSessions();

}  // namespace plix
