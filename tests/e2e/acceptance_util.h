// tests/e2e/acceptance_util.h: what the acceptance tests share: the sample
// sheets of examples/ copied into a Sandbox, a host run on a key script that
// leaves its screen dump in the Sandbox, and sheet files of value cells made
// in the form the host saves.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/run_program.h"
#include "tests/support/screen_text.h"
#include "tests/support/sheet_lines.h"

namespace plix::e2e {

// The bytes of a sample sheet in examples/.
inline std::string sampleSheet(const std::string& name) {
  std::ifstream in(std::string(PLIX_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Copies a sample sheet of examples/ into the sandbox under its own name.
inline void copySample(const Sandbox& box, const std::string& name) {
  box.write(name, sampleSheet(name));
}

struct HostRun {
  RunResult result;
  std::vector<std::string> rows;  // the final screen, one string a row
};

// plix2 on the key script `keys` (with args and extra environment), its
// final screen read back.
inline HostRun runHostKeys(const Sandbox& box, const std::string& keys,
                           const std::vector<std::string>& args = {},
                           std::map<std::string, std::string> env = {}) {
  box.write("keys", keys);
  env["PLIX_KEYS"] = box.path("keys");
  env["PLIX_SCREEN"] = box.path("screen");
  HostRun run;
  run.result = box.run("plix2", env, args);
  run.rows = testsupport::screenRows(box.read("screen"));
  return run;
}

using Cells = std::map<std::pair<int, int>, std::string>;

// The lines after the cell groups of a sheet the host saves (the widths and
// the settings), taken from a one-cell sheet saved in the sandbox.
inline std::vector<std::string> settingsTail(const Sandbox& box) {
  const HostRun run = runHostKeys(box, "5{Enter}/STAIL.CAL{Enter}/Q");
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  std::vector<std::string> lines = testsupport::fileLines(box.read("TAIL.CAL"));
  EXPECT_GE(lines.size(), 7u);
  lines.erase(lines.begin(), lines.begin() + 6);  // the header and the cell group of A1
  return lines;
}

// A sheet file of value cells (column, row) -> number, with the given tail.
inline std::string valueSheet(const Cells& cells, const std::vector<std::string>& tail) {
  std::vector<std::string> lines{"PLIX 3.0"};
  for (const auto& [at, v] : cells) {
    for (const std::string& l :
         {std::to_string(at.first), std::to_string(at.second), std::string("V"), v, v})
      lines.push_back(l);
  }
  lines.insert(lines.end(), tail.begin(), tail.end());
  return testsupport::sheetFile(lines);
}

}  // namespace plix::e2e
