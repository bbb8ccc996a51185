#pragma once

#include <string>
#include <vector>

#include "platform/launcher_home.hpp"

namespace bnx {

// Every Wine prefix of `home`, each ending with "/", in the order the first run searches them:
// WINEPREFIX, ~/.wine, then the prefixes of Lutris, Bottles, Heroic, Steam's Proton, PlayOnLinux and
// CrossOver (platform/launcher_prefixes.hpp). A prefix reached twice is searched where it comes first.
std::vector<std::string> WinePrefixes(const LauncherHome& home);

// The game's default installation folders in each prefix, in order: "drive_c/Program Files/Brawlnix/"
// and "drive_c/Program Files (x86)/Brawlnix/". A folder that is there but cannot be listed is left out,
// so that the search passes over it.
std::vector<std::string> GameRootsIn(const std::vector<std::string>& prefixes);

}  // namespace bnx
