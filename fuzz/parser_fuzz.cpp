// fuzz/parser_fuzz.cpp: the libFuzzer target of the formula translator.
// Each input of up to 100 bytes goes through ENCODE and PARSER as an entry
// typed at the host would, and through PARSER alone as a stored text read by
// Load might.  The outcome must be a well-formed compiled form, a refusal
// with one of the translator's messages and no compiled form, or
// refOutOfRange; a routine's trapped error, a crash, a hang or a sanitizer
// report is a finding.  A typed entry that translates is then rewritten for
// a change of the sheet's shape chosen by its last byte (insert, delete,
// move, copy, sort; formula/reference_rewrite.h): the rewritten entry must
// translate too (a copy that moves a reference off the sheet is refused
// before, so it is left out).  Built and run by fuzz/run_fuzz.sh parser (option
// PLIX_FUZZ).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fake/fake_devices.h"
#include "fake/offline_pc.h"
#include "formula/parser.h"
#include "formula/reference_rewrite.h"
#include "machine/machine.h"
#include "machine/pc.h"
#include "sheet/encode.h"
#include "tests/formula/formula_support.h"
#include "ui/message_numbers.h"

namespace {

using namespace plix;

// One machine, filled by the host's start-up code, serves every input.
struct Harness : OfflinePc {
  Harness() { keyboard.pushChar(13); }  // ENCODE's own error makes ERROR wait for ENTER
};

[[noreturn]] void finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "parser_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

void verify(Workspace& ws, bool emptyText) {
  if (ws.errCode != 0) finding("PARSER trapped an error", std::to_string(ws.errCode));
  if (emptyText) {  // an empty text changes nothing
    if (!ws.compiled.empty()) finding("compiled form made from an empty text", "");
    return;
  }
  if (isTrue(ws, ws.formulaError)) {
    const int m = ws.msgNo;
    if (!(m == msg::kInvalidFormula ||
          (m >= msg::kRangeFunctionNeedsRange && m <= msg::kBracketsDoNotMatch)))
      finding("unknown message", std::to_string(m));
    if (!ws.compiled.empty()) finding("compiled form left after a refusal", "");
    return;
  }
  if (isTrue(ws, ws.refOutOfRange)) {
    if (!ws.compiled.empty()) finding("compiled form left after refOutOfRange", "");
    return;
  }
  const std::string why = testing::checkCompiled(ws.compiled.view());
  if (!why.empty())
    finding("malformed compiled form", why + ": " + testing::dumpCompiled(ws.compiled.view()));
}

std::string hex(const std::string& bytes) {
  std::string out;
  char b[4];
  for (const char c : bytes) {
    std::snprintf(b, sizeof b, "%02X ", static_cast<unsigned>(static_cast<uint8_t>(c)));
    out += b;
  }
  return out;
}

// A change of the sheet's shape around rows and columns 1 to 9, from seed.
SheetChange changeFrom(const Workspace& ws, uint8_t seed) {
  SheetChange c;
  c.maxCols = ws.maxCols;
  c.maxRows = ws.maxRows;
  c.columns = (seed & 8) != 0;
  const int a = 1 + (seed >> 4) % 8;
  switch (seed % 5) {
    case 0:
      c.kind = SheetChangeKind::kInsert;
      c.first = a;
      c.count = 1 + seed % 3;
      break;
    case 1:
      c.kind = SheetChangeKind::kDelete;
      c.first = a;
      c.count = 1 + seed % 4;
      break;
    case 2:
      c.kind = SheetChangeKind::kMove;
      c.col1 = a;
      c.row1 = 1 + seed % 4;
      c.col2 = a + 1;
      c.row2 = c.row1 + 3;
      c.dCol = (seed & 16) ? 2 : 0;  // moves off the sheet are refused before
      c.dRow = 1 + (seed & 3);
      break;
    case 3:
      c.kind = SheetChangeKind::kCopy;
      c.dCol = (seed & 16) ? -1 : 2;
      c.dRow = (seed & 32) ? -2 : 1;
      break;
    default:
      c.kind = SheetChangeKind::kSort;
      c.first = a;
      c.last = a + 4;
      c.newPlace = {a + 4, a + 2, a, a + 3, a + 1};
      break;
  }
  return c;
}

void rewriteKeepsTheFormula(Harness& h, const std::string& encoded, uint8_t seed) {
  Workspace& ws = h.pc.ws;
  const SheetChange change = changeFrom(ws, seed);
  std::string out;
  const ReferenceCount n = rewriteReferences(encoded, change, &out);
  if (change.kind == SheetChangeKind::kCopy && n.offSheet > 0) return;
  ws.errCode = 0;
  ws.compiled.clear();
  PARSER(h.pc, Text(out), ws.compiled);
  if (isTrue(ws, ws.formulaError) || isTrue(ws, ws.refOutOfRange))
    finding("a rewritten formula no longer translates", hex(encoded) + "-> " + hex(out));
  verify(ws, out.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 100) return 0;
  static Harness h;
  Workspace& ws = h.pc.ws;
  const std::string input(reinterpret_cast<const char*>(data), size);

  // As the host translates a typed entry.
  ws.errCode = 0;
  ws.fmlText = input;
  ENCODE(h.pc);
  if (ws.errCode != 0) {
    ws.errCode = 0;
    if (h.keyboard.pending() == 0) h.keyboard.pushChar(13);
  } else if (!isTrue(ws, ws.refOutOfRange)) {
    PARSER(h.pc);
    verify(ws, ws.fmlText.empty());
    if (!ws.compiled.empty() && !isTrue(ws, ws.formulaError) && !isTrue(ws, ws.refOutOfRange))
      rewriteKeepsTheFormula(h, ws.fmlText.str(), size > 0 ? data[size - 1] : 0);
  }

  // As Load translates a stored text.
  ws.errCode = 0;
  ws.compiled.clear();
  PARSER(h.pc, Text(input), ws.compiled);
  verify(ws, input.empty());
  return 0;
}
