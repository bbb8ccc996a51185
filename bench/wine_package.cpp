/*
 * Builds a Wine prefix with the installer and its package beside it. The order matters: the
 * package is made first, then its Config.dat is rewritten to use the large copy package, and the
 * environment is set before wineboot, which reads WINEPREFIX from it.
 */
#include "wine_package.hpp"

#include <stdexcept>

#include "bench_case.hpp"
#include "inputs.hpp"
#include "tool_run.hpp"

namespace bnx::bench {
namespace {

namespace fs = std::filesystem;

std::string Installed(const char* preferred, const char* fallback) {
  return fs::exists(preferred) ? preferred : fallback;
}

}  // namespace

WinePackage MakeWinePackage(const std::string& folder, const fs::path& exe) {
  WinePackage package;
  package.wine = Installed("/usr/lib/wine/wine64", "wine");
  package.wineserver = Installed("/usr/lib/wine/wineserver64", "wineserver");
  package.root = FreshFolder(folder);
  package.program = package.root / "program";
  const fs::path files = package.program / "Files";
  MakeItemPackage(files);
  const CopyPackage copies = MakeCopyPackage(files, kCopyFolderLines, kCopyFileLines);
  std::string config = ReadBytes(files / "Config.dat");
  const std::string itemScript = "sprite , sprite\\bench_hero\r\nbench_hero.dat , data\\bench_hero.dat";
  // If Config.dat lacks this exact text, CRLF included, find gives npos and replace throws
  // std::out_of_range.
  config.replace(config.find(itemScript), itemScript.size(), copies.script);
  WriteBytes(files / "Config.dat", config);
  fs::copy_file(exe, package.program / "Install.exe");
  package.env = {"WINEPREFIX=" + (package.root / "wine").string(), "WINEDEBUG=-all",
                 "WINEDLLOVERRIDES=mscoree,mshtml="};
  if (RunTool({package.wine, "wineboot", "--init"}, {}, package.env) != 0) {
    throw std::runtime_error("the Wine prefix could not be made");
  }
  // Waits for the server to end, by which time it has saved the prefix's registry.
  RunTool({package.wineserver, "-w"}, {}, package.env);
  package.game = package.root / "wine" / "drive_c" / "Program Files" / "Brawlnix" / "BNX_v1.9";
  return package;
}

}  // namespace bnx::bench
