// Install.exe on a game folder whose journal someone else has planted: with --game, without it (the
// remembered folder) and at the window's start-up, no run changes a file outside the game folder or reads
// one into it, and a package that writes the journal is refused.
#include "hostile_journal.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "cli_fixture.hpp"
#include "core/game_files/game_folder.hpp"
#include "installer_process.hpp"
#include "platform/registry_settings.hpp"
#include "program_run.hpp"
#include "symbolic_link.hpp"
#include "ui/layout.hpp"

namespace bnx::testing {
namespace {

// The same entry goes into each planted journal, so the runs differ only in what is planted, the
// way out and the launch.
const std::string kToraEntry = "id: 3 file: data\\tora.dat";

// The remembered game folder for the length of a test, put back as it was afterwards.
class RememberedFolder {
 public:
  explicit RememberedFolder(const std::string& folder)
      : previous_(settings_.Get(kSettingsApp, kSettingsSection, kSettingsKey, kNoRememberedFolder)) {
    // The initialiser has already read the old folder at this point; writing first would lose it.
    settings_.Set(kSettingsApp, kSettingsSection, kSettingsKey, folder);
  }
  ~RememberedFolder() { settings_.Set(kSettingsApp, kSettingsSection, kSettingsKey, previous_); }
  // A copy would put the old folder back when the first of the two objects dies, while the test
  // still counts on its own.
  RememberedFolder(const RememberedFolder&) = delete;
  RememberedFolder& operator=(const RememberedFolder&) = delete;

 private:
  // Must stay declared above previous_: members are initialised in this order, and previous_ is
  // read through it.
  RegistrySettings settings_;
  std::string previous_;
};

enum class Launch { kWithGame, kRemembered, kUninstallWithGame, kWindowStart };

const char* LaunchName(Launch run) {
  switch (run) {
    case Launch::kWithGame:
      return "--install --game";
    case Launch::kRemembered:
      return "--install without --game";
    case Launch::kUninstallWithGame:
      return "--uninstall --game";
    case Launch::kWindowStart:
      return "the window's start-up";
  }
  // Reached only by a value outside the enumerators; without a default case a compiler can warn
  // when a new launch has no name.
  return "";
}

TEST(Win32HostileJournal, PlantedEntriesChangeNothingOutsideTheGameFolder) {
  for (const PlantedEntry& planted : PlantedEntries()) {
    for (const WayOut way : {WayOut::kParents, WayOut::kManyParents, WayOut::kLink}) {
      for (const Launch run :
           {Launch::kWithGame, Launch::kRemembered, Launch::kUninstallWithGame, Launch::kWindowStart}) {
        const std::string what =
            std::string(planted.what) + ", through " + WayOutName(way) + ", " + LaunchName(run);
        // New folders for each combination, so that what one run leaves behind cannot hide or
        // cause a difference in the next.
        CliFixture f;
        TempFolder outside;
        StockOutside(outside);
        std::unique_ptr<SymbolicLink> link;
        if (way == WayOut::kLink) {
          link = std::make_unique<SymbolicLink>(outside.path(), f.game.path() / "Data" / "link");
          // Windows may refuse to make a symbolic link to an account without that right; only the
          // link combinations are skipped then.
          if (!link->made()) continue;
        }
        PlantEntry(f.game, planted, OutsideAsSeenFrom(f.game, outside, way), "Tora", kToraEntry);
        // Taken after the stocking and planting, so that only what the program does can make a
        // difference.
        const auto before = SnapshotTree(outside.path());
        RememberedFolder remembered(f.game.str());

        std::string said;
        // No button is clicked here: whatever the program does before its window shows is the
        // whole run.
        if (run == Launch::kWindowStart) {
          InstallerProcess installer(f.program.str());
          EXPECT_NE(installer.WaitForWindow(layout::MainWindow()), nullptr) << what;
        } else {
          const std::string command = run == Launch::kUninstallWithGame ? "--uninstall" : "--install";
          // kRemembered passes "--install" alone and so depends on the registry entry set above;
          // the other two name the folder, as in "--uninstall --game" and its quoted path.
          const Ran ran = RunProgram(
              f, run == Launch::kRemembered ? command : command + " --game " + Quoted(f.game.str()));
          // Success and refusal both pass, but a crash does not: its code, such as 0xC0000005, is
          // far above 6.
          EXPECT_LE(ran.code, 6u) << what << "\n" << ran.err;
          said = ran.out + ran.err;
        }

        EXPECT_EQ(SnapshotTree(outside.path()), before) << what << "\n" << said;
        EXPECT_EQ(OutsideBytesIn(f.game.path()), std::vector<std::string>{}) << what;
      }
    }
  }
}

TEST(Win32HostileJournal, APackageThatWritesTheJournalIsRefusedWithNothingChanged) {
  const std::string key = KeyOf("Tora");
  // The lines name the journal folder itself, a path below it in other letter case, one with a "."
  // step, one with a trailing dot, which Windows drops from a name, and the lock file.
  for (const std::string& line : std::vector<std::string>{
           "j , data\\InstalledItems.journal", "j.txt , DATA\\installeditems.JOURNAL\\x",
           "j.txt , data\\.\\InstalledItems.journal\\" + key + ".txt",
           "j.txt , data\\InstalledItems.journal.\\" + key + ".txt", "j.txt , Data\\InstalledItems.lock"}) {
    CliFixture f;
    // The package keeps its ordinary line ahead of the added one, so an unchanged tree also shows
    // that no part of that line was left installed.
    f.EditConfig("tora , sprite\\tora\r\n", "tora , sprite\\tora\r\n" + line + "\r\n");
    const std::string entry = "BNX journal 1\r\nState: copying\r\nItem: Tora\r\nType: 0\r\nEntry: x\r\n";
    // Both sources exist, the file and the folder, so a missing file cannot be what stops the run.
    f.program.Write("Files/j.txt", entry);
    f.program.Write("Files/j/" + key + ".txt", entry);
    const auto before = f.GameTree();

    const Ran ran = RunProgram(f, "--install --game " + Quoted(f.game.str()));

    EXPECT_EQ(ran.code, 2u) << line << "\n" << ran.out << ran.err;
    EXPECT_NE(ran.err.find("which no package may change"), std::string::npos) << line << "\n" << ran.err;
    EXPECT_EQ(f.GameTree(), before) << line;
  }
}

}  // namespace
}  // namespace bnx::testing
