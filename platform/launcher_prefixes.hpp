#pragma once

#include "platform/launcher_home.hpp"
#include "platform/wine_prefix_list.hpp"

namespace bnx {

// Each adds to `prefixes` the Wine prefixes that one launcher keeps in `home`, read from the files the
// launcher writes. A file that is missing, unreadable or broken adds nothing and is passed over silently.

// Lutris: the "prefix" of each game's configuration (games/*.yml in its configuration folder, then in
// its data folder, where newer versions keep them), then each folder of ~/Games, where it installs games.
void AddLutrisPrefixes(const LauncherHome& home, WinePrefixList& prefixes);

// Bottles, installed natively and as a Flatpak: each bottle.
void AddBottlesPrefixes(const LauncherHome& home, WinePrefixList& prefixes);

// Heroic: each folder of ~/Games/Heroic/Prefixes (and of its "default" folder, where newer versions
// make one per game), then the "winePrefix" of each game's configuration, native and Flatpak. A Proton
// prefix holds its drive in "pfx".
void AddHeroicPrefixes(const LauncherHome& home, WinePrefixList& prefixes);

// Steam's Proton, installed natively and as a Flatpak: the prefix of each game (compatdata/*/pfx) in each
// library that libraryfolders.vdf names, and in the Steam folder's own library.
void AddSteamPrefixes(const LauncherHome& home, WinePrefixList& prefixes);

// PlayOnLinux's prefixes, then CrossOver's bottles.
void AddPlayOnLinuxAndCrossOverPrefixes(const LauncherHome& home, WinePrefixList& prefixes);

}  // namespace bnx
