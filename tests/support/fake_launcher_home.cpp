/*
 * Lays out on disk the folders and configuration files of several Wine launchers below one
 * temporary home. MakePrefix builds the bare prefix; Bottle and SteamGame call it and put their
 * launcher's own file next to what it makes. LutrisGame, HeroicGame and SteamLibraries write just
 * a file that names paths, without making the folders it names. InstallGame adds a game to a
 * prefix, given the whole path that MakePrefix, Bottle or SteamGame returns.
 */
#include "fake_launcher_home.hpp"

namespace bnx::testing {

namespace fs = std::filesystem;

fs::path FakeLauncherHome::MakePrefix(const fs::path& relative) const {
  for (const char* folder : {"drive_c/windows/system32", "drive_c/users/player", "drive_c/Program Files",
                             "drive_c/Program Files (x86)", "dosdevices"}) {
    temp_.MakeFolder(relative / folder);
  }
  // The registry files hold their heading line and no keys.
  temp_.Write(relative / "system.reg", "WINE REGISTRY Version 2\n");
  temp_.Write(relative / "user.reg", "WINE REGISTRY Version 2\n");
  // `relative` must not be absolute: operator/ would then drop the home from the result.
  return Path() / relative;
}

std::string FakeLauncherHome::InstallGame(const fs::path& prefix, const std::string& name, bool x86) const {
  // Kept as text with "/" because it serves twice, in the path to create and in the text returned.
  const std::string programs = x86 ? "drive_c/Program Files (x86)" : "drive_c/Program Files";
  const fs::path game = prefix / programs / "Brawlnix" / name;
  // The prefix is already whole, so this goes past temp_, which takes paths below the home.
  // Missing parents are made too.
  for (const char* marker : {"bg", "sprite", "data"}) fs::create_directories(game / marker);
  // PrefixText ends in "/", so `programs` starts without one: prefix /h/p and name G give
  // /h/p/drive_c/Program Files/Brawlnix/G.
  return PrefixText(prefix) + programs + "/Brawlnix/" + name;
}

void FakeLauncherHome::LutrisGame(const std::string& slug, const std::string& prefixText,
                                  bool inDataFolder) const {
  const fs::path games = inDataFolder ? ".local/share/lutris/games" : ".config/lutris/games";
  // The slug names the file, so a second call with the same slug and folder writes to the same
  // path. Pass `prefixText` without a final "/", or the exe line gets two in a row.
  temp_.Write(games / (slug + "-1703241234.yml"),
              "game:\n"
              "  arch: win64\n"
              "  exe: " +
                  prefixText +
                  "/drive_c/Program Files/Brawlnix/BNX_v1.9/bnx.exe\n"
                  "  prefix: " +
                  prefixText +
                  "\n"
                  "game_slug: " +
                  slug +
                  "\n"
                  "name: Brawlnix\n"
                  "runner: wine\n"
                  "script:\n"
                  "  files:\n"
                  "  - setup: N/A:Select the setup file\n"
                  "system: {}\n"
                  "wine:\n"
                  "  version: lutris-GE-Proton8-26-x86_64\n");
}

fs::path FakeLauncherHome::Bottle(const std::string& name, bool flatpak) const {
  const fs::path bottles =
      flatpak ? ".var/app/com.usebottles.bottles/data/bottles/bottles" : ".local/share/bottles/bottles";
  // MakePrefix and Write both take the path below the home; the whole path is kept for the caller.
  const fs::path bottle = MakePrefix(bottles / name);
  temp_.Write(bottles / name / "bottle.yml", "Arch: win64\nEnvironment: Gaming\nName: " + name +
                                                 "\nPath: " + name + "\nRunner: soda-7.0-9\n");
  return bottle;
}

void FakeLauncherHome::HeroicGame(const std::string& app, const std::string& prefixText, bool flatpak) const {
  const fs::path config = flatpak ? ".var/app/com.heroicgameslauncher.hgl/config/heroic" : ".config/heroic";
  // `app` is both the file's name and the key inside it. Neither text is escaped, so a quote or
  // backslash in one would break the JSON.
  temp_.Write(config / "GamesConfig" / (app + ".json"),
              "{\n"
              "  \"" +
                  app +
                  "\": {\n"
                  "    \"autoInstallDxvk\": true,\n"
                  "    \"enableEsync\": true,\n"
                  "    \"winePrefix\": \"" +
                  prefixText +
                  "\",\n"
                  "    \"wineVersion\": {\n"
                  "      \"bin\": \"/usr/bin/wine\",\n"
                  "      \"name\": \"Wine Default - wine-8.0\",\n"
                  "      \"type\": \"wine\"\n"
                  "    }\n"
                  "  },\n"
                  "  \"version\": \"v0\",\n"
                  "  \"explicit\": true\n"
                  "}\n");
}

void FakeLauncherHome::SteamLibraries(const fs::path& steam,
                                      const std::vector<std::string>& libraries) const {
  std::string text = "\"libraryfolders\"\n{\n";
  // The keys count up from "0" in the order given; an empty list leaves an empty pair of braces.
  for (std::size_t i = 0; i < libraries.size(); ++i) {
    text += "\t\"" + std::to_string(i) + "\"\n\t{\n";
    text += "\t\t\"path\"\t\t\"" + libraries[i] + "\"\n";
    text +=
        "\t\t\"label\"\t\t\"\"\n\t\t\"contentid\"\t\t\"4208417153945735121\"\n\t\t\"totalsize\"\t\t\"0\"\n";
    text += "\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"1130498\"\n\t\t}\n\t}\n";
  }
  text += "}\n";
  temp_.Write(steam / "steamapps/libraryfolders.vdf", text);
}

fs::path FakeLauncherHome::SteamGame(const fs::path& library, const std::string& appId) const {
  const fs::path game = library / "steamapps/compatdata" / appId;
  // The version file lies beside pfx, not in it, so the folder returned is one level below the
  // game's own.
  temp_.Write(game / "version", "8.0-5\n");
  return MakePrefix(game / "pfx");
}

}  // namespace bnx::testing
