// fuzz/sheet_reader_fuzz.cpp: the libFuzzer target of the sheet file reader.
// Each input is a file that Load reads into the cell store (byte 1 picks the
// mode, All, Part or Consolidate, and whether compiled forms are kept; the
// rest is the file).  After the load the store must be sound (the checker of
// tests/sheet/store_check.h, for one input in eight) and the workspace
// members the file sets must lie inside the sheet.  The sheet is then saved,
// loaded into a fresh machine and saved again, twice: every save must be
// the same bytes as the first (a file Save writes reads back as itself, so
// the second generation of any loaded sheet equals the first), and the
// first save must be a whole sheet file (isWholeSheetFile).  A crash, a hang, a sanitizer report or
// a failed check is a finding.  Built and run by fuzz/run_fuzz.sh sheet_reader (option PLIX_FUZZ).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dos/dos_files.h"
#include "dos/dos_replace.h"
#include "fake/fake_devices.h"
#include "fake/memory_file_system.h"
#include "files/load_command.h"
#include "files/sheet_file.h"
#include "fuzz/fuzz_run.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "sheet/cell_store.h"
#include "tests/sheet/store_check.h"
#include "workspace/start_values.h"

namespace {

using namespace plix;

// The files of a run (the input, the saved generations, any sheet an input
// refers to) live in memory (fuzz/fuzz_run.h).
MemoryFileSystem& files() { return fuzzFiles(); }

// The three machines of a run.
using Run = FuzzRun;

Run& machineNo(int n) {
  static Run runs[3];
  runs[n].reset();
  return runs[n];
}

[[noreturn]] void finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "sheet_reader_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

void writeBytes(const char* name, const std::string& bytes) {
  files().addFile(std::string("/") + name, bytes);
}

std::string readBytes(const char* name) { return files().contents(std::string("/") + name); }

// The whole store check scans every record, which costs more than a load: it
// runs after the first load of one input in eight (chosen by the input, so a
// finding reproduces).
void check(Run& r, bool wholeStore) {
  Workspace& ws = r.pc.ws;
  if (wholeStore) {
    const std::string problems = testing::storeProblems(r.pc);
    if (!problems.empty()) finding("the store is damaged", problems);
  }
  auto within = [&](const char* what, int v, int lo, int hi) {
    if (v < lo || v > hi) finding(what, std::to_string(v));
  };
  within("usedCols", ws.usedCols, 1, ws.maxCols);
  within("usedRows", ws.usedRows, 1, ws.maxRows);
  within("curCol", ws.curCol, 1, ws.maxCols);
  within("curRow", ws.curRow, 1, ws.maxRows);
  within("windowTopRow", ws.windowTopRow, 1, ws.maxRows);
  within("windowLeftCol", ws.windowLeftCol, 0, ws.maxCols);
  within("titleRowCount", ws.titleRowCount, 0, ws.maxRows);
  within("titleColCount", ws.titleColCount, 0, ws.maxCols);
  within("sheetRowsShown", ws.sheetRowsShown, 1, ws.maxRows);
  for (int c = 1; c <= kMaxColsLimit; ++c) within("colWidth", ws.colWidth[c], 0, kMaxColumnWidth);
  if (dosIsOpen(r.pc, ws.fileNo)) finding("the file was left open", "");
}

// Saves the sheet of r as name and returns the bytes.
std::string save(Run& r, const char* name) {
  writeReplacing(r.pc, r.pc.ws.fileNo, name, "", [&] { writeSheetFile(r.pc, r.pc.ws.fileNo); });
  for (const std::string& left : files().names("/"))
    if (left.size() > 4 && left.compare(left.size() - 4, 4, ".$$$") == 0)
      finding("a temporary file was left behind", left);
  return readBytes(name);
}

// Loads name into a fresh machine whole and saves it as out.  *why says
// what went wrong when it returns false.
bool reload(Run& r, const char* name, const char* out, std::string* saved,
            std::string* why = nullptr) {
  const LoadOutcome got =
      loadSheetFile(r.pc, name, LoadMode::kAll, {1, 1, r.pc.ws.maxCols, r.pc.ws.maxRows});
  if (got != LoadOutcome::kLoaded) {
    if (why) *why = "outcome " + std::to_string(static_cast<int>(got));
    return false;
  }
  check(r, false);
  if (r.pc.ws.errCode != 0) {  // an error was reported: the sheet is partial
    if (why) *why = "error " + std::to_string(r.pc.ws.errCode);
    return false;
  }
  r.pc.ws.windowLeftCol = 1;  // as the main program's redraw does
  *saved = save(r, out);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 200000) return 0;
  const uint8_t control = data[0];
  writeBytes("FUZZ.CAL", std::string(reinterpret_cast<const char*>(data + 1), size - 1));

  Run& r = machineNo(0);
  Workspace& ws = r.pc.ws;
  ws.keepCompiled = (control & 4) ? ws.falseValue : ws.trueValue;
  if (control & 8) {  // a sheet that is not empty, for Part and Consolidate
    ws.cellType = ws.typeValue;
    ws.cellText = "7";
    ws.cellValue = Decimal::fromInt(7);
    UPDATE(r.pc, 1, 1);
  }
  const LoadMode mode = (control & 3) == 1   ? LoadMode::kPart
                        : (control & 3) == 2 ? LoadMode::kConsolidate
                                             : LoadMode::kAll;
  const LoadArea area =
      mode == LoadMode::kPart ? LoadArea{2, 2, 5, 9} : LoadArea{1, 1, ws.maxCols, ws.maxRows};
  ws.errCode = 0;
  const LoadOutcome out = loadSheetFile(r.pc, "FUZZ.CAL", mode, area);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check(r, std::hash<std::string_view>{}(input) % 8 == 0);
  if (out != LoadOutcome::kLoaded || ws.errCode != 0) return 0;

  // What Save writes reads back to what was saved.
  ws.windowLeftCol = 1;
  const std::string first = save(r, "GEN1.CAL");
  if (!isWholeSheetFile(first)) finding("a saved sheet is not whole", first);
  std::string second, third;
  if (!reload(machineNo(1), "GEN1.CAL", "GEN2.CAL", &second)) return 0;
  std::string why;
  if (!reload(machineNo(2), "GEN2.CAL", "GEN3.CAL", &third, &why)) {
    // Whether a machine made afresh does better tells a fault of the reader
    // from state left over by an earlier input.
    auto fresh = std::make_unique<Run>();
    fresh->reset();
    std::string freshWhy = "loads";
    reload(*fresh, "GEN2.CAL", "GEN3.CAL", &third, &freshWhy);
    finding("a saved file does not load", why + " (a fresh machine: " + freshWhy + ")\n" + second);
  }
  if (second != first)
    finding("save, load and save again changed the file", first + "\n---\n" + second);
  if (third != second) finding("the third generation differs", second + "\n---\n" + third);
  return 0;
}
