// The printer-code program: its bytes, and the file written through the DOS
// layer.
#include "prseq/com_file.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "dos/dos_files.h"
#include "tests/prseq/prseq_fixture.h"

namespace plix::prseq_test {
namespace {

// Compares the generated program byte by byte, first in memory and then as writeComFile leaves it
// on a drive. The image is a 17-byte skeleton with the codes appended unchanged. The file tests
// rely on the PrseqTest fixture, which points drive A: at a temporary directory and leaves B: not
// ready.
struct ImageCase {
  std::string codes;
  const char* hex;
};

TEST(ComImage, SkeletonAndCodes) {
  // The zero code is built by count, since a "\0" literal would convert to an empty string.
  const ImageCase cases[] = {
      {"\x1b@", "B9 02 00 BB 11 01 8A 17 B4 05 CD 21 43 E2 F7 CD 20 1B 40"},
      {std::string(1, '\0'), "B9 01 00 BB 11 01 8A 17 B4 05 CD 21 43 E2 F7 CD 20 00"},
      {"\xff\x80\x1a\r\n", "B9 05 00 BB 11 01 8A 17 B4 05 CD 21 43 E2 F7 CD 20 FF 80 1A 0D 0A"},
  };
  for (const ImageCase& c : cases) EXPECT_EQ(toHex(comImage(c.codes)), c.hex);
}

TEST(ComImage, CountIsALittleEndianWord) {
  EXPECT_EQ(toHex(comImage(std::string(130, 'x')).substr(0, 3)), "B9 82 00");
  EXPECT_EQ(toHex(comImage(std::string(255, 'x')).substr(0, 3)), "B9 FF 00");
  // 256 is 0100h, stored low byte first as 00 01.
  EXPECT_EQ(toHex(comImage(std::string(256, 'x')).substr(0, 3)), "B9 00 01");
  EXPECT_EQ(comImage(std::string(130, 'x')).size(), 147u);
}

TEST(ComImage, LoopJumpsBackToTheLoadOfDl) {
  const std::string image = comImage("a");
  // LOOP at 010Dh with displacement F7h (-9) lands on 0106h: MOV DL, [BX].
  const int behindLoop = 0x10F;
  // The cast keeps the displacement negative even where char is unsigned; F7h would otherwise
  // count as 247.
  const int target = behindLoop + static_cast<int8_t>(image[0x0E]);
  EXPECT_EQ(target, 0x106);
  EXPECT_EQ(static_cast<uint8_t>(image[target - 0x100]), 0x8A);
  // BX starts at the first code.
  EXPECT_EQ(0x100 + 17, (static_cast<uint8_t>(image[5]) << 8) | static_cast<uint8_t>(image[4]));
}

class ComFileTest : public PrseqTest {};

TEST_F(ComFileTest, WritesExactlyTheImageAndTruncates) {
  // The 500 old bytes outnumber the 19 new ones, so without truncation a tail of q would remain.
  driveA.write("P.com", std::string(500, 'q'));
  Pc pc(*machine, keysNone, display, printer, clock, posixFileSystem());
  writeComFile(pc, "A:\\P.com", "\x1b@");
  EXPECT_EQ(toHex(driveA.read("P.com")),
            "B9 02 00 BB 11 01 8A 17 B4 05 CD 21 43 E2 F7 CD 20 1B 40");
  for (int n = 1; n <= 15; ++n) EXPECT_FALSE(dosIsOpen(pc, n)) << n;
}

TEST_F(ComFileTest, ANotReadyDriveRaisesAndLeavesNoFileOpen) {
  Pc pc(*machine, keysNone, display, printer, clock, posixFileSystem());
  try {
    writeComFile(pc, "B:\\P.com", "x");
    // FAIL returns from the test, so the handle check below is reached only after the catch.
    FAIL() << "no error raised";
  } catch (const PlixError& e) {
    EXPECT_EQ(e.code, err::kDiskNotReady);
  }
  for (int n = 1; n <= 15; ++n) EXPECT_FALSE(dosIsOpen(pc, n)) << n;
}

}  // namespace
}  // namespace plix::prseq_test
