// sheet/dos_charset.h: texts between the sheet's DOS (PC) character set and
// the encodings of today's files: UTF-8, and Windows-1252 for bytes that are
// not valid UTF-8.
//
// Reading: a field whose bytes are valid UTF-8 is decoded as UTF-8 (a byte
// order mark at its start is dropped), any other as Windows-1252.  Each
// character becomes its DOS code; a few have a plain equivalent (curly
// quotes, dashes, the no-break space, a tab or a line break inside a field:
// a blank); any other, and a control character, becomes "?" and is counted.
// Writing is cp437ToUtf8 (dos/bios.h): each DOS code becomes the
// character the PC shows for it.
//
// Pure text functions: no workspace, no files, no errors.
#pragma once

#include <string>
#include <string_view>

namespace plix {

// The DOS text of a field read from a file; *unmapped (optional) is
// increased by the characters that became "?".
std::string toDosText(std::string_view bytes, int* unmapped = nullptr);

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace plix
