// sheet/cell_record.h: the layout of a cell in the store: the logical record
// that RETRIEVE decodes and UPDATE builds, and the 16-byte store record that
// carries a piece of it.  Used only by the cell store (sheet/cell_store.h);
// no other module builds a logical record.
//
// The logical record (bytes counted from 1, integers low byte first):
//   1        flags and type: 128 attribute word 1 present, 64 attribute word 2
//            present, 32 value present, 16 external-reference part present,
//            8 compiled part present; bits 0..2 the cell type (0 = only
//            attributes, else typeText / typeValue / typeFormula)
//   2        L, the length of the whole record, at most 200
//   next 2   attribute word 1                          (flag 128)
//   next 2   attribute word 2                          (flag 64)
//   next 8   the value, the 8-byte decimal form        (flag 32)
//   next 1+n n, then the compiled form (cellCompiled)  (flag 8)
//   next 1+m m, then the external reference            (flag 16)
//   rest     the cell text, to byte L
// So the value always lies within bytes 3..14, inside the first store record.
//
// Reads and writes the current-cell members and recBuf, as each function
// says.  Nothing here fails: damaged bytes decode to whatever fits.
#pragma once

#include <cstdint>
#include <type_traits>

namespace plix {

struct Workspace;

inline constexpr int kRecordBytes = 16;       // one store record
inline constexpr int kMaxRecordLength = 200;  // the longest logical record (recBuf)
inline constexpr int kMaxWithCompiled = 180;  // compiled part + texts, at most

// Byte 1 of the logical record.
namespace recflag {
inline constexpr uint8_t kAttr1 = 128;
inline constexpr uint8_t kAttr2 = 64;
inline constexpr uint8_t kValue = 32;
inline constexpr uint8_t kExtRef = 16;
inline constexpr uint8_t kCompiled = 8;
inline constexpr uint8_t kTypeMask = 7;
}  // namespace recflag

// One 16-byte record of the store.  A record is free exactly when all its
// bytes are 0.  In a cell's chain of records:
//   the first record: byte 1 flags and type, byte 2 L, bytes 3..14 the start
//     of the logical record (attribute words, value, texts);
//   every record but the last: 14 bytes of the logical record in bytes 1..14,
//     then bytes 15..16 the number of the next record, low byte first;
//   the last record: the remaining 3 to 16 bytes of the logical record
//     (a single-record chain: bytes 1..L, the rest don't-care).
struct CellRecord {
  uint8_t bytes[kRecordBytes];  // byte k of the record (counted from 1) is bytes[k - 1]
};
static_assert(sizeof(CellRecord) == 16);
static_assert(std::is_trivially_copyable_v<CellRecord>);

// Bytes 15..16 as a record number.
int recordLink(const CellRecord& r);
void setRecordLink(CellRecord& r, int recNo);
bool isFreeRecord(const CellRecord& r);

// The number of store records a logical record of length L takes:
// 1 for L <= 16, 2 for 17..30, then 14 more bytes per record, the last
// record carrying 3 to 16.  REQUIRES: 0 <= L <= 200.
int chainRecords(int length);

// How a logical record longer than 16 bytes splits over its chain: `full`
// records carry 14 bytes each (record k from byte 14k), then the last one
// carries the `last` bytes from byte 14 x full, 3 <= last <= 16.
struct ChainSplit {
  int full, last;
};
ChainSplit chainSplit(int length);

// Where the 8 value bytes begin (0-based) in a record with this flag byte.
int valueOffset(uint8_t flags);

// Empties the current cell's registers: cellType 0, no attributes (both
// words 0, their members unset, cellDecimals -1), value 0, cellText,
// cellCompiled, cellAux and cellExtRef empty, cellHasExtRef 0.
void clearCellRegisters(Workspace& ws);

// The decimals the current cell shows with: its own cellDecimals, or the
// sheet's defDecimals where it has none (-1).  14 is floating, 15 scientific.
int shownDecimals(const Workspace& ws);

// Attribute word 1 from cellJust, cellCommas, cellGraph, cellDollar,
// cellParen, cellPercent; attribute word 2 from cellHidden, cellProtected,
// cellZeroBlank, cellDecimals.  A word is 0 when none of its fields is set.
// Members out of range are cut to their field (the field holds the low bits).
void packAttributes(Workspace& ws);
// The members from attrWord1 and attrWord2.  A 0-to-2 field holding 3 reads
// as 1; a graph field holding 1..3 reads as 1 (no graph); decimals beyond
// scientific read as not set.
void unpackAttributes(Workspace& ws);

// Builds the logical record of the current cell in recBuf and returns L.
// Reads cellType, attrWord1, attrWord2, cellValue, cellText, cellCompiled,
// cellAux, cellExtRef, keepCompiled; writes recBuf and cellHasExtRef (1 when
// the record carries the external reference).  The other registers are left
// as they are.
//   keepCompiled true: value and formula cells store their value; the
//     compiled part (cellAux instead for a value that is the error marker)
//     is stored when it and the texts together are at most 180 bytes.
//   keepCompiled false: formula cells store their value, value cells only
//     where their text does not read back as exactly their value
//     (Decimal::parseOrZero); a formula whose value is the error marker
//     stores cellAux as its compiled part.
// The record never exceeds 200 bytes: when the parts would, the compiled
// part is left out first, then the cell text is cut at its end, and last
// the external reference itself.
int buildCellRecord(Workspace& ws);

// Decodes the logical record in recBuf (L from byte 2, at most 200) into
// cellType, cellValue, attrWord1, attrWord2 and their fields, cellText,
// cellCompiled, cellExtRef, cellHasExtRef.  Returns whether a value was
// stored (cellValue is 0 when not).
bool decodeCellRecord(Workspace& ws);

}  // namespace plix
