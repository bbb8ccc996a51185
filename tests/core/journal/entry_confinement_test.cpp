// The journal records what an install wrote in the one form it trusts when it reads it back: every
// spelling of a destination that the game's file system takes for a place below the game folder still
// uninstalls whole, and a link that stays inside the game folder is followed as before.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/journal/entry_paths.hpp"
#include "core/journal/journal.hpp"
#include "core/journal/journal_recovery.hpp"
#include "installer_fixture.hpp"
#include "symbolic_link.hpp"

namespace bnx {
namespace {

using testing::FighterTags;
using testing::InstallerFixture;
using testing::Outcome;
using testing::With;

TEST(EntryConfinement, EverySpellingOfADestinationInstallsAndUninstallsWhole) {
  const char* lines[] = {
      "zed.dat , sprite/zed.dat",
      "zed.dat , \\sprite\\zed.dat",
      "zed.dat , .\\sprite\\zed.dat",
      "zed.dat , sprite\\\\zed.dat",
      "zed.dat , sprite\\.\\zed.dat",
      "pics , sprite\\pics\\",
      "pics , .",
      "pics , sprite//pics",
  };
  for (const char* line : lines) {
    InstallerFixture run{With(FighterTags(), "Install", line)};
    run.Package("pics/a.bmp", "a");
    run.game.Write("sprite/old.txt", "the game's");
    const auto before = run.Snapshot();

    ASSERT_EQ(run.Install(), Outcome::kEnded) << line;
    ASSERT_EQ(run.LastMessage(), "The fighter 'Zed' was successfully installed!") << line;
    EXPECT_NE(run.Snapshot(), before) << line;
    run.Restart();
    ASSERT_EQ(run.Uninstall(), Outcome::kEnded) << line;
    EXPECT_EQ(run.LastMessage(), "The fighter 'Zed' was successfuly Uninstalled.") << line;

    // Every file and folder as before; the table and the ledger are the uninstall's own business.
    auto after = run.Snapshot();
    auto expected = before;
    for (const char* shared :
         {"game/Data/InstalledItems.lock", "game/Data/InstalledItems.txt", "game/Data/Data.txt"}) {
      after.erase(shared);
      expected.erase(shared);
    }
    EXPECT_EQ(after, expected) << line;
  }
}

TEST(EntryConfinement, ALinkThatStaysInsideTheGameFolderIsFollowedAsBefore) {
  InstallerFixture run{With(FighterTags(), "Install", "pics , sprite\\zed")};
  run.Package("pics/a.bmp", "a");
  run.game.MakeFolder("shared/zed");
  run.game.Write("shared/zed/a.bmp", "the game's a");
  const testing::SymbolicLink link(run.game.path() / "shared" / "zed", run.game.path() / "sprite" / "zed");
  ASSERT_TRUE(link.made());

  ASSERT_EQ(run.Install(), Outcome::kEnded);
  ASSERT_EQ(run.LastMessage(), "The fighter 'Zed' was successfully installed!");
  EXPECT_EQ(run.game.Read("shared/zed/a.bmp"), "a");
  run.Restart();
  ASSERT_EQ(run.Uninstall(), Outcome::kEnded);
  EXPECT_EQ(run.LastMessage(), "The fighter 'Zed' was successfuly Uninstalled.");
  EXPECT_EQ(run.game.Read("shared/zed/a.bmp"), "the game's a");
}

TEST(EntryConfinement, ADestinationIsRecordedInTheJournalsOneForm) {
  const struct {
    const char* destination;
    std::optional<std::string> recorded;
  } cases[] = {
      {"data\\x.txt", "data\\x.txt"},     {"data/x.txt", "data\\x.txt"},
      {"\\data\\x.txt", "data\\x.txt"},   {".\\data\\.\\x.txt", "data\\x.txt"},
      {"data\\\\x.txt\\", "data\\x.txt"}, {".", ""},
      {"data\\x\ty", std::nullopt},       {"data\\..\\x", std::nullopt},
      {"data\\...\\x", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JournalPathOf(c.destination), c.recorded) << c.destination;
    if (c.recorded && !c.recorded->empty()) {
      EXPECT_TRUE(IsJournalPath(*c.recorded)) << c.destination;
    }
  }
}

// An entry the journal does not take for its own (an earlier version wrote a destination as the script
// spelt it) is left alone, and so are the backups and trash it names: they may be all that is left of
// the game's own files.
TEST(EntryConfinement, WhatAnEntryThatIsNotTheJournalsNamesIsKept) {
  InstallerFixture run{FighterTags()};
  const std::string original = "the game's own bytes";
  const std::string digest = DigestText(DigestOf(original));
  const std::string key = DigestText(DigestOf("Zed"));
  const std::string entry =
      "BNX journal 1\r\nState: installed\r\nItem: Zed\r\nType: 0\r\nEntry: 3 zed\r\n"
      "File: replaced " +
      digest + " " + DigestText(DigestOf("zed bytes")) + " - - \\data\\zed.dat\r\n";
  run.game.Write("Data/InstalledItems.journal/" + key + ".txt", entry);
  run.game.Write("Data/InstalledItems.journal/backups/" + digest, original);
  run.game.Write("Data/InstalledItems.journal/backups/" + DigestText(DigestOf("nobody's")), "nobody's");
  run.game.Write("Data/InstalledItems.journal/trash/" + key + "-0", "named by no entry");
  ASSERT_FALSE(ParseJournal(entry));

  RecoverGameFolder(run.fs, run.game.str());

  EXPECT_EQ(run.game.Read("Data/InstalledItems.journal/" + key + ".txt"), entry);
  EXPECT_EQ(run.game.Read("Data/InstalledItems.journal/backups/" + digest), original);
  EXPECT_FALSE(run.game.Has("Data/InstalledItems.journal/backups/" + DigestText(DigestOf("nobody's"))));
  EXPECT_FALSE(run.game.Has("Data/InstalledItems.journal/trash/" + key + "-0"));
}

}  // namespace
}  // namespace bnx
