// base/error.h: the one error type of the system and the error numbers.
//
// A failure anywhere inside a public routine abandons the rest of its work at
// once.  The platform layer (and any module that detects a failure) throws
// PlixError; the public routine's trap (ui/error_routine.h, `trap`) catches
// it, stores errCode and errLine (and the source file, which the program keeps
// outside the machine) and calls the error routine.  Nothing but the trap
// catches PlixError.  Programming mistakes are asserts, not errors.
#pragma once

namespace plix {

// Error numbers, as the error routine knows them.
namespace err {
inline constexpr int kIllegalFunction = 5;   // illegal function call
inline constexpr int kOverflow = 6;          // number too large for the decimal type
inline constexpr int kOutOfMemory = 7;       // out of memory
inline constexpr int kSubscript = 9;         // subscript out of range
inline constexpr int kDivisionByZero = 11;   // division by zero
inline constexpr int kStringTooLong = 15;    // text longer than 255 characters
inline constexpr int kBadFileNumber = 52;    // file number not open / out of range
inline constexpr int kFileNotFound = 53;     // file (or program) not found
inline constexpr int kBadFileMode = 54;      // operation not allowed in the file's mode
inline constexpr int kFileAlreadyOpen = 55;  // file number already in use
inline constexpr int kDeviceIo = 57;         // device I/O error
inline constexpr int kFileExists = 58;       // rename onto an existing file
inline constexpr int kDiskFull = 61;         // disk full
inline constexpr int kReadPastEnd = 62;      // input past end of file
inline constexpr int kBadRecordNumber = 63;  // record number out of range
inline constexpr int kBadFileName = 64;      // bad file name
inline constexpr int kTooManyFiles = 67;     // too many files
inline constexpr int kDeviceUnavailable = 68;// device unavailable
inline constexpr int kPermissionDenied = 70; // permission denied / write protected
inline constexpr int kDiskNotReady = 71;     // disk not ready
inline constexpr int kDiskMedia = 72;        // disk media error
inline constexpr int kPathAccess = 75;       // path/file access error
inline constexpr int kPathNotFound = 76;     // path not found
// Errors of our own DOS layer, which DOS did not know, from 200 up.
inline constexpr int kNotAFile = 200;        // a directory, FIFO or device where a file is wanted
}  // namespace err

// The location that makes the error routine reset the screen width quietly
// (error kIllegalFunction raised here means "the video mode was refused").
inline constexpr int kWidthResetLocation = 31000;

struct PlixError {
  int code;                    // one of err::k...
  int line;                    // location number reported as errLine
  const char* file = nullptr;  // the source file that raised it (null: a location number)
};

// Throws PlixError with the caller's source file and line as its location.
[[noreturn]] inline void raise(int code, int line = __builtin_LINE(),
                               const char* file = __builtin_FILE()) {
  throw PlixError{code, line, file};
}

// Throws PlixError at an explicit location number (no source file).
[[noreturn]] inline void raiseAt(int code, int location) {
  throw PlixError{code, location, nullptr};
}

}  // namespace plix
