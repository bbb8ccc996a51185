// The first run on Linux on fake homes: each launcher's prefixes found from the files it writes, the
// order across launchers, and the broken, missing and repeated ones passed over.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "core/game_files/game_folder.hpp"
#include "fake_launcher_home.hpp"
#include "memory_settings.hpp"
#include "native_file_system.hpp"
#include "platform/folder_listing.hpp"
#include "platform/wine_prefixes.hpp"
#include "recording_window.hpp"
#include "scoped_variable.hpp"

namespace bnx {
namespace {

namespace fs = std::filesystem;
using testing::FakeLauncherHome;
using testing::ScopedVariable;
using Strings = std::vector<std::string>;

// Gives a prefix as WinePrefixes spells it, with a closing slash: further down "drive_c/" is added
// straight after it.
std::string PrefixText(const fs::path& prefix) { return FakeLauncherHome::PrefixText(prefix); }

// What the first run puts into txtPath on this home.
std::string FirstRunFinds(const LauncherHome& home) {
  testing::RecordingWindow window;
  testing::NativeFileSystem files;
  testing::MemorySettings settings;
  // GameRootsIn(WinePrefixes(home)) runs the whole search while the session is being built;
  // DetectGameFolder then picks a game from those roots and puts it into the window. With no game
  // the path stays empty.
  Session session{window, files, settings, GameRootsIn(WinePrefixes(home)), {}, {}};
  DetectGameFolder(session);
  return window.path;
}

// One row: make prepares the home and may change the LauncherHome, and the prefix it returns is
// the one and only result expected of the search.
struct LauncherCase {
  const char* what;
  // Makes one launcher's prefix, with the launcher's files, and returns the prefix.
  std::function<fs::path(const FakeLauncherHome&, LauncherHome&)> make;
  bool x86 = false;
};

TEST(WinePrefixes, EachLauncherFindsTheGameInItsOwnPrefix) {
  const LauncherCase cases[] = {
      {"WINEPREFIX",
       [](auto& h, auto& l) {
         l.winePrefix = h.Str() + "/wine-brawlnix";
         return h.MakePrefix("wine-brawlnix");
       }},
      {"~/.wine", [](auto& h, auto&) { return h.MakePrefix(".wine"); }},
      {"Lutris game configuration",
       [](auto& h, auto&) {
         // Nothing below Wine is searched for its own sake, so only the configuration can lead to
         // this prefix.
         const fs::path prefix = h.MakePrefix("Wine/brawlnix");
         h.LutrisGame("brawlnix", prefix.string());
         return prefix;
       }},
      {"Lutris game configuration in the data folder",
       [](auto& h, auto&) {
         const fs::path prefix = h.MakePrefix("Wine/brawlnix");
         h.LutrisGame("brawlnix", prefix.string(), true);
         return prefix;
       }},
      {"Lutris prefix written from the home",
       [](auto& h, auto&) {
         // The file says "~", the expected result is the full path: the home has to be put in its
         // place.
         h.LutrisGame("brawlnix", "~/Wine/brawlnix");
         return h.MakePrefix("Wine/brawlnix");
       }},
      {"Lutris configuration in XDG_CONFIG_HOME",
       [](auto& h, auto& l) {
         l.configHome = h.Str() + "/xdg-config";
         const fs::path prefix = h.MakePrefix("Wine/brawlnix");
         h.Temp().Write("xdg-config/lutris/games/brawlnix-1.yml",
                        "game:\n  prefix: " + prefix.string() + "\n");
         return prefix;
       }},
      {"Lutris install folder", [](auto& h, auto&) { return h.MakePrefix("Games/brawlnix"); }},
      {"Bottles", [](auto& h, auto&) { return h.Bottle("Games"); }},
      {"Bottles in Program Files (x86)", [](auto& h, auto&) { return h.Bottle("Games"); }, true},
      {"Bottles as a Flatpak", [](auto& h, auto&) { return h.Bottle("Games", true); }},
      {"Bottles in XDG_DATA_HOME",
       [](auto& h, auto& l) {
         l.dataHome = h.Str() + "/xdg-data";
         return h.MakePrefix("xdg-data/bottles/bottles/Games");
       }},
      {"Heroic prefix folder", [](auto& h, auto&) { return h.MakePrefix("Games/Heroic/Prefixes/Brawlnix"); }},
      {"Heroic prefix folder per game",
       [](auto& h, auto&) { return h.MakePrefix("Games/Heroic/Prefixes/default/Brawlnix"); }},
      {"Heroic game configuration",
       [](auto& h, auto&) {
         const fs::path prefix = h.MakePrefix("Wine/heroic");
         h.HeroicGame("a1b2c3", prefix.string());
         return prefix;
       }},
      {"Heroic game configuration as a Flatpak",
       [](auto& h, auto&) {
         const fs::path prefix = h.MakePrefix("Wine/heroic");
         h.HeroicGame("a1b2c3", prefix.string(), true);
         return prefix;
       }},
      {"Heroic Proton prefix",
       [](auto& h, auto&) {
         // The configuration names Wine/proton, but the drive is one folder further down, in pfx,
         // and that is the prefix expected.
         h.HeroicGame("a1b2c3", h.Str() + "/Wine/proton");
         return h.MakePrefix("Wine/proton/pfx");
       }},
      {"Steam's own library", [](auto& h, auto&) { return h.SteamGame(".local/share/Steam", "2358720"); }},
      {"Steam library named in libraryfolders.vdf",
       [](auto& h, auto&) {
         // The first library named is Steam's own, which has no prefix in this row; the search has
         // to go on to the second.
         h.SteamLibraries(".local/share/Steam",
                          {h.Str() + "/.local/share/Steam", h.Str() + "/disk2/SteamLibrary"});
         return h.SteamGame("disk2/SteamLibrary", "2358720");
       }},
      {"Steam as a Flatpak",
       [](auto& h, auto&) {
         const std::string steam = ".var/app/com.valvesoftware.Steam/.local/share/Steam";
         h.SteamLibraries(steam, {h.Str() + "/" + steam});
         return h.SteamGame(steam, "2358720");
       }},
      {"PlayOnLinux", [](auto& h, auto&) { return h.MakePrefix(".PlayOnLinux/wineprefix/Brawlnix"); }},
      {"CrossOver", [](auto& h, auto&) { return h.MakePrefix(".cxoffice/Brawlnix"); }},
  };
  for (const auto& c : cases) {
    FakeLauncherHome home;
    LauncherHome launchers = home.Launchers();
    const fs::path prefix = c.make(home, launchers);
    const std::string game = home.InstallGame(prefix, "BNX_v1.9", c.x86);
    EXPECT_EQ(WinePrefixes(launchers), Strings{PrefixText(prefix)}) << c.what;
    EXPECT_EQ(FirstRunFinds(launchers), game) << c.what;
  }
}

TEST(WinePrefixes, LaunchersAreSearchedInTheirOrder) {
  FakeLauncherHome home;
  LauncherHome launchers = home.Launchers();
  launchers.winePrefix = home.Str() + "/wine-custom";
  const std::string steamFlatpak = ".var/app/com.valvesoftware.Steam/.local/share/Steam";
  home.SteamLibraries(steamFlatpak, {home.Str() + "/" + steamFlatpak});
  home.HeroicGame("a1b2c3", home.Str() + "/Wine/heroic");
  // lutris-new lies in the data folder and lutris-old in the configuration folder, which is
  // searched first. By name alone they would come the other way round.
  home.LutrisGame("lutris-new", home.Str() + "/Wine/lutris-new", true);
  home.LutrisGame("lutris-old", home.Str() + "/Wine/lutris-old");
  // Made from the last to the first, so that no listing's order can stand in for the search's.
  const fs::path prefixes[] = {
      home.MakePrefix(".cxoffice/Bottle"),
      home.MakePrefix(".PlayOnLinux/wineprefix/Prefix"),
      home.SteamGame(steamFlatpak, "2358720"),
      home.SteamGame(".local/share/Steam", "2358720"),
      home.MakePrefix("Wine/heroic"),
      home.MakePrefix("Games/Heroic/Prefixes/Brawlnix"),
      home.Bottle("Games", true),
      home.Bottle("Games"),
      home.MakePrefix("Games/brawlnix"),
      home.MakePrefix("Wine/lutris-new"),
      home.MakePrefix("Wine/lutris-old"),
      home.MakePrefix(".wine"),
      home.MakePrefix("wine-custom"),
  };
  Strings expected;
  // Read backwards, the array gives the search order: wine-custom, .wine and Wine/lutris-old
  // first, .cxoffice/Bottle last.
  for (auto it = std::rbegin(prefixes); it != std::rend(prefixes); ++it) expected.push_back(PrefixText(*it));
  EXPECT_EQ(WinePrefixes(launchers), expected);

  // The first run takes the game from the first prefix that holds it.
  std::vector<std::string> games;
  for (auto it = std::rbegin(prefixes); it != std::rend(prefixes); ++it) {
    games.push_back(home.InstallGame(*it, "BNX_v1.9"));
  }
  // Each round removes the game just found, so the next prefix's game must win the next round.
  // ASSERT stops at the first mismatch, because later rounds build on the removals before them.
  for (const std::string& game : games) {
    ASSERT_EQ(FirstRunFinds(launchers), game);
    fs::remove_all(game);
  }
  EXPECT_EQ(FirstRunFinds(launchers), "");
}

TEST(WinePrefixes, TheSearchClosesEveryFolderAndFileItOpened) {
  FakeLauncherHome home;
  home.LutrisGame("brawlnix", home.MakePrefix("Wine/lutris").string());
  home.HeroicGame("a1b2c3", home.MakePrefix("Wine/heroic").string());
  home.SteamLibraries(".local/share/Steam", {home.Str() + "/.local/share/Steam"});
  home.InstallGame(home.SteamGame(".local/share/Steam", "2358720"), "BNX_v1.9");
  home.Bottle("Games");
  // Counts the process's open descriptors. Reading the folder opens one itself; it is in both
  // counts and so does not matter.
  const auto open = [] { return std::distance(fs::directory_iterator("/proc/self/fd"), {}); };
  const auto before = open();
  // Four prefixes are made but only Steam's holds a game, so one root shows that the search ran
  // through to it.
  EXPECT_EQ(GameRootsIn(WinePrefixes(home.Launchers())).size(), 1u);
  EXPECT_EQ(open(), before);
}

TEST(WinePrefixes, ListingsAreInByteOrderAndProgramFilesComesFirst) {
  FakeLauncherHome home;
  for (const char* name : {"b", "_x", "a-bottle", "Z", "B-bottle", "A"}) home.Bottle(name);
  Strings inByteOrder;
  // Capitals come before the underscore and the underscore before small letters, so B-bottle
  // stands ahead of a-bottle.
  for (const char* name : {"A", "B-bottle", "Z", "_x", "a-bottle", "b"}) {
    inByteOrder.push_back(home.Str() + "/.local/share/bottles/bottles/" + name + "/");
  }
  EXPECT_EQ(WinePrefixes(home.Launchers()), inByteOrder);
  const fs::path lower = home.Path() / ".local/share/bottles/bottles/a-bottle";
  const fs::path upper = home.Path() / ".local/share/bottles/bottles/B-bottle";
  // A game folder of any name in the first prefix wins over a named candidate in the next.
  home.InstallGame(lower, "BNX_v1.9");
  const std::string inX86 = home.InstallGame(upper, "Other", true);
  EXPECT_EQ(FirstRunFinds(home.Launchers()), inX86);
  // Now B-bottle holds a game in each program folder, and the one in Program Files wins although
  // it was installed later.
  const std::string inProgramFiles = home.InstallGame(upper, "Another");
  EXPECT_EQ(FirstRunFinds(home.Launchers()), inProgramFiles);
}

TEST(WinePrefixes, BrokenConfigurationsArePassedOverSilently) {
  FakeLauncherHome home;
  const auto& temp = home.Temp();
  // The names of the bad files begin with a to j and the good file's with z, so in byte order the
  // bad ones come first: one that ended the search would hide z-good.
  for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
           {"a-unclosed.yml", "game:\n  prefix: [unclosed\n"},
           {"b-text.yml", "just a line of text\n"},
           {"c-list.yml", "- game\n- prefix\n"},
           {"d-no-prefix.yml", "game:\n  exe: bnx.exe\n"},
           {"e-empty-prefix.yml", "game:\n  prefix:\n"},
           {"f-prefix-list.yml", "game:\n  prefix: [a, b]\n"},
           {"g-tab.yml", "game:\n\tprefix: /x\n"},
           {"h-empty.yml", ""},
       }) {
    temp.Write(std::string(".config/lutris/games/") + name, text);
  }
  temp.MakeFolder(".config/lutris/games/i-folder.yml");
  // A file far larger than any game's configuration is not read at all, whatever it holds.
  const fs::path huge = home.MakePrefix("Wine/huge");
  // The two lines at the top are valid and Wine/huge exists. The filling in the # line alone is as
  // long as the limit, so the file is above it, and the prefix missing from the result shows that
  // the file was passed over for its size.
  temp.Write(".config/lutris/games/j-huge.yml",
             "game:\n  prefix: " + huge.string() + "\n#" + std::string(kLargestSettingsFile, 'x') + "\n");
  const fs::path lutris = home.MakePrefix("Wine/lutris");
  home.LutrisGame("z-good", lutris.string());
  for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
           {"a-cut.json", "{ \"a1\": { \"winePrefix\": "},
           {"b-list.json", "[\"winePrefix\"]"},
           {"c-number.json", "{ \"a1\": { \"winePrefix\": 12 } }"},
           {"d-yaml.json", "a1:\n  winePrefix: /x\n"},
       }) {
    temp.Write(std::string(".config/heroic/GamesConfig/") + name, text);
  }
  const fs::path heroic = home.MakePrefix("Wine/heroic");
  home.HeroicGame("z-good", heroic.string());
  // A library list cut short names no library; the Steam folder's own library is still searched.
  home.MakePrefix("disk2/SteamLibrary/steamapps/compatdata/1/pfx");
  // The path is whole but both closing braces are left out, so the text is malformed like the open
  // block row for VdfPathValues. The library made above does exist, so using the path anyway would
  // add a fourth prefix.
  temp.Write(
      ".local/share/Steam/steamapps/libraryfolders.vdf",
      "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + home.Str() + "/disk2/SteamLibrary\"\n");
  const fs::path steam = home.SteamGame(".local/share/Steam", "2");

  EXPECT_EQ(WinePrefixes(home.Launchers()),
            (Strings{PrefixText(lutris), PrefixText(heroic), PrefixText(steam)}));
  // Installed in the last of the three, so the first run has to pass two prefixes without a game.
  const std::string game = home.InstallGame(steam, "BNX_v1.9");
  EXPECT_EQ(FirstRunFinds(home.Launchers()), game);
}

TEST(WinePrefixes, PrefixesNamedButMissingArePassedOver) {
  FakeLauncherHome home;
  LauncherHome launchers = home.Launchers();
  launchers.winePrefix = home.Str() + "/gone";
  home.LutrisGame("gone", home.Str() + "/Wine/gone");
  // The folder exists but has no drive_c, so it is not taken for a prefix.
  home.Temp().MakeFolder("Wine/no-drive");
  home.LutrisGame("no-drive", home.Str() + "/Wine/no-drive");
  // Wine/relative does exist below the home: a relative path is passed over as such, not completed
  // from the home.
  home.LutrisGame("relative", "Wine/relative");
  home.MakePrefix("Wine/relative");
  home.HeroicGame("gone", home.Str() + "/Wine/gone-too");
  home.Temp().Write("Games/readme.txt", "not a prefix");
  home.Temp().MakeFolder("Games/native-game/bin");
  home.SteamLibraries(".local/share/Steam", {home.Str() + "/unplugged/SteamLibrary", "relative/Library"});
  home.Temp().MakeFolder(".local/share/Steam/steamapps/compatdata/3/pfx");  // made, never run
  const fs::path prefix = home.Bottle("Games");
  EXPECT_EQ(WinePrefixes(launchers), Strings{PrefixText(prefix)});
  const std::string game = home.InstallGame(prefix, "BNX_v1.9");
  EXPECT_EQ(FirstRunFinds(launchers), game);
}

TEST(WinePrefixes, NoHomeLeavesOnlyWinePrefix) {
  FakeLauncherHome home;
  // Not taken from home.Launchers(), so it knows no home folder. Only the prefix given by name is
  // left to find.
  LauncherHome launchers;
  EXPECT_EQ(WinePrefixes(launchers), Strings{});
  launchers.winePrefix = home.MakePrefix("wine").string();
  EXPECT_EQ(WinePrefixes(launchers), Strings{PrefixText(home.Path() / "wine")});
}

TEST(WinePrefixes, APrefixReachedTwiceIsSearchedOnceWhereItComesFirst) {
  FakeLauncherHome home;
  LauncherHome launchers = home.Launchers();
  home.MakePrefix(".wine");
  // The closing slash makes this another spelling of ~/.wine, which the search also comes to by
  // itself.
  launchers.winePrefix = home.Str() + "/.wine/";
  const fs::path lutris = home.MakePrefix("Games/brawlnix");
  home.LutrisGame("brawlnix", lutris.string());
  // The same prefix is now named twice by Lutris, lies in Games where it is found anyway, and gets
  // a link in .cxoffice below.
  home.LutrisGame("brawlnix-again", "~/Games/brawlnix/");
  // ~/.steam/steam is a link to the Steam folder, whose list names it by its own path.
  const fs::path steam = home.SteamGame(".local/share/Steam", "2358720");
  home.SteamLibraries(".local/share/Steam", {home.Str() + "/.local/share/Steam"});
  home.Temp().MakeFolder(".steam");
  fs::create_directory_symlink(home.Path() / ".local/share/Steam", home.Path() / ".steam/steam");
  home.Temp().MakeFolder(".cxoffice");
  fs::create_directory_symlink(lutris, home.Path() / ".cxoffice/Bottle");

  // Of each prefix the first way to it counts, and its spelling is kept: the Lutris path appears,
  // the .cxoffice link to it does not.
  EXPECT_EQ(WinePrefixes(launchers),
            (Strings{home.Str() + "/.wine/", PrefixText(lutris), PrefixText(steam)}));
}

TEST(GameRootsIn, GivesTheGamesFoldersOfEachPrefixInOrderAsTheyAreSpelt) {
  struct Case {
    const char* what;
    Strings made;      // below the prefix's drive_c; a name ending in "=" is a file
    Strings expected;  // below the prefix's drive_c
  } cases[] = {
      {"both program folders",
       {"Program Files (x86)/Brawlnix", "Program Files/Brawlnix"},
       {"Program Files/Brawlnix/", "Program Files (x86)/Brawlnix/"}},
      {"only the 32-bit one", {"Program Files (x86)/Brawlnix"}, {"Program Files (x86)/Brawlnix/"}},
      {"neither", {"Program Files/Other", "Program Files (x86)/Common Files"}, {}},
      {"other cases",
       {"program files/BRAWLNIX", "PROGRAM FILES (X86)/brawlnix"},
       {"program files/BRAWLNIX/", "PROGRAM FILES (X86)/brawlnix/"}},
      {"the exact name before another case",
       {"Program Files/BRAWLNIX", "Program Files/Brawlnix"},
       {"Program Files/Brawlnix/"}},
      {"of two other cases the first in byte order",
       {"Program Files/brawlNix", "Program Files/BRAWLNIX"},
       {"Program Files/BRAWLNIX/"}},
      {"a file of the game's name",
       {"Program Files/Brawlnix=", "Program Files (x86)/Brawlnix"},
       {"Program Files (x86)/Brawlnix/"}},
      {"a hidden folder", {"Program Files/.Brawlnix"}, {}},
  };
  for (const auto& c : cases) {
    FakeLauncherHome home;
    // Bare drives, so that no folder in the usual case stands before the ones made.
    const fs::path first = home.Path() / "first", second = home.Path() / "second";
    // Both prefixes get the same folders, so the result also shows that all roots of the first
    // come before those of the second. Rows with two spellings of one name need a file system that
    // tells case apart.
    for (const fs::path& prefix : {first, second}) fs::create_directories(prefix / "drive_c/windows");
    Strings expected;
    for (const fs::path& prefix : {first, second}) {
      for (const std::string& made : c.made) {
        // "Brawlnix=" makes a file called Brawlnix, which must not count as a game's folder.
        if (made.ends_with('=')) {
          const fs::path file = prefix / "drive_c" / made.substr(0, made.size() - 1);
          fs::create_directories(file.parent_path());
          testing::WriteBytes(file, "x");
        } else {
          fs::create_directories(prefix / "drive_c" / made);
        }
      }
      for (const std::string& root : c.expected) expected.push_back(PrefixText(prefix) + "drive_c/" + root);
    }
    EXPECT_EQ(GameRootsIn({PrefixText(first), PrefixText(second)}), expected) << c.what;
  }
}

// What `body` gives when run by a user other than root, who may list every folder: in a child process
// as "nobody" when the tests run as root.
std::string AsOrdinaryUser(const std::function<std::string()>& body) {
  // perms::none does not hold root back, so a run as root must give up its rights first; others
  // can call body directly.
  if (::geteuid() != 0) return body();
  int channel[2];
  if (::pipe(channel) != 0) return "(no pipe)";
  // The pipe exists before the fork, so both processes have its ends. The child writes the answer
  // to channel[1], the parent reads it from channel[0].
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    std::string said = "(cannot become nobody)";
    // The group goes first: once setuid has given up root, the process may no longer change its
    // group.
    if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
      // An exception must not leave the child, which would otherwise run on as a second copy of
      // the test program.
      try {
        said = body();
      } catch (const std::exception& error) {
        said = std::string("(error) ") + error.what();
      }
    }
    // The answer goes out in one write. _exit then ends the child without destructors or exit
    // handlers, so it does not clean up objects that the parent still uses.
    const bool written = ::write(channel[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(channel[1]);
  std::string heard;
  char buffer[4096];
  // read gives 0 only when every writing end is closed. That is why the parent closes its own
  // above; with it open the loop would wait for ever.
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    heard.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  // Waiting comes after reading, as a child with more to say than the pipe holds could not end
  // before someone reads.
  int status = 0;
  ::waitpid(child, &status, 0);
  return heard;
}

TEST(GameRootsIn, PassesOverAGameRootThatCannotBeListed) {
  FakeLauncherHome home;
  const fs::path prefix = home.MakePrefix(".wine");
  const std::string game = home.InstallGame(prefix, "BNX_v1.9", true);
  home.InstallGame(prefix, "BNX_v1.9");
  // This folder would normally be the first root. Unlistable, it must be left out without hiding
  // the one in Program Files (x86).
  fs::permissions(prefix / "drive_c/Program Files/Brawlnix", fs::perms::none);
  const LauncherHome launchers = home.Launchers();
  // Run as root, this body works in a child process, so only the returned text gets back: the
  // roots, one to a line, then the game found.
  const std::string said = AsOrdinaryUser([&] {
    std::string roots;
    for (const std::string& root : GameRootsIn(WinePrefixes(launchers))) roots += root + "\n";
    return roots + FirstRunFinds(launchers);
  });
  EXPECT_EQ(said, PrefixText(prefix) + "drive_c/Program Files (x86)/Brawlnix/\n" + game);
}

TEST(LauncherHomeFromEnvironment, ReadsHomeWinePrefixAndAbsoluteXdgFolders) {
  struct Case {
    const char* what;
    // nullopt leaves the variable unset and "" sets it to nothing; both rows expect the folders
    // below the home.
    std::optional<std::string> config, data;
    std::string expectedConfig, expectedData;
  } cases[] = {
      {"unset", std::nullopt, std::nullopt, "/home/p/.config", "/home/p/.local/share"},
      {"set", "/xdg/config/", "/xdg/data", "/xdg/config", "/xdg/data"},
      {"empty", "", "", "/home/p/.config", "/home/p/.local/share"},
      {"relative, which is to be ignored", "config", "./data", "/home/p/.config", "/home/p/.local/share"},
  };
  for (const auto& c : cases) {
    ScopedVariable home("HOME", "/home/p/");
    ScopedVariable prefix("WINEPREFIX", "/games/wine/");
    ScopedVariable config("XDG_CONFIG_HOME", c.config);
    ScopedVariable data("XDG_DATA_HOME", c.data);
    const LauncherHome found = LauncherHomeFromEnvironment();
    // Closing slashes are cut off: "/home/p/" becomes "/home/p", and WINEPREFIX and "/xdg/config/"
    // likewise.
    EXPECT_EQ(found.home, "/home/p") << c.what;
    EXPECT_EQ(found.winePrefix, "/games/wine") << c.what;
    EXPECT_EQ(found.configHome, c.expectedConfig) << c.what;
    EXPECT_EQ(found.dataHome, c.expectedData) << c.what;
  }
}

TEST(LauncherHomeFromEnvironment, WithoutHomeTakesTheUsersHomeFolder) {
  ScopedVariable home("HOME", std::nullopt);
  ScopedVariable prefix("WINEPREFIX", std::nullopt);
  const LauncherHome found = LauncherHomeFromEnvironment();
  // The home of the user running the tests is not known here, so only its form is checked: present
  // and absolute.
  EXPECT_FALSE(found.home.empty());
  EXPECT_EQ(found.home.front(), '/');
  EXPECT_EQ(found.winePrefix, "");
  EXPECT_EQ(found.configHome, found.home + "/.config");
}

}  // namespace
}  // namespace bnx
