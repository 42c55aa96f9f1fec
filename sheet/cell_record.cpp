// sheet/cell_record.cpp: building and decoding the logical record.
#include "sheet/cell_record.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "workspace/workspace.h"

namespace plix {
namespace {

// Field positions of attribute word 1.
constexpr int kJustShift = 13;     // bits 13..14
constexpr int kCommasShift = 11;   // bits 11..12
constexpr int kGraphShift = 8;     // bits 8..10, 8 - g
constexpr int kDollarShift = 6;    // bits 6..7
constexpr int kParenShift = 4;     // bits 4..5
constexpr int kPercentShift = 2;   // bits 2..3
// Field positions of attribute word 2.
constexpr int kHiddenShift = 13;     // bits 13..14
constexpr int kProtectShift = 11;    // bit 11
constexpr int kZeroBlankShift = 9;   // bits 9..10
constexpr int kDecimalsMask = 0x1FF; // bits 0..8: decimals + 1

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
int lastChunkBytes(int length) {
  if (length <= kRecordBytes) return length;
  int n = length / 14;
  int r = length % 14;
  if (r <= 2) {
    n -= 1;
    r += 14;
  }
  return r;
}

// A last record that carries 16 data bytes, all zero, would look free.
bool lastRecordLooksFree(const std::string& rec) {
  const int length = static_cast<int>(rec.size());
  if (length <= kRecordBytes || lastChunkBytes(length) != kRecordBytes) return false;
  return std::all_of(rec.end() - kRecordBytes, rec.end(), [](char c) { return c == 0; });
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
  return std::all_of(std::begin(r.bytes), std::end(r.bytes), [](uint8_t b) { return b == 0; });
}

int chainRecords(int length) {
  if (length <= kRecordBytes) return 1;
  int n = length / 14;
  if (length % 14 <= 2) n -= 1;
  return n + 1;
}

int valueOffset(uint8_t flags) {
  return 2 + ((flags & recflag::kAttr1) ? 2 : 0) + ((flags & recflag::kAttr2) ? 2 : 0);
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

int buildCellRecord(Workspace& ws) {
  // The external-reference part: its length byte and the reference.
  std::string ext;
  ws.cellHasExtRef = 0;
  if (!ws.cellExtRef.empty()) {
    ws.cellHasExtRef = 1;
    ext = std::string(1, static_cast<char>(ws.cellExtRef.size())) + ws.cellExtRef.str();
  }
  std::string text = ws.cellText.str();

  // The fixed part: flags, length, attribute words, value.
  std::string head(2, '\0');
  uint8_t flags = static_cast<uint8_t>(ws.cellType & recflag::kTypeMask);
  uint8_t buf[8];
  if (ws.attrWord1 != 0) {
    putWord(buf, ws.attrWord1);
    head.append(reinterpret_cast<const char*>(buf), 2);
    flags |= recflag::kAttr1;
  }
  if (ws.attrWord2 != 0) {
    putWord(buf, ws.attrWord2);
    head.append(reinterpret_cast<const char*>(buf), 2);
    flags |= recflag::kAttr2;
  }
  const bool isFormula = ws.cellType == ws.typeFormula;
  const bool isValue = ws.cellType == ws.typeValue;
  const bool errorValue = ws.cellValue.isErrorMarker();
  bool storeValue = false;
  std::string compiled;
  bool withCompiled = false;
  if (ws.cellType != ws.typeText) {
    if (!isTrue(ws, ws.keepCompiled)) {
      storeValue = isFormula;
      if (isFormula && errorValue) {
        compiled = ws.cellAux.str();
        withCompiled = true;
      }
    } else if (isValue || isFormula) {
      storeValue = true;
      compiled = errorValue ? ws.cellAux.str() : ws.cellCompiled.str();
      withCompiled = !compiled.empty() && compiled.size() + ext.size() + text.size() <=
                                              static_cast<size_t>(kMaxWithCompiled);
    }
  }
  if (storeValue) {
    ws.cellValue.toBytes(buf);
    head.append(reinterpret_cast<const char*>(buf), 8);
    flags |= recflag::kValue;
  }

  // Never more than 200 bytes: leave the compiled part out, then cut the
  // text, and last the external reference itself.
  const size_t room = kMaxRecordLength - head.size();
  if (withCompiled && 1 + compiled.size() + ext.size() + text.size() > room) withCompiled = false;
  if (ext.size() + text.size() > room) {
    if (ext.size() > room) {
      ext.resize(room);
      ext[0] = static_cast<char>(room - 1);
    }
    text.resize(room - ext.size());
  }
  // A chain whose last record would be sixteen zero bytes would look free
  // to the store.  Such a record ends in zero bytes of its last part: one of
  // them goes (the text's first, then the compiled part, then the reference).
  std::string rec;
  for (;;) {
    rec = head;
    if (withCompiled) rec += std::string(1, static_cast<char>(compiled.size())) + compiled;
    rec += ext;
    rec += text;
    if (!lastRecordLooksFree(rec)) break;
    if (!text.empty()) {
      text.pop_back();
    } else if (withCompiled) {
      withCompiled = false;
    } else {
      ext.pop_back();
      ext[0] = static_cast<char>(ext.size() - 1);
    }
  }
  if (withCompiled) flags |= recflag::kCompiled;
  if (!ext.empty()) flags |= recflag::kExtRef;
  rec[0] = static_cast<char>(flags);
  rec[1] = static_cast<char>(rec.size());
  std::memset(ws.recBuf, 0, sizeof ws.recBuf);
  std::memcpy(ws.recBuf, rec.data(), rec.size());
  return static_cast<int>(rec.size());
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
