// dos/dos_files.h: the DOS file services, through the Pc's file system
// (devices/file_system.h: the host's, or a fake in tests).
//
// File numbers 1..15 index the open-file table in the machine
// (pc.m.pc.files), so open files survive a hand-over.  Names are typed names
// (dos/dos_names.h: resolved case-insensitively, always inside their
// drive); only dosOpenHostRecords and dosHostFileExists take host paths, for
// the programs' own files.
//
// Only regular files are opened: a directory, FIFO or device raises
// err::kNotAFile, and opening one never waits.  A whole file written in place
// of another goes through dos/dos_replace.h, never dosOpenOutput.
//
// Every failure raises PlixError (base/error.h) with the error routine's
// numbers: 53 not found, 61 disk full, 62 read past end, 64 bad name,
// 67 too many files, 68 device unavailable, 70 permission denied, 71 not
// ready, 57 and 72 I/O errors, 52 a file number not open, 54 wrong mode,
// 200 not a file; every errno a file call can return maps to one of those
// with a message (only 52 stays a program fault).  A slot left in the
// machine by another process (its
// descriptor was never inherited) counts as closed.  Writes are not
// buffered: a failure is raised by the write that met it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "machine/pc.h"

namespace plix {

// Sequential text files.  Lines are written with CR LF and read with CR LF,
// LF or a CR alone; a final line without a line end is still a line.  A
// number already in use raises 55.
void dosOpenInput(Pc& pc, int fileNo, std::string_view name);
void dosOpenOutput(Pc& pc, int fileNo, std::string_view name);  // creates or truncates
// Files of fixed-length records, numbered from 1; created when missing.  A
// file this user may only read is opened for reading.
void dosOpenRandom(Pc& pc, int fileNo, std::string_view name, int recordLength);
// The same for a host path (the programs' own files: the message file, the
// record buffer; never a typed name).  readOnly: opened for reading only,
// never created (53 when missing).
void dosOpenHostRecords(Pc& pc, int fileNo, const std::string& hostPath, int recordLength,
                        bool readOnly);
// A sequential text file of a host path (the files a helper program is
// handed in a private directory; never a typed name): for reading, or for
// writing a new file (created exclusively, mode 0600; 58 when it exists).
void dosOpenHostText(Pc& pc, int fileNo, const std::string& hostPath, bool forWriting);
// A record file in memory with no name, empty at first (the host's record
// buffer): it lasts while a program of the session has it open.
void dosOpenMemoryRecords(Pc& pc, int fileNo, int recordLength);
// Closing a number that is not open is no error.  Closing a replacement not
// yet committed (dos/dos_replace.h) removes its temporary file.
void dosClose(Pc& pc, int fileNo);
bool dosIsOpen(const Pc& pc, int fileNo);
// The lowest free file number; raises 67 when none is free.
int dosFreeFileNumber(const Pc& pc);

// Input files: no line is left (a Ctrl-Z ends the file, as on DOS).  True for
// a file of any other mode.
bool dosEof(Pc& pc, int fileNo);
// The next line without its line end; raises 62 at the end of the file.
// Lines longer than 65535 bytes are cut there.
std::string dosReadLine(Pc& pc, int fileNo);
// dosEof and dosReadLine in one call, for readers of many lines: false when
// dosEof would be true (line is then left as it was), else the next line in
// *line, whose storage is reused.
bool dosReadNextLine(Pc& pc, int fileNo, std::string* line);
// The same into a text: the line as the string form gives it, cut to the
// text's 255 characters.
bool dosReadNextLine(Pc& pc, int fileNo, Text* line);
// The next count lines, as dosReadNextLine reads them, into *lines[0] ..
// *lines[count - 1]; returns how many were read (fewer only at the end of
// the file).  *cutLines (optional) is raised by one for each line that was
// longer than a text and so cut.
int dosReadLines(Pc& pc, int fileNo, Text* const* lines, int count, int* cutLines = nullptr);
void dosWrite(Pc& pc, int fileNo, std::string_view text);      // no line end
void dosWriteLine(Pc& pc, int fileNo, std::string_view text);  // text + CR LF

// Record recNo (1-based) into buf (recordLength bytes); a record past the end
// of the file reads as zeros.
void dosGetRecord(Pc& pc, int fileNo, int recNo, uint8_t* buf);
// Records in the file; a partial last record counts.
int dosRecordCount(Pc& pc, int fileNo);

// Is there a file (not a directory) of that name?  A bad name (64) or a drive
// that is not ready (71) still raises.
bool dosExists(Pc& pc, std::string_view name);
bool dosHostFileExists(Pc& pc, const std::string& hostPath);
// The names (as DOS shows them: upper case) of the files matching a pattern
// such as "*.*", "A:*.*" or "*.CAL", in name order; raises 53 when none match.
// "*" matches any run and "?" one character; name and extension are matched
// apart ("*.*" takes every file, "*" those without an extension).  A bare
// drive ("A:") or nothing means "*.*".  Hidden (dot) files and directories
// are not listed.
std::vector<std::string> dosDirectory(Pc& pc, std::string_view pattern);

// The description of the file a typed name stands for, through symlinks
// (devices/file_system.h); false when there is none (or it is a directory).
bool dosFileInfo(Pc& pc, std::string_view name, FileInfo* info);

// The sheet file of the session (pc.m.pc.files.sheetFile): dosNoteSheetFile
// notes which file the name stands for now and its modification time and
// size (a name with no file forgets the note); dosChangedSinceNoted is true
// when the name stands for the noted file's path and what is there now is
// another file, or the same one modified since.  Neither raises for a file
// that cannot be looked at: the note is dropped, the answer false.
void dosNoteSheetFile(Pc& pc, std::string_view name);
bool dosChangedSinceNoted(Pc& pc, std::string_view name);

// The host path a typed name stands for (the existing file when one matches
// case-insensitively, else the name as typed in the drive's directory).
std::string dosResolve(Pc& pc, std::string_view name);

}  // namespace plix
