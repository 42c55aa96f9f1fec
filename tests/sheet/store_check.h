// tests/sheet/store_check.h: a checker of the cell store's invariants, shared
// by the tests of every module that writes cells.
//   - memAvail is the number of free records among 1 .. storeRecs;
//   - every index entry's chain is intact: its length byte is 2..200, its
//     links stay inside 1 .. storeRecs+16 and lead to records in use;
//   - no record belongs to two chains, and every record in use belongs to one;
//   - record 0 is free;
//   - an entry is negative exactly when its cell is a value or text cell.
// storeProblems returns a description of the first few faults, empty when the
// store is sound.  It reads the store only through readRecord.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine/pc.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "workspace/workspace.h"

namespace plix::testing {

inline std::string storeProblems(Pc& pc) {
  Workspace& ws = pc.ws;
  std::string out;
  int faults = 0;
  auto fault = [&](const std::string& s) {
    if (++faults <= 5) out += s + "\n";
  };
  const int last = ws.storeRecs + kReserveRecords - 1;
  std::vector<int> owner(last + 1, -1);  // the index position owning each record
  CellRecord r;
  readRecord(pc, 0, r);
  if (!isFreeRecord(r)) fault("record 0 is in use");
  const int entries = std::min<int>(ws.maxCols * ws.maxRows, kMaxCells);
  for (int pos = 0; pos < entries; ++pos) {
    const int entry = ws.cellIndex[pos];
    if (entry == 0) continue;
    const std::string where = "entry " + std::to_string(pos + 1);
    int n = std::abs(entry);
    if (n < 1 || n > last) {
      fault(where + ": first record " + std::to_string(n) + " outside the store");
      continue;
    }
    readRecord(pc, n, r);
    const int length = r.bytes[1];
    if (length < 2 || length > kMaxRecordLength)
      fault(where + ": length byte " + std::to_string(length));
    const int type = r.bytes[0] & recflag::kTypeMask;
    const bool negative = type == ws.typeValue || type == ws.typeText;
    if (negative != (entry < 0))
      fault(where + ": index sign does not match type " + std::to_string(type));
    int remaining = std::min(length, kMaxRecordLength);
    for (int k = 0; k < 20; ++k) {
      if (n < 1 || n > last) {
        fault(where + ": link to record " + std::to_string(n) + " outside the store");
        break;
      }
      readRecord(pc, n, r);
      if (isFreeRecord(r)) fault(where + ": record " + std::to_string(n) + " of its chain is free");
      if (owner[n] >= 0)
        fault(where + ": record " + std::to_string(n) + " also belongs to entry " +
              std::to_string(owner[n] + 1));
      owner[n] = pos;
      if (remaining <= kRecordBytes) break;
      n = recordLink(r);
      remaining -= 14;
    }
  }
  int freeCounted = 0;
  for (int n = 1; n <= last; ++n) {
    readRecord(pc, n, r);
    const bool isFree = isFreeRecord(r);
    if (isFree && n <= ws.storeRecs) ++freeCounted;
    if (!isFree && owner[n] < 0)
      fault("record " + std::to_string(n) + " is in use but in no chain");
  }
  if (freeCounted != ws.memAvail)
    fault("memAvail is " + std::to_string(ws.memAvail) + " but " + std::to_string(freeCounted) +
          " records of 1.." + std::to_string(ws.storeRecs) + " are free");
  return out;
}

}  // namespace plix::testing
