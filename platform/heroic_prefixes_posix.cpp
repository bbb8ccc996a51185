#include <nlohmann/json.hpp>

#include "platform/folder_listing.hpp"
#include "platform/launcher_prefixes.hpp"

namespace bnx {
namespace {

// A prefix of Heroic: its own drive, or a Proton prefix's in "pfx".
void AddHeroicPrefix(const std::string& folder, WinePrefixList& prefixes) {
  prefixes.Add(folder);
  prefixes.Add(folder + "/pfx");
}

// The "winePrefix" of each game in the game configurations of `folder` (GamesConfig/<game>.json, an
// object that holds the game's settings under its name).
void AddConfiguredPrefixes(const std::string& folder, WinePrefixList& prefixes) {
  for (const std::string& name : FileNamesEndingWith(folder, ".json")) {
    const std::optional<std::string> text = ReadWholeFile(folder + "/" + name);
    if (!text) continue;
    const nlohmann::json config = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!config.is_object()) continue;
    for (const auto& game : config) {
      if (!game.is_object()) continue;
      const auto prefix = game.find("winePrefix");
      if (prefix != game.end() && prefix->is_string()) AddHeroicPrefix(prefix->get<std::string>(), prefixes);
    }
  }
}

}  // namespace

void AddHeroicPrefixes(const LauncherHome& home, WinePrefixList& prefixes) {
  const std::string made = home.home + "/Games/Heroic/Prefixes";
  for (const std::string& inside : {made, made + "/default"}) {
    for (const std::string& name : SubFolderNames(inside)) AddHeroicPrefix(inside + "/" + name, prefixes);
  }
  for (const std::string& config :
       {home.configHome + "/heroic", home.home + "/.var/app/com.heroicgameslauncher.hgl/config/heroic"}) {
    AddConfiguredPrefixes(config + "/GamesConfig", prefixes);
  }
}

}  // namespace bnx
