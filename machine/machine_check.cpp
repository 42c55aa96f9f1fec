// machine/machine_check.cpp: the limits of a machine's values.
#include "machine/machine_check.h"

#include "machine/machine.h"

namespace plix {
namespace {

// Collects the first value out of its limits.
class Limits {
 public:
  // Both ends count as inside. The first failure is kept: once why_ is filled, later calls return
  // at once, so a limit may be built from a value checked earlier. A screenLines of 40 gives
  // "screenLines is 40 (7 to 32)".
  void within(const char* name, long value, long lo, long hi) {
    if (!why_.empty() || (value >= lo && value <= hi)) return;
    why_ = std::string(name) + " is " + std::to_string(value) + " (" + std::to_string(lo) + " to " +
           std::to_string(hi) + ")";
  }
  // For conditions that are not a range; it keeps the same first-failure rule, though the caller
  // builds the text of what even when ok is true.
  void require(bool ok, const std::string& what) {
    if (why_.empty() && !ok) why_ = what;
  }
  const std::string& why() const { return why_; }

 private:
  std::string why_;
};

void checkConstants(const Workspace& ws, Limits& l) {
  l.within("trueValue", ws.trueValue, 1, 1);
  l.within("falseValue", ws.falseValue, 0, 0);
  l.within("typeText", ws.typeText, 1, 7);
  l.within("typeValue", ws.typeValue, 1, 7);
  l.within("typeFormula", ws.typeFormula, 1, 7);
  // Equal codes would pass the ranges above, so each pair is compared as well.
  l.require(ws.typeText != ws.typeValue && ws.typeText != ws.typeFormula &&
                ws.typeValue != ws.typeFormula,
            "the cell type codes are not three different codes");
}

void checkScreen(const Workspace& ws, Limits& l) {
  l.within("scrWidth", ws.scrWidth, 40, 132);
  // 0 is let through here, while 1 to 39 are refused.
  if (ws.configuredWidth != 0) l.within("configuredWidth", ws.configuredWidth, 40, 132);
  l.within("screenLines", ws.screenLines, 7, 32);
  // The rows are held to this machine's own height: with 25 lines, a messageRow of 26 is refused.
  // If screenLines itself is out of range, that message is already recorded and stays.
  const int lines = ws.screenLines;
  l.within("displayTopRow", ws.displayTopRow, 1, lines);
  l.within("messageRow", ws.messageRow, 1, lines);
  l.within("entryRow", ws.entryRow, 1, lines);
  l.within("sheetRowsShown", ws.sheetRowsShown, 0, lines);
  l.within("pathDepth", ws.pathDepth, 0, kPathWords + 1);
  l.within("editPos", ws.editPos, 0, 256);
  l.within("lastEditPos", ws.lastEditPos, 0, 256);
}

void checkSheet(const Workspace& ws, Limits& l) {
  l.within("maxCols", ws.maxCols, 1, kMaxColsLimit);
  l.within("maxRows", ws.maxRows, 1, kMaxRowsLimit);
  // Each side can be within its limit while the sheet is still too large, so the product has a
  // limit of its own.
  l.within("maxCols x maxRows", long{ws.maxCols} * ws.maxRows, 1, kMaxCells);
  const struct {
    const char* name;
    int16_t value;
  } cols[] = {{"usedCols", ws.usedCols},           {"curCol", ws.curCol},
              {"windowLeftCol", ws.windowLeftCol}, {"firstScrollCol", ws.firstScrollCol},
              {"markedCol", ws.markedCol},         {"titleColFirst", ws.titleColFirst},
              {"titleColCount", ws.titleColCount}, {"lastVisibleCol", ws.lastVisibleCol}},
    rows[] = {{"usedRows", ws.usedRows},          {"curRow", ws.curRow},
              {"windowTopRow", ws.windowTopRow},  {"firstScrollRow", ws.firstScrollRow},
              {"markedRow", ws.markedRow},        {"titleRowFirst", ws.titleRowFirst},
              {"titleRowCount", ws.titleRowCount}};
  for (const auto& c : cols) l.within(c.name, c.value, 0, kMaxColsLimit);
  for (const auto& r : rows) l.within(r.name, r.value, 0, kMaxRowsLimit);
  l.within("defColWidth", ws.defColWidth, 0, 255);
  // Columns count from 1, and every width is tested, also those beyond maxCols. The plain
  // comparison avoids building a name for each sound column.
  for (int c = 1; c <= kMaxColsLimit; ++c) {
    if (ws.colWidth[c] < 0 || ws.colWidth[c] > 255) {
      l.within(("colWidth(" + std::to_string(c) + ")").c_str(), ws.colWidth[c], 0, 255);
      break;
    }
  }
  l.within("storeBase", ws.storeBase, 0, kStoreRecords);
  // The range moves with storeBase, so that is checked first: a storeBase of 100 allows 100 to 100
  // + kStoreRecords.
  l.within("memoryTop", ws.memoryTop, ws.storeBase, ws.storeBase + kStoreRecords);
  l.within("storeRecs", ws.storeRecs, 0, kStoreRecords);
  l.within("memAvail", ws.memAvail, 0, kStoreRecords);
  l.within("freeHint", ws.freeHint, 0, kStoreRecords);
  l.within("dbFieldCount", ws.dbFieldCount, 0, kMaxDbFields);
}

void checkPc(const PcState& pc, Limits& l) {
  l.within("the keys typed ahead", pc.typeAhead.count, 0, kTypeAheadKeys);
  for (int n = 1; n <= kMaxFileNumbers; ++n) {
    const FileSlot& f = pc.files.slot[n];
    const std::string file = "open file " + std::to_string(n);
    l.within((file + ": its mode").c_str(), static_cast<int>(f.mode), 0,
             static_cast<int>(FileMode::kRandom));
    // Nothing else in a closed slot is checked, so leftovers there do not refuse the machine.
    if (f.mode == FileMode::kClosed) continue;
    l.within((file + ": its buffer's length").c_str(), f.bufLen, 0, kFileReadBuffer);
    // A position equal to the length is valid: the buffer is used up, and the next read refills
    // it.
    l.within((file + ": its buffer's position").c_str(), f.bufPos, 0, f.bufLen);
    // dosRecordCount divides by this length, so 0 must not get through; dosOpenRandom accepts the
    // same range.
    if (f.mode == FileMode::kRandom)
      l.within((file + ": its record length").c_str(), f.recordLength, 1, 32767);
    // The search stops at the end of the field, so a path without a terminator is found without
    // reading beyond it.
    l.require(std::memchr(f.path, '\0', sizeof f.path) != nullptr, file + ": its name has no end");
  }
}

}  // namespace

// All four groups run, and their order decides which fault is reported when there are several.
std::string checkMachine(const Machine& m) {
  Limits l;
  checkConstants(m.ws, l);
  checkScreen(m.ws, l);
  checkSheet(m.ws, l);
  checkPc(m.pc, l);
  return l.why();
}

}  // namespace plix
