// Commands cut short at a chosen call, and the states a power cut leaves, each put back or finished by
// the recovery that the next command runs first: every original byte survives, and nothing of the
// journal is left behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/errors.hpp"
#include "core/game_files/game_lock.hpp"
#include "core/game_files/ledger.hpp"
#include "core/journal/journal.hpp"
#include "core/journal/journal_recovery.hpp"
#include "core/window/startup.hpp"
#include "forwarding_file_system.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::FighterTags;
using testing::InstallerFixture;
using testing::Outcome;

constexpr const char* kOwnZed = "the game's own zed";
constexpr const char* kJournal = "Data/InstalledItems.journal";

// What a kill does to a command: it ends at once, with no handler of the command's run.
struct Killed {};

// Passes everything on, and ends the command as a kill would at the first call `at` picks (its name
// and its path).
class KillingFileSystem : public testing::ForwardingFileSystem {
 public:
  using Picks = std::function<bool(const std::string& call, const std::string& path)>;
  KillingFileSystem(FileSystem& inner, Picks at) : ForwardingFileSystem(inner), at_(std::move(at)) {}

  void CopyFile(const std::string& from, const std::string& to) override {
    Call("copy", to), ForwardingFileSystem::CopyFile(from, to);
  }
  void WriteFile(const std::string& path, std::string_view bytes) override {
    Call("write", path), ForwardingFileSystem::WriteFile(path, bytes);
  }
  void DeleteFile(const std::string& path) override {
    Call("delete", path), ForwardingFileSystem::DeleteFile(path);
  }

 private:
  void Call(const std::string& call, const std::string& path) {
    if (at_(call, path)) throw Killed{};
  }
  Picks at_;
};

// A package that makes a folder with a folder in it, copies files into both and replaces a game file.
void Prepare(InstallerFixture& f) {
  auto tags = FighterTags();
  tags["Install"] = "Zed , sprite\\zed\r\nZed\\more , sprite\\zed\\more\r\nzed.dat , sprite\\zed.dat";
  f.SetPackage(tags);
  f.Package("Zed/a.bmp", "a");
  f.Package("Zed/more/c.bmp", "c");
  f.game.Write("sprite/zed.dat", kOwnZed);
}

// Runs `command` on the fixture until the call that `at` picks; true when it was killed there.
bool RunKilled(InstallerFixture& f, void (*command)(Session&), KillingFileSystem::Picks at) {
  KillingFileSystem killing(f.fs, std::move(at));
  Session session = f.SessionWith(killing);
  try {
    command(session);
  } catch (const Killed&) {
    f.Restart();
    return true;
  } catch (const ProgramEnded&) {
  }
  f.Restart();
  return false;
}

bool EndsWith(const std::string& path, std::string_view end) { return FoldedPath(path).ends_with(end); }

// The item is gone and the game's own file is back, with nothing of the journal left.
void ExpectUninstalled(InstallerFixture& f) {
  EXPECT_FALSE(LedgerHoldsRecord(f.fs, f.game.str(), "Zed"));
  EXPECT_EQ(f.Table().find("zed"), std::string::npos) << f.Table();
  EXPECT_EQ(f.game.Read("sprite/zed.dat"), kOwnZed);
  EXPECT_FALSE(f.game.Has("sprite/zed"));
  EXPECT_FALSE(f.game.Has(kJournal));
}

TEST(InterruptedCommands, AnUninstallKilledBetweenTheTablesWriteAndTheLedgersIsFinished) {
  InstallerFixture f{FighterTags()};
  Prepare(f);
  ASSERT_EQ(f.Install(), Outcome::kEnded);
  f.Restart();
  ASSERT_TRUE(RunKilled(f, UninstallCommand, [](const std::string& call, const std::string& path) {
    return call == "write" && EndsWith(path, "\\data\\installeditems.txt");
  }));
  // The table has lost the entry; the ledger still holds the record.
  ASSERT_EQ(f.Table().find("zed"), std::string::npos);
  ASSERT_TRUE(LedgerHoldsRecord(f.fs, f.game.str(), "Zed"));

  EXPECT_TRUE(RecoverGameFolder(f.fs, f.game.str()).empty());
  ExpectUninstalled(f);
}

TEST(InterruptedCommands, ARestoredFileThatLostItsBytesIsCopiedAgainBeforeItsBackupGoes) {
  InstallerFixture f{FighterTags()};
  Prepare(f);
  ASSERT_EQ(f.Install(), Outcome::kEnded);
  f.Restart();
  // Killed at the first deletion of the trash, after the commit; then the power cut takes the bytes of
  // the file put back.
  ASSERT_TRUE(RunKilled(f, UninstallCommand, [](const std::string& call, const std::string& path) {
    return call == "delete" && FoldedPath(path).find("\\trash\\") != std::string::npos;
  }));
  ASSERT_FALSE(LedgerHoldsRecord(f.fs, f.game.str(), "Zed"));
  for (const std::string cut : {"", "the game"}) {
    f.game.Write("sprite/zed.dat", cut);
    RecoverGameFolder(f.fs, f.game.str());
    if (!f.game.Has(kJournal)) break;
  }
  ExpectUninstalled(f);
}

TEST(InterruptedCommands, FoldersLeftInTheTrashAtAnyDepthAreTidied) {
  InstallerFixture f{FighterTags()};
  Prepare(f);
  ASSERT_EQ(f.Install(), Outcome::kEnded);
  f.Restart();
  // An unlink undone by a power cut: the folder the next uninstall moves there is in the way.
  const std::string key = DigestText(DigestOf("Zed"));
  f.game.Write(std::string(kJournal) + "/trash/" + key + "-d0/more/c.bmp", "c");
  f.game.Write(std::string(kJournal) + "/trash/" + key + "-d0/a.bmp", "a");
  ASSERT_EQ(f.Uninstall(), Outcome::kEnded);
  EXPECT_EQ(f.LastMessage().find("Cannot"), std::string::npos) << f.LastMessage();
  ExpectUninstalled(f);
}

TEST(InterruptedCommands, TheJournalsTemporariesGoOnceTheirWriterIsGone) {
  InstallerFixture f{FighterTags()};
  Prepare(f);
  ASSERT_EQ(f.Install(), Outcome::kEnded);
  f.Restart();
  constexpr long kDeadRun = 999999999;  // no process has so high an id
  const std::string key = DigestText(DigestOf("Zed"));
#if defined(_WIN32)
  const std::string entryTemporary = Win32TemporaryName(key + ".txt", kDeadRun, 0);
  const std::string backupTemporary = Win32TemporaryName(key, kDeadRun, 1);
#else
  const std::string entryTemporary = TemporaryName(key + ".txt", kDeadRun, 0);
  const std::string backupTemporary = TemporaryName(key, kDeadRun, 1);
#endif
  f.game.Write(std::string(kJournal) + "/" + entryTemporary, "half an entry");
  f.game.Write(std::string(kJournal) + "/backups/" + backupTemporary, "half a backup");
  // The installed entry is no unfinished one: the temporaries go all the same.
  EXPECT_TRUE(RecoverGameFolder(f.fs, f.game.str()).empty());
  EXPECT_FALSE(f.game.Has(std::string(kJournal) + "/" + entryTemporary));
  EXPECT_FALSE(f.game.Has(std::string(kJournal) + "/backups/" + backupTemporary));
  ASSERT_EQ(f.Uninstall(), Outcome::kEnded);
  ExpectUninstalled(f);
}

// The item installed, then its record and its table line taken away by an older installer, whose
// uninstall knows nothing of the journal: the entry stays, stale.
void InstallThenDropTheRecordByHand(InstallerFixture& f) {
  Prepare(f);
  const std::string table = f.Table();
  ASSERT_EQ(f.Install(), Outcome::kEnded);
  f.Restart();
  f.game.Write("Data/Data.txt", table);
  f.game.Write("Data/InstalledItems.txt", testing::kHeader);
}

TEST(InterruptedCommands, AReinstallOverAStaleEntryThatFailsPutsTheEarlierEntryBack) {
  InstallerFixture f{FighterTags()};
  InstallThenDropTheRecordByHand(f);
  const std::string entryPath = std::string(kJournal) + "/" + DigestText(DigestOf("Zed")) + ".txt";
  const std::string earlier = f.game.Read(entryPath);
  // The last copy fails: the install is put back, the earlier entry with it.
  struct FailingCopy : testing::ForwardingFileSystem {
    using ForwardingFileSystem::ForwardingFileSystem;
    void CopyFile(const std::string& from, const std::string& to) override {
      if (EndsWith(to, "\\sprite\\zed.dat")) throw RuntimeError("Injected failure writing '" + to + "'");
      ForwardingFileSystem::CopyFile(from, to);
    }
  } failing(f.fs);
  Session session = f.SessionWith(failing);
  ASSERT_EQ(testing::RunCommand(InstallCommand, session).kind, Outcome::kEnded);
  EXPECT_NE(f.LastMessage().find("zed.dat"), std::string::npos) << f.LastMessage();
  ASSERT_TRUE(f.game.Has(entryPath));
  EXPECT_EQ(f.game.Read(entryPath), earlier);
}

TEST(InterruptedCommands, AReinstallKilledWhileItsEntryIsCompletedKeepsTheOriginalsHistory) {
  InstallerFixture f{FighterTags()};
  InstallThenDropTheRecordByHand(f);
  // The reinstall is killed at its entry's last write, after its table and ledger writes.
  bool committed = false;
  ASSERT_TRUE(RunKilled(f, InstallCommand, [&](const std::string& call, const std::string& path) {
    if (call == "write" && EndsWith(path, "\\data\\data.txt")) committed = true;
    return committed && EndsWith(path, ".txt") &&
           FoldedPath(path).find("\\installeditems.journal\\") != std::string::npos;
  }));
  EXPECT_TRUE(RecoverGameFolder(f.fs, f.game.str()).empty());
  // The uninstall still gives back the game's own file, which the earlier install had replaced.
  ASSERT_EQ(f.Uninstall(), Outcome::kEnded);
  ExpectUninstalled(f);
}

TEST(InterruptedCommands, AnUninstallInAFolderWithAnInstallCutShortPutsItBackFirst) {
  InstallerFixture f{FighterTags()};
  Prepare(f);
  const auto before = testing::SnapshotTree(f.game.path());
  ASSERT_TRUE(RunKilled(f, InstallCommand, [](const std::string& call, const std::string& path) {
    return call == "write" && EndsWith(path, "\\data\\installeditems.txt");
  }));
  // The folder was typed, not remembered: no start has recovered it.
  ASSERT_EQ(f.Uninstall(), Outcome::kEnded);
  EXPECT_NE(f.LastMessage().find("is not installed"), std::string::npos) << f.LastMessage();
  auto after = testing::SnapshotTree(f.game.path());
  after.erase("Data/InstalledItems.lock");
  EXPECT_EQ(after, before);
}

TEST(InterruptedCommands, TheStartLeavesAFolderWhoseLockIsHeldAsItIs) {
  InstallerFixture f{FighterTags()};
  Prepare(f);
  ASSERT_TRUE(RunKilled(f, InstallCommand, [](const std::string& call, const std::string& path) {
    return call == "write" && EndsWith(path, "\\data\\installeditems.txt");
  }));
  ASSERT_TRUE(HasUnfinishedEntry(f.fs, f.game.str()));
  auto tree = [&] {
    auto files = testing::SnapshotTree(f.game.path());
    files.erase("Data/InstalledItems.lock");
    return files;
  };
  const auto cutShort = tree();
  f.settings.Set("bnxItemsInstaller", "bnxpath", "1", f.game.str());
  {
    // Another installer at work: its install is not this start's to put back.
    const std::unique_ptr<FileLock> held = f.fs.TryLockFile(LockPath(f.game.str()));
    ASSERT_NE(held, nullptr);
    RunStartup(f.session, f.temp.str() + "\\Installer");
    EXPECT_EQ(tree(), cutShort);
  }
  f.Restart();
  RunStartup(f.session, f.temp.str() + "\\Installer");
  EXPECT_FALSE(HasUnfinishedEntry(f.fs, f.game.str()));
  EXPECT_EQ(f.game.Read("sprite/zed.dat"), kOwnZed);
}

}  // namespace
}  // namespace bnx
