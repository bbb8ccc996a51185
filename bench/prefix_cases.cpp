// The first run on Linux: finding the game among the Wine prefixes of a home's launchers (reading their
// settings, listing their folders, walking each prefix's program folders), against find walking the same
// folders to the same depth; and the same search on a home without any launcher.
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "bench_case.hpp"
#include "bench_session.hpp"
#include "core/game_files/game_folder.hpp"
#include "inputs.hpp"
#include "platform/wine_prefixes.hpp"
#include "tool_run.hpp"

namespace bnx::bench {
namespace {

namespace fs = std::filesystem;

inline constexpr std::size_t kPrefixes = 50;

struct PrefixInput {
  LauncherHome home;
  std::string game;                // the game folder, as the first run shows it
  std::vector<std::string> bases;  // the folders that hold the prefixes, for find
  fs::path findOutput;
};

// Writes a launcher's file, with the folders above it.
void WriteSetting(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  WriteBytes(file, text);
}

// A prefix as Wine makes it, in small: the Windows folders, a few system files, the registry.
void MakePrefix(const fs::path& prefix) {
  for (const char* folder :
       {"drive_c/windows/system32", "drive_c/windows/syswow64", "drive_c/users/player/Documents",
        "drive_c/ProgramData", "drive_c/Program Files/Common Files",
        "drive_c/Program Files (x86)/Common Files", "dosdevices"}) {
    fs::create_directories(prefix / folder);
  }
  for (const char* file : {"kernel32.dll", "user32.dll", "gdi32.dll", "ntdll.dll", "d3d9.dll", "winmm.dll"}) {
    WriteBytes(prefix / "drive_c/windows/system32" / file, "MZ");
  }
  WriteBytes(prefix / "system.reg", "WINE REGISTRY Version 2\n");
  WriteBytes(prefix / "user.reg", "WINE REGISTRY Version 2\n");
}

std::string Vdf(const std::vector<fs::path>& libraries) {
  std::string text = "\"libraryfolders\"\n{\n";
  for (std::size_t i = 0; i < libraries.size(); ++i) {
    text += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + libraries[i].string() +
            "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"1130498\"\n\t\t}\n\t}\n";
  }
  return text + "}\n";
}

// A home whose `count` prefixes are spread over every launcher, in turn; the prefix searched last holds
// the game, in a sub-folder of Program Files (x86), so that the whole search runs.
std::shared_ptr<PrefixInput> MakeInput(std::size_t count) {
  auto input = std::make_shared<PrefixInput>();
  const fs::path home = FreshFolder("prefixes-" + std::to_string(count));
  input->home = LauncherHome::At(home.string());
  input->home.winePrefix = (home / "wine-custom").string();
  const fs::path steam = home / ".local/share/Steam", library = home / "disk2/SteamLibrary",
                 flatpakSteam = home / ".var/app/com.valvesoftware.Steam/.local/share/Steam";
  WriteSetting(steam / "steamapps/libraryfolders.vdf", Vdf({steam, library}));
  WriteSetting(flatpakSteam / "steamapps/libraryfolders.vdf", Vdf({flatpakSteam}));
  input->bases = {(home / "wine-custom").string(),
                  (home / ".wine").string(),
                  (home / "Wine").string(),
                  (home / "Games").string(),
                  (home / ".local/share/bottles/bottles").string(),
                  (home / ".var/app/com.usebottles.bottles/data/bottles/bottles").string(),
                  (steam / "steamapps/compatdata").string(),
                  (library / "steamapps/compatdata").string(),
                  (flatpakSteam / "steamapps/compatdata").string(),
                  (home / ".PlayOnLinux/wineprefix").string(),
                  (home / ".cxoffice").string()};
  for (const std::string& base : input->bases) fs::create_directories(base);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = std::string("p").append(std::to_string(1000 + i));
    fs::path prefix;
    switch (i < 2 ? i : 2 + (i - 2) % 11) {
      case 0:
        prefix = home / "wine-custom";
        break;
      case 1:
        prefix = home / ".wine";
        break;
      case 2:
        prefix = home / "Wine" / name;
        WriteSetting(home / ".local/share/lutris/games" / (name + "-1703241234.yml"),
                     "game:\n  arch: win64\n  exe: " + prefix.string() +
                         "/drive_c/game.exe\n  prefix: " + prefix.string() + "\nname: " + name +
                         "\nrunner: wine\nsystem: {}\nwine:\n  version: "
                         "lutris-GE-Proton8-26-x86_64\n");
        break;
      case 3:
        prefix = home / "Games" / name;
        break;
      case 4:
        prefix = home / ".local/share/bottles/bottles" / name;
        break;
      case 5:
        prefix = home / ".var/app/com.usebottles.bottles/data/bottles/bottles" / name;
        break;
      case 6:
        prefix = home / "Games/Heroic/Prefixes/default" / name;
        break;
      case 7:
        prefix = home / "Wine/heroic" / name;
        WriteSetting(
            home / ".config/heroic/GamesConfig" / (name + ".json"),
            "{\n  \"" + name + "\": {\n    \"winePrefix\": \"" + prefix.string() +
                "\",\n    \"wineVersion\": {\n      \"bin\": \"/usr/bin/wine\",\n      \"type\": \"wine\"\n"
                "    }\n  },\n  \"version\": \"v0\",\n  \"explicit\": true\n}\n");
        break;
      case 8:
        prefix = steam / "steamapps/compatdata" / std::to_string(200000 + i) / "pfx";
        break;
      case 9:
        prefix = library / "steamapps/compatdata" / std::to_string(200000 + i) / "pfx";
        break;
      case 10:
        prefix = flatpakSteam / "steamapps/compatdata" / std::to_string(200000 + i) / "pfx";
        break;
      case 11:
        prefix = home / ".PlayOnLinux/wineprefix" / name;
        break;
      default:
        prefix = home / ".cxoffice" / name;
        break;
    }
    MakePrefix(prefix);
  }
  // The game goes into the prefix searched last.
  const auto prefixes = WinePrefixes(input->home);
  if (prefixes.size() != count) throw std::runtime_error("the bench home's prefixes are not all found");
  input->game = prefixes.back() + "drive_c/Program Files (x86)/Brawlnix/Brawlnix 1.9c";
  MakeGameFolder(input->game);
  input->findOutput = home / "find.txt";
  return input;
}

void RunOurs(const PrefixInput& input) {
  BenchSession bench{fs::path{}};
  bench.session.defaultGameRoots = GameRootsIn(WinePrefixes(input.home));
  DetectGameFolder(bench.session);
  if (bench.window.Path() != input.game)
    throw std::runtime_error("the first run found " + bench.window.Path());
}

// Every folder of the prefixes down to the game folders' depth (drive_c, its folders, theirs, and the
// folders in those), printing those below a Brawlnix folder.
void RunFind(const PrefixInput& input) {
  std::vector<std::string> command{"find"};
  command.insert(command.end(), input.bases.begin(), input.bases.end());
  command.insert(command.end(),
                 {"-maxdepth", "8", "-path", "*/drive_c/*/*/*", "-prune", "-path", "*/Brawlnix/*", "-print"});
  if (RunTool(command, input.findOutput.string()) != 0) throw std::runtime_error("find failed");
  if (ReadBytes(input.findOutput).find(input.game + "\n") == std::string::npos) {
    throw std::runtime_error("find did not list the game folder");
  }
}

}  // namespace

void RegisterPrefixCases() {
  for (const Scale& scale : Scales()) {
    auto input = Lazy<PrefixInput>([scale] { return MakeInput(Scaled(kPrefixes, scale)); });
    auto noReset = [input] { (void)input(); };
    RegisterTimed(
        "prefix_search/ours/" + scale.label, noReset, [input] { RunOurs(input()); }, 15, 20);
    RegisterTimed(
        "prefix_search/find/" + scale.label, noReset, [input] { RunFind(input()); }, 15, 20);
  }
  // No launcher, no ~/.wine: every place is looked at and found missing.
  auto empty = Lazy<LauncherHome>(
      [] { return std::make_shared<LauncherHome>(LauncherHome::At(FreshFolder("no-launcher").string())); });
  RegisterTimed(
      "prefix_search_empty/ours/x1", [empty] { (void)empty(); },
      [empty] {
        BenchSession bench{fs::path{}};
        bench.session.defaultGameRoots = GameRootsIn(WinePrefixes(empty()));
        DetectGameFolder(bench.session);
        if (!bench.window.Path().empty()) throw std::runtime_error("a game was found in an empty home");
      },
      15, 200);
}

}  // namespace bnx::bench
