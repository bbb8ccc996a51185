// The benchmarks of the installer's commands against the stream tools that do the same work.
// scripts/bench builds this in release mode and prints the comparison; run it alone with the usual
// Google Benchmark flags (--benchmark_filter=table_insert, say).
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "bench_case.hpp"

namespace bnx::bench {
namespace {

namespace fs = std::filesystem;

// The work folder made here (not one given by BNX_BENCH_WORK) is removed when the program ends.
struct OwnedWorkFolder {
  fs::path path;
  bool owned = false;
  ~OwnedWorkFolder() {
    if (!owned) return;
    // The error_code overload keeps a failed removal from throwing out of a destructor, which
    // would end the program.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

// The folder is chosen at the first call and kept for the whole process; being a static, it is
// destroyed only after main returns, when the cases no longer need it.
OwnedWorkFolder& Work() {
  static OwnedWorkFolder work = [] {
    OwnedWorkFolder made;
    // A variable set to an empty string counts as not set.
    if (const char* given = std::getenv("BNX_BENCH_WORK"); given != nullptr && *given != '\0') {
      made.path = given;
      fs::create_directories(made.path);
      return made;
    }
    std::random_device random;
    made.path = fs::temp_directory_path() /
                ("bnx-bench-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    fs::create_directories(made.path);
    made.owned = true;
    return made;
  }();
  return work;
}

}  // namespace

// BNX_BENCH_SCALES picks scales by label, in the order given: "x10,x0.1" yields x10, then x0.1. A
// label that matches none adds nothing, and a repeated one is added again.
const std::vector<Scale>& Scales() {
  static const std::vector<Scale> scales = [] {
    const std::vector<Scale> all = {{"x0.1", 0.1}, {"x1", 1.0}, {"x10", 10.0}};
    const char* wanted = std::getenv("BNX_BENCH_SCALES");
    if (wanted == nullptr || *wanted == '\0') return all;
    std::vector<Scale> chosen;
    std::stringstream list(wanted);
    for (std::string label; std::getline(list, label, ',');) {
      for (const auto& scale : all) {
        if (scale.label == label) chosen.push_back(scale);
      }
    }
    return chosen;
  }();
  return scales;
}

// Rounds to the nearest whole number, halves upward: 25 at x0.1 is 2.5 and gives 3, while 4 gives
// 0.
std::size_t Scaled(std::size_t sizeAtOne, const Scale& scale) {
  return static_cast<std::size_t>(std::llround(static_cast<double>(sizeAtOne) * scale.factor));
}

const fs::path& WorkFolder() { return Work().path; }

fs::path FreshFolder(const std::string& stem) {
  static unsigned counter = 0;
  const fs::path folder = WorkFolder() / (stem + "-" + std::to_string(counter++));
  // The counter starts at 0 in every process, so a work folder that outlives the run can still
  // hold a folder of this name, such as ledger-x1-0.
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void Register(const std::string& name, CaseBody body, int repetitions, int iterations) {
  benchmark::RegisterBenchmark(name.c_str(),
                               [body](benchmark::State& state) {
                                 try {
                                   body(state);
                                 } catch (const std::exception& error) {
                                   // An exception ends only this case, with its text as the error;
                                   // the other cases still run.
                                   state.SkipWithError(error.what());
                                 }
                               })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(iterations)
      ->Repetitions(repetitions)
      ->ReportAggregatesOnly(true);
}

}  // namespace bnx::bench

int main(int argc, char** argv) {
  using namespace bnx::bench;
  benchmark::Initialize(&argc, argv);
  // Initialize has taken the flags it knows out of argv, so whatever is left is unknown.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterProcessCases();
  RegisterFreeIdCases();
  RegisterLedgerCases();
  RegisterListingCases();
  RegisterTableCases();
  RegisterCommandCases();
  RegisterMemoryCases();
  RegisterCopyCases();
  RegisterStartupCases();
  RegisterWineStartupCases();
  RegisterPrefixCases();
  RegisterResponsivenessCases();
  RegisterWineResponsivenessCases();
  RegisterWineCopyCases();
  // Context is printed ahead of the results, so it must be added before the run.
  benchmark::AddCustomContext("work_folder", WorkFolder().string());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
