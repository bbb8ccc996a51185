#include <gtest/gtest.h>

#include <optional>

#include "forwarding_file_system.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::FighterTags;
using testing::InstallerFixture;
using testing::kHeader;
using testing::Outcome;
using testing::RunCommand;

// Passes everything to a real file system but fails one chosen write (a folder made, a file copied or
// written) with a run-time error, before anything of it is done.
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

// A package whose script makes a folder, copies two files into it and one file beside it.
void Prepare(InstallerFixture& f, bool withLedger) {
  auto tags = FighterTags();
  tags["Install"] = "Zed , sprite\\zed\r\nzed.dat , sprite\\zed.dat";
  f.SetPackage(tags);
  f.Package("Zed/a.bmp", "a");
  f.Package("Zed/b.bmp", "b");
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

TEST(CommandFaults, AnInstallFailingAtAnyWriteLeavesTableAndLedgerBeforeOrDoneAndCovered) {
  for (bool withLedger : {false, true}) {
    InstallerFixture clean{FighterTags()};
    Prepare(clean, withLedger);
    const State before = StateOf(clean);
    int writes = 0;
    ASSERT_EQ(RunFailing(clean, InstallCommand, 0, &writes), Outcome::kEnded);
    const State done = StateOf(clean);
    ASSERT_NE(done, before);
    ASSERT_EQ(writes, 6);  // a folder, three copies, the ledger, the table

    for (int failAt = 1; failAt <= writes; ++failAt) {
      InstallerFixture f{FighterTags()};
      Prepare(f, withLedger);
      // A failed copy is the copy script's own report; any other failed write is a run-time error.
      EXPECT_NE(RunFailing(f, InstallCommand, failAt), Outcome::kReturned) << failAt;

      const State now = StateOf(f);
      EXPECT_TRUE(now.table == before.table || now.table == done.table) << failAt;
      EXPECT_TRUE(now.ledger == before.ledger || now.ledger == done.ledger) << failAt;
      // The table never holds the entry without the ledger holding its record.
      if (now.table == done.table) {
        EXPECT_EQ(now.ledger, done.ledger) << failAt;
      }
      if (failAt == writes && withLedger) {
        EXPECT_EQ(now, before) << "the ledger gets its old bytes back when the table cannot be written";
      }
      if (failAt == writes && !withLedger) {
        EXPECT_EQ(now, (State{before.table, done.ledger})) << "the ledger is written before the table";
        // The record without its lines in the table is cleared by an uninstall, harming nothing.
        f.Restart();
        ASSERT_EQ(f.Uninstall(), Outcome::kEnded);
        EXPECT_EQ(StateOf(f), (State{before.table + "\r\n", std::string(kHeader) + "\r\n"}));
      }
    }
  }
}

TEST(CommandFaults, AnUninstallFailingAtAnyWriteNeverLeavesEntryLinesWithoutTheirRecord) {
  auto installed = [](InstallerFixture& f) {
    Prepare(f, true);
    ASSERT_EQ(f.Install(), Outcome::kEnded);
    f.Restart();
  };
  InstallerFixture clean{FighterTags()};
  installed(clean);
  const State before = StateOf(clean);
  int writes = 0;
  ASSERT_EQ(RunFailing(clean, UninstallCommand, 0, &writes), Outcome::kEnded);
  const State done = StateOf(clean);
  ASSERT_EQ(writes, 2);  // the table, the ledger

  for (int failAt = 1; failAt <= writes; ++failAt) {
    InstallerFixture f{FighterTags()};
    installed(f);
    EXPECT_EQ(RunFailing(f, UninstallCommand, failAt), Outcome::kFailed) << failAt;

    const State now = StateOf(f);
    EXPECT_TRUE(now.table == before.table || now.table == done.table) << failAt;
    EXPECT_TRUE(now.ledger == before.ledger || now.ledger == done.ledger) << failAt;
    if (now.table == before.table) {
      EXPECT_EQ(now.ledger, before.ledger) << failAt;
    }
  }
}

}  // namespace
}  // namespace bnx
