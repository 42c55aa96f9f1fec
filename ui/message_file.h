// ui/message_file.h: the message file PLIX.MSG: its record layout, the
// builder that writes it from its source text (data/messages.txt, see the
// format described there), and where the programs find it.
//
// Records are 80 bytes, numbered from 1; byte positions below are 1-based.
// Message n (n >= 2) has three records:
//   3n-5  the first line for screens of 79 columns or more;
//   3n-4  the second line for those screens (read when 3n-5 is flagged "+");
//   3n-3  both lines for narrower screens.
// A wide record: bytes 1-2 the line's length in decimal, right-aligned (a
// leading blank below 10), byte 3 the flag (blank plain, "*" highlighted,
// "+" a second line follows), bytes 4-78 the text padded with blanks, bytes
// 79-80 CR LF.  A narrow record: length in 1-2, flag in 3, first line in
// 4-38 (35 characters), blanks in 39-40, the second line's length in 41-42,
// a blank in 43, the second line in 44-78, CR LF in 79-80.
// Unused messages are blank records (78 blanks, CR LF).  Record 1, the first
// line of message 2, holds the file's signature instead: the line "PLIX.MSG"
// (so that the sheet-file reader refuses this file); message 2 is reserved.
//
// Besides the layout, the module opens the message file (read-only, a host
// path: never a typed name) and checks it before a program takes the screen.
// It owns no workspace member; openMessageFile writes the file table only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plix {

class FileSystem;
struct Pc;

inline constexpr int kMsgRecordLength = 80;
inline constexpr int kWideTextWidth = 75;    // bytes 4-78
inline constexpr int kNarrowTextWidth = 35;  // bytes 4-38 and 44-78
inline constexpr int kMaxMessageNumber = 999;
inline constexpr std::string_view kMsgSignature = "PLIX.MSG";

// The records of message n.
inline int wideFirstRecord(int n) { return 3 * n - 5; }
inline int wideSecondRecord(int n) { return 3 * n - 4; }
inline int narrowRecord(int n) { return 3 * n - 3; }

// One line of a message as a record holds it.
struct MessageLine {
  int length = 0;    // the length field's value; 0 for blanks or no digits
  char flag = ' ';   // ' ', '*' or '+'
  std::string text;  // the whole text field (75 or 35 characters)
};

// The value of a two-character length field: leading blanks skipped, then
// the digits up to the first other character; 0 when there are none.
int lengthFieldValue(const uint8_t field[2]);

// The line of a wide record (3n-5 or 3n-4).
MessageLine wideLine(const uint8_t record[kMsgRecordLength]);
// The first and the second line of a narrow record (3n-3); the second line's
// flag is always blank.
MessageLine narrowFirstLine(const uint8_t record[kMsgRecordLength]);
MessageLine narrowSecondLine(const uint8_t record[kMsgRecordLength]);

// The whole message file built from its source text.  On a fault in the
// source returns an empty string and sets *error to "line N: what is wrong".
std::string buildMessageFile(std::string_view source, std::string* error);

// The C++ header that names every message of the source: one constant
// plix::msg::kName = N for each "@N Name", and kClearRows = 1.  Unlike the
// message file, it needs every message named.  The build
// writes it as ui/message_numbers.h; code never spells a message number.
// On a fault in the source returns an empty string and sets *error.
std::string messageNumbersHeader(std::string_view source, std::string* error);

// The name the programs open the message file by: PLIX_MSG when it is set,
// else PLIX.MSG in the directory of the running binary (the build tree), else
// PLIX.MSG where the install puts it (share/plix beside the bin directory).
std::string messageFileName();

// What is wrong with the message file at path, in one line for standard
// error ("the message file X is missing"); empty when it is sound: a regular
// file (never a FIFO or device), readable, of whole 80-byte records each
// ending in CR LF, the first holding the signature.  Opens it read-only and
// creates nothing.
std::string messageFileProblem(FileSystem& fs, const std::string& path);

// Opens messageFileName() on fileNo for reading records (never creating or
// writing it).  Raises as dosOpenHostRecords does (53 when it is missing).
void openMessageFile(Pc& pc, int fileNo);

}  // namespace plix
