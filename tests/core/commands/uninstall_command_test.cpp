/*
 * Runs the uninstall on temporary game folders and compares the table, the ledger, the copied
 * files and the messages with what is expected. A test either installs first or writes the table
 * and ledger by hand, then uninstalls the item that the current package names. The ledger's record
 * tells which table lines to take out, while the journal decides whether copied files go too.
 * Where the uninstall must refuse, a snapshot of the folder taken just before has to match the one
 * after.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::Crlf;
using testing::FighterTags;
using testing::InstallerFixture;
using testing::kHeader;
using testing::kTable;
using testing::Outcome;
using testing::SnapshotTree;

// An installer of the fighter, ready to install into a game folder of kTable.
class UninstallCommandTest : public ::testing::Test, protected InstallerFixture {
 protected:
  // Each test gets its own object, and with it a new game folder, so no test sees what another
  // installed.
  UninstallCommandTest() : InstallerFixture(FighterTags()) {}
};

TEST_F(UninstallCommandTest, TakesTheEntryOutAgainAndTheCopiedFilesWithIt) {
  const auto before = SnapshotTree(game.path());
  ASSERT_EQ(Install(), Outcome::kEnded);
  // Parts the two commands, so that the one message counted below is the uninstall's and not the
  // install's.
  Restart();

  ASSERT_EQ(Uninstall(), Outcome::kEnded);

  // Two empty lines: one from the install's rewrite of the table, one from the uninstall's.
  EXPECT_EQ(Table(), std::string(kTable) + "\r\n\r\n");
  // The install created this ledger; the uninstall empties it down to its header but does not
  // delete it.
  EXPECT_EQ(Ledger(), std::string(kHeader) + "\r\n");
  EXPECT_FALSE(game.Has("sprite/zed.dat"));
  EXPECT_FALSE(game.Has("Data/InstalledItems.journal"));
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, "The fighter 'Zed' was successfuly Uninstalled.");
  // Beside the table and the ledger, only the lock file is new.
  auto after = SnapshotTree(game.path());
  for (const char* file : {"Data/Data.txt", "Data/InstalledItems.txt", "Data/InstalledItems.lock"}) {
    after.erase(file);
  }
  auto expected = before;
  expected.erase("Data/Data.txt");
  // The ledger and the lock file are erased from the later snapshot only, so this also proves that
  // neither existed before the install.
  EXPECT_EQ(after, expected);
}

// An item installed by an older installer has no journal entry: its files stay, as they always did.
TEST_F(UninstallCommandTest, TakesTheEntryOutAgainAndKeepsTheCopiedFilesOfAnItemWithoutJournal) {
  ASSERT_EQ(Install(), Outcome::kEnded);
  Restart();
  // Without the journal the ledger is all that is left to go by: the table lines still go, but the
  // copied file stays.
  std::filesystem::remove_all(game.path() / "Data" / "InstalledItems.journal");

  ASSERT_EQ(Uninstall(), Outcome::kEnded);

  // Each rewrite of the table leaves one more empty line at its end.
  EXPECT_EQ(Table(), std::string(kTable) + "\r\n\r\n");
  EXPECT_EQ(Ledger(), std::string(kHeader) + "\r\n");
  EXPECT_EQ(game.Read("sprite/zed.dat"), "zed bytes");
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, "The fighter 'Zed' was successfuly Uninstalled.");
  EXPECT_EQ(window.messages[0].style, 0);
  EXPECT_EQ(window.messages[0].title, "Uninstall");
  EXPECT_EQ(window.calls.back(), "EndProgram");
}

TEST_F(UninstallCommandTest, LeavesTheItemInstalledAfterItAsItWas) {
  ASSERT_EQ(Install(), Outcome::kEnded);
  Restart();
  // Axe gets id 101 in place of <id>. Its lines go in right behind the first entry, as Zed's did,
  // so the newer item stands above the older one in the table.
  SetPackage(
      {{"Name", "Axe"}, {"Type", "1"}, {"Install", "axe.dat , sprite\\axe.dat"}, {"Data", "<id> axe\r\n}"}});
  Package("axe.dat", "axe bytes");
  ASSERT_EQ(Install(), Outcome::kEnded);
  EXPECT_EQ(Table(), Crlf({"[game]",
                           "<object>",
                           "1 fighter.dat",
                           "101 axe",
                           "}",
                           "3 zed",
                           "  sprite\\zed.dat",
                           "2 fighter2.dat",
                           "<object_end>",
                           "<background>",
                           "1",
                           "2",
                           "3",
                           "4",
                           "5",
                           "6",
                           "7",
                           "8",
                           "9",
                           "<background_end>",
                           "",
                           ""}));

  Restart();
  // The package names the item to take out; with the Axe package still set, Axe would go instead
  // of Zed.
  SetPackage(FighterTags());
  ASSERT_EQ(Uninstall(), Outcome::kEnded);

  // Zed's two lines are gone from below Axe's, whose closing brace is untouched. The two installs
  // and this uninstall make three rewrites, hence three empty lines at the end.
  EXPECT_EQ(Table(), Crlf({"[game]",
                           "<object>",
                           "1 fighter.dat",
                           "101 axe",
                           "}",
                           "2 fighter2.dat",
                           "<object_end>",
                           "<background>",
                           "1",
                           "2",
                           "3",
                           "4",
                           "5",
                           "6",
                           "7",
                           "8",
                           "9",
                           "<background_end>",
                           "",
                           "",
                           ""}));
  // Zed's record came first in the ledger, so cutting it must not take the separator or the lines
  // of the Axe record behind it.
  EXPECT_EQ(Ledger(), std::string(kHeader) + "<-------------->\r\nAxe\r\n101 axe\r\n}\r\n\r\n");
}

// Both cases record the lines "3 zed" and "}". In the first they stand together and go as one
// block; removing line by line from the top would have taken the "}" below <object> instead. In
// the second "9 edited in" parts them, so each is removed once on its own and one of the two "}"
// lines stays.
TEST_F(UninstallCommandTest, RemovesOnlyTheLinesTheRecordInstalled) {
  struct Case {
    const char* what;
    std::string table, result;
  } cases[] = {
      {"the block goes; the same line elsewhere stays",
       "<object>\r\n}\r\n1 game\r\n3 zed\r\n}\r\n4 other\r\n}\r\n<object_end>\r\n",
       "<object>\r\n}\r\n1 game\r\n4 other\r\n}\r\n<object_end>\r\n\r\n"},
      {"apart, each recorded line goes once",
       "<object>\r\n1 game\r\n3 zed\r\n9 edited in\r\n}\r\n}\r\n<object_end>\r\n",
       "<object>\r\n1 game\r\n9 edited in\r\n}\r\n<object_end>\r\n\r\n"},
  };
  for (const auto& c : cases) {
    InstallerFixture fresh{FighterTags()};
    fresh.game.Write("Data/Data.txt", c.table);
    fresh.game.Write("Data/InstalledItems.txt",
                     std::string(kHeader) + "<-------------->\r\nZed\r\n3 zed\r\n}\r\n\r\n");

    ASSERT_EQ(fresh.Uninstall(), Outcome::kEnded) << c.what;

    EXPECT_EQ(fresh.Table(), c.result) << c.what;
    EXPECT_EQ(fresh.Ledger(), std::string(kHeader) + "\r\n") << c.what;
  }
}

// One uninstall takes out one record and that record's lines: "3 zed" goes, while "4 zed" stays in
// both the table and the ledger.
TEST_F(UninstallCommandTest, DropsOnlyTheFirstOfTwoRecordsWithTheName) {
  game.Write("Data/Data.txt", "<object>\r\n1 game\r\n3 zed\r\n4 zed\r\n<object_end>\r\n");
  game.Write(
      "Data/InstalledItems.txt",
      std::string(kHeader) + "<-------------->\r\nZed\r\n3 zed\r\n<-------------->\r\nZed\r\n4 zed\r\n\r\n");

  ASSERT_EQ(Uninstall(), Outcome::kEnded);

  EXPECT_EQ(Table(), "<object>\r\n1 game\r\n4 zed\r\n<object_end>\r\n\r\n");
  EXPECT_EQ(Ledger(), std::string(kHeader) + "<-------------->\r\nZed\r\n4 zed\r\n\r\n");
}

// Names must match exactly: neither "zed" nor "Zed " with a trailing space counts as 'Zed'.
TEST_F(UninstallCommandTest, SaysSoWhenTheItemIsNotInstalledHere) {
  struct Case {
    const char* what;
    const char* ledger;  // nullptr: no ledger
  } cases[] = {
      {"no ledger", nullptr},
      {"an empty ledger", ""},
      {"only the header",
       "This file documents the installed items in the game.\r\nDo not touch or delete this file!\r\n"
       "\r\n"},
      {"records of other items",
       "This file documents the installed items in the game.\r\n<-------------->\r\nzed\r\n"
       "3 zed\r\n<-------------->\r\nZed \r\n4\r\n\r\n"},
  };
  for (const auto& c : cases) {
    InstallerFixture fresh{FighterTags()};
    if (c.ledger != nullptr) fresh.game.Write("Data/InstalledItems.txt", c.ledger);
    const auto before = SnapshotTree(fresh.game.path());

    ASSERT_EQ(fresh.Uninstall(), Outcome::kEnded) << c.what;

    // The whole folder is compared, so not even a lock file may appear when there is nothing to
    // uninstall.
    EXPECT_EQ(SnapshotTree(fresh.game.path()), before) << c.what;
    ASSERT_EQ(fresh.window.messages.size(), 1u) << c.what;
    EXPECT_EQ(fresh.window.messages[0].text, "The item 'Zed' is not installed in this game folder.")
        << c.what;
    EXPECT_EQ(fresh.window.messages[0].style, 16) << c.what;
    EXPECT_EQ(fresh.window.messages[0].title, "Error") << c.what;
  }
}

// The ledger still lists the item, so the command gets past the installed check and fails on the
// table. The record and the copied file must both survive that, or the item would be half removed.
TEST_F(UninstallCommandTest, AMissingTableChangesNothing) {
  ASSERT_EQ(Install(), Outcome::kEnded);
  Restart();
  std::filesystem::remove(game.path() / "Data" / "Data.txt");
  const auto before = SnapshotTree(game.path());

  EXPECT_EQ(Uninstall(), Outcome::kFailed);

  EXPECT_EQ(SnapshotTree(game.path()), before);
}

TEST_F(UninstallCommandTest, ATypeThatIsNoNumberIsReportedBeforeAnythingChanges) {
  ASSERT_EQ(Install(), Outcome::kEnded);
  Restart();
  // The install ran with a valid type, so the uninstall meets the bad one while there really is
  // something to remove. It ends with an error box, not with the run-time failure that a missing
  // table gives.
  auto tags = FighterTags();
  tags["Type"] = "fighter";
  SetPackage(tags);
  const auto before = SnapshotTree(game.path());

  EXPECT_EQ(Uninstall(), Outcome::kEnded);

  EXPECT_EQ(SnapshotTree(game.path()), before);
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_NE(window.messages[0].text.find("fighter"), std::string::npos) << window.messages[0].text;
  EXPECT_EQ(window.messages[0].title, "Error");
}

TEST_F(UninstallCommandTest, ARecordWithoutEntryLinesIsDroppedAndTheTableKept) {
  game.Write("Data/InstalledItems.txt", std::string(kHeader) + "<-------------->\r\nZed\r\n\r\n");

  ASSERT_EQ(Uninstall(), Outcome::kEnded);

  // No line matches, yet the table is still rewritten once, as its one added empty line shows.
  EXPECT_EQ(Table(), std::string(kTable) + "\r\n");
  EXPECT_EQ(Ledger(), std::string(kHeader) + "\r\n");
}

}  // namespace
}  // namespace bnx
