// Uninstalls that give the game folder back: files the install made go, files it replaced come back,
// and whatever changed since the install stays, across several items that write the same paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/journal/journal_recovery.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

namespace fs = std::filesystem;
using testing::FighterTags;
using testing::InstallerFixture;
using testing::Outcome;
using testing::SnapshotTree;
using testing::Tags;

using Tree = std::map<std::string, std::string>;

// The game folder without the lock file and the ledger, which stay once made, and without the table,
// which gains an empty line at each rewrite.
Tree GameTree(const InstallerFixture& sandbox) {
  Tree tree = SnapshotTree(sandbox.game.path());
  for (const char* file : {"Data/InstalledItems.lock", "Data/InstalledItems.txt", "Data/Data.txt"})
    tree.erase(file);
  return tree;
}

// An item named `name` whose script writes each of `paths` (below the game folder) with its own bytes.
std::unique_ptr<InstallerFixture> Item(const InstallerFixture& sandbox, const std::string& name,
                                       const std::vector<std::string>& paths) {
  Tags tags = FighterTags();
  tags["Name"] = name;
  tags["Data"] = "<id> " + name;
  std::string script;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i > 0) script += "\r\n";
    script += "f" + std::to_string(i) + ".dat , " + paths[i];
  }
  tags["Install"] = script;
  auto run = std::make_unique<InstallerFixture>(sandbox, name, tags);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    run->Package("f" + std::to_string(i) + ".dat", name + "'s bytes for " + paths[i]);
  }
  return run;
}

// A game folder that holds two files of the game's own, with an installer of its own that nothing uses.
struct GameWithOwnFiles : InstallerFixture {
  GameWithOwnFiles() : InstallerFixture(FighterTags()) {
    game.Write("sprite/shared.dat", "the game's own shared.dat");
    game.Write("bg/own.dat", "the game's own bg");
  }
};

TEST(JournalUninstall, TwoItemsOnOnePathGiveTheFolderBackInEitherOrder) {
  for (const bool laterFirst : {true, false}) {
    GameWithOwnFiles sandbox;
    const Tree original = GameTree(sandbox);
    auto a = Item(sandbox, "A", {"sprite\\shared.dat", "sprite\\a.dat"});
    auto b = Item(sandbox, "B", {"sprite\\shared.dat", "bg\\own.dat"});
    ASSERT_EQ(a->Install(), Outcome::kEnded);
    const Tree onlyA = GameTree(sandbox);
    ASSERT_EQ(b->Install(), Outcome::kEnded);
    EXPECT_EQ(sandbox.game.Read("sprite/shared.dat"), "B's bytes for sprite\\shared.dat");

    InstallerFixture& first = laterFirst ? *b : *a;
    InstallerFixture& second = laterFirst ? *a : *b;
    ASSERT_EQ(first.Uninstall(), Outcome::kEnded);
    // No file counts as changed: the other item's files are its own.
    EXPECT_EQ(first.LastMessage().find("kept"), std::string::npos) << first.LastMessage();
    const Tree afterFirst = GameTree(sandbox);
    if (laterFirst) {
      EXPECT_EQ(afterFirst, onlyA);
    } else {
      EXPECT_EQ(afterFirst.at("sprite/shared.dat"), "B's bytes for sprite\\shared.dat");
      EXPECT_EQ(afterFirst.at("bg/own.dat"), "B's bytes for bg\\own.dat");
      EXPECT_EQ(afterFirst.count("sprite/a.dat"), 0u);
    }
    ASSERT_EQ(second.Uninstall(), Outcome::kEnded);
    EXPECT_EQ(GameTree(sandbox), original) << (laterFirst ? "later first" : "earlier first");
    EXPECT_EQ(sandbox.Ledger(), std::string(testing::kHeader) + "\r\n");
  }
}

TEST(JournalUninstall, ThreeItemsOnOnePathWithTheMiddleOneUninstalledFirst) {
  const std::vector<std::vector<int>> orders = {{1, 0, 2}, {1, 2, 0}};
  for (const auto& order : orders) {
    GameWithOwnFiles sandbox;
    const Tree original = GameTree(sandbox);
    std::vector<std::unique_ptr<InstallerFixture>> items;
    for (const char* name : {"A", "B", "C"}) items.push_back(Item(sandbox, name, {"sprite\\shared.dat"}));
    for (auto& item : items) ASSERT_EQ(item->Install(), Outcome::kEnded);

    ASSERT_EQ(items[1]->Uninstall(), Outcome::kEnded);
    EXPECT_EQ(sandbox.game.Read("sprite/shared.dat"), "C's bytes for sprite\\shared.dat");
    ASSERT_EQ(items[order[1]]->Uninstall(), Outcome::kEnded);
    const std::string remaining = order[2] == 0 ? "A" : "C";
    EXPECT_EQ(sandbox.game.Read("sprite/shared.dat"), remaining + "'s bytes for sprite\\shared.dat");
    ASSERT_EQ(items[order[2]]->Uninstall(), Outcome::kEnded);
    EXPECT_EQ(GameTree(sandbox), original);
  }
}

TEST(JournalUninstall, AFileChangedSinceTheInstallIsKeptAndNamed) {
  struct Case {
    const char* what;
    std::vector<std::string> changed;  // below the game folder, "/"-separated
    std::string line;
  } cases[] = {
      {"one file", {"sprite/a.dat"}, "1 file was kept because it changed since the install: sprite\\a.dat."},
      {"four files, three named",
       {"sprite/a.dat", "sprite/b.dat", "sprite/c.dat", "sprite/shared.dat"},
       "4 files were kept because they changed since the install: sprite\\a.dat, sprite\\b.dat, "
       "sprite\\c.dat "
       "and 1 more.\r\nThe game's own file that the item had replaced there is kept as "
       "Data\\InstalledItems.originals\\sprite\\shared.dat."},
  };
  for (const Case& c : cases) {
    GameWithOwnFiles sandbox;
    auto item = Item(sandbox, "A", {"sprite\\a.dat", "sprite\\b.dat", "sprite\\c.dat", "sprite\\shared.dat"});
    ASSERT_EQ(item->Install(), Outcome::kEnded);
    // One byte more, by the player or a game update.
    for (const std::string& path : c.changed) {
      const fs::path file = sandbox.game.path() / path;
      testing::WriteBytes(file, testing::ReadBytes(file) + "!");
    }
    const Tree changed = GameTree(sandbox);

    ASSERT_EQ(item->Uninstall(), Outcome::kEnded);

    EXPECT_EQ(item->LastMessage(), "The fighter 'A' was successfuly Uninstalled.\r\n" + c.line) << c.what;
    const Tree after = GameTree(sandbox);
    for (const std::string& path : c.changed) EXPECT_EQ(after.at(path), changed.at(path)) << c.what << path;
    if (c.changed.size() == 1) {
      EXPECT_EQ(after.count("sprite/b.dat"), 0u);
      EXPECT_EQ(after.at("sprite/shared.dat"), "the game's own shared.dat");
    }
  }
}

TEST(JournalUninstall, AnEditedFileStays_AndTheGamesOwnFileItReplacedIsKeptWhereTheMessageSays) {
  GameWithOwnFiles sandbox;
  auto item = Item(sandbox, "A", {"sprite\\shared.dat", "sprite\\a.dat"});
  // Each round the player edits the item's file; the second finds the first round's original in its
  // place, the third finds something else there and keeps the original beside it.
  const struct Round {
    const char* placed;  // what stands at the original's place before the uninstall; none when nothing
    const char* named;   // the place named, below the game folder
  } rounds[] = {
      {nullptr, "Data\\InstalledItems.originals\\sprite\\shared.dat"},
      {"the game's own shared.dat", "Data\\InstalledItems.originals\\sprite\\shared.dat"},
      {"the player's own notes",
       "Data\\InstalledItems.originals\\sprite\\shared.dat.09f8ac8e9fc55fb2c4e99bb4f2d4e4a6"},
  };
  const std::string original = "the game's own shared.dat";
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.named);
    if (round.placed) sandbox.game.Write("Data/InstalledItems.originals/sprite/shared.dat", round.placed);
    ASSERT_EQ(item->Install(), Outcome::kEnded);
    sandbox.game.Write("sprite/shared.dat", "edited by the player");
    item->Restart();

    ASSERT_EQ(item->Uninstall(), Outcome::kEnded);

    EXPECT_EQ(sandbox.game.Read("sprite/shared.dat"), "edited by the player");
    std::string named = round.named;
    if (named.ends_with(".09f8ac8e9fc55fb2c4e99bb4f2d4e4a6")) {
      // The digest of the game's own file, whatever it is.
      named = named.substr(0, named.rfind('.') + 1) + DigestText(DigestOf(original));
    }
    EXPECT_EQ(
        item->LastMessage(),
        "The fighter 'A' was successfuly Uninstalled.\r\n1 file was kept because it changed since the "
        "install: sprite\\shared.dat.\r\nThe game's own file that the item had replaced there is kept as " +
            named + ".");
    std::string relative = named;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    EXPECT_EQ(sandbox.game.Read(relative), original);
    if (round.placed) {
      EXPECT_EQ(sandbox.game.Read("Data/InstalledItems.originals/sprite/shared.dat"), round.placed);
    }
    EXPECT_FALSE(sandbox.game.Has("Data/InstalledItems.journal"));
    sandbox.game.Write("sprite/shared.dat", original);
  }
}

TEST(JournalUninstall, AnEntryWhoseRecordAnOlderInstallerDroppedIsLeftAlone) {
  GameWithOwnFiles sandbox;
  auto item = Item(sandbox, "A", {"sprite\\shared.dat", "sprite\\a.dat"});
  ASSERT_EQ(item->Install(), Outcome::kEnded);
  // An older installer's uninstall drops the record and leaves the files.
  sandbox.game.Write("Data/InstalledItems.txt", std::string(testing::kHeader) + "\r\n");
  const Tree left = SnapshotTree(sandbox.game.path());

  // Commands of other items, and the recovery before each, change nothing of it.
  auto other = Item(sandbox, "B", {"bg\\b.dat"});
  ASSERT_EQ(other->Install(), Outcome::kEnded);
  ASSERT_EQ(other->Uninstall(), Outcome::kEnded);
  ASSERT_EQ(item->Uninstall(), Outcome::kEnded);  // not installed: said so, nothing changed
  EXPECT_EQ(item->LastMessage(), "The item 'A' is not installed in this game folder.");
  Tree now = SnapshotTree(sandbox.game.path());
  for (Tree* tree : {&now}) {
    tree->erase("Data/Data.txt");
  }
  Tree expected = left;
  expected.erase("Data/Data.txt");
  EXPECT_EQ(now, expected);
}

// An older installer uninstalls the item (the record and the table lines go, the files stay); then this
// installer installs it again.
struct StaleEntry : GameWithOwnFiles {
  std::unique_ptr<InstallerFixture> item =
      Item(*this, "A", {"sprite\\shared.dat", "sprite\\a.dat", "bg\\own.dat"});
  Tree original = GameTree(*this);
  std::string table = Table();

  StaleEntry() {
    EXPECT_EQ(item->Install(), Outcome::kEnded);
    game.Write("Data/InstalledItems.txt", std::string(testing::kHeader) + "\r\n");
    game.Write("Data/Data.txt", table);
  }
};

TEST(JournalUninstall, AnInstallOverAStaleEntryStillGivesTheGamesOwnFilesBack) {
  for (const bool sameFiles : {true, false}) {
    StaleEntry stale;
    // The new version writes the first two paths again; without `sameFiles` only the first.
    if (!sameFiles) {
      Tags tags = FighterTags();
      tags["Name"] = "A";
      tags["Data"] = "<id> A";
      tags["Install"] = "f0.dat , sprite\\shared.dat";
      stale.item->WriteConfig(testing::ConfigText(tags));
    }
    stale.item->window.messages.clear();
    ASSERT_EQ(stale.item->Install(), Outcome::kEnded);
    ASSERT_EQ(stale.item->Uninstall(), Outcome::kEnded);

    EXPECT_EQ(stale.item->LastMessage(), "The fighter 'A' was successfuly Uninstalled.");
    EXPECT_EQ(GameTree(stale), stale.original) << (sameFiles ? "same files" : "fewer files");
  }
}

TEST(JournalUninstall, AFailedInstallOverAStaleEntryLeavesTheEntryAsItWas) {
  StaleEntry stale;
  // The last copy fails: a folder stands where it would go.
  fs::remove(stale.game.path() / "bg" / "own.dat");
  fs::create_directories(stale.game.path() / "bg" / "own.dat");
  const Tree before = SnapshotTree(stale.game.path());
  ASSERT_EQ(stale.item->Install(), Outcome::kEnded);
  EXPECT_EQ(stale.item->LastMessage(),
            "Error: The destination is a folder\r\nFile: f2.dat\r\nDestination: bg\\own.dat");
  Tree after = SnapshotTree(stale.game.path());
  after.erase("Data/InstalledItems.lock");
  Tree expected = before;
  expected.erase("Data/InstalledItems.lock");
  EXPECT_EQ(after, expected);
}

TEST(JournalUninstall, AFolderTheInstallMadeStaysWithWhatThePlayerPutInIt) {
  struct Case {
    const char* what;
    std::string file;  // below the folder the item made
  } cases[] = {
    {"a file", "notes.txt"},
#if !defined(_WIN32)
    {"a hidden file, which the listing leaves out", ".notes"},
#endif
    {"a file in a folder of the player's", "mine/notes.txt"},
  };
  for (const Case& c : cases) {
    InstallerFixture sandbox{FighterTags()};
    Tags tags = FighterTags();
    tags["Install"] = "pics , sprite\\pics";
    InstallerFixture run(sandbox, "pack", tags);
    for (int i = 0; i < 3; ++i) run.Package("pics/p" + std::to_string(i) + ".bmp", "p");
    ASSERT_EQ(run.Install(), Outcome::kEnded);
    sandbox.game.Write("sprite/pics/" + c.file, "the player's");

    ASSERT_EQ(run.Uninstall(), Outcome::kEnded);

    const Tree after = GameTree(sandbox);
    EXPECT_EQ(after.at("sprite/pics/" + c.file), "the player's") << c.what;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(after.count("sprite/pics/p" + std::to_string(i) + ".bmp"), 0u) << c.what;
    EXPECT_EQ(after.count("Data/InstalledItems.journal/"), 0u) << c.what;
  }
}

TEST(JournalUninstall, AFolderWhoseNameBeginsWithAnotherFoldersNameIsNoPartOfIt) {
  // sprite\\pics goes into the trash whole; sprite\\pics2, which holds a file of the player's, does not.
  GameWithOwnFiles sandbox;
  const Tree original = GameTree(sandbox);
  Tags tags = FighterTags();
  tags["Install"] = "pics , sprite\\pics\r\npics2 , sprite\\pics2";
  InstallerFixture run(sandbox, "pack", tags);
  run.Package("pics/p.bmp", "p");
  run.Package("pics2/q.bmp", "q");
  ASSERT_EQ(run.Install(), Outcome::kEnded);
  sandbox.game.Write("sprite/pics2/mine.txt", "the player's");

  ASSERT_EQ(run.Uninstall(), Outcome::kEnded);
  Tree expected = original;
  expected["sprite/pics2/"] = "";
  expected["sprite/pics2/mine.txt"] = "the player's";
  EXPECT_EQ(GameTree(sandbox), expected);
}

TEST(JournalUninstall, APackageOfSubFoldersAndManyFilesComesAndGoesWhole) {
  GameWithOwnFiles sandbox;
  const Tree original = GameTree(sandbox);
  Tags tags = FighterTags();
  std::string script = "pics , sprite\\pics\r\npics\\small , sprite\\pics\\small\r\nbig , bg";
  tags["Install"] = script;
  InstallerFixture run(sandbox, "pack", tags);
  for (int i = 0; i < 300; ++i) run.Package("pics/p" + std::to_string(i) + ".bmp", std::string(i, 'p'));
  for (int i = 0; i < 50; ++i) run.Package("pics/small/s" + std::to_string(i) + ".bmp", "s");
  run.Package("big/own.dat", std::string(1 << 20, 'b'));
  ASSERT_EQ(run.Install(), Outcome::kEnded);
  EXPECT_EQ(GameTree(sandbox).size(), original.size() + 300 + 50 + 3 /* folders */ + 1 /* journal */ +
                                          1 /* its backups */ + 1 /* backup */);

  ASSERT_EQ(run.Uninstall(), Outcome::kEnded);
  EXPECT_EQ(GameTree(sandbox), original);
}

}  // namespace
}  // namespace bnx
