// The window during an install of 2,000 files (100 MB) at scale x1 under Qt's offscreen platform: the
// longest time its thread went without handling an event, against the same timer in an idle event loop,
// and when the progress window showed (an install shorter than the progress window's delay never shows
// it: at x10 it does). Registered when the Qt front-end was built.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "bench_case.hpp"
#include "inputs.hpp"
#include "tool_run.hpp"

namespace bnx::bench {
namespace {

namespace fs = std::filesystem;

struct ResponsivenessInput {
  fs::path program;  // the folder the package Files lies in
  fs::path game;
  std::vector<std::string> env;
};

std::shared_ptr<ResponsivenessInput> MakeInput(const Scale& scale) {
  auto input = std::make_shared<ResponsivenessInput>();
  const fs::path root = FreshFolder("responsiveness" + scale.label);
  input->program = root / "program";
  input->game = root / "game";
  const fs::path files = input->program / "Files";
  MakeItemPackage(files);
  const CopyPackage copies =
      MakeCopyPackage(files, Scaled(kCopyFolderLines, scale), Scaled(kCopyFileLines, scale));
  std::string config = ReadBytes(files / "Config.dat");
  const std::string itemScript = "sprite , sprite\\bench_hero\r\nbench_hero.dat , data\\bench_hero.dat";
  config.replace(config.find(itemScript), itemScript.size(), copies.script);
  WriteBytes(files / "Config.dat", config);
  fs::create_directories(root / "config");
  fs::create_directories(root / "runtime");
  fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  input->env = {
      "QT_QPA_PLATFORM=offscreen", "HOME=" + root.string(), "XDG_CONFIG_HOME=" + (root / "config").string(),
      "XDG_RUNTIME_DIR=" + (root / "runtime").string(), "WINEPREFIX=" + (root / "no-wine").string()};
  return input;
}

// A game folder that has never seen the item.
void FreshGame(const ResponsivenessInput& input) {
  fs::remove_all(input.game);
  MakeGameFolder(input.game);
  WriteBytes(TableFile(input.game), TableText(1000));
  SettleDisk();
}

// Runs the probe and reads its line: the longest gap, when progress showed, the whole install.
struct ProbeLine {
  double gap = 0, progress = -1, install = 0;
};
ProbeLine RunProbe(const ResponsivenessInput& input, const std::vector<std::string>& arguments) {
  const fs::path out = input.program.parent_path() / "probe.txt";
  std::vector<std::string> command{OwnFolder() + "/bnx_responsiveness_probe"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  if (RunTool(command, out.string(), input.env) != 0) throw std::runtime_error("the probe failed");
  std::ifstream line(out);
  ProbeLine read;
  int code = -1;
  if (!(line >> read.gap >> read.progress >> read.install >> code) || code != 0)
    throw std::runtime_error("the probe's install did not end well");
  return read;
}

}  // namespace

void RegisterResponsivenessCases() {
  if (!fs::exists(OwnFolder() + "/bnx_responsiveness_probe")) return;
  for (const Scale& scale : Scales()) {
    auto input = Lazy<ResponsivenessInput>([scale] { return MakeInput(scale); });
    // The time of a sample is the longest gap; the install's own time and the progress go as counters.
    Register(
        "responsiveness/ours/" + scale.label,
        [input](benchmark::State& state) {
          double longestProgress = -1, longestInstall = 0;
          try {
            for (auto _ : state) {
              FreshGame(input());
              const ProbeLine line = RunProbe(input(), {input().program.string(), input().game.string()});
              state.SetIterationTime(line.gap / 1000.0);
              longestProgress = std::max(longestProgress, line.progress);
              longestInstall = std::max(longestInstall, line.install);
            }
            state.counters["progress_msec"] = longestProgress;
            state.counters["install_msec"] = longestInstall;
          } catch (const std::exception& error) {
            state.SkipWithError(error.what());
          }
        },
        5);
    // The idle loop runs as long as the install did, at most ten seconds.
    Register(
        "responsiveness/idle_qt_loop/" + scale.label,
        [input, scale](benchmark::State& state) {
          const int idleMs = static_cast<int>(std::min(10000.0, 250.0 * scale.factor));
          try {
            for (auto _ : state)
              state.SetIterationTime(RunProbe(input(), {"--idle", std::to_string(idleMs)}).gap / 1000.0);
          } catch (const std::exception& error) {
            state.SkipWithError(error.what());
          }
        },
        5);
  }
}

}  // namespace bnx::bench
