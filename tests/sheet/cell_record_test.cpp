// Tests of the logical record: attribute words, building and decoding.
#include "sheet/cell_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "base/decimal.h"
#include "tests/support/hex_text.h"
#include "tests/support/test_pc.h"

namespace plix {
namespace {

using namespace std::string_literals;

using testsupport::toHex;

std::string recBufHex(const Workspace& ws, int length) { return toHex(ws.recBuf, length); }

// A cleared current cell of the given type.
void newCell(Workspace& ws, int type) {
  // Only the packed attribute words are zeroed below; cellJust and the other single fields, and
  // cellHasExtRef, keep their old values.
  ws.cellType = static_cast<int16_t>(type);
  ws.cellValue = Decimal();
  ws.cellText.clear();
  ws.cellCompiled.clear();
  ws.cellExtRef.clear();
  ws.cellAux.clear();
  ws.attrWord1 = ws.attrWord2 = 0;
}

TEST(CellRecord, ChainLengths) {
  struct Case {
    int length, records;
  };
  // Every record but the last gives two of its 16 bytes to the link, so n records hold 14 * n + 2
  // bytes. That puts the steps at 16, 30, 44 and 58, and 198 bytes just fill 14 records.
  const Case cases[] = {{2, 1},  {3, 1},  {16, 1}, {17, 2},  {30, 2},   {31, 3},   {44, 3},
                        {45, 4}, {58, 4}, {59, 5}, {100, 7}, {198, 14}, {199, 15}, {200, 15}};
  for (const Case& c : cases) EXPECT_EQ(chainRecords(c.length), c.records) << c.length;
}

TEST(CellRecord, LinkBytes) {
  CellRecord r{};
  EXPECT_TRUE(isFreeRecord(r));
  // The link lies low byte first in bytes 14 and 15. A record counts as free only while all its
  // bytes are zero, so a link alone is enough to mark it used.
  setRecordLink(r, 0x1234);
  EXPECT_EQ(r.bytes[14], 0x34);
  EXPECT_EQ(r.bytes[15], 0x12);
  EXPECT_EQ(recordLink(r), 0x1234);
  EXPECT_FALSE(isFreeRecord(r));
  setRecordLink(r, 32716);
  EXPECT_EQ(recordLink(r), 32716);
}

TEST(CellRecord, ValueOffset) {
  // The value follows the two header bytes and whichever attribute words are present, two bytes
  // for each.
  EXPECT_EQ(valueOffset(recflag::kValue), 2);
  EXPECT_EQ(valueOffset(recflag::kValue | recflag::kAttr1), 4);
  EXPECT_EQ(valueOffset(recflag::kValue | recflag::kAttr2), 4);
  EXPECT_EQ(valueOffset(recflag::kValue | recflag::kAttr1 | recflag::kAttr2), 6);
}

// Every field of both attribute words, through packing and unpacking.
TEST(CellRecord, AttributeFields) {
  // The member pointer lets one loop set, spoil and check a different field in each case; word1
  // and word2 are the packed words expected from that field alone.
  struct Case {
    const char* name;
    int16_t Workspace::*member;
    int value;
    int word1, word2;
  };
  // Most fields are stored as they are, with 0 for unset. Graph is stored as 8 minus the value, so
  // 2 becomes 6, and decimals as the value plus 1, so 13 becomes 14 and a stored 0 can mean unset,
  // -1 in the register.
  const Case cases[] = {
      {"just centre", &Workspace::cellJust, 1, 1 << 13, 0},
      {"just right", &Workspace::cellJust, 2, 2 << 13, 0},
      {"just left", &Workspace::cellJust, 3, 3 << 13, 0},
      {"commas no", &Workspace::cellCommas, 1, 1 << 11, 0},
      {"commas yes", &Workspace::cellCommas, 2, 2 << 11, 0},
      {"graph none", &Workspace::cellGraph, 1, 7 << 8, 0},
      {"graph 1", &Workspace::cellGraph, 2, 6 << 8, 0},
      {"graph 2", &Workspace::cellGraph, 3, 5 << 8, 0},
      {"graph 3", &Workspace::cellGraph, 4, 4 << 8, 0},
      {"dollar no", &Workspace::cellDollar, 1, 1 << 6, 0},
      {"dollar yes", &Workspace::cellDollar, 2, 2 << 6, 0},
      {"paren no", &Workspace::cellParen, 1, 1 << 4, 0},
      {"paren yes", &Workspace::cellParen, 2, 2 << 4, 0},
      {"percent no", &Workspace::cellPercent, 1, 1 << 2, 0},
      {"percent yes", &Workspace::cellPercent, 2, 2 << 2, 0},
      {"hidden print", &Workspace::cellHidden, 1, 0, 1 << 13},
      {"hidden screen", &Workspace::cellHidden, 2, 0, 2 << 13},
      {"hidden both", &Workspace::cellHidden, 3, 0, 3 << 13},
      {"protected", &Workspace::cellProtected, 1, 0, 1 << 11},
      {"zero blank no", &Workspace::cellZeroBlank, 1, 0, 1 << 9},
      {"zero blank yes", &Workspace::cellZeroBlank, 2, 0, 2 << 9},
      {"decimals 0", &Workspace::cellDecimals, 0, 0, 1},
      {"decimals 13", &Workspace::cellDecimals, 13, 0, 14},
      {"floating", &Workspace::cellDecimals, 14, 0, 15},
      {"scientific", &Workspace::cellDecimals, 15, 0, 16},
  };
  for (const Case& c : cases) {
    TestPc t;
    Workspace& ws = t.ws;
    newCell(ws, ws.typeValue);
    // Every field starts unset, so any bit in the packed words comes from the one member under
    // test.
    ws.cellJust = ws.cellCommas = ws.cellGraph = ws.cellDollar = ws.cellParen = 0;
    ws.cellPercent = ws.cellHidden = ws.cellProtected = ws.cellZeroBlank = 0;
    ws.cellDecimals = -1;
    ws.*c.member = static_cast<int16_t>(c.value);
    packAttributes(ws);
    EXPECT_EQ(ws.attrWord1, c.word1) << c.name;
    EXPECT_EQ(ws.attrWord2, c.word2) << c.name;

    // Through a record: built, taken apart again.
    ws.cellText = "7";
    ws.cellValue = Decimal::fromInt(7);
    const int length = buildCellRecord(ws);
    // A zero attribute word is left out of the record. For "just centre" the length is 2 header
    // bytes, 2 for word 1, 8 for the value and 1 for the text, 13 in all.
    const int words = (c.word1 ? 2 : 0) + (c.word2 ? 2 : 0);
    EXPECT_EQ(length, 2 + words + 8 + 1) << c.name;
    // The field and both words are spoiled before decoding; otherwise a decoder that left them
    // alone would pass.
    ws.*c.member = 99;
    ws.attrWord1 = ws.attrWord2 = 12345;
    EXPECT_TRUE(decodeCellRecord(ws));
    EXPECT_EQ(ws.attrWord1, c.word1) << c.name;
    EXPECT_EQ(ws.attrWord2, c.word2) << c.name;
    EXPECT_EQ(ws.*c.member, c.value) << c.name;
    // When another field is under test, the decimals were never set and must come back as -1, not
    // 0, because 0 is a real number of decimals.
    EXPECT_EQ(ws.cellDecimals, c.member == &Workspace::cellDecimals ? c.value : -1) << c.name;
    EXPECT_EQ(ws.cellValue, Decimal::fromInt(7));
    EXPECT_EQ(ws.cellText.str(), "7");
  }
}

TEST(CellRecord, AllAttributesAtOnce) {
  TestPc t;
  Workspace& ws = t.ws;
  ws.cellJust = 3;
  ws.cellCommas = 2;
  ws.cellGraph = 4;
  ws.cellDollar = 1;
  ws.cellParen = 2;
  ws.cellPercent = 1;
  ws.cellHidden = 3;
  ws.cellProtected = 1;
  ws.cellZeroBlank = 2;
  ws.cellDecimals = 15;
  packAttributes(ws);
  // All fields are in use here, so an overlap between neighbours would show. Graph 4 is stored as
  // 8 - 4 = 4 and decimals 15 as 16.
  EXPECT_EQ(ws.attrWord1, (3 << 13) | (2 << 11) | (4 << 8) | (1 << 6) | (2 << 4) | (1 << 2));
  EXPECT_EQ(ws.attrWord2, (3 << 13) | (1 << 11) | (2 << 9) | 16);
  EXPECT_GT(ws.attrWord1, 0);  // bit 15 is never set
  EXPECT_GT(ws.attrWord2, 0);
  const int16_t w1 = ws.attrWord1, w2 = ws.attrWord2;
  // Reset to unset so that the values checked below must come out of the two words.
  ws.cellJust = ws.cellCommas = ws.cellGraph = ws.cellDollar = ws.cellParen = 0;
  ws.cellPercent = ws.cellHidden = ws.cellProtected = ws.cellZeroBlank = 0;
  ws.cellDecimals = -1;
  unpackAttributes(ws);
  EXPECT_EQ(ws.cellJust, 3);
  EXPECT_EQ(ws.cellCommas, 2);
  EXPECT_EQ(ws.cellGraph, 4);
  EXPECT_EQ(ws.cellDollar, 1);
  EXPECT_EQ(ws.cellParen, 2);
  EXPECT_EQ(ws.cellPercent, 1);
  EXPECT_EQ(ws.cellHidden, 3);
  EXPECT_EQ(ws.cellProtected, 1);
  EXPECT_EQ(ws.cellZeroBlank, 2);
  EXPECT_EQ(ws.cellDecimals, 15);
  // Unpacking only reads the words; a caller can still store them unchanged afterwards.
  EXPECT_EQ(ws.attrWord1, w1);
  EXPECT_EQ(ws.attrWord2, w2);
}

TEST(CellRecord, InvalidFieldsReadSafely) {
  TestPc t;
  Workspace& ws = t.ws;
  // 3 in every 0-to-2 field, a graph field of 1, decimals beyond scientific.
  ws.attrWord1 = static_cast<int16_t>((3 << 11) | (1 << 8) | (3 << 6) | (3 << 4) | (3 << 2));
  ws.attrWord2 = static_cast<int16_t>((3 << 9) | 17);
  unpackAttributes(ws);
  // A stored 3 in a field that runs from 0 to 2 reads as 1, and so does a stored graph 1, which
  // would otherwise give 8 - 1 = 7. Decimals stored as 17 lie past 16, the highest valid code, and
  // read as unset.
  EXPECT_EQ(ws.cellCommas, 1);
  EXPECT_EQ(ws.cellGraph, 1);
  EXPECT_EQ(ws.cellDollar, 1);
  EXPECT_EQ(ws.cellParen, 1);
  EXPECT_EQ(ws.cellPercent, 1);
  EXPECT_EQ(ws.cellZeroBlank, 1);
  EXPECT_EQ(ws.cellDecimals, -1);
  // Bit 15 set (a damaged word) still reads the documented fields.
  ws.attrWord1 = static_cast<int16_t>(0x8000 | (2 << 13));
  unpackAttributes(ws);
  // With bit 15 set the word is negative as an int16_t. A shift without a mask would carry the
  // sign along and turn 0xC000 >> 13 into -2 instead of 2.
  EXPECT_EQ(ws.cellJust, 2);
}

TEST(CellRecord, ExactBytes) {
  // One row gives the registers before the build and the exact bytes expected from it. The parts
  // come in a fixed order: flags with the type, length, attribute words, value, compiled part,
  // external reference, text. The compiled part and the reference each start with their own length
  // byte; the text takes whatever remains.
  struct Case {
    const char* name;
    int type;  // 1 text, 2 value, 3 formula
    bool keepCompiled;
    std::string text, compiled, aux, extRef;
    const char* value;
    bool errorValue;
    int16_t attr1, attr2;
    std::string bytes;
  };
  // In "value with compiled", 2A is the value flag 20, the compiled flag 08 and type 2, and 0E is
  // 2 + 8 + 1 + 2 + 1 = 14 bytes. Attribute words are stored low byte first, so 0x0400 becomes 00
  // 04. In memory-saving mode a value cell drops its number when the text gives it back, while a
  // formula keeps it. A formula with the error marker stores cellAux in place of the compiled
  // form, in both modes.
  const Case cases[] = {
      {"text", 1, true, "Hello", "", "", "", "0", false, 0, 0, "01 07 48 65 6C 6C 6F"},
      {"text ignores value", 1, true, "Hi", "ab", "", "", "5", false, 0, 0, "01 04 48 69"},
      {"empty text", 1, true, "", "", "", "", "0", false, 0, 0, "01 02"},
      {"value", 2, true, "12.5", "", "", "", "12.5", false, 0, 0,
       "22 0E 42 12 50 00 00 00 00 00 31 32 2E 35"},
      {"value, memory saving", 2, false, "12.5", "", "", "", "12.5", false, 0, 0,
       "02 06 31 32 2E 35"},
      {"value with compiled", 2, true, "5", "\x01\x02", "", "", "5", false, 0, 0,
       "2A 0E 41 50 00 00 00 00 00 00 02 01 02 35"},
      {"formula, memory saving", 3, false, "B1", "\x01\x02", "", "", "-3", false, 0, 0,
       "23 0C C1 30 00 00 00 00 00 00 42 31"},
      {"formula error, saving", 3, false, "X", "", "\x09", "", "", true, 0, 0,
       "2B 0D B2 10 00 00 00 00 00 00 01 09 58"},
      {"formula error, keeping", 3, true, "X", "\x07", "\x09", "", "", true, 0, 0,
       "2B 0D B2 10 00 00 00 00 00 00 01 09 58"},
      {"attributes only", 0, true, "", "", "", "", "0", false, 0x0400, 0x0003, "C0 06 00 04 03 00"},
      {"word 2 only", 1, true, "a", "", "", "", "0", false, 0, 0x0201, "41 05 01 02 61"},
      {"external reference", 1, true, "NO", "", "", "F.CAL", "0", false, 0, 0,
       "11 0A 05 46 2E 43 41 4C 4E 4F"},
      {"reference and compiled", 2, true, "1", "\x03", "", "R", "1", false, 0, 0,
       "3A 0F 41 10 00 00 00 00 00 00 01 03 01 52 31"},
  };
  for (const Case& c : cases) {
    TestPc t;
    Workspace& ws = t.ws;
    newCell(ws, c.type);
    ws.keepCompiled = c.keepCompiled ? 1 : 0;
    ws.cellText = c.text;
    ws.cellCompiled = c.compiled;
    ws.cellAux = c.aux;
    ws.cellExtRef = c.extRef;
    ws.cellValue = c.errorValue ? Decimal::errorMarker() : Decimal::parse(c.value);
    ws.attrWord1 = c.attr1;
    ws.attrWord2 = c.attr2;
    const int length = buildCellRecord(ws);
    EXPECT_EQ(recBufHex(ws, length), c.bytes) << c.name;
    // Byte 1 holds the length of the whole record, header included; one byte is enough because a
    // record ends at 200.
    EXPECT_EQ(ws.recBuf[1], length) << c.name;
    // The registers stay as the caller gave them.
    EXPECT_EQ(ws.cellText.str(), c.text) << c.name;
    EXPECT_EQ(ws.cellExtRef.str(), c.extRef) << c.name;
    EXPECT_EQ(ws.cellCompiled.str(), c.compiled) << c.name;
    // newCell does not touch cellHasExtRef, so this flag is the builder's own work and has to be
    // right in both directions.
    EXPECT_EQ(ws.cellHasExtRef, c.extRef.empty() ? 0 : 1) << c.name;
  }
}

TEST(CellRecord, DocumentedThirtyByteExample) {
  TestPc t;
  Workspace& ws = t.ws;
  newCell(ws, ws.typeFormula);
  ws.attrWord1 = 1 << 13;
  ws.attrWord2 = 3;
  ws.cellValue = Decimal::fromInt(42);
  ws.cellCompiled = "0123456789";
  ws.cellText = "A+B+C";
  const int length = buildCellRecord(ws);
  // 2 header bytes, 4 for two attribute words, 8 for the value, 1 + 10 for the compiled part and 5
  // for the text make 30, which fills two records exactly. The compiled part therefore starts at
  // offset 2 + 4 + 8 = 14.
  EXPECT_EQ(length, 30);
  EXPECT_EQ(chainRecords(length), 2);
  EXPECT_EQ(ws.recBuf[0], 128 + 64 + 32 + 8 + 3);
  EXPECT_EQ(ws.recBuf[14], 10);  // the compiled part's length byte
  // Empties the registers so that the checks below see only what decoding restores.
  newCell(ws, 0);
  EXPECT_TRUE(decodeCellRecord(ws));
  EXPECT_EQ(ws.cellType, ws.typeFormula);
  EXPECT_EQ(ws.cellValue, Decimal::fromInt(42));
  EXPECT_EQ(ws.cellCompiled.str(), "0123456789");
  EXPECT_EQ(ws.cellText.str(), "A+B+C");
  EXPECT_EQ(ws.cellJust, 1);
  // attrWord2 was 3, and decimals are stored one higher than their value.
  EXPECT_EQ(ws.cellDecimals, 2);
}

TEST(CellRecord, CompiledPartLeftOutPast180) {
  TestPc t;
  Workspace& ws = t.ws;
  newCell(ws, ws.typeFormula);
  ws.cellValue = Decimal::fromInt(1);
  ws.cellCompiled = std::string(80, 'c');
  ws.cellText = std::string(100, 't');
  // The limit applies to compiled form plus text, 80 + 100, not to the record length. One more
  // byte of text drops the compiled form, although the record would have come to only 192 bytes.
  EXPECT_EQ(buildCellRecord(ws), 2 + 8 + 1 + 80 + 100);  // 180 exactly: kept
  EXPECT_TRUE(ws.recBuf[0] & recflag::kCompiled);
  ws.cellText = std::string(101, 't');
  EXPECT_EQ(buildCellRecord(ws), 2 + 8 + 101);
  EXPECT_FALSE(ws.recBuf[0] & recflag::kCompiled);
}

// No combination of parts makes a record longer than 200 bytes: the compiled
// part goes first, then the text is cut, then the external reference.
TEST(CellRecord, NeverLongerThan200Bytes) {
  // Lengths of the input parts first, then what is left of them after a build and a decode.
  struct Case {
    const char* name;
    bool keepCompiled;
    int text, compiled, aux, extRef;
    bool errorValue;
    int length;    // of the record
    int keptText;  // bytes of text that survive
    int keptExtRef;
    bool withCompiled;
  };
  // Both attribute words and a value: 14 bytes before the texts.
  const Case cases[] = {
      {"long text", true, 255, 0, 0, 0, false, 200, 186, 0, false},
      {"text and reference", true, 255, 0, 0, 100, false, 200, 85, 100, false},
      {"long reference", true, 10, 0, 0, 255, false, 200, 0, 185, false},
      {"aux in saving mode", false, 150, 0, 100, 0, true, 164, 150, 0, false},
      {"aux that fits", false, 80, 0, 100, 0, true, 195, 80, 0, true},
      {"compiled and long text", true, 200, 50, 0, 0, false, 200, 186, 0, false},
  };
  for (const Case& c : cases) {
    TestPc t;
    Workspace& ws = t.ws;
    newCell(ws, ws.typeFormula);
    ws.keepCompiled = c.keepCompiled ? 1 : 0;
    // Any nonzero values would do: the words only have to be present, so that the fixed part is 2
    // + 4 + 8 = 14 bytes. With a 100-byte reference and its length byte, 200 - 14 - 101 leaves 85
    // bytes of text. A 255-byte reference is itself cut to 200 - 14 - 1 = 185 and leaves no text
    // at all.
    ws.attrWord1 = 4;
    ws.attrWord2 = 1;
    // The error marker makes the builder take cellAux as the compiled part, so the two aux cases
    // meet the limit of 180 as well: 80 + 100 is kept, 150 + 100 is not.
    ws.cellValue = c.errorValue ? Decimal::errorMarker() : Decimal::fromInt(3);
    ws.cellText = std::string(c.text, 't');
    ws.cellCompiled = std::string(c.compiled, 'c');
    ws.cellAux = std::string(c.aux, 'a');
    ws.cellExtRef = std::string(c.extRef, 'r');
    const int length = buildCellRecord(ws);
    EXPECT_EQ(length, c.length) << c.name;
    EXPECT_LE(length, kMaxRecordLength) << c.name;
    EXPECT_EQ(ws.cellText.size(), c.text) << c.name;  // the register is untouched
    // Without this the full-length registers would still be there and hide what was cut.
    newCell(ws, 0);
    decodeCellRecord(ws);
    EXPECT_EQ(ws.cellText.str(), std::string(c.keptText, 't')) << c.name;
    EXPECT_EQ(ws.cellExtRef.str(), std::string(c.keptExtRef, 'r')) << c.name;
    EXPECT_EQ(ws.cellHasExtRef, c.keptExtRef ? 1 : 0) << c.name;
    EXPECT_EQ(!ws.cellCompiled.empty(), c.withCompiled) << c.name;
  }
}

// A chain whose last record would hold sixteen zero bytes would look free:
// the builder drops one trailing zero byte of the text.
TEST(CellRecord, LastRecordNeverLooksFree) {
  TestPc t;
  Workspace& ws = t.ws;
  newCell(ws, ws.typeText);
  ws.cellText = std::string(28, '\0');  // L would be 30: last record = 16 zeros
  // The first record takes 14 of the 30 bytes and would leave 16 zeros for the second. At 29 bytes
  // the last record has one byte unused, which the store can fill, so the chain no longer ends in
  // a record that looks free.
  EXPECT_EQ(buildCellRecord(ws), 29);
  newCell(ws, 0);
  decodeCellRecord(ws);
  EXPECT_EQ(ws.cellText.str(), std::string(27, '\0'));
  // Other lengths keep every byte (the store fills the unused bytes).
  newCell(ws, ws.typeText);
  ws.cellText = std::string(30, '\0');
  // 32 bytes need three records, and the last holds only 4 of them. Its other 12 bytes are filled
  // by the store, so no text has to be given up.
  EXPECT_EQ(buildCellRecord(ws), 32);
}

TEST(CellRecord, DecodesAnyBytesSafely) {
  TestPc t;
  Workspace& ws = t.ws;
  // The fixed seed gives the same 2000 buffers on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    for (uint8_t& b : ws.recBuf) b = static_cast<uint8_t>(rng());
    // The result is ignored: random bytes may or may not form a proper record, but either way the
    // registers must stay within their ranges.
    decodeCellRecord(ws);
    EXPECT_GE(ws.cellType, 0);
    EXPECT_LE(ws.cellType, 7);
    // Lengths read from the bytes may claim more than there is. Together the three texts can never
    // exceed the 200 bytes of a record less its 2 header bytes.
    EXPECT_LE(ws.cellText.size() + ws.cellCompiled.size() + ws.cellExtRef.size(), 198);
    EXPECT_GE(ws.cellDecimals, -1);
    EXPECT_LE(ws.cellDecimals, 15);
  }
}

}  // namespace
}  // namespace plix
