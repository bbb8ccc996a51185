#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// How every case is registered and timed. A case is named "<case>/<who>/<scale>", where <who> is
// "ours" or the baseline tool; scripts/bench pairs them up by that name.
namespace bnx::bench {

// One size of a case's input, as a multiple of the size at scale 1.
struct Scale {
  std::string label;  // "x0.1", "x1", "x10"
  double factor;
};
// The scales to run: all three, or those named in BNX_BENCH_SCALES (for example "x1").
const std::vector<Scale>& Scales();
std::size_t Scaled(std::size_t sizeAtOne, const Scale& scale);

// The folder where the inputs are made: BNX_BENCH_WORK, or a folder made once below the temporary
// folder and removed at exit.
const std::filesystem::path& WorkFolder();
// A fresh, empty folder below the work folder.
std::filesystem::path FreshFolder(const std::string& stem);

using CaseBody = std::function<void(benchmark::State&)>;
// Registers a case timed by the clock around each run (the input's reset between runs is not timed),
// reported by the median of `repetitions` samples of `iterations` runs each, in milliseconds.
void Register(const std::string& name, CaseBody body, int repetitions, int iterations = 1);

// A check of a case's work: one that fails skips the case with `what`.
inline void Expect(bool condition, const std::string& what) {
  if (!condition) throw std::runtime_error(what);
}

// The loop of a timed case: before each run `reset` puts the input back untimed, then `run` is timed.
// A reset or run that throws skips the case with its message.
template <class Reset, class Run>
void TimeEach(benchmark::State& state, Reset&& reset, Run&& run) {
  try {
    for (auto _ : state) {
      reset();
      const auto start = std::chrono::steady_clock::now();
      run();
      const auto stop = std::chrono::steady_clock::now();
      state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}

// Registers a case whose body is only the timed loop of `reset` and `run` (see TimeEach).
template <class Reset, class Run>
void RegisterTimed(const std::string& name, Reset reset, Run run, int repetitions, int iterations = 1) {
  Register(
      name,
      [reset = std::move(reset), run = std::move(run)](benchmark::State& state) {
        TimeEach(state, reset, run);
      },
      repetitions, iterations);
}

// The input of a case, made by `make` (a std::shared_ptr<T>) the first time a run needs it, so that a
// filtered run makes only the inputs of its cases, and shared by every case that asks for it later. It
// is kept only once `make` has returned: a make whose check fails leaves nothing unchecked behind, and
// the next case that asks makes it again.
template <class T, class Make>
std::function<T&()> Lazy(Make make) {
  auto made = std::make_shared<std::shared_ptr<T>>();
  return [made, make = std::move(make)]() -> T& {
    if (!*made) *made = make();
    return **made;
  };
}

// The registrations of each group of cases, made before the run.
void RegisterCopyCases();
void RegisterTableCases();
void RegisterLedgerCases();
void RegisterListingCases();
void RegisterCommandCases();
void RegisterFreeIdCases();
void RegisterMemoryCases();
void RegisterStartupCases();
void RegisterWineStartupCases();
void RegisterProcessCases();
void RegisterPrefixCases();
void RegisterResponsivenessCases();
void RegisterWineResponsivenessCases();
void RegisterWineCopyCases();

}  // namespace bnx::bench
