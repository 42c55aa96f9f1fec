// bench/side_formats_bench.cpp: DIF and CSV files of 16384 cells (a sheet of
// 128 columns by 128 rows, half numbers, half texts), written from the
// sheet and read into it, as Save and Load do once their questions are
// answered.  Where Gnumeric's ssconvert is installed, the same run times it
// converting the same CSV file to DIF and the DIF file to CSV (its start-up
// included, as a user waits for it), so the figures stand side by side.
//
//   build/side_formats_bench [--benchmark_filter=Csv]
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "base/decimal.h"
#include "fake/offline_pc.h"
#include "files/side_dialog.h"
#include "files/side_format.h"
#include "machine/pc.h"
#include "posix/posix_file_system.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace plix;
using testsupport::ScratchDir;

constexpr int kSide = 128;  // 128 x 128 = 16384 cells
constexpr int kCells = kSide * kSide;

// On the disk, as the programs' files are.
struct BenchPc : OfflinePc {
  BenchPc() {
    pc.fs = &posixFileSystem();
    pc.ws.maxCols = kSide;
    pc.ws.maxRows = kSide;
    ZAP(pc);
  }
};

void fill(Pc& pc) {
  Workspace& ws = pc.ws;
  for (int row = 1; row <= kSide; ++row)
    for (int col = 1; col <= kSide; ++col) {
      clearCellRegisters(ws);
      const int i = (row - 1) * kSide + col;
      if (col % 2) {
        ws.cellType = ws.typeValue;
        ws.cellText = std::to_string(i) + "." + std::to_string(i % 97);
        ws.cellValue = Decimal::parse(ws.cellText.view());
      } else {
        ws.cellType = ws.typeText;
        ws.cellText = "Item " + std::to_string(i) + (i % 5 ? "" : ", with a comma");
      }
      UPDATE(pc, col, row);
    }
}

SideRange whole() {
  SideRange r;
  r.area = {1, 1, kSide, kSide};
  return r;
}

bool allStored(const Pc& pc) {
  return pc.ws.usedCols == kSide && pc.ws.usedRows == kSide && !isTrue(pc.ws, pc.ws.memFull);
}

void writeBench(benchmark::State& state, FileKind kind, const char* name) {
  ScratchDir dir;
  BenchPc b;
  fill(b.pc);
  if (!allStored(b.pc)) {
    state.SkipWithError("the sheet does not fit the store");
    return;
  }
  for (auto _ : state) {
    if (!saveSideFile(b.pc, name, kind, whole(), false)) {
      state.SkipWithError("the save failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}

void readBench(benchmark::State& state, FileKind kind, const char* name) {
  ScratchDir dir;
  BenchPc b;
  fill(b.pc);
  if (!allStored(b.pc) || !saveSideFile(b.pc, name, kind, whole(), false)) {
    state.SkipWithError("the file could not be made");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    ZAP(b.pc);
    state.ResumeTiming();
    if (!loadSideFile(b.pc, name, kind, whole()) || !allStored(b.pc)) {
      state.SkipWithError("the load failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}

// ssconvert reading `from` (written here) and writing `to`, when installed.
void ssconvertBench(benchmark::State& state, FileKind kind, const char* from, const char* to) {
  if (std::system("command -v ssconvert >/dev/null 2>&1") != 0) {
    state.SkipWithError("ssconvert is not installed (Debian: apt-get install gnumeric)");
    return;
  }
  ScratchDir dir;
  BenchPc b;
  fill(b.pc);
  if (!saveSideFile(b.pc, from, kind, whole(), false)) {
    state.SkipWithError("the file could not be made");
    return;
  }
  const std::string command = std::string("ssconvert ") + from + " " + to + " >/dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("ssconvert failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}

void BM_DifWrite(benchmark::State& state) { writeBench(state, FileKind::kDif, "BENCH.DIF"); }
void BM_DifRead(benchmark::State& state) { readBench(state, FileKind::kDif, "BENCH.DIF"); }
void BM_CsvWrite(benchmark::State& state) { writeBench(state, FileKind::kCsv, "BENCH.CSV"); }
void BM_CsvRead(benchmark::State& state) { readBench(state, FileKind::kCsv, "BENCH.CSV"); }
void BM_SsconvertCsvToDif(benchmark::State& state) {
  ssconvertBench(state, FileKind::kCsv, "BENCH.CSV", "out.dif");
}
void BM_SsconvertDifToCsv(benchmark::State& state) {
  ssconvertBench(state, FileKind::kDif, "BENCH.DIF", "out.csv");
}

BENCHMARK(BM_DifWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DifRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SsconvertCsvToDif)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SsconvertDifToCsv)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
