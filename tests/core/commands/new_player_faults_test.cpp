// What a first-time player or author runs into: tables and packages saved by other editors, a package
// whose names mislead the name rule, two windows on one folder, folders that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "core/commands/change_recorder.hpp"
#include "core/commands/install_preflight.hpp"
#include "core/game_files/game_folder.hpp"
#include "core/game_files/ledger.hpp"
#include "core/text/text_lines.hpp"
#include "forwarding_file_system.hpp"
#include "installer_fixture.hpp"
#include "symbolic_link.hpp"

#if defined(_WIN32)
#include "platform/windows_api.hpp"
#endif

namespace bnx {
namespace {

using namespace std::string_literals;
using testing::FighterTags;
using testing::InstallerFixture;
using testing::kHeader;
using testing::kTable;
using testing::Outcome;
using testing::RunCommand;
using testing::SnapshotTree;
using testing::Tags;
using testing::With;

// kTable with every CR LF a lone LF, as a Linux editor saves it.
std::string WithLfEnds(std::string text) { return ReplaceAll(text, "\r\n", "\n"); }

class NewPlayerFaultsTest : public ::testing::Test, protected InstallerFixture {
 protected:
  NewPlayerFaultsTest() : InstallerFixture(FighterTags()) {}
};

TEST_F(NewPlayerFaultsTest, ATableWithLfEndsGetsAFreeIdInsideItsSectionAndKeepsItsBytes) {
  struct Case {
    const char* what;
    std::string table;
    Tags tags;
    std::string installed;  // the table after the install
    std::string recorded;   // the entry as the ledger records it
  } cases[] = {
      {"a weapon in a table of LF lines",
       WithLfEnds(
           "<object>\r\n101 blade\r\n1 a\r\n<object_end>\r\n<background>\r\n1\r\n<background_end>\r\n"),
       With(With(FighterTags(), "Type", "1"), "Name", "Axe"),
       "<object>\n101 blade\n102 zed\n  sprite\\zed.dat\n1 a\n<object_end>\n<background>\n1\n"
       "<background_end>\n",
       "102 zed\r\n  sprite\\zed.dat\r\n"},
      {"a fighter in a table whose hand-edited lines end in LF",
       "<object>\r\n1 a\n2 b\n3 c\r\n<object_end>\r\n", FighterTags(),
       "<object>\r\n1 a\n4 zed\n  sprite\\zed.dat\n2 b\n3 c\r\n<object_end>\r\n",
       "4 zed\r\n  sprite\\zed.dat\r\n"},
      {"a last line without a line end", "<object>\n1 a", FighterTags(),
       "<object>\n1 a\n2 zed\n  sprite\\zed.dat\n", "2 zed\r\n  sprite\\zed.dat\r\n"},
  };
  for (const auto& c : cases) {
    game.Write("Data/Data.txt", c.table);
    game.Write("Data/InstalledItems.txt", std::string(kHeader) + "\r\n");
    SetPackage(c.tags);
    Restart();

    ASSERT_EQ(Install(), Outcome::kEnded) << c.what;
    EXPECT_EQ(Table(), c.installed) << c.what;
    // The ledger keeps its own form, which every installer reads.
    EXPECT_EQ(Ledger(), std::string(kHeader) + "<-------------->\r\n" + c.tags.at("Name") + "\r\n" +
                            c.recorded + "\r\n")
        << c.what;

    // Uninstall takes exactly the entry out again: the table is byte for byte as it was.
    Restart();
    ASSERT_EQ(Uninstall(), Outcome::kEnded) << c.what;
    EXPECT_EQ(Table(), c.table.back() == 'a' ? c.table + "\n" : c.table) << c.what;
  }
}

TEST_F(NewPlayerFaultsTest, ATableOrPackageInAnotherEncodingOrWithLfEndsNamesTheCause) {
  struct Case {
    const char* what;
    std::string table;
    std::string config;
    std::string said;  // the start of the message shown
  } cases[] = {
      {"a table with a UTF-8 byte-order mark", "\xEF\xBB\xBF<object>\r\n1 a\r\n<object_end>\r\n",
       testing::ConfigText(FighterTags()),
       "The game's table Data\\Data.txt begins with a UTF-8 byte-order mark"},
      {"a table saved as UTF-16", "\xFF\xFE<\0o\0b\0j\0e\0c\0t\0>\0\r\0\n\0"s,
       testing::ConfigText(FighterTags()), "The game's table Data\\Data.txt is saved as UTF-16"},
      {"a package with LF ends", kTable, WithLfEnds(testing::ConfigText(FighterTags())),
       "The tag Install cannot be read: the package's Config.dat has lines that end in a bare LF"},
      {"a package saved as UTF-16", kTable, "\xFF\xFE<\0N\0a\0m\0e\0>\0"s,
       "The tag Install cannot be found. The package's Config.dat is saved as UTF-16"},
      {"an entry with an LF inside", kTable,
       testing::ConfigText(With(FighterTags(), "Data", "<id> zed\nsprite\\zed.dat")),
       "The Data tag of Config.dat has lines that end in a bare LF"},
  };
  for (const auto& c : cases) {
    game.Write("Data/Data.txt", c.table);
    WriteConfig(c.config);
    Restart();
    const auto before = SnapshotTree(game.path());

    ASSERT_EQ(Install(), Outcome::kEnded) << c.what;
    EXPECT_TRUE(LastMessage().starts_with(c.said)) << c.what << ": " << LastMessage();
    EXPECT_EQ(SnapshotTree(game.path()), before) << c.what;
  }
}

TEST_F(NewPlayerFaultsTest, ASourceThatIsThereDecidesItsKindWhateverItsName) {
  Package("pic.jpeg", "jpeg bytes");     // a file the name rule takes for a folder
  Package("sounds.flac", "flac bytes");  // likewise
  Package("v1.bmp/one.bmp", "1");        // a folder the name rule takes for a file
  SetPackage(With(FighterTags(), "Install",
                  "pic.jpeg , bg\\pic.jpeg\r\nsounds.flac , sprite\\sounds.flac\r\nv1.bmp , sprite\\v1\r\n"
                  "zed.dat , sprite\\zed.dat"));

  ASSERT_EQ(Install(), Outcome::kEnded) << LastMessage();

  EXPECT_EQ(game.Read("bg/pic.jpeg"), "jpeg bytes");
  EXPECT_EQ(game.Read("sprite/sounds.flac"), "flac bytes");
  EXPECT_EQ(game.Read("sprite/v1/one.bmp"), "1");
}

TEST_F(NewPlayerFaultsTest, DestinationsThatCannotBeWrittenAreFoundBeforeTheFirstCopy) {
  struct Case {
    const char* what;
    std::string script;
    std::function<void(InstallerFixture&)> prepare;
    std::string said;
  } cases[] = {
      {"a file line into a folder that no line makes", "zed.dat , a.dat\r\nzed.dat , music\\zed.dat",
       [](InstallerFixture&) {}, "Error: Path not found\r\nFile: zed.dat\r\nDestination: music\\zed.dat"},
      {"a folder line below a folder that is missing", "zed.dat , a.dat\r\nSprites , new\\deeper",
       [](InstallerFixture& f) { f.Package("Sprites/one.bmp", "1"); },
       "Error: Path not found\r\nFile: Sprites\r\nDestination: new\\deeper"},
      {"a file line onto a folder", "zed.dat , a.dat\r\nzed.dat , sprite", [](InstallerFixture&) {},
       "Error: The destination is a folder\r\nFile: zed.dat\r\nDestination: sprite"},
      {"a folder line onto a file", "zed.dat , a.dat\r\nSprites , sprite\\zed",
       [](InstallerFixture& f) {
         f.Package("Sprites/one.bmp", "1");
         f.game.Write("sprite/zed", "a file");
       },
       "Error: The destination is a file, not a folder\r\nFile: Sprites\r\nDestination: sprite\\zed"},
  };
  for (const auto& c : cases) {
    InstallerFixture f(FighterTags());
    c.prepare(f);
    f.SetPackage(With(FighterTags(), "Install", c.script));
    const auto before = SnapshotTree(f.game.path());

    ASSERT_EQ(f.Install(), Outcome::kEnded) << c.what;
    EXPECT_EQ(f.LastMessage(), c.said) << c.what;
    EXPECT_EQ(SnapshotTree(f.game.path()), before) << c.what;
  }
}

TEST_F(NewPlayerFaultsTest, FoldersMadeByEarlierLinesServeTheLinesAfterThem) {
  Package("Music/theme.wav", "wave");
  SetPackage(With(FighterTags(), "Install",
                  "Music , sound\r\nMusic , Sound\\extra\r\nzed.dat , SOUND/extra\\zed.dat"));

  ASSERT_EQ(Install(), Outcome::kEnded) << LastMessage();

  EXPECT_EQ(game.Read("sound/extra/zed.dat"), "zed bytes");
}

// The machine's files with one failure put in: a read or a copy that fails with a given cause.
class FailingCopies : public testing::ForwardingFileSystem {
 public:
  FailingCopies(FileSystem& inner, RuntimeError error)
      : ForwardingFileSystem(inner), error_(std::move(error)) {}
  void CopyFile(const std::string&, const std::string&) override { throw error_; }

 private:
  RuntimeError error_;
};

TEST_F(NewPlayerFaultsTest, TheCopyErrorReportGivesTheRealReasonInItsOwnForm) {
  struct Case {
    RuntimeError error;
    std::string reason;
  } cases[] = {
      {RuntimeError("Cannot read the file 'a': Permission denied", "Permission denied", false),
       "Permission denied"},
      {RuntimeError("Cannot write the file 'b': No space left on device", "No space left on device", false),
       "No space left on device"},
      {RuntimeError("Cannot read the file 'c': No such file or directory", "No such file or directory", true),
       "Path not found"},
      {RuntimeError("a failure without a cause"), "Path not found"},
  };
  for (const auto& c : cases) {
    FailingCopies failing(fs, c.error);
    Session on = SessionWith(failing);
    Restart();

    ASSERT_EQ(RunCommand(InstallCommand, on).kind, Outcome::kEnded) << c.reason;
    EXPECT_EQ(LastMessage(), "Error: " + c.reason + "\r\nFile: zed.dat\r\nDestination: sprite\\zed.dat");
    EXPECT_EQ(Table(), kTable);
  }
}

// Settings that cannot be saved, as a settings file left to another user makes them.
class UnsavableSettings : public testing::MemorySettings {
 public:
  void Set(const std::string&, const std::string&, const std::string&, const std::string&) override {
    throw RuntimeError("The setting cannot be saved to settings.ini.");
  }
};

TEST_F(NewPlayerFaultsTest, ASettingThatCannotBeSavedStopsNeitherTheCheckNorTheInstall) {
  UnsavableSettings unsavable;
  Session on{window, fs, unsavable, {}, session.filesPath, session.configPath};

  EXPECT_TRUE(CheckPath(on, game.str(), true));
  ASSERT_EQ(RunCommand(InstallCommand, on).kind, Outcome::kEnded);
  EXPECT_EQ(LastMessage(), "The fighter 'Zed' was successfully installed!");
  EXPECT_TRUE(LedgerHoldsRecord(fs, game.str(), "Zed"));
}

// The machine's files, where `meanwhile` runs when the lock is first tried: another installer at work.
class BusyFolder : public testing::ForwardingFileSystem {
 public:
  BusyFolder(FileSystem& inner, std::function<void()> meanwhile)
      : ForwardingFileSystem(inner), meanwhile_(std::move(meanwhile)) {}
  std::unique_ptr<FileLock> TryLockFile(const std::string& path) override {
    if (meanwhile_) std::exchange(meanwhile_, nullptr)();
    return Inner().TryLockFile(path);
  }

 private:
  std::function<void()> meanwhile_;
};

TEST_F(NewPlayerFaultsTest, AnInstallFromASecondWindowAfterTheFirstIsRefusedWithNothingChanged) {
  // Both windows were opened before either installed: both offer Install.
  ASSERT_FALSE(IsInstalled(session));
  std::map<std::string, std::string> afterFirst;
  BusyFolder busy(fs, [&] {
    InstallerFixture first(*this, "First", FighterTags());
    ASSERT_EQ(first.Install(), Outcome::kEnded);
    afterFirst = SnapshotTree(game.path());
  });
  Session second = SessionWith(busy);

  ASSERT_EQ(RunCommand(InstallCommand, second).kind, Outcome::kEnded);

  EXPECT_EQ(LastMessage(), AlreadyInstalledText("Zed"));
  EXPECT_EQ(SplitParts(RebuildText(Ledger())).size(), 2u);
  EXPECT_EQ(SnapshotTree(game.path()), afterFirst);
}

TEST_F(NewPlayerFaultsTest, AnUninstallWhoseRecordWentWhileItWaitedForTheLockChangesNothing) {
  ASSERT_EQ(Install(), Outcome::kEnded);
  Restart();
  const std::string table = Table();
  struct Case {
    const char* what;
    std::function<void()> meanwhile;  // what another installer does while this one waits
  } cases[] = {
      {"the ledger removed", [&] { std::filesystem::remove(game.path() / "Data" / "InstalledItems.txt"); }},
      {"the record removed", [&] { game.Write("Data/InstalledItems.txt", std::string(kHeader) + "\r\n"); }},
  };
  for (const auto& c : cases) {
    game.Write("Data/Data.txt", table);
    game.Write("Data/InstalledItems.txt", std::string(kHeader) + "<-------------->\r\nZed\r\n3 zed\r\n\r\n");
    Restart();
    BusyFolder busy(fs, c.meanwhile);
    Session on = SessionWith(busy);

    ASSERT_EQ(RunCommand(UninstallCommand, on).kind, Outcome::kEnded) << c.what;
    EXPECT_EQ(LastMessage(), "The item 'Zed' is not installed in this game folder.") << c.what;
    EXPECT_EQ(Table(), table) << c.what;
  }
}

TEST_F(NewPlayerFaultsTest, ACopyThroughALinkOutOfTheGameFolderIsRefusedBeforeAnyChange) {
  testing::TempFolder outside;
  outside.MakeFolder("elsewhere");
  outside.Write("blade.dat", "someone else's file");
  Package("Blade/blade.sff", "sprite bytes");
  Package("blade.dat", "blade bytes");
  struct Case {
    const char* what;
    std::filesystem::path link;  // below the game folder
    std::filesystem::path target;
    std::string script;
  } cases[] = {
      {"a folder line into a linked folder", "sprite/blade", outside.path() / "elsewhere",
       "Blade , sprite\\blade"},
      {"a file line into a linked folder", "sprite/blade", outside.path() / "elsewhere",
       "blade.dat , sprite\\blade\\blade.dat"},
      {"a file line onto a linked file", "data/blade.dat", outside.path() / "blade.dat",
       "blade.dat , data\\blade.dat"},
      {"a folder line onto a linked file in its folder", "sprite/hero/blade.sff",
       outside.path() / "blade.dat", "Blade , sprite\\hero"},
  };
  for (const auto& c : cases) {
    InstallerFixture f(FighterTags());
    f.game.MakeFolder("data");
    f.game.MakeFolder("sprite/hero");
    f.Package("Blade/blade.sff", "sprite bytes");
    f.Package("blade.dat", "blade bytes");
    const testing::SymbolicLink link(c.target, f.game.path() / c.link);
    ASSERT_TRUE(link.made()) << c.what;
    f.SetPackage(With(FighterTags(), "Install", "zed.dat , sprite\\zed.dat\r\n" + c.script));
    const auto before = SnapshotTree(f.game.path());
    const auto outsideBefore = SnapshotTree(outside.path());

    ASSERT_EQ(f.Install(), Outcome::kEnded) << c.what;
    EXPECT_TRUE(f.LastMessage().starts_with("The game folder holds a link that leads out of it"))
        << c.what << ": " << f.LastMessage();
    EXPECT_EQ(SnapshotTree(outside.path()), outsideBefore) << c.what;
    EXPECT_EQ(SnapshotTree(f.game.path()), before) << c.what;
  }
  // A link that stays inside the game folder is no harm.
  const testing::SymbolicLink alias(game.path() / "bg", game.path() / "sprite" / "alias");
  ASSERT_TRUE(alias.made());
  SetPackage(With(FighterTags(), "Install", "Blade , sprite\\alias"));
  ASSERT_EQ(Install(), Outcome::kEnded) << LastMessage();
  EXPECT_EQ(game.Read("bg/blade.sff"), "sprite bytes");
}

// The machine's files, noting in order when the lock is taken and which folders are cleaned.
class NotingCleanUps : public testing::ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  std::vector<std::string> noted;
  std::unique_ptr<FileLock> TryLockFile(const std::string& path) override {
    noted.push_back("lock");
    return Inner().TryLockFile(path);
  }
  void RemoveStaleTemporaries(const std::string& folder) override {
    noted.push_back("clean " + folder);
    Inner().RemoveStaleTemporaries(folder);
  }
};

TEST_F(NewPlayerFaultsTest, EachCommandCleansTheDataFolderOfDeadRunsOnceItHoldsTheLock) {
  const std::string data = "clean " + game.str() + "\\Data";
  // The uninstall finds the install's journal, whose folder is cleaned too.
  const std::vector<std::string> journal = {"clean " + game.str() + "\\Data\\InstalledItems.journal"};
  for (void (*command)(Session&) : {InstallCommand, UninstallCommand}) {
    NotingCleanUps noting(fs);
    Session on = SessionWith(noting);
    Restart();
    ASSERT_EQ(RunCommand(command, on).kind, Outcome::kEnded) << LastMessage();
    std::vector<std::string> expected = {"lock", data};
    if (command == UninstallCommand) {
      // Recovered first under a lock of its own, then locked again for its changes.
      expected.insert(expected.end(), journal.begin(), journal.end());
      expected.insert(expected.end(), {"lock", data});
      expected.insert(expected.end(), journal.begin(), journal.end());
    }
    EXPECT_EQ(noting.noted, expected);
  }
}

TEST_F(NewPlayerFaultsTest, TheCommandLinesRecorderPassesTheChecksOnToTheMachine) {
  testing::TempFolder outside;
  const testing::SymbolicLink link(outside.path(), game.path() / "sprite" / "out");
  ASSERT_TRUE(link.made());
  SetPackage(With(FighterTags(), "Install", "zed.dat , sprite\\out\\zed.dat"));
  for (const ChangeRecorder::Mode mode : {ChangeRecorder::Mode::kApply, ChangeRecorder::Mode::kDryRun}) {
    ChangeRecorder recorder(fs, mode, false);
    Session on = SessionWith(recorder);
    Restart();

    ASSERT_EQ(RunCommand(InstallCommand, on).kind, Outcome::kEnded);
    EXPECT_TRUE(LastMessage().starts_with("The game folder holds a link that leads out of it"))
        << LastMessage();
    EXPECT_TRUE(recorder.Changes().empty());
    EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
  }
}

#if defined(_WIN32)
TEST_F(NewPlayerFaultsTest, ALedgerMarkedHiddenStillCountsForTheInstalledCheck) {
  ASSERT_EQ(Install(), Outcome::kEnded);
  Restart();
  const std::string ledger = (game.path() / "Data" / "InstalledItems.txt").string();
  for (const DWORD attributes : {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM}) {
    ASSERT_TRUE(::SetFileAttributesA(ledger.c_str(), attributes));
    EXPECT_TRUE(IsInstalled(session)) << attributes;
    EXPECT_FALSE(window.installEnabled) << attributes;
    EXPECT_TRUE(window.uninstallEnabled) << attributes;
  }
  ::SetFileAttributesA(ledger.c_str(), FILE_ATTRIBUTE_NORMAL);
}
#endif

}  // namespace
}  // namespace bnx
