// bench/print_bench.cpp: what printing a full sheet costs, against what
// formatting its cells for the screen costs.
//
// The sheet: 16384 cells, 16 columns of 1024 rows, of mixed formats (fixed
// with commas, dollar, parentheses and percent, floating, scientific, bars)
// and texts, 58 lines a page, printed to a disk file.
//
//   BM_PrintSheet/160  the whole range in one strip (160 characters wide)
//   BM_PrintSheet/80   the same in two strips of 80
//   BM_PrintCellList   the cell listing (option C)
//   BM_FormatForScreen every cell read, justified and formatted as the
//                      screen does it (the yardstick)
// per_1000_cells is the time for 1000 cells of the sheet.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "display/number_format.h"
#include "dos/bios.h"
#include "fake/offline_pc.h"
#include "files/sheet_file.h"
#include "posix/posix_file_system.h"
#include "print/page_layout.h"
#include "print/print_file.h"
#include "sheet/cell_store.h"
#include "tests/support/scratch_dir.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

constexpr int kCols = 16;
constexpr int kRows = 1024;
constexpr int kCells = kCols * kRows;

const char* const kFormats[] = {"V.2Y",  "V.F",       "V.S",  "V.0Y.Y",       "V.2Y..Y",
                                "V...1", "V.3.....Y", "VL1N", "V.2........Y", "VC4"};

std::string blanked(const char* dotted) {
  std::string line = dotted;
  for (char& c : line)
    if (c == '.') c = ' ';
  return line;
}

// On the disk, as the programs' print files are.
struct BenchSheet : OfflinePc {
  BenchSheet() {
    pc.fs = &posixFileSystem();
    biosSetVideoMode(pc, 3);
    ws.maxCols = kCols;
    ws.maxRows = kRows;
    ZAP(pc);
    uint32_t x = 12345;
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        x = x * 1103515245u + 12345u;
        if ((row + col) % 5 == 0) {
          decodeCellGroup(pc, "T", (col % 2) ? "A label that runs on" : "Short", "");
        } else {
          const long long mantissa = static_cast<long long>(x % 10000000) - 5000000;
          const int scale = static_cast<int>((x >> 24) % 12) - 8;
          const Decimal v = Decimal::fromInt(mantissa) * Decimal::powerOfTen(scale);
          decodeCellGroup(pc, blanked(kFormats[(row * kCols + col) % 10]), valueText(v), "");
        }
        UPDATE(pc, col, row);
      }
    }
    for (int c = 1; c <= kCols; ++c) ws.colWidth[c] = 9;
    ws.linesPerPage = 58;
    ws.copies = 1;
    ws.printDestination = "D";
  }
};

void perThousandCells(benchmark::State& state) {
  state.counters["per_1000_cells"] = benchmark::Counter(
      kCells / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void printOnce(benchmark::State& state, BenchSheet& b) {
  PrintFile file;
  if (!openPrintFile(b.pc, "OUT.PRN", false, &file)) {
    state.SkipWithError("the print file could not be opened");
    return;
  }
  b.ws.printAborted = 0;
  const PrintEnd end = printRun(b.pc, {1, 1, kCols, kRows});
  if (!closePrintFile(b.pc, file, true) || end != PrintEnd::kDone)
    state.SkipWithError("the print failed");
}

void BM_PrintSheet(benchmark::State& state) {
  testsupport::ScratchDir dir;
  BenchSheet b;
  b.ws.printerWidth = static_cast<int16_t>(state.range(0));
  b.ws.printOptions.clear();
  for (auto _ : state) printOnce(state, b);
  perThousandCells(state);
}
BENCHMARK(BM_PrintSheet)->Arg(160)->Arg(80)->Unit(benchmark::kMillisecond);

void BM_PrintCellList(benchmark::State& state) {
  testsupport::ScratchDir dir;
  BenchSheet b;
  b.ws.printOptions = "C";
  for (auto _ : state) printOnce(state, b);
  perThousandCells(state);
}
BENCHMARK(BM_PrintCellList)->Unit(benchmark::kMillisecond);

void BM_FormatForScreen(benchmark::State& state) {
  BenchSheet b;
  Workspace& ws = b.ws;
  for (auto _ : state) {
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        RETRIEVE(b.pc, col, row);
        justify(b.pc);
        if (ws.cellType == ws.typeText) continue;
        ws.fieldWidth = 9;
        formatNumber(b.pc);
        benchmark::DoNotOptimize(ws.formatted);
      }
    }
  }
  perThousandCells(state);
}
BENCHMARK(BM_FormatForScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plix

BENCHMARK_MAIN();
