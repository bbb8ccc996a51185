// Install.exe's --install and --uninstall of 2,000 files (100 MB) under Wine, against what Windows' own
// tools do with the same files in the same prefix: `xcopy /e /i /q` of the package folder into the
// prefix's drive, and `rmdir /s /q` of that copy. Every run starts its program under Wine, ours and the
// baseline alike. Registered when BNX_BENCH_WIN32 names the folder of the Windows probes and Install.exe
// lies two folders above it, in the Windows build (scripts/bench builds both), and Wine is installed.
// The install's copies are flushed before it commits them; `install_wine/xcopy_then_sync` adds that flush
// to the baseline. Wine's cost of a path grows with its depth (each folder on the way is looked at), so
// the fair baselines copy into the game folder, the copies as deep as the install's own, and remove that
// copy: `install_wine/xcopy_into_game_then_sync` and `uninstall_wine/rmdir_in_game`.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "bench_case.hpp"
#include "inputs.hpp"
#include "tool_run.hpp"
#include "wine_package.hpp"

namespace bnx::bench {
namespace {

namespace fs = std::filesystem;

struct WineCopyInput : WinePackage {
  fs::path copy;        // where the baseline's copy goes, on the same drive
  fs::path copyInGame;  // the baseline's copy in the game folder, its files as deep as the install's
};

// A Linux path as Wine's drive Z: shows it.
std::string OnZ(const fs::path& path) {
  std::string windows = "Z:" + path.string();
  for (char& c : windows) c = c == '/' ? '\\' : c;
  return windows;
}

constexpr const char* kGameInPrefix = "C:\\Program Files\\Brawlnix\\BNX_v1.9";
constexpr const char* kCopy = "C:\\xcopy";
constexpr const char* kCopyInGame = "C:\\Program Files\\Brawlnix\\BNX_v1.9\\xcopy";

std::shared_ptr<WineCopyInput> MakeInput(const fs::path& installer) {
  auto input = std::make_shared<WineCopyInput>();
  static_cast<WinePackage&>(*input) = MakeWinePackage("wine-copy", installer);
  input->copy = input->root / "wine" / "drive_c" / "xcopy";
  input->copyInGame = input->game / "xcopy";
  return input;
}

void FreshGame(WineCopyInput& in) {
  fs::remove_all(in.game);
  MakeGameFolder(in.game);
  WriteBytes(TableFile(in.game), TableText(1000));
}

void Ours(WineCopyInput& in, const char* command) {
  if (RunTool({in.wine, (in.program / "Install.exe").string(), command, "--game", kGameInPrefix, "--quiet"},
              {}, in.env) != 0) {
    throw std::runtime_error(std::string("Install.exe ") + command + " failed under Wine");
  }
}

void Xcopy(WineCopyInput& in, const std::string& to) {
  if (RunTool({in.wine, "cmd", "/c", "xcopy", "/e", "/i", "/q", OnZ(in.program / "Files"), to}, "/dev/null",
              in.env) != 0) {
    throw std::runtime_error("xcopy failed under Wine");
  }
}

// xcopy into `to` (`copy` on the Linux side), then every file of the copy's file system flushed.
void XcopyThenSync(WineCopyInput& in, const std::string& to, const fs::path& copy) {
  Xcopy(in, to);
  if (RunTool({"sync", "-f", copy.string()}) != 0) throw std::runtime_error("sync -f failed");
}

// rmdir of the copy at `at` (`copy` on the Linux side).
void Rmdir(WineCopyInput& in, const std::string& at, const fs::path& copy) {
  if (RunTool({in.wine, "cmd", "/c", "rmdir", "/s", "/q", at}, {}, in.env) != 0 || fs::exists(copy))
    throw std::runtime_error("rmdir failed under Wine");
}

// The disk settled and the server running, as before each timed install.
void Settle(WineCopyInput& in) {
  SettleDisk();
  RunTool({in.wineserver, "-p"}, {}, in.env);
}

}  // namespace

void RegisterWineCopyCases() {
  const char* built = std::getenv("BNX_BENCH_WIN32");
  if (built == nullptr) return;
  const fs::path installer = fs::path(built) / ".." / ".." / "Install.exe";
  if (!fs::exists(installer)) return;
  auto input = Lazy<WineCopyInput>([installer] { return MakeInput(installer); });
  // The server is kept running between runs, as for a player's second program in a session; the disk
  // is settled before each, so that no run pays for the last one's writes.
  RegisterTimed(
      "install_wine/ours/x1",
      [input] {
        FreshGame(input());
        Settle(input());
      },
      [input] { Ours(input(), "--install"); }, 3);
  RegisterTimed(
      "install_wine/xcopy/x1",
      [input] {
        fs::remove_all(input().copy);
        Settle(input());
      },
      [input] { Xcopy(input(), kCopy); }, 3);
  // The install flushes its copies before its ledger's write commits them; xcopy flushes nothing. The
  // fair baseline for that: the same copy, then every file of the copy's file system flushed (sync -f).
  RegisterTimed(
      "install_wine/xcopy_then_sync/x1",
      [input] {
        fs::remove_all(input().copy);
        Settle(input());
      },
      [input] { XcopyThenSync(input(), kCopy, input().copy); }, 3);
  RegisterTimed(
      "install_wine/xcopy_into_game_then_sync/x1",
      [input] {
        FreshGame(input());
        Settle(input());
      },
      [input] { XcopyThenSync(input(), kCopyInGame, input().copyInGame); }, 3);
  RegisterTimed(
      "uninstall_wine/ours/x1",
      [input] {
        WineCopyInput& in = input();
        FreshGame(in);
        RunTool({in.wineserver, "-p"}, {}, in.env);
        Ours(in, "--install");
        SettleDisk();
      },
      [input] { Ours(input(), "--uninstall"); }, 3);
  RegisterTimed(
      "uninstall_wine/rmdir/x1",
      [input] {
        WineCopyInput& in = input();
        fs::remove_all(in.copy);
        RunTool({in.wineserver, "-p"}, {}, in.env);
        Xcopy(in, kCopy);
        SettleDisk();
      },
      [input] { Rmdir(input(), kCopy, input().copy); }, 3);
  RegisterTimed(
      "uninstall_wine/rmdir_in_game/x1",
      [input] {
        WineCopyInput& in = input();
        FreshGame(in);
        RunTool({in.wineserver, "-p"}, {}, in.env);
        Xcopy(in, kCopyInGame);
        SettleDisk();
      },
      [input] { Rmdir(input(), kCopyInGame, input().copyInGame); }, 3);
}

}  // namespace bnx::bench
