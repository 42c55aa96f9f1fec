// bench/display_bench.cpp: what drawing the sheet and formatting numbers
// cost.
//
//   BM_RedrawSheet   a full redraw (border, 21 rows of 7 columns) of a
//                    25-line, 80-column screen full of formatted numbers,
//                    bars and texts, some of them spilling: time per redraw.
//   BM_FormatValues  formatNumber on a million values of mixed formats
//                    (fixed with commas, dollar, parentheses and percent,
//                    floating, scientific, bars) per iteration:
//                    time_per_value is the time of one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "display/number_format.h"
#include "display/sheet_display.h"
#include "dos/bios.h"
#include "fake/fake_devices.h"
#include "fake/offline_pc.h"
#include "files/sheet_file.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "sheet/cell_store.h"
#include "workspace/workspace.h"

namespace plix {
namespace {

// A machine filled by the host's start-up code, with fake devices.
struct BenchPc : OfflinePc {
  BenchPc() {
    biosSetVideoMode(pc, 3);
    ZAP(pc);
  }
};

const char* const kFormats[] = {"V.2Y",  "V.F",       "V.S",  "V.0Y.Y",       "V.2Y..Y",
                                "V...1", "V.3.....Y", "VL1N", "V.2........Y", "VC4"};

// An attribute line written with "." for blanks.
std::string blanked(const char* dotted) {
  std::string line = dotted;
  for (char& c : line)
    if (c == '.') c = ' ';
  return line;
}

// Deterministic values of mixed sizes and signs.
std::vector<Decimal> mixedValues(int n) {
  std::vector<Decimal> out;
  uint32_t x = 12345;
  for (int i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    const long long mantissa = static_cast<long long>(x % 10000000) - 5000000;
    const int scale = static_cast<int>((x >> 24) % 12) - 8;
    out.push_back(Decimal::fromInt(mantissa) * Decimal::powerOfTen(scale));
  }
  return out;
}

void fillSheet(BenchPc& b) {
  Workspace& ws = b.pc.ws;
  const std::vector<Decimal> values = mixedValues(400);
  int k = 0;
  for (int row = 1; row <= 21; ++row) {
    for (int col = 1; col <= 7; ++col, ++k) {
      if ((row + col) % 5 == 0) {
        decodeCellGroup(b.pc, "T", (col % 2) ? "A label that runs on" : "Short", "");
      } else {
        decodeCellGroup(b.pc, blanked(kFormats[k % 10]), valueText(values[static_cast<size_t>(k)]),
                        "");
      }
      UPDATE(b.pc, col, row);
    }
  }
  ws.curCol = 2;
  ws.curRow = 3;
}

void BM_RedrawSheet(benchmark::State& state) {
  BenchPc b;
  fillSheet(b);
  Workspace& ws = b.pc.ws;
  for (auto _ : state) {
    ws.bordersDrawn = 0;
    ws.redrawPending = 1;
    redrawSheet(b.pc);
    benchmark::DoNotOptimize(b.machine->pc);
  }
  if (ws.errCode != 0) state.SkipWithError("a routine failed");
}
BENCHMARK(BM_RedrawSheet)->Unit(benchmark::kMicrosecond);

void BM_FormatValues(benchmark::State& state) {
  constexpr int kValues = 1000000;
  BenchPc b;
  Workspace& ws = b.pc.ws;
  struct Format {
    int16_t just, decimals, commas, graph, dollar, paren, percent, zeroBlank;
  };
  std::vector<Format> formats;
  for (const char* f : kFormats) {
    decodeCellGroup(b.pc, blanked(f), "0", "");
    formats.push_back({ws.cellJust, ws.cellDecimals, ws.cellCommas, ws.cellGraph, ws.cellDollar,
                       ws.cellParen, ws.cellPercent, ws.cellZeroBlank});
  }
  const std::vector<Decimal> values = mixedValues(4096);
  ws.cellType = ws.typeValue;
  ws.fieldWidth = 11;
  for (auto _ : state) {
    for (int i = 0; i < kValues; ++i) {
      const Format& f = formats[static_cast<size_t>(i % 10)];
      ws.cellJust = f.just;
      ws.cellDecimals = f.decimals;
      ws.cellCommas = f.commas;
      ws.cellGraph = f.graph;
      ws.cellDollar = f.dollar;
      ws.cellParen = f.paren;
      ws.cellPercent = f.percent;
      ws.cellZeroBlank = f.zeroBlank;
      ws.cellValue = values[static_cast<size_t>(i & 4095)];
      justify(b.pc);
      formatNumber(b.pc);
      benchmark::DoNotOptimize(ws.formatted);
    }
  }
  state.counters["time_per_value"] = benchmark::Counter(
      kValues, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (ws.errCode != 0) state.SkipWithError("a routine failed");
}
BENCHMARK(BM_FormatValues)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plix

BENCHMARK_MAIN();
