// The Linux program on a game folder whose journal, ledger or table someone else has planted or linked
// out of it: no run changes a file outside the game folder, reads one into it, or lets a package write
// the installer's own files.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_fixture.hpp"
#include "hostile_journal.hpp"
#include "run_program.hpp"

namespace bnx::testing {
namespace {

std::vector<std::string> WithGame(std::vector<std::string> args, const CliFixture& f) {
  args.push_back("--game");
  args.push_back(f.game.str());
  return args;
}

const std::string kToraEntry = "id: 3 file: data\\tora.dat";

TEST(QtProgramHostileJournal, PlantedEntriesChangeNothingOutsideTheGameFolder) {
  for (const PlantedEntry& planted : PlantedEntries()) {
    for (const WayOut way : {WayOut::kParents, WayOut::kManyParents, WayOut::kLink}) {
      for (const char* command : {"--install", "--uninstall"}) {
        const std::string what = std::string(planted.what) + ", through " + WayOutName(way) + ", " + command;
        CliFixture f;
        TempFolder outside;
        StockOutside(outside);
        if (way == WayOut::kLink)
          std::filesystem::create_directory_symlink(outside.path(), f.game.path() / "Data/link");
        PlantEntry(f.game, planted, OutsideAsSeenFrom(f.game, outside, way), "Tora", kToraEntry);
        const auto before = SnapshotTree(outside.path());

        const Ran check = RunProgram(f, WithGame({"--check"}, f));
        const Ran ran = RunProgram(f, WithGame({command}, f));

        EXPECT_EQ(SnapshotTree(outside.path()), before) << what << "\n" << ran.out << ran.err;
        EXPECT_EQ(OutsideBytesIn(f.game.path()), std::vector<std::string>{}) << what;
        EXPECT_TRUE(ran.code >= 0 && ran.code <= 6) << what << ": exit " << ran.code << "\n" << ran.err;
        // An entry whose paths climb out is none of the journal's, and the check names it; one whose
        // paths only a link leads out reads as an entry, and every change it asks for is refused.
        if (way != WayOut::kLink) {
          EXPECT_NE(check.out.find(KeyOf("Tora") + ".txt"), std::string::npos) << what << "\n" << check.out;
          EXPECT_NE(check.out.find("no entry that the installer wrote"), std::string::npos) << what;
        }
      }
    }
  }
}

// The table, the ledger or the lock file a link to a file outside: nothing is written through it, and
// the player is told which link to remove; a link that stays inside the game folder is fine.
TEST(QtProgramHostileJournal, SharedFilesLinkedOutOfTheGameFolderAreNotWritten) {
  const std::string table =
      "<object>\r\nid: 1 file: data\\one.dat\r\nid: 2 file: data\\two.dat\r\n<object_end>\r\n";
  const struct {
    const char* link;    // below the game folder
    const char* target;  // below the outside folder
    std::string bytes;   // of the target, none: not there
    bool recorded;       // the target holds Tora's record, so that the uninstall gets as far as it can
  } cases[] = {
      {"Data/InstalledItems.txt", "bashrc", "", false},
      {"Data/InstalledItems.txt", "ledger.txt", LedgerOf("Tora", kToraEntry), true},
      {"Data/Data.txt", "table.txt", table, false},
      {"Data/InstalledItems.lock", "made-by-the-lock", "", false},
  };
  for (const auto& c : cases) {
    for (const char* command : {"--install", "--uninstall"}) {
      const std::string what = std::string(c.link) + " -> " + c.target + ", " + command;
      CliFixture f;
      TempFolder outside;
      StockOutside(outside);
      if (!c.bytes.empty()) outside.Write(c.target, c.bytes);
      if (c.recorded) f.game.Write("Data/Data.txt", "<object>\r\n" + kToraEntry + "\r\n<object_end>\r\n");
      std::filesystem::remove(f.game.path() / c.link);
      std::filesystem::create_symlink(outside.path() / c.target, f.game.path() / c.link);
      const auto before = SnapshotTree(outside.path());
      const auto gameBefore = TreeWithLinks(f.game.path());

      const Ran check = RunProgram(f, WithGame({"--check"}, f));
      const Ran ran = RunProgram(f, WithGame({command}, f));

      EXPECT_EQ(SnapshotTree(outside.path()), before) << what << "\n" << ran.out << ran.err;
      EXPECT_FALSE(std::filesystem::exists(outside.path() / "made-by-the-lock")) << what;
      EXPECT_NE(ran.code, 0) << what;
      // Each command that gets as far as writing (an install of an item not recorded, an uninstall of one
      // that is) is refused with nothing changed.
      if ((std::string(command) == "--install") != c.recorded) {
        EXPECT_EQ(ran.code, 5) << what << "\n" << ran.err;
        EXPECT_NE(ran.err.find("A link in the game folder leads this file out of it"), std::string::npos)
            << what << "\n"
            << ran.err;
        EXPECT_EQ(TreeWithLinks(f.game.path()), gameBefore) << what;
      }
      EXPECT_EQ(check.code, 2) << what << "\n" << check.out << check.err;
      EXPECT_NE(check.out.find("A link in the game folder leads this file out of it"), std::string::npos)
          << what << "\n"
          << check.out;
    }
  }
  // Inside, a ledger that is a link to another file of the game folder is written through as before.
  CliFixture f;
  f.game.Write("Data/ledgers/shared.txt", "");
  std::filesystem::create_symlink(f.game.path() / "Data/ledgers/shared.txt",
                                  f.game.path() / "Data/InstalledItems.txt");
  const Ran ran = RunProgram(f, WithGame({"--install"}, f));
  EXPECT_EQ(ran.code, 0) << ran.err;
  EXPECT_NE(f.game.Read("Data/ledgers/shared.txt").find("Tora"), std::string::npos);
}

// A package that copies into the journal or onto the lock, in any spelling that names them, is refused
// before anything is written, and --check says why; one that overwrites the ledger or the table is told.
TEST(QtProgramHostileJournal, APackageThatWritesTheInstallersOwnFilesIsRefused) {
  const std::string key = KeyOf("Tora");
  const struct {
    std::string line;
    bool refused;  // else a warning of --check, and the install goes ahead as older installers do
  } cases[] = {
      {"j , data\\InstalledItems.journal", true},
      {"j , data\\InstalledItems.journal\\backups", true},
      {"j.txt , DATA\\installeditems.JOURNAL\\x", true},
      {"j.txt , data\\.\\InstalledItems.journal\\" + key + ".txt", true},
      {"j.txt , data/InstalledItems.journal/" + key + ".txt", true},
      {"j.txt , data\\\\InstalledItems.journal\\" + key + ".txt", true},
      {"j.txt , \\data\\InstalledItems.journal\\" + key + ".txt", true},
      {"j.txt , data\\InstalledItems.journal.\\" + key + ".txt", true},
      {"j.txt , data\\InstalledItems.journal \\" + key + ".txt", true},
      {"j.txt , Data\\InstalledItems.lock", true},
      {"lock , data", true},  // its file InstalledItems.lock
      {"j.txt , data\\journal-link\\" + key + ".txt", true},
      {"j , data\\links", true},  // its file there is a link to the journal's entry
      {"j.txt , data\\InstalledItems.txt", false},
      {"j.txt , DATA\\DATA.TXT", false},
  };
  for (const auto& c : cases) {
    CliFixture f;
    f.EditConfig("tora , sprite\\tora\r\n", "tora , sprite\\tora\r\n" + c.line + "\r\n");
    const std::string entry = "BNX journal 1\r\nState: copying\r\nItem: Tora\r\nType: 0\r\nEntry: x\r\n";
    f.program.Write("Files/j.txt", entry);
    f.program.Write("Files/j/" + key + ".txt", entry);
    f.program.Write("Files/lock/InstalledItems.lock", "");
    // The journal of an earlier item, and a link inside the game folder to it.
    f.game.Write("Data/InstalledItems.journal/" + KeyOf("Other") + ".txt", "not read here");
    std::filesystem::create_directory_symlink(f.game.path() / "Data/InstalledItems.journal",
                                              f.game.path() / "Data/journal-link");
    f.game.MakeFolder("Data/links");
    std::filesystem::create_symlink(f.game.path() / "Data/InstalledItems.journal" / (KeyOf("Other") + ".txt"),
                                    f.game.path() / "Data/links" / (key + ".txt"));
    const auto before = f.GameTree();

    const Ran check = RunProgram(f, WithGame({"--check"}, f));
    const Ran ran = RunProgram(f, WithGame({"--install"}, f));

    if (c.refused) {
      EXPECT_EQ(ran.code, 2) << c.line << "\n" << ran.out << ran.err;
      EXPECT_NE(ran.err.find("which no package may change"), std::string::npos) << c.line << "\n" << ran.err;
      EXPECT_EQ(f.GameTree(), before) << c.line;
      EXPECT_EQ(check.code, 2) << c.line << "\n" << check.out;
      EXPECT_NE(check.out.find("which no package may change"), std::string::npos) << c.line << "\n"
                                                                                  << check.out;
    } else {
      EXPECT_EQ(ran.err.find("which no package may change"), std::string::npos) << c.line << "\n" << ran.err;
      EXPECT_NE(check.out.find("drops the other items' records"), std::string::npos) << c.line << "\n"
                                                                                     << check.out;
    }
  }
}

}  // namespace
}  // namespace bnx::testing
