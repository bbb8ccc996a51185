#include <sys/stat.h>
#include <unistd.h>

#include "platform/launcher_prefixes.hpp"
#include "platform/wine_prefixes.hpp"

namespace bnx {
namespace {

constexpr const char* kGameRootsInPrefix[] = {"drive_c/Program Files/Brawlnix/",
                                              "drive_c/Program Files (x86)/Brawlnix/"};

// A folder that is there under exactly this name but whose entries this user may not list.
bool IsClosedFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.c_str(), R_OK | X_OK) != 0;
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
    for (const char* inPrefix : kGameRootsInPrefix) {
      std::string root = prefix + inPrefix;
      if (!IsClosedFolder(root)) roots.push_back(std::move(root));
    }
  }
  return roots;
}

}  // namespace bnx
