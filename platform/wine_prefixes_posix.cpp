#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/folder_listing.hpp"
#include "platform/launcher_prefixes.hpp"
#include "platform/wine_prefixes.hpp"

namespace bnx {
namespace {

constexpr const char* kProgramFolders[] = {"Program Files", "Program Files (x86)"};
constexpr const char* kGameFolder = "Brawlnix";

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The folder among `names` (in byte order) that `name` finds as Wine finds names: itself when it is
// there, else the first that equals it ignoring ASCII case.
std::optional<std::string> FolderNamed(const std::vector<std::string>& names, std::string_view name) {
  if (std::binary_search(names.begin(), names.end(), name)) return std::string(name);
  for (const std::string& candidate : names) {
    if (std::equal(candidate.begin(), candidate.end(), name.begin(), name.end(),
                   [](char a, char b) { return AsciiLower(a) == AsciiLower(b); })) {
      return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> WinePrefixes(const LauncherHome& home) {
  WinePrefixList prefixes(home.home);
  if (!home.winePrefix.empty()) prefixes.Add(home.winePrefix);
  if (home.home.empty()) return prefixes.Prefixes();
  prefixes.Add(home.home + "/.wine");
  AddLutrisPrefixes(home, prefixes);
  AddBottlesPrefixes(home, prefixes);
  AddHeroicPrefixes(home, prefixes);
  AddSteamPrefixes(home, prefixes);
  AddPlayOnLinuxAndCrossOverPrefixes(home, prefixes);
  return prefixes.Prefixes();
}

std::vector<std::string> GameRootsIn(const std::vector<std::string>& prefixes) {
  std::vector<std::string> roots;
  for (const std::string& prefix : prefixes) {
    // Each folder is listed once, which costs less than looking up each missing name in a long path.
    const std::string drive = prefix + "drive_c/";
    const std::vector<std::string> inDrive = SubFolderNames(drive);
    for (const char* programFolder : kProgramFolders) {
      const auto programs = FolderNamed(inDrive, programFolder);
      if (!programs) continue;
      const auto game = FolderNamed(SubFolderNames(drive + *programs), kGameFolder);
      if (!game) continue;
      std::string root = drive + *programs + "/" + *game + "/";
      if (::access(root.c_str(), R_OK | X_OK) == 0) roots.push_back(std::move(root));
    }
  }
  return roots;
}

}  // namespace bnx
