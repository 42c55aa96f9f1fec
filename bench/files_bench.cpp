// bench/files_bench.cpp: Save and Load of sheet files of 1024, 4096 and
// 16384 cells.  The sheet mixes texts, plain values, values with attributes
// and formulas of about 30 characters (which Load translates again, compiled
// forms being kept), in proportions that fit the largest sheet into the cell
// store; a run that overflows it reports an error instead of a time.  Reported per size: the time
// of one save or load and, as "per_cell", the time per cell, which must not grow with the sheet.
//
//   build/files_bench [--benchmark_filter=Load]
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/decimal.h"
#include "fake/fake_devices.h"
#include "fake/offline_pc.h"
#include "files/load_command.h"
#include "files/save_command.h"
#include "formula/parser.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "posix/posix_file_system.h"
#include "sheet/cell_record.h"
#include "sheet/cell_store.h"
#include "sheet/encode.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace plix;

// A scratch directory made the current one while the benchmarks run.
using testsupport::ScratchDir;

// On the disk, as the programs' files are.
struct BenchPc : OfflinePc {
  BenchPc() {
    pc.fs = &posixFileSystem();
    ZAP(pc);
  }
};

// Stores the typed entry as the main program would.
void put(Pc& pc, int col, int row, int kind, int i) {
  Workspace& ws = pc.ws;
  RETRIEVE(pc, col, row);
  ws.cellCompiled.clear();
  ws.cellExtRef.clear();
  switch (kind) {
    case 0:  // a text
      ws.cellType = ws.typeText;
      ws.cellText = "Item " + std::to_string(i);
      break;
    case 1:  // a plain value
      ws.cellType = ws.typeValue;
      ws.cellText = std::to_string(i % 100);
      ws.cellValue = Decimal::parse(ws.cellText.view());
      break;
    case 2:  // a value with attributes
      ws.cellType = ws.typeValue;
      ws.cellText = std::to_string(i % 90 + 10);
      ws.cellValue = Decimal::parse(ws.cellText.view());
      ws.cellDecimals = 2;
      ws.cellCommas = 2;
      ws.cellJust = 2;
      packAttributes(ws);
      break;
    default: {                                        // a formula of about 30 characters
      const int r = row > 100 ? row - 3 : row + 100;  // three-digit rows: about 30 characters
      const std::string f = "SUM(A" + std::to_string(r) + ":C" + std::to_string(r) + ")*1.05+B" +
                            std::to_string(r) + "/2-D" + std::to_string(r);
      ws.fmlText = f;
      ENCODE(pc);
      ws.cellText = ws.fmlText;
      ws.cellType = ws.typeFormula;
      ws.cellValue = Decimal::fromInt(i);
      PARSER(pc, ws.cellText, ws.cellCompiled);
      break;
    }
  }
  UPDATE(pc, col, row);
}

// The mix of every sixteen cells: 12 texts, a plain value, a value with
// attributes and 2 formulas.  Loaded with compiled forms kept, values take
// 2 or 3 records and formulas 7, so 16384 cells of this mix just fit the
// store (a richer mix would switch it to the memory-saving mode).
constexpr int kMix[16] = {0, 0, 0, 1, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 3, 0};

void fill(Pc& pc, int cells) {
  const int cols = pc.ws.maxCols;
  for (int i = 0; i < cells; ++i) put(pc, 1 + i % cols, 1 + i / cols, kMix[i % 16], i);
}

// Every cell stored, with its compiled form and value: the store neither ran
// full nor had to switch to its memory-saving mode.
bool fitsTheStore(Pc& pc) {
  return !isTrue(pc.ws, pc.ws.memFull) && isTrue(pc.ws, pc.ws.keepCompiled);
}

void BM_Save(benchmark::State& state) {
  ScratchDir dir;
  BenchPc b;
  const int cells = static_cast<int>(state.range(0));
  fill(b.pc, cells);
  if (!fitsTheStore(b.pc)) {
    state.SkipWithError("the sheet does not fit the store");
    return;
  }
  for (auto _ : state) {
    if (!saveSheetFile(b.pc, "BENCH.CAL", false)) {
      state.SkipWithError("the save failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * cells);
  state.counters["per_cell"] = benchmark::Counter(
      cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Load(benchmark::State& state) {
  ScratchDir dir;
  BenchPc b;
  const int cells = static_cast<int>(state.range(0));
  fill(b.pc, cells);
  if (!fitsTheStore(b.pc) || !saveSheetFile(b.pc, "BENCH.CAL", false)) {
    state.SkipWithError("the sheet could not be made");
    return;
  }
  const LoadArea whole{1, 1, b.pc.ws.maxCols, b.pc.ws.maxRows};
  for (auto _ : state) {
    state.PauseTiming();
    ZAP(b.pc);
    state.ResumeTiming();
    if (loadSheetFile(b.pc, "BENCH.CAL", LoadMode::kAll, whole) != LoadOutcome::kLoaded ||
        !fitsTheStore(b.pc)) {
      state.SkipWithError("the load failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * cells);
  state.counters["per_cell"] = benchmark::Counter(
      cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A sheet of numbers only (values of 8 significant digits, "15962.839"),
// loaded whole: the cost of a value cell's line, its entry and its store
// write.  Every cell must be stored; the store may switch modes.
void BM_LoadNumbers(benchmark::State& state) {
  ScratchDir dir;
  BenchPc b;
  Workspace& ws = b.pc.ws;
  const int cells = static_cast<int>(state.range(0));
  for (int i = 0; i < cells; ++i) {
    const int col = 1 + i % ws.maxCols, row = 1 + i / ws.maxCols;
    RETRIEVE(b.pc, col, row);
    ws.cellType = ws.typeValue;
    ws.cellText = std::to_string(10000 + i) + "." + std::to_string(100 + i % 900);
    ws.cellValue = Decimal::parse(ws.cellText.view());
    UPDATE(b.pc, col, row);
  }
  if (isTrue(ws, ws.memFull) || !saveSheetFile(b.pc, "NUMBERS.CAL", false)) {
    state.SkipWithError("the sheet could not be made");
    return;
  }
  const LoadArea whole{1, 1, ws.maxCols, ws.maxRows};
  for (auto _ : state) {
    state.PauseTiming();
    ZAP(b.pc);
    ws.keepCompiled = ws.trueValue;
    state.ResumeTiming();
    if (loadSheetFile(b.pc, "NUMBERS.CAL", LoadMode::kAll, whole) != LoadOutcome::kLoaded ||
        isTrue(ws, ws.memFull)) {
      state.SkipWithError("the load failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * cells);
  state.counters["per_cell"] = benchmark::Counter(
      cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Save)->Arg(1024)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(1024)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadNumbers)->Arg(1024)->Arg(8192)->Arg(16384)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
