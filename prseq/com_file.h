// prseq/com_file.h: the printer-code program that the utility writes: a DOS
// .COM file whose 17-byte skeleton sends the code bytes behind it, one at a
// time, through the DOS printer-output service and then ends.
//
// Layout (DOS loads a .COM file at offset 0100h):
//   0100  B9 nn nn   MOV CX, count     the number of codes, low byte first
//   0103  BB 11 01   MOV BX, 0111h     the first code lies right behind the skeleton
//   0106  8A 17      MOV DL, [BX]      the next code
//   0108  B4 05      MOV AH, 05h       DOS printer output ...
//   010A  CD 21      INT 21h           ... of DL
//   010C  43         INC BX
//   010D  E2 F7      LOOP 0106h        CX - 1; back 9 bytes while CX is not 0
//   010F  CD 20      INT 20h           end the program
//   0111  codes      one byte per code, in order
//
// Writes: the DOS file named, through dos/dos_files (one file number,
// closed again on every path).  On failure the DOS layer's PlixError passes
// to the caller and no file number stays open; a file already created may
// hold part of the program.
#pragma once

#include <string>
#include <string_view>

#include "machine/pc.h"

namespace plix {

inline constexpr int kSkeletonBytes = 17;
inline constexpr int kMaxProgramCodes = 0xFE00;  // what fits in the .COM segment

// The skeleton followed by the codes.  With no codes the loop would run 65536
// times, so there must be at least one.
// REQUIRES: 1 <= codes.size() <= kMaxProgramCodes.
std::string comImage(std::string_view codes);

// Writes comImage(codes) as the file `name` (in place of an older one, through
// dos/dos_replace.h), so that the file is exactly 17 + codes.size() bytes
// long; on failure the older file is as it was.
// REQUIRES: as comImage.
void writeComFile(Pc& pc, std::string_view name, std::string_view codes);

}  // namespace plix
