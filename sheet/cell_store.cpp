// sheet/cell_store.cpp: ZAP, RETRIEVE, quickRetrieve, findFreeRecord, UPDATE
// and the four record operations.
#include "sheet/cell_store.h"

#include <algorithm>
#include <cstring>

#include "base/decimal.h"
#include "base/error.h"
#include "devices/devices.h"
#include "machine/pc.h"
#include "sheet/celcoord.h"
#include "sheet/cell_record.h"
#include "ui/error_routine.h"
#include "ui/keyboard.h"
#include "ui/message_numbers.h"
#include "ui/prtscrn.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

// The highest record a write may use: the last of the reserve.
// 0 before the store was ever sized.
int lastRecord(const Workspace& ws) {
  if (ws.storeRecs < 1) return 0;
  return std::min<int>(ws.storeRecs + kReserveRecords - 1, kStoreRecords - 1);
}

// Whether record n counts in memAvail.
bool counted(const Workspace& ws, int n) { return n >= 1 && n <= ws.storeRecs; }

// Looked at in place: the free-record search asks this for every record it
// passes.
bool isRecordFree(Pc& pc, int n) {
  if (n < 0 || n >= kStoreRecords) raise(err::kSubscript);
  uint64_t half[2];
  std::memcpy(half, pc.m.store + static_cast<size_t>(n) * kRecordBytes, sizeof half);
  return (half[0] | half[1]) == 0;
}

// The current-cell members, saved around the memory-saving rewrite so that
// the caller's cell is written (or retried) as the caller gave it.
struct CurrentCell {
  int16_t cellRecNo, cellType;
  Decimal cellValue;
  Text cellText, cellCompiled, cellExtRef;
  int16_t cellHasExtRef;
  Text cellAux;
  int16_t attrWord1, attrWord2, cellJust, cellCommas, cellDollar, cellParen, cellPercent,
      cellZeroBlank, cellGraph, cellHidden, cellProtected, cellDecimals;

  static CurrentCell save(const Workspace& ws) {
    return {ws.cellRecNo,     ws.cellType,      ws.cellValue,  ws.cellText,      ws.cellCompiled,
            ws.cellExtRef,    ws.cellHasExtRef, ws.cellAux,    ws.attrWord1,     ws.attrWord2,
            ws.cellJust,      ws.cellCommas,    ws.cellDollar, ws.cellParen,     ws.cellPercent,
            ws.cellZeroBlank, ws.cellGraph,     ws.cellHidden, ws.cellProtected, ws.cellDecimals};
  }
  void restore(Workspace& ws) const {
    ws.cellRecNo = cellRecNo;
    ws.cellType = cellType;
    ws.cellValue = cellValue;
    ws.cellText = cellText;
    ws.cellCompiled = cellCompiled;
    ws.cellExtRef = cellExtRef;
    ws.cellHasExtRef = cellHasExtRef;
    ws.cellAux = cellAux;
    ws.attrWord1 = attrWord1;
    ws.attrWord2 = attrWord2;
    ws.cellJust = cellJust;
    ws.cellCommas = cellCommas;
    ws.cellDollar = cellDollar;
    ws.cellParen = cellParen;
    ws.cellPercent = cellPercent;
    ws.cellZeroBlank = cellZeroBlank;
    ws.cellGraph = cellGraph;
    ws.cellHidden = cellHidden;
    ws.cellProtected = cellProtected;
    ws.cellDecimals = cellDecimals;
  }
};

// A free record for the write in progress, or 0 when there is none.  The
// normal range first, from freeHint; then from record 1; then the reserve.
int findFree(Pc& pc) {
  Workspace& ws = pc.ws;
  const int recs = ws.storeRecs;
  int hint = ws.freeHint;  // kept in a register; freeHint is set on the way out
  if (hint < 1 || hint >= recs) hint = 1;
  bool wrapped = false;
  for (;;) {
    if (hint < recs && isRecordFree(pc, hint)) {
      ws.freeHint = static_cast<int16_t>(hint);
      return hint;
    }
    ++hint;
    if (hint < recs) continue;
    if (wrapped) break;
    hint = 1;
    wrapped = true;
  }
  ws.freeHint = static_cast<int16_t>(hint);
  // The normal range is full: the reserve.
  for (int n = std::max<int>(ws.storeRecs, 1); n <= lastRecord(ws); ++n) {
    if (isRecordFree(pc, n)) {
      ws.freeHint = static_cast<int16_t>(n);
      return n;
    }
  }
  return 0;
}

// Free records of the reserve that memAvail does not count.
int uncountedFree(Pc& pc) {
  int free = 0;
  for (int n = pc.ws.storeRecs + 1; n <= lastRecord(pc.ws); ++n) free += isRecordFree(pc, n);
  return free;
}

// The records of the chain that starts at first, for freeing it.
int chainLength(Pc& pc, int first) {
  CellRecord r;
  readRecord(pc, first, r);
  return chainRecords(std::min<int>(r.bytes[1], kMaxRecordLength));
}

void freeChain(Pc& pc, int first) {
  Workspace& ws = pc.ws;
  CellRecord r;
  int n = first;
  readRecord(pc, n, r);
  int length = std::min<int>(r.bytes[1], kMaxRecordLength);
  for (;;) {
    readRecord(pc, n, r);
    const bool linked = length > kRecordBytes;
    const int next = recordLink(r);
    if (!isFreeRecord(r)) {
      zeroRecord(pc, n);
      if (counted(ws, n)) ++ws.memAvail;
    }
    if (!linked) break;
    n = next;
    length -= 14;
  }
}

// Writes one record of a chain being stored: bytes [from, from + count) of
// recBuf, then the link (0: none).  A last record whose data is all zero
// gets non-zero filler in its unused bytes, so that it never looks free.
// Inlined into storeChain, where count is mostly a constant.
[[gnu::always_inline]] inline void putChainRecord(Pc& pc, int recNo, int from, int count,
                                                  int link) {
  CellRecord r{};
  std::memcpy(r.bytes, pc.ws.recBuf + from, count);
  if (link != 0) {
    setRecordLink(r, link);
  } else if (isFreeRecord(r)) {
    std::memset(r.bytes + count, 0xFF, kRecordBytes - count);
  }
  writeRecord(pc, recNo, r);
  if (counted(pc.ws, recNo)) --pc.ws.memAvail;
}

// Stores the logical record of length L in recBuf as a chain and returns
// its first record.  REQUIRES: enough free records (checked by the caller).
int storeChain(Pc& pc, int length) {
  auto next = [&pc] {
    const int n = findFree(pc);
    if (n == 0) raise(err::kOutOfMemory);  // the caller counted: never happens
    return n;
  };
  if (length <= kRecordBytes) {
    const int p = next();
    putChainRecord(pc, p, 0, kRecordBytes, 0);
    return p;
  }
  const auto [n, r] = chainSplit(length);
  int p = next();
  putChainRecord(pc, p, 14 * n, r, 0);
  for (int k = n - 1; k >= 0; --k) {
    const int q = next();
    putChainRecord(pc, q, 14 * k, 14, p);
    p = q;
  }
  return p;
}

// The value-only write: replaces the value bytes of the cell's first record.
// False when the cell has no stored value to replace.
bool writeValueOnly(Pc& pc, int col, int row) {
  Workspace& ws = pc.ws;
  const int16_t* entry = cellIndexEntry(ws, col, row);
  if (entry == nullptr || *entry == 0) return false;
  const int first = std::abs(*entry);
  CellRecord r;
  readRecord(pc, first, r);
  if (!(r.bytes[0] & recflag::kValue)) return false;
  ws.cellValue.toBytes(r.bytes + valueOffset(r.bytes[0]));
  writeRecord(pc, first, r);
  ws.cellRecNo = static_cast<int16_t>(first);
  return true;
}

// Writing a cell (UPDATE's body, also used by the memory-saving rewrite).
// False when the cell did not fit even into the reserve: then nothing has
// changed.
bool writeCell(Pc& pc, int col, int row) {
  Workspace& ws = pc.ws;
  if (isTrue(ws, ws.updateValueOnly)) {
    ws.updateValueOnly = ws.falseValue;
    if (!ws.cellValue.isErrorMarker() && writeValueOnly(pc, col, row)) return true;
  }
  int16_t* entry = cellIndexEntry(ws, col, row);
  if (entry == nullptr) return true;  // outside the sheet: nothing is written
  const int old = std::abs(*entry);
  const bool remove = ws.cellType == 0 && ws.attrWord1 == 0 && ws.attrWord2 == 0;
  int length = 0;
  if (!remove) {
    length = buildCellRecord(ws);
    const int needed = chainRecords(length);
    int room = ws.memAvail + (old ? chainLength(pc, old) : 0);
    if (room < needed) room += uncountedFree(pc);  // the reserve's own part
    if (room < needed) return false;
  }
  if (old != 0) {
    *entry = 0;
    freeChain(pc, old);
  }
  if (remove) {
    ws.cellRecNo = 0;
    return true;
  }
  const int first = storeChain(pc, length);
  const bool negative = ws.cellType == ws.typeValue || ws.cellType == ws.typeText;
  *entry = static_cast<int16_t>(negative ? -first : first);
  ws.cellRecNo = static_cast<int16_t>(first);
  ws.usedCols = static_cast<int16_t>(std::max<int>(ws.usedCols, col));
  ws.usedRows = static_cast<int16_t>(std::max<int>(ws.usedRows, row));
  ws.sheetChanged = ws.trueValue;
  return true;
}

// The memory-saving mode: every used cell is written again without its
// compiled form (and value cells without their number).
void switchToMemorySaving(Pc& pc) {
  Workspace& ws = pc.ws;
  ws.keepCompiled = ws.falseValue;
  ws.msgNo = msg::kMemorySaving;
  showMessage(pc);
  const int rows = ws.usedRows, cols = ws.usedCols;
  for (int row = 1; row <= rows; ++row) {
    if (row > 1) showCoordinate(pc, 1, row);
    for (int col = 1; col <= cols; ++col) {
      const int16_t* entry = cellIndexEntry(ws, col, row);
      if (entry == nullptr || *entry == 0) continue;
      RETRIEVE(pc, col, row);
      prepareRewrite(ws);
      writeCell(pc, col, row);
    }
  }
  ws.msgNo = msg::kClearRows;
  ws.showOnly = ws.trueValue;
  getKey(pc);
}

void showFreeMemory(Pc& pc) {
  Workspace& ws = pc.ws;
  cursorOff(pc);
  ws.scrRow = ws.messageRow;
  ws.scrCol = 1;
  ws.prtText = freeMemoryText(ws.memAvail);
  printMessage(pc);
  cursorOff(pc);
}

}  // namespace

int16_t* cellIndexEntry(Workspace& ws, int col, int row) {
  if (col < 1 || row < 1 || col > ws.maxCols || row > ws.maxRows) return nullptr;
  const long position = static_cast<long>(row - 1) * ws.maxCols + col;  // from 1
  if (position > kMaxCells) return nullptr;
  return &ws.cellIndex[position - 1];
}

std::string freeMemoryText(int memAvail) {
  const int k = (std::max(memAvail, 0) + 32) / 64;
  std::string s = std::to_string(k) + "K ";
  if (s.size() < 5) s.append(5 - s.size(), ' ');
  return s;
}

void readRecord(Pc& pc, int recNo, CellRecord& out) {
  if (recNo < 0 || recNo >= kStoreRecords) raise(err::kSubscript);
  std::memcpy(out.bytes, pc.m.store + static_cast<size_t>(recNo) * kRecordBytes, kRecordBytes);
}

void writeRecord(Pc& pc, int recNo, const CellRecord& rec) {
  if (recNo < 0 || recNo >= kStoreRecords) raise(err::kSubscript);
  if (pc.storeJournal) pc.storeJournal->beforeWrite(pc.m.store, recNo, 1);
  ++pc.m.handOver.storeWrites;
  std::memcpy(pc.m.store + static_cast<size_t>(recNo) * kRecordBytes, rec.bytes, kRecordBytes);
}

void zeroRecord(Pc& pc, int recNo) {
  if (recNo < 0 || recNo >= kStoreRecords) raise(err::kSubscript);
  if (pc.storeJournal) pc.storeJournal->beforeWrite(pc.m.store, recNo, 1);
  ++pc.m.handOver.storeWrites;
  std::memset(pc.m.store + static_cast<size_t>(recNo) * kRecordBytes, 0, kRecordBytes);
}

void zeroRecords(Pc& pc, int count) {
  if (count < 0 || count >= kStoreRecords) raise(err::kSubscript);
  if (pc.storeJournal) pc.storeJournal->beforeWrite(pc.m.store, 0, count + 1);
  ++pc.m.handOver.storeWrites;
  clearMachineMemory(pc.m.store, static_cast<size_t>(count + 1) * kRecordBytes);
}

void ZAP(Pc& pc) {
  Workspace& ws = pc.ws;
  trap(pc, [&] {
    const int units = static_cast<uint16_t>(ws.memoryTop) - static_cast<uint16_t>(ws.storeBase);
    if (units < kMinStoreUnits) {
      // An empty line, then the notice, where the cursor stands; the end.
      ws.scrRow = static_cast<int16_t>(pc.m.pc.cursorRow + 2);
      ws.scrCol = 1;
      ws.scrColor = 7;
      ws.prtText = kNoMemoryText;
      printText(pc);
      throw RunEnded{1};
    }
    ws.freeHint = 1;
    ws.storeRecs = static_cast<int16_t>(std::min(kMaxStoreRecs, units));
    ws.windowLeftCol = ws.windowTopRow = ws.curCol = ws.curRow = 1;
    ws.usedCols = ws.usedRows = ws.firstScrollCol = ws.firstScrollRow = 1;
    ws.markedCol = ws.markedRow = 1;
    ws.titleRowFirst = ws.titleColFirst = 0;
    ws.redrawPending = 1;
    ws.sheetChanged = ws.falseValue;
    ws.memWarnCount = 0;
    zeroRecords(pc, ws.storeRecs);
    ws.storeRecs = static_cast<int16_t>(ws.storeRecs - 16);
    ws.memAvail = ws.storeRecs;
    std::fill(std::begin(ws.cellIndex), std::end(ws.cellIndex), int16_t{0});
    int width = ws.defColWidth;
    if (width == 0) width = ws.scrWidth > 40 ? 11 : 9;
    for (int c = 1; c <= kMaxColsLimit; ++c) ws.colWidth[c] = static_cast<int16_t>(width);
    SCRLINES(pc);
    const Text argument = ws.workText;
    ws.workText = "B";
    CLRTITLE(pc);
    ws.workText = argument;
  });
}

void RETRIEVE(Pc& pc, int col, int row) {
  Workspace& ws = pc.ws;
  clearCellRegisters(ws);
  const bool ok = trap(pc, [&] {
    const int16_t* entry = cellIndexEntry(ws, col, row);
    ws.cellRecNo = entry ? static_cast<int16_t>(std::abs(*entry)) : 0;
    if (ws.cellRecNo == 0) return;
    CellRecord r;
    readRecord(pc, ws.cellRecNo, r);
    std::memcpy(ws.recBuf, r.bytes, kRecordBytes);
    std::memset(ws.recBuf + kRecordBytes, ' ', kRecBufBytes - kRecordBytes);
    const int length = std::min<int>(r.bytes[1], kMaxRecordLength);
    // Each further record brings 14 bytes and a link, the last up to 16.
    for (int p = 14; length > kRecordBytes; p += 14) {
      readRecord(pc, recordLink(r), r);
      std::memcpy(ws.recBuf + p, r.bytes, std::min(kRecordBytes, kRecBufBytes - p));
      if (p + kRecordBytes >= length) break;
    }
    const bool valueStored = decodeCellRecord(ws);
    // A value cell without a stored number holds exactly its number's text
    // (the record builder keeps the number otherwise).
    if (!valueStored && ws.cellType == ws.typeValue)
      ws.cellValue = Decimal::parseOrZero(ws.cellText.view());
  });
  if (!ok) clearCellRegisters(ws);
}

void quickRetrieve(Pc& pc, int col, int row) {
  Workspace& ws = pc.ws;
  const bool ok = trap(pc, [&] {
    const int16_t* entry = cellIndexEntry(ws, col, row);
    if (entry == nullptr) {
      ws.cellRecNo = 0;
      ws.cellType = 0;
      ws.cellValue = Decimal();
      ws.refOutOfRange = ws.trueValue;
      return;
    }
    ws.cellRecNo = static_cast<int16_t>(std::abs(*entry));
    CellRecord r;
    readRecord(pc, ws.cellRecNo, r);
    const uint8_t flags = r.bytes[0];
    ws.cellType = static_cast<int16_t>(flags & recflag::kTypeMask);
    const bool valueStored = flags & recflag::kValue;
    ws.cellValue = valueStored ? Decimal::fromBytes(r.bytes + valueOffset(flags)) : Decimal();
    if (ws.cellType == ws.typeText) ws.cellValue = Decimal();
    if (!valueStored && ws.cellType == ws.typeValue) RETRIEVE(pc, col, row);
  });
  if (!ok) {
    ws.cellValue = Decimal();
    ws.errCode = 0;
  }
}

void findFreeRecord(Pc& pc) {
  int n = 0;
  trap(pc, [&] { n = findFree(pc); });
  pc.ws.cellRecNo = static_cast<int16_t>(n);
}

void prepareRewrite(Workspace& ws) {
  if (ws.cellType == ws.typeFormula && ws.cellValue.isErrorMarker()) ws.cellAux = ws.cellCompiled;
  ws.updateValueOnly = ws.falseValue;
}

void UPDATE(Pc& pc, int col, int row) {
  Workspace& ws = pc.ws;
  trap(pc, [&] {
    bool stored = writeCell(pc, col, row);
    if (ws.memAvail >= 1 && stored) ws.memFull = ws.falseValue;
    if (stored && ws.memWarnCount > 0 && ws.memAvail > 0) {
      --ws.memWarnCount;
      return;
    }
    ws.memWarnCount = kMemWarnWrites;
    if ((ws.memAvail < 1 || !stored) && isTrue(ws, ws.keepCompiled)) {
      const CurrentCell given = CurrentCell::save(ws);
      switchToMemorySaving(pc);
      given.restore(ws);
      if (stored) {
        // The rewrite moved the cell's chain too.
        const int16_t* entry = cellIndexEntry(ws, col, row);
        ws.cellRecNo = static_cast<int16_t>(entry ? std::abs(*entry) : 0);
      } else {
        stored = writeCell(pc, col, row);  // the cell that did not fit may fit now
      }
    }
    if (ws.memAvail <= 0 || !stored) {
      ws.msgNo = msg::kMemoryFull;
      ws.memFull = ws.trueValue;
      if (ws.memAvail < 0) ws.memAvail = 0;
    }
    showFreeMemory(pc);
  });
}

bool cellHoldsNothing(Pc& pc, int col, int row, bool* protectedCell) {
  Workspace& ws = pc.ws;
  if (protectedCell) *protectedCell = false;
  const int16_t* entry = cellIndexEntry(ws, col, row);
  if (entry == nullptr) return false;
  if (*entry == 0) return true;
  if (*entry < 0) return false;  // a value or a text
  RETRIEVE(pc, col, row);
  if (protectedCell) *protectedCell = ws.cellProtected == 1;
  return ws.cellType == 0;
}

bool sheetHoldsNothing(Pc& pc) {
  const Workspace& ws = pc.ws;
  return ws.usedCols <= 1 && ws.usedRows <= 1 && cellHoldsNothing(pc, 1, 1);
}

}  // namespace plix
