/*
 * Gathers prefixes from YAML game configurations, then from a plain folder of games. GamePrefix
 * gives none for a file it cannot use, so one broken configuration does not stop the search
 * through the others.
 */
#include <yaml-cpp/yaml.h>

#include "platform/folder_listing.hpp"
#include "platform/launcher_prefixes.hpp"

namespace bnx {
namespace {

// The game's prefix in a game configuration of Lutris ("game:" then "prefix:").
std::optional<std::string> GamePrefix(const std::string& file) {
  const std::optional<std::string> text = ReadWholeFile(file);
  if (!text) return std::nullopt;
  try {
    const YAML::Node config = YAML::Load(*text);
    if (!config.IsMap()) return std::nullopt;
    const YAML::Node game = config["game"];
    if (!game.IsMap()) return std::nullopt;
    const YAML::Node prefix = game["prefix"];
    if (!prefix.IsScalar()) return std::nullopt;
    return prefix.Scalar();
  } catch (const YAML::Exception&) {
    // Besides text that is not valid YAML, a missing "game" or "prefix" key ends here: looking it
    // up in a const node gives an invalid node, which throws when asked for its type.
    return std::nullopt;
  }
}

}  // namespace

void AddLutrisPrefixes(const LauncherHome& home, WinePrefixList& prefixes) {
  for (const std::string& games : {home.configHome + "/lutris/games", home.dataHome + "/lutris/games"}) {
    for (const std::string& name : FileNamesEndingWith(games, ".yml")) {
      if (const auto prefix = GamePrefix(games + "/" + name)) prefixes.Add(*prefix);
    }
  }
  prefixes.AddEachIn(home.home + "/Games");
}

}  // namespace bnx
