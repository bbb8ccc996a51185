#include <cstdlib>

#include "platform/default_game_roots.hpp"

namespace bnx {

// Under Wine the game lives in the prefix's drive C.
std::vector<std::string> DefaultGameRoots() {
  std::string prefix;
  if (const char* wine = std::getenv("WINEPREFIX"); wine != nullptr && *wine != '\0') {
    prefix = wine;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    prefix = std::string(home) + "/.wine";
  } else {
    return {};
  }
  if (prefix.back() != '/') prefix += '/';
  return {prefix + "drive_c/Program Files/Brawlnix/", prefix + "drive_c/Program Files (x86)/Brawlnix/"};
}

}  // namespace bnx
