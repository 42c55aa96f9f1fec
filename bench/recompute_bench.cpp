// bench/recompute_bench.cpp: recomputing a full sheet, and the copy that
// undo keeps.
//
// The sheet: 64 columns by 256 rows, every cell used.  The odd columns (A,
// C, ...) hold numbers; every even column holds formulas: in row 1 the
// number at its left times 2, below that the number at its left plus the
// formula above it (a chain down the column), and column BL the SUM of the
// row from A to BK.  8192 formulas in all.
//
//   Recompute64x256: one recomputation of the settled sheet (every formula
//     evaluated, no value changes) as the host makes it, its copy of the
//     sheet's values already read.
//   Recompute64x256FromTheStore: the same, every cell read from the store
//     first (the first recomputation after a command).
//   RecomputeAfterEntry: A1 changes, then the host's recomputation (the
//     chain down column B and the sums change and are written).
//   ScRecalc64x256: the same sheet in sc's own syntax, recalculated by sc
//     (when sc is on the PATH): sc -q loads the sheet and then runs 200
//     "recalc" commands; the time of loading alone (measured the same way)
//     is taken off, and the rest divided by 200.
//   UndoCopy: the copy of the workspace and the store that the host keeps
//     before each command, written to the machine's undo area.
//
//   build/recompute_bench [--benchmark_filter=Recompute]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fake/offline_pc.h"
#include "formula/recompute.h"
#include "host/undo.h"
#include "sheet/cell_store.h"
#include "sheet/coord_text.h"
#include "tests/support/cell_writers.h"

namespace {

using namespace plix;

constexpr int kCols = 64, kRows = 256;

// The text of cell (col, row): a number, or the formula in the syntax given
// by the letters of a column and the SUM spelling.
template <class Letters>
std::string cellText(int col, int row, Letters letters, const char* sum, const char* sumSep,
                     int rowBase, bool* isFormula) {
  const auto ref = [&](int c, int r) { return letters(c) + std::to_string(r - 1 + rowBase); };
  *isFormula = col % 2 == 0;
  if (!*isFormula) return std::to_string((row - 1) * kCols + col);
  if (col == kCols)
    return std::string(sum) + "(" + ref(1, row) + sumSep + ref(kCols - 1, row) + ")";
  if (row == 1) return ref(col - 1, row) + "*2";
  return ref(col - 1, row) + "+" + ref(col, row - 1);
}

struct SheetPc : OfflinePc {
  SheetPc() {
    ws.maxCols = kCols;
    ws.maxRows = kRows;
    ZAP(pc);
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        bool formula = false;
        const std::string text = cellText(col, row, columnLetters, "SUM", ":", 1, &formula);
        if (formula)
          testsupport::putFormula(pc, col, row, text);
        else
          testsupport::putValue(pc, col, row, text);
      }
    }
    recomputeSheet(pc);  // settled
  }
};

// The host's recomputation: its copy of the sheet's values is already read.
void Recompute64x256(benchmark::State& state) {
  SheetPc s;
  SheetRecomputer recomputer;
  recomputer.recompute(s.pc);
  for (auto _ : state) benchmark::DoNotOptimize(recomputer.recompute(s.pc).formulas);
  state.counters["keepCompiled"] = s.ws.keepCompiled;
}
BENCHMARK(Recompute64x256)->Unit(benchmark::kMillisecond);

// The same with every cell read from the store first (after a command).
void Recompute64x256FromTheStore(benchmark::State& state) {
  SheetPc s;
  for (auto _ : state) benchmark::DoNotOptimize(recomputeSheet(s.pc).formulas);
}
BENCHMARK(Recompute64x256FromTheStore)->Unit(benchmark::kMillisecond);

void RecomputeAfterEntry(benchmark::State& state) {
  SheetPc s;
  SheetRecomputer recomputer;
  recomputer.recompute(s.pc);
  int v = 1;
  for (auto _ : state) {
    state.PauseTiming();
    testsupport::putValue(s.pc, 1, 1, std::to_string(++v));
    recomputer.cellChanged(1, 1);
    state.ResumeTiming();
    benchmark::DoNotOptimize(recomputer.recompute(s.pc).written);
  }
}
BENCHMARK(RecomputeAfterEntry)->Unit(benchmark::kMillisecond);

// sc's column letters and its rows counted from 0.
std::string scLetters(int col) { return columnLetters(col); }

std::string scSheet(int recalcs) {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      bool formula = false;
      const std::string text = cellText(col, row, scLetters, "@sum", ":", 0, &formula);
      out += "let " + scLetters(col) + std::to_string(row - 1) + " = " + text + "\n";
    }
  }
  for (int i = 0; i < recalcs; ++i) out += "recalc\n";
  return out;
}

double secondsOfRun(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const auto end = std::chrono::steady_clock::now();
  if (status != 0) return -1;
  return std::chrono::duration<double>(end - start).count();
}

void ScRecalc64x256(benchmark::State& state) {
  if (std::system("command -v sc > /dev/null 2>&1") != 0) {
    state.SkipWithError("sc is not on the PATH (apt-get install sc)");
    return;
  }
  constexpr int kRecalcs = 200;
  const std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
  const std::string loadOnly = dir + "/plix_bench_sc0.sc", recalcs = dir + "/plix_bench_sc1.sc";
  std::ofstream(loadOnly) << scSheet(0);
  std::ofstream(recalcs) << scSheet(kRecalcs);
  for (auto _ : state) {
    const double base = secondsOfRun("sc -q " + loadOnly + " < /dev/null > /dev/null 2>&1");
    const double full = secondsOfRun("sc -q " + recalcs + " < /dev/null > /dev/null 2>&1");
    if (base < 0 || full < 0) {
      state.SkipWithError("sc failed");
      break;
    }
    state.SetIterationTime(std::max(0.0, full - base) / kRecalcs);
  }
  std::remove(loadOnly.c_str());
  std::remove(recalcs.c_str());
}
BENCHMARK(ScRecalc64x256)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void UndoCopy(benchmark::State& state) {
  SheetPc s;
  for (auto _ : state) {
    keepUndo(*s.machine, kUndoEntry);
    benchmark::DoNotOptimize(s.machine->undo.bytes);
  }
}
BENCHMARK(UndoCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
