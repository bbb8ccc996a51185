// The Win32 window during an install of 2,000 files (100 MB) under Wine: the longest time its thread went
// without handling an event until the result box is being made, against the same timer in the empty
// Win32 window of the start-up case; the longest with Wine's making of that box, and when the progress
// window showed. Registered when BNX_BENCH_WIN32 names the folder of the Windows
// probes (scripts/bench builds them) and Wine is installed; a display is needed.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "bench_case.hpp"
#include "inputs.hpp"
#include "tool_run.hpp"
#include "wine_package.hpp"

namespace bnx::bench {
namespace {

namespace fs = std::filesystem;

using WineInstallInput = WinePackage;

std::shared_ptr<WineInstallInput> MakeInput(const fs::path& built) {
  return std::make_shared<WinePackage>(
      MakeWinePackage("wine-responsiveness", built / "bnx_responsiveness_probe_win32.exe"));
}

// Runs the probe on a game folder that has never seen the item and reads its figures.
struct ProbeLine {
  double gap = 0, progress = -1, install = -1, at = 0, withBox = 0;
};
ProbeLine RunProbe(WineInstallInput& input) {
  fs::remove_all(input.game);
  MakeGameFolder(input.game);
  WriteBytes(TableFile(input.game), TableText(1000));
  SettleDisk();
  RunTool({input.wineserver, "-p"}, {}, input.env);
  const fs::path out = input.program.parent_path() / "probe.txt";
  fs::remove(out);
  // The probe writes its figures as a Windows path: Z: is the root of the Linux files.
  if (RunTool({input.wine, (input.program / "Install.exe").string(), "Z:" + out.string()}, {}, input.env) !=
      0) {
    throw std::runtime_error("the installer's probe failed under Wine");
  }
  std::ifstream line(out);
  ProbeLine read;
  if (!(line >> read.gap >> read.progress >> read.install >> read.at >> read.withBox) || read.install < 0)
    throw std::runtime_error("the probe's install did not end");
  return read;
}

}  // namespace

void RegisterWineResponsivenessCases() {
  const char* built = std::getenv("BNX_BENCH_WIN32");
  if (built == nullptr || !fs::exists(fs::path(built) / "bnx_responsiveness_probe_win32.exe")) return;
  auto input = Lazy<WineInstallInput>([folder = fs::path(built)] { return MakeInput(folder); });
  Register(
      "responsiveness_wine/ours/x1",
      [input](benchmark::State& state) {
        double longestProgress = -1, longestInstall = 0, longestWithBox = 0;
        try {
          for (auto _ : state) {
            const ProbeLine line = RunProbe(input());
            state.SetIterationTime(line.gap / 1000.0);
            longestProgress = std::max(longestProgress, line.progress);
            longestInstall = std::max(longestInstall, line.install);
            longestWithBox = std::max(longestWithBox, line.withBox);
          }
          state.counters["progress_msec"] = longestProgress;
          state.counters["install_msec"] = longestInstall;
          // Wine making the result box on the window's thread once the install is over.
          state.counters["with_box_msec"] = longestWithBox;
        } catch (const std::exception& error) {
          state.SkipWithError(error.what());
        }
      },
      3);
}

}  // namespace bnx::bench
