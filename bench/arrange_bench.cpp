// bench/arrange_bench.cpp: the sort of Arrange on the largest sheets.
//
//   Sort9999Rows/1, Sort9999Rows/3: 9999 rows by one and by three keys.  A
//     sheet of 9999 rows has one column (a sheet holds at most 16384 cells),
//     so the three keys all read column A (ascending, descending,
//     ascending); the column mixes texts and numbers with many equal
//     entries, so the later parts of the keys are compared too.
//   Adjust16384Cells: 64 columns by 256 rows, every cell used, every other
//     one a formula naming two cells; the 256 rows are sorted by column B
//     and every formula's references are adjusted (8192 formulas read and
//     written again).
// Each iteration times the whole sort (keys, passes, moving, adjusting) on
// a fresh copy of the sheet; the copy is made outside the timing.
//
//   build/arrange_bench [--benchmark_filter=Adjust]
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "arrange/arrange.h"
#include "base/decimal.h"
#include "fake/fake_devices.h"
#include "fake/offline_pc.h"
#include "formula/parser.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "sheet/cell_store.h"
#include "sheet/coord_text.h"
#include "sheet/encode.h"
#include "tests/support/cell_writers.h"

namespace {

using namespace plix;

struct BenchPc : OfflinePc {
  BenchPc(int maxCols, int maxRows) : copy(newMachine()) {
    pc.ws.maxCols = static_cast<int16_t>(maxCols);
    pc.ws.maxRows = static_cast<int16_t>(maxRows);
    ZAP(pc);
  }
  void keep() { std::memcpy(copy.get(), machine.get(), sizeof(Machine)); }
  void restore() { std::memcpy(machine.get(), copy.get(), sizeof(Machine)); }

  std::unique_ptr<Machine> copy;
};

using testsupport::putFormula;
using testsupport::putText;

void putValue(Pc& pc, int col, int row, long long v) {
  testsupport::putValue(pc, col, row, std::to_string(v));
}

// A pseudo-random sequence, the same in every run.
unsigned next(unsigned& seed) {
  seed = seed * 1103515245u + 12345u;
  return (seed >> 8) & 0xFFFF;
}

void BM_Sort9999Rows(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  BenchPc b(1, 9999);
  unsigned seed = 7;
  for (int r = 1; r <= 9999; ++r) {
    const unsigned v = next(seed);
    if (v % 3 == 0)
      putText(b.pc, 1, r, "Item " + std::to_string(v % 500));
    else
      putValue(b.pc, 1, r, static_cast<long long>(v % 1000) - 500);
  }
  b.keep();
  ArrangeOrder order;
  order.by = ArrangeBy::kColumn;
  order.keyCount = keys;
  order.keys[0] = {1, false};
  order.keys[1] = {1, true};
  order.keys[2] = {1, false};
  order.first = 1;
  order.last = 9999;
  for (auto _ : state) {
    state.PauseTiming();
    b.restore();
    state.ResumeTiming();
    benchmark::DoNotOptimize(arrangeItems(b.pc, order, ArrangeOptions{}));
  }
}
BENCHMARK(BM_Sort9999Rows)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_Adjust16384Cells(benchmark::State& state) {
  BenchPc b(64, 256);
  unsigned seed = 11;
  for (int r = 1; r <= 256; ++r) {
    for (int c = 1; c <= 64; ++c) {
      if ((r + c) % 2 == 0) {
        putValue(b.pc, c, r, static_cast<long long>(next(seed) % 1000));
      } else {
        const int c1 = 1 + static_cast<int>(next(seed) % 64);
        const int r1 = 1 + static_cast<int>(next(seed) % 256);
        const int c2 = 1 + static_cast<int>(next(seed) % 64);
        const int r2 = 1 + static_cast<int>(next(seed) % 256);
        putFormula(b.pc, c, r, coordinateText(c1, r1) + "+" + coordinateText(c2, r2),
                   std::to_string(r));
      }
    }
  }
  b.keep();
  ArrangeOrder order;
  order.by = ArrangeBy::kColumn;
  // Column B: a value in every other row, a formula's value in the rest.
  order.keys[0] = {2, false};
  order.first = 1;
  order.last = 256;
  for (auto _ : state) {
    state.PauseTiming();
    b.restore();
    state.ResumeTiming();
    benchmark::DoNotOptimize(arrangeItems(b.pc, order, ArrangeOptions{}));
  }
}
BENCHMARK(BM_Adjust16384Cells)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
