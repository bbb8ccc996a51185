#pragma once

#include <string>

namespace bnx {

// The folders of one player's home where Wine launchers keep their prefixes and settings, each without
// a trailing "/".
struct LauncherHome {
  std::string home;        // HOME
  std::string winePrefix;  // WINEPREFIX; empty when it is not set
  std::string configHome;  // XDG_CONFIG_HOME, or home + "/.config"
  std::string dataHome;    // XDG_DATA_HOME, or home + "/.local/share"

  // The home of `home` with the launchers' default folders below it, and no WINEPREFIX.
  static LauncherHome At(const std::string& home);
};

// The running player's home, from HOME (or the user database when HOME is not set), WINEPREFIX and the
// XDG base directories. A relative XDG folder is ignored, as the XDG base directory rules say.
LauncherHome LauncherHomeFromEnvironment();

}  // namespace bnx
