// fuzz/profile_reader_fuzz.cpp: the libFuzzer target of the profile reader.
// Each input is a profile's text, read into a workspace of built-in
// settings.  Afterwards the settings that size things must be in their
// ranges (the sheet at most 16384 cells, the screen 40..132 by 7..32, a
// known layout, colours that are attributes), and the profile written from
// them must read back without a problem into the same profile.  A crash, a
// sanitizer report or a failed check is a finding.  Built and run by
// fuzz/run_fuzz.sh profile_reader (option PLIX_FUZZ).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "configure/profile_reader.h"
#include "configure/profile_writer.h"
#include "configure/screen_settings.h"
#include "machine/machine.h"
#include "workspace/start_values.h"

namespace {

using namespace plix;

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "profile_reader_fuzz: %s\n", what);
  std::abort();
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

bool isAttribute(int a) { return a > 0 && a < 128; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<Machine> first = newMachine();
  static std::unique_ptr<Machine> second = newMachine();
  // Each input starts from a record of built-in settings alone (the start
  // values leave the tables, which the previous input may have filled).
  Workspace& ws = first->ws;
  std::memset(static_cast<void*>(&ws), 0, sizeof ws);
  fillStartValues(ws);
  applyProfile(ws, std::string_view(reinterpret_cast<const char*>(data), size));

  check(ws.maxCols >= 1 && ws.maxCols <= kMaxColsLimit, "maxCols out of range");
  check(ws.maxRows >= 1 && ws.maxRows <= kMaxRowsLimit, "maxRows out of range");
  check(ws.maxCols * ws.maxRows <= kMaxCells, "more than 16384 cells");
  check(ws.scrWidth >= kMinScreenWidth && ws.scrWidth <= kMaxScreenWidth, "scrWidth out of range");
  check(ws.screenLines >= kMinScreenLines && ws.screenLines <= kMaxScreenLines,
        "screenLines out of range");
  check(isLayoutOrder(ws.layoutOrder.view()), "unknown layout");
  for (int16_t c : {ws.borderColor, ws.displayColor, ws.messageColor, ws.entryColor, ws.cursorColor,
                    ws.helpColor, ws.protectColor, ws.graph1Color, ws.graph2Color, ws.graph3Color})
    check(isAttribute(c), "a colour that is no attribute");
  check(ws.defDecimals >= 0 && ws.defDecimals <= 15, "defDecimals out of range");

  // Written and read back, the profile reads without a problem; once more,
  // and it reads back to itself.  (The first round may still change a
  // translation text: one cut at 255 characters after a bracket code took
  // the place of a character that would end its line.)
  Workspace& again = second->ws;
  std::vector<std::string> lines = profileLines(ws);
  for (int round = 0; round < 2; ++round) {
    std::memset(static_cast<void*>(&again), 0, sizeof again);
    fillStartValues(again);
    const ProfileResult r = applyProfile(again, joined(lines));
    check(r.problems.empty(), "a written line does not read back");
    const std::vector<std::string> back = profileLines(again);
    if (round == 1) check(back == lines, "the profile does not read back to itself");
    lines = back;
  }
  return 0;
}
