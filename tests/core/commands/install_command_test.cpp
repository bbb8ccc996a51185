#include <gtest/gtest.h>

#include "core/game_files/game_folder.hpp"
#include "core/game_files/ledger.hpp"
#include "core/game_files/object_table.hpp"
#include "core/package/credits.hpp"
#include "forwarding_file_system.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::Crlf;
using testing::FighterTags;
using testing::InstallerFixture;
using testing::kHeader;
using testing::Outcome;
using testing::SnapshotTree;
using testing::Tags;
using testing::With;

// An installer of the fighter, ready to install into a game folder of kTable.
class InstallCommandTest : public ::testing::Test, protected InstallerFixture {
 protected:
  InstallCommandTest() : InstallerFixture(FighterTags()) {}
};

TEST_F(InstallCommandTest, CopiesTheFilesAndRecordsTheEntryInTableAndLedger) {
  ASSERT_EQ(Install(), Outcome::kEnded);

  EXPECT_EQ(Table(), Crlf({"[game]", "<object>", "1 fighter.dat", "3 zed", "  sprite\\zed.dat",
                           "2 fighter2.dat", "<object_end>", "<background>", "1", "2", "3", "4", "5", "6",
                           "7", "8", "9", "<background_end>", ""}));
  EXPECT_EQ(Ledger(), std::string(kHeader) + "<-------------->\r\nZed\r\n3 zed\r\n  sprite\\zed.dat\r\n\r\n");
  EXPECT_EQ(game.Read("sprite/zed.dat"), "zed bytes");

  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0].text, "The fighter 'Zed' was successfully installed!");
  EXPECT_EQ(window.messages[0].style, 0);
  EXPECT_EQ(window.messages[0].title, "Install");
  EXPECT_EQ(window.calls.back(), "EndProgram");
  EXPECT_EQ(RememberedFolder(session), game.str());
}

TEST_F(InstallCommandTest, TakesTheIdFromTheItemsOwnSection) {
  struct Case {
    const char* what;
    std::string type;
    std::string table;
    std::string result;
    std::string message;
  } cases[] = {
      {"a weapon from 101 up", "1", "<object>\r\n5 a\r\n101 w\r\n102 w\r\n150 w\r\n<object_end>\r\n",
       "<object>\r\n5 a\r\n103 zed\r\n  sprite\\zed.dat\r\n101 w\r\n102 w\r\n150 w\r\n<object_end>\r\n\r\n",
       "The weapon 'Zed' was successfully installed!"},
      {"a background from its section, after the eighth line", " 2\t",
       Crlf({"<object>", "1", "2", "3", "<object_end>", "<background>", "2", "4", "x", "x", "x", "x", "x",
             "x", "x", "<background_end>"}),
       Crlf({"<object>", "1", "2", "3", "<object_end>", "<background>", "2", "4", "x", "x", "x", "x", "x",
             "x", "1 zed", "  sprite\\zed.dat", "x", "<background_end>", ""}),
       "The Background 'Zed' was successfully installed!"},
      {"numbers of the head line and with leading zeros", "0",
       "<object> 1 first\r\n007 b\r\n<object_end>\r\n",
       "<object> 1 first\r\n007 b\r\n2 zed\r\n  sprite\\zed.dat\r\n<object_end>\r\n\r\n",
       "The fighter 'Zed' was successfully installed!"},
      {"numbers above 32767 are no ids", "-1", "<object>\r\n40000 big\r\n1\r\n<object_end>\r\n",
       "<object>\r\n40000 big\r\n2 zed\r\n  sprite\\zed.dat\r\n1\r\n<object_end>\r\n\r\n",
       "The Background 'Zed' was successfully installed!"},
  };
  for (const auto& c : cases) {
    InstallerFixture fresh{FighterTags()};
    fresh.SetPackage(With(FighterTags(), "Type", c.type));
    fresh.game.Write("Data/Data.txt", c.table);
    ASSERT_EQ(fresh.Install(), Outcome::kEnded) << c.what;
    EXPECT_EQ(fresh.Table(), c.result) << c.what;
    EXPECT_EQ(fresh.LastMessage(), c.message) << c.what;
  }
}

TEST_F(InstallCommandTest, ReplacesEveryLowerCasePlaceholderInTableAndLedger) {
  SetPackage(With(FighterTags(), "Data", "<id>:<id> <ID>\r\n\r\nnext <id>"));
  game.Write("Data/Data.txt", "<object>\r\n1\r\n");

  ASSERT_EQ(Install(), Outcome::kEnded);

  EXPECT_EQ(Table(), "<object>\r\n1\r\n2:2 <ID>\r\n\r\nnext 2\r\n\r\n");
  EXPECT_EQ(Ledger(), std::string(kHeader) + "<-------------->\r\nZed\r\n2:2 <ID>\r\nnext 2\r\n\r\n");
}

TEST_F(InstallCommandTest, PutsTheEntryAtTheEndOfAShortSection) {
  struct Case {
    std::string type, table, result;
  } cases[] = {
      {"0", "<object>\r\n<object_end>\r\n<background>\r\n1\r\n",
       "<object>\r\n1 zed\r\n  sprite\\zed.dat\r\n<object_end>\r\n<background>\r\n1\r\n\r\n"},
      {"2", "<object>\r\n7\r\n<object_end>\r\n<background>\r\n1\r\n2",
       "<object>\r\n7\r\n<object_end>\r\n<background>\r\n1\r\n2\r\n3 zed\r\n  sprite\\zed.dat\r\n\r\n"},
  };
  for (const auto& c : cases) {
    InstallerFixture fresh{FighterTags()};
    fresh.SetPackage(With(FighterTags(), "Type", c.type));
    fresh.game.Write("Data/Data.txt", c.table);
    ASSERT_EQ(fresh.Install(), Outcome::kEnded) << c.type;
    EXPECT_EQ(fresh.Table(), c.result) << c.type;
  }
}

TEST_F(InstallCommandTest, AppendsToAnExistingLedgerOnALineOfItsOwn) {
  game.Write("Data/InstalledItems.txt", std::string(kHeader) + "<-------------->\r\nOther\r\n9 other");

  ASSERT_EQ(Install(), Outcome::kEnded);

  EXPECT_EQ(
      Ledger(),
      std::string(kHeader) +
          "<-------------->\r\nOther\r\n9 other\r\n<-------------->\r\nZed\r\n3 zed\r\n  sprite\\zed.dat\r\n"
          "\r\n");
}

TEST_F(InstallCommandTest, WarnsWhenAFighterGetsAnIdFrom30) {
  std::string table = "<object>\r\n";
  for (int id = 1; id <= 29; ++id) table += std::to_string(id) + "\r\n";
  game.Write("Data/Data.txt", table);

  ASSERT_EQ(Install(), Outcome::kEnded);

  EXPECT_EQ(LastMessage(),
            "The fighter 'Zed' was successfully installed!\r\nAttention: since there is no more space for "
            "new fighters, this fighter will appear only after '" +
                CheatCode() + "' cheat is activated.");
}

TEST_F(InstallCommandTest, ReadsTheTableAfterTheCopyScriptHasRun) {
  Package("Data.txt", "<object>\r\n1\r\n2\r\n3\r\n");
  SetPackage(With(FighterTags(), "Install", "Data.txt , Data\\Data.txt"));

  ASSERT_EQ(Install(), Outcome::kEnded);

  EXPECT_EQ(Table(), "<object>\r\n1\r\n4 zed\r\n  sprite\\zed.dat\r\n2\r\n3\r\n\r\n");
}

TEST_F(InstallCommandTest, AnInvalidFolderIsReportedAndReturnsToTheWindow) {
  window.path = game.str() + "\\nowhere";
  const auto before = SnapshotTree(game.path());

  EXPECT_EQ(Install(), Outcome::kReturned);

  EXPECT_FALSE(window.ended);
  EXPECT_EQ(LastMessage(), "This path is not valid: it is not a folder of Brawlnix.");
  EXPECT_EQ(SnapshotTree(game.path()), before);
}

// Each check that needs no writing fails before the game folder is touched.
TEST_F(InstallCommandTest, AFailedCheckLeavesTheGameFolderAsItWas) {
  std::string fullTable = "<object>\r\n";
  for (int id = 1; id <= 32767; ++id) fullTable += std::to_string(id) + " taken\r\n";
  const std::string missingTag = "The tag Install cannot be found.";
  struct Case {
    const char* what;
    Tags tags;
    std::string table;  // empty: no Data\Data.txt
    Outcome outcome;
    std::string message;      // empty: the run-time error's own words
    std::string config = {};  // Config.dat as written, instead of the tags
  } cases[] = {
      {"no Install tag",
       [] {
         auto t = FighterTags();
         t.erase("Install");
         return t;
       }(),
       testing::kTable, Outcome::kEnded, missingTag},
      {"no Data tag",
       [] {
         auto t = FighterTags();
         t.erase("Data");
         return t;
       }(),
       testing::kTable, Outcome::kEnded, "The tag Data cannot be found."},
      {"a Data value too short to cut",
       {},
       testing::kTable,
       Outcome::kFailed,
       "",
       Crlf({"<Name>", "Zed", "</Name>", "<Type>", "0", "</Type>", "<Install>", "zed.dat , zed.dat",
             "</Install>", "<Data>", "</Data>"})},
      {"a Type that is no number", With(FighterTags(), "Type", "fighter"), testing::kTable, Outcome::kEnded,
       "The item type 'fighter' in Config.dat is not a whole number from -32768 to 32767; 0 is a fighter, "
       "1 a weapon, 2 a background."},
      {"a Type out of range", With(FighterTags(), "Type", "40000"), testing::kTable, Outcome::kEnded,
       "The item type '40000' in Config.dat is not a whole number from -32768 to 32767; 0 is a fighter, "
       "1 a weapon, 2 a background."},
      {"a name of two lines", With(FighterTags(), "Name", "Zed\r\nthe second"), testing::kTable,
       Outcome::kEnded, "The item's name in Config.dat must be a single line:\r\nZed\r\nthe second"},
      {"a script line without a destination",
       With(FighterTags(), "Install", "zed.dat , sprite\\zed.dat\r\nzed.dat"), testing::kTable,
       Outcome::kEnded,
       "This line of the copy script needs a source and a destination separated by \" , \":\r\nzed.dat"},
      {"a script path that leaves the game folder",
       With(FighterTags(), "Install", "zed.dat , sprite\\zed.dat\r\nzed.dat , sprite\\..\\..\\zed.dat"),
       testing::kTable, Outcome::kEnded,
       "This line of the copy script names a path that leads out of its folder:\r\n"
       "zed.dat , sprite\\..\\..\\zed.dat"},
      {"a file line without its source",
       With(FighterTags(), "Install", "zed.dat , sprite\\zed.dat\r\nno.dat , no.dat"), testing::kTable,
       Outcome::kEnded, "Error: Path not found\r\nFile: no.dat\r\nDestination: no.dat"},
      {"no table", FighterTags(), "", Outcome::kFailed, ""},
      {"no head line of the item's section", With(FighterTags(), "Type", "2"),
       "<object>\r\n1\r\n<object_end>\r\n<Background>\r\n", Outcome::kEnded,
       "The game's table Data\\Data.txt has no line beginning with \"<background>\", "
       "so the item cannot be installed."},
      {"no free id", FighterTags(), fullTable, Outcome::kEnded,
       "Every id from 1 to 32767 is taken in the \"<object>\" section of Data\\Data.txt, "
       "so the item cannot be installed."},
  };
  for (const auto& c : cases) {
    InstallerFixture fresh{FighterTags()};
    if (c.config.empty()) {
      fresh.SetPackage(c.tags);
    } else {
      fresh.WriteConfig(c.config);
    }
    if (c.table.empty()) {
      std::filesystem::remove(fresh.game.path() / "Data" / "Data.txt");
    } else {
      fresh.game.Write("Data/Data.txt", c.table);
    }
    fresh.game.Write("Data/InstalledItems.txt", std::string(kHeader) + "\r\n");
    const auto before = SnapshotTree(fresh.game.path());

    EXPECT_EQ(fresh.Install(), c.outcome) << c.what;

    EXPECT_EQ(SnapshotTree(fresh.game.path()), before) << c.what;
    if (!c.message.empty()) {
      ASSERT_EQ(fresh.window.messages.size(), 1u) << c.what;
      EXPECT_EQ(fresh.window.messages[0].text, c.message) << c.what;
      EXPECT_EQ(fresh.window.messages[0].style, 16) << c.what;
      EXPECT_EQ(fresh.window.messages[0].title, "Error") << c.what;
    }
  }
}

TEST_F(InstallCommandTest, ACopyWhoseFolderIsMissingIsReportedBeforeAnyCopy) {
  Package("a.dat", "a");
  SetPackage(With(FighterTags(), "Install", "a.dat , a.dat\r\nzed.dat , sound\\zed.dat\r\nzed.dat , z.dat"));
  const auto before = SnapshotTree(game.path());

  ASSERT_EQ(Install(), Outcome::kEnded);

  EXPECT_EQ(LastMessage(), "Error: Path not found\r\nFile: zed.dat\r\nDestination: sound\\zed.dat");
  EXPECT_FALSE(game.Has("a.dat"));
  EXPECT_FALSE(game.Has("z.dat"));
  EXPECT_FALSE(game.Has("Data/InstalledItems.journal"));
  auto after = SnapshotTree(game.path());
  after.erase("Data/InstalledItems.lock");
  EXPECT_EQ(after, before);
  EXPECT_EQ(Table(), testing::kTable);
  EXPECT_FALSE(HasLedger());
}

}  // namespace
}  // namespace bnx

namespace bnx {
namespace {

using testing::Crlf;

// The machine's files, with one path marked hidden as a Windows attribute would mark it.
class HidingFileSystem : public testing::ForwardingFileSystem {
 public:
  HidingFileSystem(FileSystem& inner, std::string hidden)
      : ForwardingFileSystem(inner), hidden_(std::move(hidden)) {}
  bool Exists(const std::string& p) override { return p != hidden_ && ForwardingFileSystem::Exists(p); }
  bool IsOrdinaryFile(const std::string& p) override {
    return p != hidden_ && ForwardingFileSystem::IsOrdinaryFile(p);
  }

 private:
  std::string hidden_;
};

TEST(InstallCommandHiddenLedger, KeepsTheRecordsOfAHiddenLedger) {
  testing::InstallerFixture f{testing::FighterTags()};
  const std::string others = std::string(testing::kHeader) + "<-------------->\r\nAxe\r\n101 axe\r\n\r\n";
  f.game.Write("Data/InstalledItems.txt", others);
  HidingFileSystem hiding(f.fs, LedgerPath(f.game.str()));
  Session session = f.SessionWith(hiding);

  ASSERT_EQ(testing::RunCommand(InstallCommand, session).kind, testing::Outcome::kEnded);

  EXPECT_EQ(f.Ledger(),
            std::string(testing::kHeader) + Crlf({"<-------------->", "Axe", "101 axe", "<-------------->",
                                                  "Zed", "3 zed", "  sprite\\zed.dat", ""}));
}

// The machine's files, where another program that takes no lock rewrites the table and the ledger
// while the first file is copied.
class MeddlingFileSystem : public testing::ForwardingFileSystem {
 public:
  MeddlingFileSystem(FileSystem& inner, std::string gameFolder, std::string table, std::string ledger)
      : ForwardingFileSystem(inner),
        gameFolder_(std::move(gameFolder)),
        table_(std::move(table)),
        ledger_(std::move(ledger)) {}
  void CopyFile(const std::string& a, const std::string& b) override {
    Inner().CopyFile(a, b);
    if (meddled_) return;
    meddled_ = true;
    Inner().WriteFile(TablePath(gameFolder_), table_);
    Inner().WriteFile(LedgerPath(gameFolder_), ledger_);
  }
  std::unique_ptr<FileView> ViewFile(const std::string& p) override { return Inner().ViewFile(p); }
  std::unique_ptr<PreparedWrite> PrepareWrite(const std::string& p,
                                              std::vector<std::string_view> b) override {
    return Inner().PrepareWrite(p, std::move(b));
  }

 private:
  std::string gameFolder_, table_, ledger_;
  bool meddled_ = false;
};

TEST(InstallCommandMeddled, PlansAgainWhenTheTableAndLedgerChangeWhileTheFilesAreCopied) {
  testing::InstallerFixture f{testing::FighterTags()};
  const std::string peerTable =
      "[game]\r\n<object>\r\n1 fighter.dat\r\n2 fighter2.dat\r\n3 peer.dat\r\n<object_end>\r\n";
  const std::string peerLedger =
      std::string(testing::kHeader) + "<-------------->\r\nPeer\r\n3 peer.dat\r\n\r\n";
  MeddlingFileSystem meddling(f.fs, f.game.str(), peerTable, peerLedger);
  Session session = f.SessionWith(meddling);

  ASSERT_EQ(testing::RunCommand(InstallCommand, session).kind, testing::Outcome::kEnded);

  // Id 3, free when the install began, was taken meanwhile: the entry gets 4, and the other program's
  // line and record stay.
  EXPECT_EQ(f.Table(), Crlf({"[game]", "<object>", "1 fighter.dat", "4 zed", "  sprite\\zed.dat",
                             "2 fighter2.dat", "3 peer.dat", "<object_end>", ""}));
  EXPECT_EQ(f.Ledger(), std::string(testing::kHeader) +
                            Crlf({"<-------------->", "Peer", "3 peer.dat", "<-------------->", "Zed",
                                  "4 zed", "  sprite\\zed.dat", ""}));
}

}  // namespace
}  // namespace bnx
