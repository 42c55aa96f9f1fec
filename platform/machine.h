// platform/machine.h: the machine, the state that survives the hand-over from
// one program to the next, as the PC's memory did: the workspace record, the
// cell store's memory and the PC's own state (video memory, cursor, border,
// video mode, equipment word, the open-file table, the key-script position,
// the keys typed ahead).
//
// Machine is one plain struct with no pointers.  The host creates it in a file
// in a new private directory (0700, the file 0600), named by PLIX_MACHINE; the
// command programs map that file (MAP_SHARED).  A header with a magic, a layout
// version and the size guards against mapping a machine of another layout.
// Unit tests build a Machine in memory with newMachine().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/devices.h"
#include "platform/file_table.h"
#include "workspace/workspace.h"

namespace plix {

inline constexpr int kStoreRecords = 32700 + 17;  // 16-byte records, reserve included
inline constexpr int kStoreBytes = kStoreRecords * 16;
inline constexpr int kVideoBytes = 32768;         // the text video memory (B800h)
inline constexpr int kTypeAheadKeys = 64;

// Keys typed but not yet read when control passed to the next program, in
// the order typed: the keyboard buffer the PC kept from program to program.
// Only platform/type_ahead touches it.
struct TypeAhead {
  uint8_t count;  // keys held, 0..kTypeAheadKeys
  KeyStroke key[kTypeAheadKeys];
};

struct MachineHeader {
  char magic[8];        // "PLIXMACH"
  uint32_t layoutVersion;
  uint32_t size;        // sizeof(Machine)
};

// The PC's own state.
struct PcState {
  uint8_t video[kVideoBytes];  // character, attribute pairs; row pitch = 2 x columns
  int16_t cursorRow, cursorCol;  // 0-based hardware cursor position
  uint8_t cursorStart, cursorEnd;  // cursor scan lines; bit 5 of start hides it
  uint8_t borderColor;         // overscan colour, 0..15
  uint8_t videoMode;           // 0, 1: 40 columns; 2, 3: 80 columns; 2 and 0 grey
  uint8_t wideColumns;         // 81..132: modes 2 and 3 widened to that many columns; else 0
  uint16_t equipmentWord;      // BIOS equipment word: bits 4-5 = 3 monochrome
  uint8_t bellCount;           // bells sounded since the terminal last showed one
  uint32_t keyScriptPos;       // bytes of the key script already consumed
  TypeAhead typeAhead;
  FileTable files;
};

struct Machine {
  MachineHeader header;
  Workspace ws;
  uint8_t store[kStoreBytes];  // the cell store's memory; only sheet/cell_store touches it
  PcState pc;
};

static_assert(std::is_trivially_copyable_v<Machine>);

inline constexpr uint32_t kMachineLayoutVersion = 3;

// The record-buffer file the host keeps open lives beside the machine file.
inline constexpr const char* kRecordBufferFileName = "RECBUF";
// The host's copy of the machine for undo lives there too.
inline constexpr const char* kUndoFileName = "UNDO";

// A zero-filled machine with a valid header, on the heap (for tests and for
// the command programs run without a main program).
std::unique_ptr<Machine> newMachine();

// Fills in the header of a machine.
void stampHeader(Machine& m);

// Why a mapped image is not a machine of this layout; empty when it is.
std::string checkHeader(const void* image, size_t size);

// A machine mapped from its file.  Unmaps on destruction.
class MappedMachine {
 public:
  // Creates a new private directory under the system's temporary directory,
  // the machine file in it (zero-filled, header stamped) and maps it.
  // On failure returns null and sets *error.
  static std::unique_ptr<MappedMachine> create(std::string* error);
  // Maps the machine file at path.  A file of another size or with a damaged
  // header is refused (null, *error says why) and never mapped.
  static std::unique_ptr<MappedMachine> open(const std::string& path, std::string* error);
  ~MappedMachine();
  MappedMachine(const MappedMachine&) = delete;
  MappedMachine& operator=(const MappedMachine&) = delete;

  Machine& machine() { return *machine_; }
  const std::string& path() const { return path_; }
  // Removes the machine file, the record-buffer and undo files beside it, and their
  // directory when nothing else is left in it (the host does this on quit).
  void remove();

 private:
  MappedMachine(Machine* m, std::string path) : machine_(m), path_(std::move(path)) {}
  Machine* machine_;
  std::string path_;
};

}  // namespace plix
