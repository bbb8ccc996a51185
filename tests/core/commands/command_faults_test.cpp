#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "core/journal/journal_recovery.hpp"
#include "forwarding_file_system.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::FighterTags;
using testing::InstallerFixture;
using testing::kHeader;
using testing::Outcome;
using testing::RunCommand;
using testing::SnapshotTree;

constexpr std::string_view kJournalFolder = "Data/InstalledItems.journal";

// Passes everything to a real file system but fails one chosen write (a folder made or removed, a file
// copied, written, moved or deleted) with a run-time error, before anything of it is done.
class FailingFileSystem : public testing::ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;

  int failAt = 0;  // counted from 1; 0 fails none
  int writes = 0;

  void CreateFolder(const std::string& path) override {
    Count(path);
    ForwardingFileSystem::CreateFolder(path);
  }
  void CopyFile(const std::string& from, const std::string& to) override {
    Count(to);
    ForwardingFileSystem::CopyFile(from, to);
  }
  void WriteFile(const std::string& path, std::string_view bytes) override {
    Count(path);
    ForwardingFileSystem::WriteFile(path, bytes);
  }
  void DeleteFile(const std::string& path) override {
    Count(path);
    ForwardingFileSystem::DeleteFile(path);
  }
  bool RemoveFolder(const std::string& path) override {
    Count(path);
    return ForwardingFileSystem::RemoveFolder(path);
  }
  void MoveFile(const std::string& from, const std::string& to) override {
    Count(to);
    ForwardingFileSystem::MoveFile(from, to);
  }
  void MoveFolder(const std::string& from, const std::string& to) override {
    Count(to);
    ForwardingFileSystem::MoveFolder(from, to);
  }

 private:
  void Count(const std::string& path) {
    if (++writes == failAt) throw RuntimeError("Injected failure writing '" + path + "'");
  }
};

// The table and the ledger (none when absent) of a game folder.
struct State {
  std::string table;
  std::optional<std::string> ledger;
  bool operator==(const State&) const = default;
};

State StateOf(const InstallerFixture& f) {
  return {f.Table(), f.HasLedger() ? std::optional<std::string>(f.Ledger()) : std::nullopt};
}

// Every file of the game folder with its bytes, without the lock file, which stays once made; without
// the journal too, when `journal` is false.
std::map<std::string, std::string> TreeOf(const InstallerFixture& f, bool journal = true) {
  auto tree = SnapshotTree(f.game.path());
  tree.erase("Data/InstalledItems.lock");
  if (!journal)
    std::erase_if(tree, [](const auto& file) { return file.first.rfind(kJournalFolder, 0) == 0; });
  return tree;
}

// A package whose script makes a folder, copies two files into it and replaces one file beside it.
void Prepare(InstallerFixture& f, bool withLedger) {
  auto tags = FighterTags();
  tags["Install"] = "Zed , sprite\\zed\r\nzed.dat , sprite\\zed.dat";
  f.SetPackage(tags);
  f.Package("Zed/a.bmp", "a");
  f.Package("Zed/b.bmp", "b");
  f.game.Write("sprite/zed.dat", "the game's own zed");
  if (withLedger)
    f.game.Write("Data/InstalledItems.txt", std::string(kHeader) + "<-------------->\r\nOld\r\n9\r\n\r\n");
}

// Runs `command` on the fixture's folders with write `failAt` failing (0: none); counts the writes tried.
Outcome RunFailing(InstallerFixture& f, void (*command)(Session&), int failAt, int* writes = nullptr) {
  FailingFileSystem failing(f.fs);
  failing.failAt = failAt;
  Session session = f.SessionWith(failing);
  const Outcome outcome = RunCommand(command, session).kind;
  if (writes != nullptr) *writes = failing.writes;
  return outcome;
}

// After a failed command, the game folder outside the journal is as before or as done, the table never
// holds the entry without the ledger's record, and once the journal is recovered (as the next start
// does) the whole folder, journal included, is as before or as done.
void ExpectBeforeOrDone(InstallerFixture& f, const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& done, const State& doneState, int failAt) {
  const auto outside = TreeOf(f, false);
  auto outsideOf = [](std::map<std::string, std::string> tree) {
    std::erase_if(tree, [](const auto& file) { return file.first.rfind(kJournalFolder, 0) == 0; });
    return tree;
  };
  EXPECT_TRUE(outside == outsideOf(before) || outside == outsideOf(done)) << failAt;
  const State now = StateOf(f);
  if (now.table == doneState.table) {
    EXPECT_EQ(now.ledger, doneState.ledger) << failAt;
  }

  RecoverGameFolder(f.fs, f.game.str());
  const auto recovered = TreeOf(f);
  EXPECT_TRUE(recovered == before || recovered == done) << failAt;
}

TEST(CommandFaults, AnInstallFailingAtAnyWriteLeavesTheFolderAsBeforeOrFullyInstalled) {
  for (bool withLedger : {false, true}) {
    InstallerFixture clean{FighterTags()};
    Prepare(clean, withLedger);
    const auto before = TreeOf(clean);
    int writes = 0;
    ASSERT_EQ(RunFailing(clean, InstallCommand, 0, &writes), Outcome::kEnded);
    const auto done = TreeOf(clean);
    const State doneState = StateOf(clean);
    ASSERT_NE(done, before);
    // Besides a folder, three copies, the ledger and the table: the journal and the backup.
    ASSERT_GT(writes, 6);

    for (int failAt = 1; failAt <= writes; ++failAt) {
      InstallerFixture f{FighterTags()};
      Prepare(f, withLedger);
      // A failed copy is the copy script's own report; any other failed write is a run-time error.
      EXPECT_NE(RunFailing(f, InstallCommand, failAt), Outcome::kReturned) << failAt;
      ExpectBeforeOrDone(f, before, done, doneState, failAt);
    }
  }
}

TEST(CommandFaults, AFailedInstallIsReportedWithTheFolderAlreadyPutBack) {
  for (const int fromLast : {1, 3}) {  // the table's write (a run-time error), the last copy (the report)
    InstallerFixture probe{FighterTags()};
    Prepare(probe, true);
    int writes = 0;
    ASSERT_EQ(RunFailing(probe, InstallCommand, 0, &writes), Outcome::kEnded);

    InstallerFixture f{FighterTags()};
    Prepare(f, true);
    const auto before = TreeOf(f, false);
    std::optional<bool> putBackWhenShown;
    f.window.onMessage = [&] { putBackWhenShown = TreeOf(f, false) == before; };
    const Outcome outcome = RunFailing(f, InstallCommand, writes - fromLast);
    if (outcome == Outcome::kFailed) putBackWhenShown = TreeOf(f, false) == before;
    EXPECT_EQ(putBackWhenShown, true) << fromLast;
  }
}

TEST(CommandFaults, AnUninstallFailingAtAnyWriteLeavesTheFolderAsBeforeOrFullyUninstalled) {
  auto installed = [](InstallerFixture& f) {
    Prepare(f, true);
    ASSERT_EQ(f.Install(), Outcome::kEnded);
    f.Restart();
  };
  InstallerFixture clean{FighterTags()};
  installed(clean);
  const auto before = TreeOf(clean);
  int writes = 0;
  ASSERT_EQ(RunFailing(clean, UninstallCommand, 0, &writes), Outcome::kEnded);
  const auto done = TreeOf(clean);
  const State doneState = StateOf(clean);
  // The game's own file is back, the copies and their folder are gone.
  EXPECT_EQ(clean.game.Read("sprite/zed.dat"), "the game's own zed");
  EXPECT_FALSE(clean.game.Has("sprite/zed"));
  ASSERT_GT(writes, 2);  // besides the table and the ledger: the journal, the files

  for (int failAt = 1; failAt <= writes; ++failAt) {
    InstallerFixture f{FighterTags()};
    installed(f);
    EXPECT_NE(RunFailing(f, UninstallCommand, failAt), Outcome::kReturned) << failAt;
    ExpectBeforeOrDone(f, before, done, doneState, failAt);
  }
}

}  // namespace
}  // namespace bnx
