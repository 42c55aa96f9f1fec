// prseq/com_file.cpp: encoding and writing the printer-code program.
#include "prseq/com_file.h"

#include <cassert>
#include <cstdint>

#include "dos/dos_files.h"
#include "dos/dos_replace.h"

namespace plix {
namespace {

constexpr uint16_t kLoadOffset = 0x0100;  // where DOS puts a .COM file's first byte

void putU8(std::string& out, uint8_t b) { out.push_back(static_cast<char>(b)); }

void putU16(std::string& out, uint16_t v) {  // little-endian, as the 8086 reads it
  putU8(out, static_cast<uint8_t>(v & 0xFF));
  putU8(out, static_cast<uint8_t>(v >> 8));
}

}  // namespace

std::string comImage(std::string_view codes) {
  assert(!codes.empty() && codes.size() <= static_cast<size_t>(kMaxProgramCodes));
  std::string out;
  out.reserve(kSkeletonBytes + codes.size());
  putU8(out, 0xB9);  // MOV CX, imm16
  putU16(out, static_cast<uint16_t>(codes.size()));
  putU8(out, 0xBB);  // MOV BX, imm16
  putU16(out, static_cast<uint16_t>(kLoadOffset + kSkeletonBytes));
  const size_t loopTop = out.size();
  putU8(out, 0x8A);  // MOV DL, [BX]  (ModR/M 17h: reg DL, r/m [BX])
  putU8(out, 0x17);
  putU8(out, 0xB4);  // MOV AH, imm8
  putU8(out, 0x05);  // DOS function 05h: printer output of DL
  putU8(out, 0xCD);  // INT 21h
  putU8(out, 0x21);
  putU8(out, 0x43);  // INC BX
  putU8(out, 0xE2);  // LOOP rel8, counted from the byte behind it
  putU8(out, static_cast<uint8_t>(static_cast<int>(loopTop) - static_cast<int>(out.size() + 1)));
  putU8(out, 0xCD);  // INT 20h: end the program
  putU8(out, 0x20);
  assert(out.size() == kSkeletonBytes);
  out.append(codes);
  return out;
}

void writeComFile(Pc& pc, std::string_view name, std::string_view codes) {
  const std::string image = comImage(codes);
  const int fileNo = dosFreeFileNumber(pc);
  // The old program of the name stays whole until the new one is complete.
  writeReplacing(pc, fileNo, name, "", [&] { dosWrite(pc, fileNo, image); });
}

}  // namespace plix
