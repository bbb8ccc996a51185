// Start-up under Wine to the first painted window: the installer's window entry (a probe built with
// Install.exe, bench/win32) on the sample package, with a remembered game folder whose ledger the
// installed check reads, against a minimal Win32 program that shows one empty window. Cold: no Wine
// server running, as at the first start after logging in; warm: the server kept running, as for every
// later start. Registered when BNX_BENCH_WIN32 names the folder of the two programs (scripts/bench
// builds them) and Wine is installed; a display is needed (scripts/bench gives a virtual one).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <thread>

#include "bench_case.hpp"
#include "inputs.hpp"
#include "tool_run.hpp"

namespace bnx::bench {
namespace {

namespace fs = std::filesystem;

struct WineInput {
  fs::path program;  // holds the probe and the package Files beside it
  fs::path empty;    // the minimal program
  std::vector<std::string> env;
  std::string wine, wineserver;
};

std::string Installed(const char* preferred, const char* fallback) {
  return fs::exists(preferred) ? preferred : fallback;
}

std::shared_ptr<WineInput> MakeInput(const fs::path& built) {
  auto input = std::make_shared<WineInput>();
  input->wine = Installed("/usr/lib/wine/wine64", "wine");
  input->wineserver = Installed("/usr/lib/wine/wineserver64", "wineserver");
  const fs::path root = FreshFolder("wine-startup");
  input->program = root / "program";
  MakeItemPackage(input->program / "Files");
  fs::copy_file(built / "bnx_startup_probe_win32.exe", input->program / "Install.exe");
  input->empty = root / "empty.exe";
  fs::copy_file(built / "bnx_empty_window_win32.exe", input->empty);
  input->env = {"WINEPREFIX=" + (root / "wine").string(), "WINEDEBUG=-all",
                "WINEDLLOVERRIDES=mscoree,mshtml="};
  if (RunTool({input->wine, "wineboot", "--init"}, {}, input->env) != 0) {
    throw std::runtime_error("the Wine prefix could not be made");
  }
  RunTool({input->wineserver, "-w"}, {}, input->env);
  // The first run finds the game in the prefix's default folder and remembers it; the timed runs start
  // from the remembered folder, as every later start does.
  const fs::path game = root / "wine" / "drive_c" / "Program Files" / "Brawlnix" / "BNX_v1.9";
  MakeGameFolder(game);
  WriteBytes(TableFile(game), TableText(kTableLines));
  WriteBytes(LedgerFile(game), LedgerText(kLedgerRecords));
  if (RunTool({input->wine, (input->program / "Install.exe").string()}, {}, input->env) != 0) {
    throw std::runtime_error("the installer did not start on the sample package under Wine");
  }
  return input;
}

// The bytes of a file of /proc, empty when it cannot be read (a process that has just ended).
std::string ProcFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the desktop process of the prefix (explorer.exe, which Wine starts with the first window) is
// still running.
bool DesktopRuns(const std::string& prefixVariable) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string command = ProcFile(entry.path() / "cmdline");
    if (command.find("explorer.exe") == std::string::npos) continue;
    const std::string environment = ProcFile(entry.path() / "environ");
    if (environment.find(prefixVariable + '\0') != std::string::npos) return true;
  }
  return false;
}

// The desktop process outlives the last window by about a second. A run that starts before it has
// ended finds the desktop made and skips much of its start, so that a run's time depended on how soon
// it followed the last one. A later start of a player's finds it gone, and so does every warm run here.
void WaitUntilTheDesktopEnds(const WineInput& in) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (DesktopRuns(in.env.front()) && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

void RegisterWineStartupCases() {
  const char* built = std::getenv("BNX_BENCH_WIN32");
  if (built == nullptr || !fs::exists(fs::path(built) / "bnx_startup_probe_win32.exe")) return;
  auto input = Lazy<WineInput>([folder = fs::path(built)] { return MakeInput(folder); });
  struct Start {
    const char* name;
    bool cold;
  };
  for (const Start start : {Start{"startup_wine_cold", true}, Start{"startup_wine_warm", false}}) {
    // Cold: the server and its services are ended before each run. Warm: one is kept running.
    auto reset = [input, cold = start.cold] {
      WineInput& in = input();
      if (cold) {
        RunTool({in.wineserver, "-k"}, {}, in.env);
        RunTool({in.wineserver, "-w"}, {}, in.env);
      } else {
        RunTool({in.wineserver, "-p"}, {}, in.env);
        WaitUntilTheDesktopEnds(in);
      }
    };
    for (const bool ours : {true, false}) {
      RegisterTimed(
          std::string(start.name) + (ours ? "/ours/x1" : "/empty_win32_window/x1"), reset,
          [input, ours] {
            WineInput& in = input();
            const fs::path program = ours ? in.program / "Install.exe" : in.empty;
            if (RunTool({in.wine, program.string()}, {}, in.env) != 0) {
              throw std::runtime_error(ours ? "the installer's start-up failed" : "the empty window failed");
            }
          },
          start.cold ? 7 : 15);
    }
  }
}

}  // namespace bnx::bench
