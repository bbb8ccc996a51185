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
// and "drive_c/Program Files (x86)/Brawlnix/", each spelt as it is on the disk (a name missing in its
// case finds the folder that matches it ignoring ASCII case, as under Wine). Only the folders that are
// there and can be listed are given, so that the search passes over the others.
std::vector<std::string> GameRootsIn(const std::vector<std::string>& prefixes);

}  // namespace bnx
