// base/error.h: the one error type of the system and the error numbers.
//
// A failure anywhere inside a public routine abandons the rest of its work at
// once.  The platform layer (and any module that detects a failure) throws
// PlixError; the public routine's trap (ui/error_routine.h, `trap`) catches
// it, stores errCode and errLine (and the source file, which the program keeps
// outside the machine) and calls the error routine.  Nothing but the trap
// catches PlixError.  Programming mistakes are asserts, not errors.
#pragma once

#include <string_view>

namespace plix {

// Error numbers, as the error routine knows them; what each means is in the
// table below.
namespace err {
inline constexpr int kIllegalFunction = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscript = 9;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kStringTooLong = 15;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIo = 57;
inline constexpr int kFileExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kReadPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMedia = 72;
inline constexpr int kPathAccess = 75;
inline constexpr int kPathNotFound = 76;
// Errors of our own DOS layer, which DOS did not know, from 200 up.
inline constexpr int kNotAFile = 200;
}  // namespace err

// What an error number means, in words a user can act on (prseq reports
// them; the error routine shows the message file's texts instead).
struct ErrorText {
  int code;
  std::string_view text;
};
inline constexpr ErrorText kErrorTexts[] = {
    {err::kIllegalFunction, "illegal function call"},
    {err::kOverflow, "number too large"},
    {err::kOutOfMemory, "out of memory"},
    {err::kSubscript, "subscript out of range"},
    {err::kDivisionByZero, "division by zero"},
    {err::kStringTooLong, "text longer than 255 characters"},
    {err::kBadFileNumber, "file number not open"},
    {err::kFileNotFound, "file not found"},
    {err::kBadFileMode, "not allowed in the file's mode"},
    {err::kFileAlreadyOpen, "file number already in use"},
    {err::kDeviceIo, "device I/O error"},
    {err::kFileExists, "the new name is taken"},
    {err::kDiskFull, "disk full"},
    {err::kReadPastEnd, "read past the end of the file"},
    {err::kBadRecordNumber, "record number out of range"},
    {err::kBadFileName, "bad file name"},
    {err::kTooManyFiles, "too many files open"},
    {err::kDeviceUnavailable, "device unavailable"},
    {err::kPermissionDenied, "permission denied (write-protected?)"},
    {err::kDiskNotReady, "disk not ready (no such drive)"},
    {err::kDiskMedia, "disk media error"},
    {err::kPathAccess, "path/file access error"},
    {err::kPathNotFound, "path not found"},
    {err::kNotAFile, "not a file (a directory or a device)"},
};

// The text of an error number; "error" for a number the table lacks.
constexpr std::string_view errorText(int code) {
  for (const ErrorText& e : kErrorTexts)
    if (e.code == code) return e.text;
  return "error";
}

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
