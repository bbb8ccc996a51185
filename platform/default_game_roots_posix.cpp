#include "platform/default_game_roots.hpp"
#include "platform/launcher_home.hpp"
#include "platform/wine_prefixes.hpp"

namespace bnx {

// Under Wine the game lives in a prefix's drive C: the player's own, or one a launcher keeps.
std::vector<std::string> DefaultGameRoots() {
  return GameRootsIn(WinePrefixes(LauncherHomeFromEnvironment()));
}

}  // namespace bnx
