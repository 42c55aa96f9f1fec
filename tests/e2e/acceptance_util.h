// tests/e2e/acceptance_util.h: what the acceptance tests share: the sample
// sheets of examples/ copied into a Sandbox, and a host run on a key script
// that leaves its screen dump in the Sandbox.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/run_program.h"
#include "tests/support/screen_text.h"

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

}  // namespace plix::e2e
