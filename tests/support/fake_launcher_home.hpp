#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/launcher_home.hpp"
#include "temp_folder.hpp"

namespace bnx::testing {

// A player's home in a temporary folder, where each Wine launcher's prefixes and files are made as that
// launcher writes them. Paths given are relative to the home; paths returned are whole.
class FakeLauncherHome {
 public:
  const std::filesystem::path& Path() const { return temp_.path(); }
  std::string Str() const { return temp_.str(); }
  const TempFolder& Temp() const { return temp_; }
  // The launchers' folders at their defaults below this home, without WINEPREFIX.
  LauncherHome Launchers() const { return LauncherHome::At(Str()); }

  // A Wine prefix at `relative`: drive_c with its usual folders and the registry files beside it.
  std::filesystem::path MakePrefix(const std::filesystem::path& relative) const;
  // The game folder `name` (with bg, sprite and data) in the Program Files of the prefix `prefix` (a whole
  // path), or in its Program Files (x86); returns it as the first run shows it.
  std::string InstallGame(const std::filesystem::path& prefix, const std::string& name,
                          bool x86 = false) const;
  static std::string PrefixText(const std::filesystem::path& prefix) { return prefix.string() + "/"; }

  // Lutris: a game's configuration `<slug>-<number>.yml` naming `prefixText` (written as it stands) in
  // the configuration folder, or in the data folder where newer versions keep it.
  void LutrisGame(const std::string& slug, const std::string& prefixText, bool inDataFolder = false) const;
  // A Bottles bottle, native or Flatpak; returns its folder.
  std::filesystem::path Bottle(const std::string& name, bool flatpak = false) const;
  // Heroic: a game's configuration GamesConfig/<app>.json naming `prefixText`, native or Flatpak.
  void HeroicGame(const std::string& app, const std::string& prefixText, bool flatpak = false) const;
  // Steam: the library list `steam`/steamapps/libraryfolders.vdf naming `libraries` (absolute paths).
  void SteamLibraries(const std::filesystem::path& steam, const std::vector<std::string>& libraries) const;
  // Steam: Proton's prefix of the game `appId` in `library`; returns its pfx folder.
  std::filesystem::path SteamGame(const std::filesystem::path& library, const std::string& appId) const;

 private:
  TempFolder temp_;
};

}  // namespace bnx::testing
