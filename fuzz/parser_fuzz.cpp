// fuzz/parser_fuzz.cpp: the libFuzzer target of the formula translator.
// Each input of up to 100 bytes goes through ENCODE and PARSER as an entry
// typed at the host would, and through PARSER alone as a stored text read by
// Load might.  The outcome must be a well-formed compiled form, a refusal
// with one of the translator's messages and no compiled form, or
// refOutOfRange; a routine's trapped error, a crash, a hang or a sanitizer
// report is a finding.  Built and run by fuzz/run_fuzz.sh parser (option
// PLIX_FUZZ).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "formula/parser.h"
#include "fake/fake_devices.h"
#include "fake/offline_pc.h"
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
    if (!(m == msg::kInvalidFormula || (m >= msg::kRangeFunctionNeedsRange && m <= msg::kBracketsDoNotMatch))) finding("unknown message", std::to_string(m));
    if (!ws.compiled.empty()) finding("compiled form left after a refusal", "");
    return;
  }
  if (isTrue(ws, ws.refOutOfRange)) {
    if (!ws.compiled.empty()) finding("compiled form left after refOutOfRange", "");
    return;
  }
  const std::string why = testing::checkCompiled(ws.compiled.view());
  if (!why.empty()) finding("malformed compiled form", why + ": " + testing::dumpCompiled(ws.compiled.view()));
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
  }

  // As Load translates a stored text.
  ws.errCode = 0;
  ws.compiled.clear();
  PARSER(h.pc, Text(input), ws.compiled);
  verify(ws, input.empty());
  return 0;
}
