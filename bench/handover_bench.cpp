// bench/handover_bench.cpp: what the hand-over between the programs costs, as
// a user meets it: the host's start and quit on an empty sheet, and a
// command's round trip (host to plix4 and back, "/A" then Esc twice), each run
// of the real binaries beside this one on a key script.  The round trip is
// reported per round: a run of 50 rounds less a run of none, divided by 50,
// so the start of the host is not counted in it; a second round trip does the
// same on a sheet of 200 values and 200 formulas typed first (so that the
// undo copy and the recomputation after each hand-back have work).  For comparison, the start
// and quit of the "sc" spreadsheet ("sc -q"), where one is on the PATH.
//
//   build/handover_bench [--benchmark_filter=RoundTrip]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "posix/exec_path.h"
#include "posix/handover.h"
#include "tests/support/scratch_dir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A directory for the runs: the key scripts and the working directory.
class Runs {
 public:
  // The sessions go where a user's do (TMPDIR is not set).
  Runs() {
    env_ = {"PLIX_MSG=" + plix::binaryDirectory() + "/PLIX.MSG", "TERM=dumb"};
    if (const char* path = std::getenv("PATH")) env_.push_back(std::string("PATH=") + path);
  }
  // Writes the key script name, for the runs that name it.
  std::string script(const std::string& name, const std::string& keys) const {
    const std::string path = dir_.str() + "/" + name;
    std::ofstream(path, std::ios::binary) << keys;
    return path;
  }
  // Runs program (a path) with args and, when keys is set, PLIX_KEYS=keys;
  // its output goes nowhere.  The seconds it took; negative when it failed.
  double run(const std::string& program, const std::vector<std::string>& args,
             const std::string& keys) const {
    std::vector<std::string> env = env_;
    if (!keys.empty()) env.push_back("PLIX_KEYS=" + keys);
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    argv.push_back(arg0.data());
    std::vector<std::string> rest = args;
    for (std::string& a : rest) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&fa, dir_.str().c_str());
    const auto start = Clock::now();
    pid_t pid;
    const int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
  }

 private:
  plix::testsupport::TempDir dir_;
  std::vector<std::string> env_;
};

const std::string& host() {
  static const std::string path = plix::binaryDirectory() + "/plix2";
  return path;
}

void BM_HostStartQuit(benchmark::State& state) {
  const Runs runs;
  const std::string keys = runs.script("quit", "/Q");
  for (auto _ : state) {
    const double t = runs.run(host(), {}, keys);
    if (t < 0) {
      state.SkipWithError("plix2 failed");
      return;
    }
    state.SetIterationTime(t);
  }
}
BENCHMARK(BM_HostStartQuit)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CommandRoundTrip(benchmark::State& state) {
  constexpr int kRounds = 50;
  const Runs runs;
  std::string many;
  for (int i = 0; i < kRounds; ++i) many += "/A{Esc}{Esc}";
  const std::string none = runs.script("none", "/Q");
  const std::string rounds = runs.script("rounds", many + "/Q");
  for (auto _ : state) {
    const double base = runs.run(host(), {}, none);
    const double all = runs.run(host(), {}, rounds);
    if (base < 0 || all < 0) {
      state.SkipWithError("plix2 failed");
      return;
    }
    state.SetIterationTime(std::max(0.0, all - base) / kRounds);
  }
}
BENCHMARK(BM_CommandRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CommandRoundTripWithFormulas(benchmark::State& state) {
  constexpr int kRounds = 50, kRows = 200;
  const Runs runs;
  std::string sheet;
  for (int r = 1; r <= kRows; ++r) {
    const std::string n = std::to_string(r);
    sheet += n + "{Enter}{Right}A" + n + "*2+1{Enter}{Left}{Down}";
  }
  std::string many;
  for (int i = 0; i < kRounds; ++i) many += "/A{Esc}{Esc}";
  const std::string none = runs.script("sheet_none", sheet + "/QY");
  const std::string rounds = runs.script("sheet_rounds", sheet + many + "/QY");
  for (auto _ : state) {
    const double base = runs.run(host(), {}, none);
    const double all = runs.run(host(), {}, rounds);
    if (base < 0 || all < 0) {
      state.SkipWithError("plix2 failed");
      return;
    }
    state.SetIterationTime(std::max(0.0, all - base) / kRounds);
  }
}
// Each run types the sheet first (about 60 ms): a fixed count keeps the bench short.
BENCHMARK(BM_CommandRoundTripWithFormulas)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMicrosecond);

void BM_ScStartQuit(benchmark::State& state) {
  const std::string sc = plix::findOnSearchPath("sc");
  if (sc.empty()) {
    state.SkipWithError("sc is not on the PATH (apt-get install sc)");
    return;
  }
  const Runs runs;
  for (auto _ : state) {
    const double t = runs.run(sc, {"-q"}, "");
    if (t < 0) {
      state.SkipWithError("sc failed");
      return;
    }
    state.SetIterationTime(t);
  }
}
BENCHMARK(BM_ScStartQuit)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
