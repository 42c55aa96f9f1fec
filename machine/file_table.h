// machine/file_table.h: the open-file table of the DOS file layer, kept in
// the machine so that file numbers (the message file, the record-buffer file,
// a command's data file) survive the hand-over: the descriptors are inherited
// across exec and this table says what each file number is.
//
// A slot holds no pointer.  Besides the descriptor it keeps the read buffer of
// a sequential input file (so a line half read before a hand-over goes on
// after it) and the process that opened it: exec keeps the process id, so a
// slot whose ownerPid is not the running process is a leftover of another run
// whose descriptor was never inherited, and is treated as closed.
//
// Owned by the DOS file layer (dos/dos_files, dos/dos_replace through
// dos/dos_slots.h); no other module reads or writes it.
#pragma once

#include <cstdint>
#include <type_traits>

namespace plix {

inline constexpr int kMaxFileNumbers = 15;     // file numbers 1..15
inline constexpr int kFilePathBytes = 256;     // a resolved path: 255 bytes and a NUL
inline constexpr int kFileReadBuffer = 32768;  // read-ahead of a sequential input file

enum class FileMode : uint8_t { kClosed = 0, kInput, kOutput, kAppend, kRandom };

struct FileSlot {
  FileMode mode;                 // kClosed: the number is free
  uint8_t atEof;                 // input: the end of the file (or a Ctrl-Z) was reached
  uint16_t recordLength;         // random files: bytes per record, 1..32767
  int32_t fd;                    // the host descriptor (inherited across exec)
  int32_t ownerPid;              // the process that opened it (kept by exec)
  uint8_t readOnly;              // random files: opened without write access
  uint8_t afterCr;               // input: the last line ended at a CR, so a LF next is its line end
  uint8_t replacing;             // output: a temporary file that is to replace `target`
                                 // (dos/dos_replace.h); closing it removes it
  uint16_t bufPos, bufLen;       // input: bytes of buf consumed / filled
  uint8_t buf[kFileReadBuffer];  // input: bytes read ahead of the lines handed out
  char path[kFilePathBytes];     // the resolved host path, NUL-terminated
  char target[kFilePathBytes];   // replacing: the host path of the file to replace
  char backup[kFilePathBytes];   // replacing: the host path of its backup; empty: none
};

// The sheet file as it was when the session last loaded or saved it, so
// that a save can tell when someone else has replaced or changed it since.
struct FileStamp {
  uint8_t noted;              // 0: nothing noted
  char path[kFilePathBytes];  // the host path of the file, NUL-terminated
  uint64_t device, inode;     // which file it was
  int64_t modifiedNs, size;   // its modification time and size then
};

struct FileTable {
  FileSlot slot[kMaxFileNumbers + 1];  // slot[0] unused
  FileStamp sheetFile;                 // dos/dos_files.h: dosNoteSheetFile
};

static_assert(std::is_trivially_copyable_v<FileTable>);

}  // namespace plix
