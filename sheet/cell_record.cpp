// sheet/cell_record.cpp: building and decoding the logical record.
#include "sheet/cell_record.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/decimal.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

// Field positions of attribute word 1.
constexpr int kJustShift = 13;    // bits 13..14
constexpr int kCommasShift = 11;  // bits 11..12
constexpr int kGraphShift = 8;    // bits 8..10, 8 - g
constexpr int kDollarShift = 6;   // bits 6..7
constexpr int kParenShift = 4;    // bits 4..5
constexpr int kPercentShift = 2;  // bits 2..3
// Field positions of attribute word 2.
constexpr int kHiddenShift = 13;      // bits 13..14
constexpr int kProtectShift = 11;     // bit 11
constexpr int kZeroBlankShift = 9;    // bits 9..10
constexpr int kDecimalsMask = 0x1FF;  // bits 0..8: decimals + 1

int field(int word, int shift, int mask) { return (word >> shift) & mask; }

// A 0-to-2 field: 3 is no valid state and reads as 1.
int16_t threeState(int word, int shift) {
  const int v = field(word, shift, 3);
  return static_cast<int16_t>(v == 3 ? 1 : v);
}

int16_t word(uint8_t low, uint8_t high) { return static_cast<int16_t>(low | (high << 8)); }

void putWord(uint8_t* at, int16_t w) {
  const auto u = static_cast<uint16_t>(w);
  at[0] = static_cast<uint8_t>(u & 0xFF);
  at[1] = static_cast<uint8_t>(u >> 8);
}

// The record of L bytes splits into chunks; the last one starts at byte
// 14n + 1 and holds r bytes.  Returns r.
int lastChunkBytes(int length) { return length <= kRecordBytes ? length : chainSplit(length).last; }

// A last record that carries 16 data bytes, all zero, would look free.
bool lastRecordLooksFree(const uint8_t* rec, int length) {
  if (length <= kRecordBytes || lastChunkBytes(length) != kRecordBytes) return false;
  return std::all_of(rec + length - kRecordBytes, rec + length, [](uint8_t c) { return c == 0; });
}

// Whether a value cell's text, as RETRIEVE reads it from a record without a
// stored number, is its value: the text whole (it fits beside the `before`
// bytes) and its number exactly cellValue.
bool textGivesValue(const Workspace& ws, size_t before) {
  if (before + ws.cellText.size() > static_cast<size_t>(kMaxRecordLength)) return false;
  return Decimal::parseOrZero(ws.cellText.view()) == ws.cellValue;
}

}  // namespace

int recordLink(const CellRecord& r) {
  return static_cast<uint16_t>(r.bytes[14] | (r.bytes[15] << 8));
}

void setRecordLink(CellRecord& r, int recNo) {
  r.bytes[14] = static_cast<uint8_t>(recNo & 0xFF);
  r.bytes[15] = static_cast<uint8_t>((recNo >> 8) & 0xFF);
}

bool isFreeRecord(const CellRecord& r) {
  uint64_t half[2];
  std::memcpy(half, r.bytes, sizeof half);
  return (half[0] | half[1]) == 0;
}

ChainSplit chainSplit(int length) {
  const int r = length % 14;
  // A last record needs at least 3 bytes: 1 or 2 left over join the 14 before.
  return r <= 2 ? ChainSplit{length / 14 - 1, r + 14} : ChainSplit{length / 14, r};
}

int chainRecords(int length) { return length <= kRecordBytes ? 1 : chainSplit(length).full + 1; }

int valueOffset(uint8_t flags) {
  return 2 + ((flags & recflag::kAttr1) ? 2 : 0) + ((flags & recflag::kAttr2) ? 2 : 0);
}

void clearCellRegisters(Workspace& ws) {
  ws.cellType = 0;
  ws.attrWord1 = ws.attrWord2 = 0;
  ws.cellJust = ws.cellCommas = ws.cellGraph = ws.cellDollar = ws.cellParen = 0;
  ws.cellPercent = ws.cellHidden = ws.cellProtected = ws.cellZeroBlank = 0;
  ws.cellDecimals = -1;
  ws.cellHasExtRef = 0;
  ws.cellValue = Decimal();
  ws.cellText.clear();
  ws.cellCompiled.clear();
  ws.cellAux.clear();
  ws.cellExtRef.clear();
}

int shownDecimals(const Workspace& ws) {
  return ws.cellDecimals != -1 ? ws.cellDecimals : ws.defDecimals;
}

void packAttributes(Workspace& ws) {
  const int graph = ws.cellGraph >= 1 && ws.cellGraph <= 4 ? 8 - ws.cellGraph : 0;
  int w1 = (ws.cellJust & 3) << kJustShift | (ws.cellCommas & 3) << kCommasShift |
           graph << kGraphShift | (ws.cellDollar & 3) << kDollarShift |
           (ws.cellParen & 3) << kParenShift | (ws.cellPercent & 3) << kPercentShift;
  const int decimals = ws.cellDecimals >= -1 && ws.cellDecimals <= 15 ? ws.cellDecimals + 1 : 0;
  int w2 = (ws.cellHidden & 3) << kHiddenShift | (ws.cellProtected & 1) << kProtectShift |
           (ws.cellZeroBlank & 3) << kZeroBlankShift | decimals;
  ws.attrWord1 = static_cast<int16_t>(w1);
  ws.attrWord2 = static_cast<int16_t>(w2);
}

void unpackAttributes(Workspace& ws) {
  const int w1 = static_cast<uint16_t>(ws.attrWord1);
  const int w2 = static_cast<uint16_t>(ws.attrWord2);
  ws.cellJust = static_cast<int16_t>(field(w1, kJustShift, 3));
  ws.cellCommas = threeState(w1, kCommasShift);
  const int g = field(w1, kGraphShift, 7);
  ws.cellGraph = static_cast<int16_t>(g == 0 ? 0 : g >= 4 ? 8 - g : 1);
  ws.cellDollar = threeState(w1, kDollarShift);
  ws.cellParen = threeState(w1, kParenShift);
  ws.cellPercent = threeState(w1, kPercentShift);
  ws.cellHidden = static_cast<int16_t>(field(w2, kHiddenShift, 3));
  ws.cellProtected = static_cast<int16_t>(field(w2, kProtectShift, 1));
  ws.cellZeroBlank = threeState(w2, kZeroBlankShift);
  const int d = w2 & kDecimalsMask;
  ws.cellDecimals = static_cast<int16_t>(d >= 1 && d <= 16 ? d - 1 : -1);
}

namespace {

// The parts of a record being built in recBuf: the fixed part's length and
// flags, and the optional parts that follow it (compiled form, external
// reference with its length byte, text).
struct RecordParts {
  size_t headLen = 2;  // flags and length bytes, attribute words, value
  uint8_t flags = 0;
  const Text* compiled = nullptr;
  size_t compiledLen = 0;
  bool withCompiled = false;
  const uint8_t* extRef = nullptr;
  size_t extLen = 0;  // the whole part, the length byte included
  uint8_t extByte = 0;
  const uint8_t* text = nullptr;
  size_t textLen = 0;
};

// The external reference and the text as the cell holds them.
void takeReferenceAndText(Workspace& ws, RecordParts* p) {
  ws.cellHasExtRef = 0;
  p->extRef = ws.cellExtRef.bytes;
  if (!ws.cellExtRef.empty()) {
    ws.cellHasExtRef = 1;
    p->extByte = static_cast<uint8_t>(ws.cellExtRef.size());
    p->extLen = 1 + static_cast<size_t>(ws.cellExtRef.size());
  }
  p->text = ws.cellText.bytes;
  p->textLen = static_cast<size_t>(ws.cellText.size());
}

// The fixed part into rec: the type, the attribute words that are not 0,
// and the value where the store's mode keeps it; and whether a compiled
// form goes along.
void putFixedPart(Workspace& ws, uint8_t* rec, RecordParts* p) {
  rec[0] = rec[1] = 0;
  p->flags = static_cast<uint8_t>(ws.cellType & recflag::kTypeMask);
  if (ws.attrWord1 != 0) {
    putWord(rec + p->headLen, ws.attrWord1);
    p->headLen += 2;
    p->flags |= recflag::kAttr1;
  }
  if (ws.attrWord2 != 0) {
    putWord(rec + p->headLen, ws.attrWord2);
    p->headLen += 2;
    p->flags |= recflag::kAttr2;
  }
  const bool isFormula = ws.cellType == ws.typeFormula;
  const bool isValue = ws.cellType == ws.typeValue;
  const bool errorValue = ws.cellValue.isErrorMarker();
  bool storeValue = false;
  if (ws.cellType != ws.typeText) {
    if (!isTrue(ws, ws.keepCompiled)) {
      // A value cell keeps only its digits where they give its number back
      // exactly (RETRIEVE reads the number from them); any other number is
      // stored, so that a value never depends on the store's mode.
      storeValue = isFormula || (isValue && !textGivesValue(ws, p->headLen + p->extLen));
      if (isFormula && errorValue) {
        p->compiled = &ws.cellAux;
        p->withCompiled = true;
      }
    } else if (isValue || isFormula) {
      storeValue = true;
      p->compiled = errorValue ? &ws.cellAux : &ws.cellCompiled;
      p->withCompiled = !p->compiled->empty() && p->compiled->size() + p->extLen + p->textLen <=
                                                     static_cast<size_t>(kMaxWithCompiled);
    }
  }
  p->compiledLen = p->compiled ? static_cast<size_t>(p->compiled->size()) : 0;
  if (storeValue) {
    ws.cellValue.toBytes(rec + p->headLen);
    p->headLen += 8;
    p->flags |= recflag::kValue;
  }
}

// Never more than 200 bytes: leave the compiled part out, then cut the text,
// and last the external reference itself.
void fitIntoRecord(RecordParts* p) {
  const size_t room = kMaxRecordLength - p->headLen;
  if (p->withCompiled && 1 + p->compiledLen + p->extLen + p->textLen > room)
    p->withCompiled = false;
  if (p->extLen + p->textLen > room) {
    if (p->extLen > room) {
      p->extLen = room;
      p->extByte = static_cast<uint8_t>(room - 1);
    }
    p->textLen = room - p->extLen;
  }
}

// The optional parts behind the fixed part; the record's length.  A chain
// whose last record would be sixteen zero bytes would look free to the
// store.  Such a record ends in zero bytes of its last part: one of them goes
// (the text's first, then the compiled part, then the reference).
size_t putOptionalParts(uint8_t* rec, RecordParts* p) {
  for (;;) {
    size_t length = p->headLen;
    if (p->withCompiled) {
      rec[length++] = static_cast<uint8_t>(p->compiledLen);
      std::memcpy(rec + length, p->compiled->bytes, p->compiledLen);
      length += p->compiledLen;
    }
    if (p->extLen > 0) {
      rec[length++] = p->extByte;
      std::memcpy(rec + length, p->extRef, p->extLen - 1);
      length += p->extLen - 1;
    }
    std::memcpy(rec + length, p->text, p->textLen);
    length += p->textLen;
    if (!lastRecordLooksFree(rec, static_cast<int>(length))) return length;
    if (p->textLen > 0) {
      --p->textLen;
    } else if (p->withCompiled) {
      p->withCompiled = false;
    } else {
      --p->extLen;
      p->extByte = static_cast<uint8_t>(p->extLen - 1);
    }
  }
}

}  // namespace

int buildCellRecord(Workspace& ws) {
  // The record is assembled in recBuf itself: this runs for every cell
  // written, a whole sheet's worth on every Load.
  uint8_t* const rec = ws.recBuf;
  RecordParts parts;
  takeReferenceAndText(ws, &parts);
  putFixedPart(ws, rec, &parts);
  fitIntoRecord(&parts);
  const size_t length = putOptionalParts(rec, &parts);
  if (parts.withCompiled) parts.flags |= recflag::kCompiled;
  if (parts.extLen > 0) parts.flags |= recflag::kExtRef;
  rec[0] = parts.flags;
  rec[1] = static_cast<uint8_t>(length);
  std::memset(rec + length, 0, sizeof ws.recBuf - length);
  return static_cast<int>(length);
}

bool decodeCellRecord(Workspace& ws) {
  const uint8_t* r = ws.recBuf;
  const uint8_t flags = r[0];
  const int length = std::min<int>(r[1], kMaxRecordLength);
  ws.cellType = static_cast<int16_t>(flags & recflag::kTypeMask);
  int p = 2;  // 0-based position of the next part
  ws.attrWord1 = ws.attrWord2 = 0;
  if (flags & recflag::kAttr1) {
    ws.attrWord1 = word(r[p], r[p + 1]);
    p += 2;
  }
  if (flags & recflag::kAttr2) {
    ws.attrWord2 = word(r[p], r[p + 1]);
    p += 2;
  }
  unpackAttributes(ws);
  const bool hasValue = flags & recflag::kValue;
  ws.cellValue = Decimal();
  if (hasValue) {
    ws.cellValue = Decimal::fromBytes(r + p);
    p += 8;
  }
  // The text area: bytes p+1 .. L, the compiled and reference parts first.
  std::string_view area;
  if (p < length) area = std::string_view(reinterpret_cast<const char*>(r + p), length - p);
  auto takePart = [&area](Text& out) {
    if (area.empty()) {
      out.clear();
      return;
    }
    const size_t n = std::min<size_t>(static_cast<uint8_t>(area[0]), area.size() - 1);
    out = area.substr(1, n);
    area.remove_prefix(1 + n);
  };
  ws.cellCompiled.clear();
  ws.cellExtRef.clear();
  ws.cellHasExtRef = 0;
  if (flags & recflag::kCompiled) takePart(ws.cellCompiled);
  if (flags & recflag::kExtRef) {
    ws.cellHasExtRef = 1;
    takePart(ws.cellExtRef);
  }
  ws.cellText = area;
  return hasValue;
}

}  // namespace plix
