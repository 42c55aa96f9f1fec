// fuzz/evaluator_fuzz.cpp: the libFuzzer target of the formula evaluator.
// Each input of up to 100 bytes is taken twice: as an entry typed at the
// host (ENCODE and PARSER), whose compiled form, if any, is evaluated on a
// small sheet of numbers, a text, an empty cell and a formula in error; and
// as a compiled form itself, bytes that no translator made.  Then the
// entry's formula is stored in a cell that the sheet's formulas read and the
// sheet is recomputed twice (a circular chain among them).  Every outcome
// must be a number or the error marker; a routine's trapped error, a crash,
// a hang or a sanitizer report is a finding.  Built and run by
// fuzz/run_fuzz.sh evaluator (option PLIX_FUZZ).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fake/offline_pc.h"
#include "formula/evaluator.h"
#include "formula/parser.h"
#include "formula/recompute.h"
#include "sheet/cell_store.h"
#include "sheet/encode.h"
#include "tests/support/cell_writers.h"

namespace {

using namespace plix;

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "evaluator_fuzz: %s\n", what);
  std::abort();
}

struct Harness : OfflinePc {
  Harness() {
    ZAP(pc);
    ws.iterations = 2;
    testsupport::putValue(pc, 1, 1, "10");
    testsupport::putValue(pc, 1, 2, "-2.5");
    testsupport::putValue(pc, 1, 3, "1E60");
    testsupport::putText(pc, 1, 4, "text");
    testsupport::putValue(pc, 2, 1, "0");
    testsupport::putFormula(pc, 2, 2, "1/B1");  // in error once recomputed
    testsupport::putFormula(pc, 3, 1, "C2+1");  // C1 and C2 read each other
    testsupport::putFormula(pc, 3, 2, "C1*2+SUM(A1:B3)");
    recomputeSheet(pc);
    keep = std::make_unique<Machine>(*machine);
  }
  std::unique_ptr<Machine> keep;  // the sheet as built, for each input
};

void checkValue(const Workspace& ws, const Decimal& v) {
  if (ws.errCode != 0) finding("a routine trapped an error");
  uint8_t bytes[8];
  v.toBytes(bytes);
  if (!(Decimal::fromBytes(bytes) == v)) finding("a value that does not survive its 8-byte form");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness h;
  if (size > 100) return 0;
  *h.machine = *h.keep;
  // ENCODE's own refusal (PAGE(n) too large) makes the error routine wait for
  // ENTER: one is always there.
  if (h.keyboard.pending() == 0) h.keyboard.pushChar(13);
  const std::string input(reinterpret_cast<const char*>(data), size);
  Workspace& ws = h.ws;

  FormulaEvaluator raw(h.pc, 1);
  checkValue(ws, raw.evaluate(input));

  ws.fmlText = input;
  ENCODE(h.pc);
  if (ws.errCode != 0) return 0;  // ENCODE's own refusal (PAGE(n) too large)
  const Text encoded = ws.fmlText;
  PARSER(h.pc);
  if (ws.errCode != 0) finding("PARSER trapped an error");
  if (isTrue(ws, ws.formulaError) || isTrue(ws, ws.refOutOfRange) || ws.compiled.empty()) return 0;
  FormulaEvaluator e(h.pc, 1);
  checkValue(ws, e.evaluate(ws.compiled.view()));

  // The formula in A5, which C2's sum reads; the sheet recomputed.
  testsupport::startCell(h.pc, 1, 5);
  ws.cellType = ws.typeFormula;
  ws.cellText = encoded;
  ws.cellCompiled = ws.compiled;
  UPDATE(h.pc, 1, 5);
  SheetRecomputer recomputer;
  recomputer.recompute(h.pc);
  recomputer.recompute(h.pc);
  RETRIEVE(h.pc, 1, 5);
  checkValue(ws, ws.cellValue);
  return 0;
}
