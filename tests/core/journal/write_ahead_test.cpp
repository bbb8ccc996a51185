// The write-ahead rule, checked call by call: nothing that protects a byte is deleted, no game file is
// overwritten and no commit point (the table's or the ledger's write) is reached while a copy, a backup
// or a change of a folder's names is not yet durable. Each command runs on the real file system through
// a double that tracks what a power cut could still undo.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/commands/change_recorder.hpp"
#include "core/game_files/ledger.hpp"
#include "core/journal/journal.hpp"
#include "core/journal/journal_recovery.hpp"
#include "forwarding_file_system.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::FighterTags;
using testing::InstallerFixture;
using testing::Outcome;

std::string ParentOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

// Tracks the bytes written in place and the folders whose names changed since their last flush, and
// notes each call that the rule forbids while any of them is pending.
class WriteAheadChecker : public testing::ForwardingFileSystem {
 public:
  WriteAheadChecker(FileSystem& inner, std::string gameFolder)
      : ForwardingFileSystem(inner), journal_(FoldedPath(JournalFolder(gameFolder))) {}

  std::vector<std::string> violations;

  void CreateFolder(const std::string& path) override {
    ForwardingFileSystem::CreateFolder(path);
    names_.insert(FoldedPath(ParentOf(path)));
  }
  void CopyFile(const std::string& from, const std::string& to) override {
    const bool existed = Inner().IsFileEvenHidden(to);
    // A game file overwritten before the backups are durable could be lost with its backup.
    if (existed && !InJournal(to)) Check("overwrite", to, true);
    ForwardingFileSystem::CopyFile(from, to);
    data_.insert(FoldedPath(to));
    if (!existed) names_.insert(FoldedPath(ParentOf(to)));
  }
  void WriteFile(const std::string& path, std::string_view bytes) override {
    // A whole-file write is durable with its name; the table's and the ledger's are commit points.
    const std::string folded = FoldedPath(path);
    if (folded.ends_with("\\data\\data.txt") || folded.ends_with("\\data\\installeditems.txt"))
      Check("commit", path, false);
    // A journal entry rewritten says what the folder holds now: it must hold it durably.
    if (InJournal(path) && folded.ends_with(".txt")) Check("record", path, false);
    ForwardingFileSystem::WriteFile(path, bytes);
    data_.erase(folded);
  }
  void DeleteFile(const std::string& path) override {
    if (InJournal(path)) Check("delete", path, false);
    ForwardingFileSystem::DeleteFile(path);
    // What the journal deletes may come back after a power cut, to be deleted again: no rule waits for it.
    if (!InJournal(path)) names_.insert(FoldedPath(ParentOf(path)));
  }
  bool RemoveFolder(const std::string& path) override {
    const bool removed = ForwardingFileSystem::RemoveFolder(path);
    if (removed && !InJournal(path)) names_.insert(FoldedPath(ParentOf(path)));
    return removed;
  }
  void MoveFile(const std::string& from, const std::string& to) override {
    // The earlier entry moved back into its place records the folder as it is now, as a write would.
    if (InJournal(to) && FoldedPath(to).ends_with(".txt")) Check("record", to, false);
    ForwardingFileSystem::MoveFile(from, to);
    Moved(from, to);
  }
  void MoveFolder(const std::string& from, const std::string& to) override {
    ForwardingFileSystem::MoveFolder(from, to);
    Moved(from, to);
  }
  void FlushFolder(const std::string& path) override {
    ForwardingFileSystem::FlushFolder(path);
    names_.erase(FoldedPath(path));
  }
  void FlushFiles(const std::vector<std::string>& paths) override {
    ForwardingFileSystem::FlushFiles(paths);
    for (const std::string& path : paths) {
      data_.erase(FoldedPath(path));
      names_.erase(FoldedPath(path));
    }
  }

 private:
  bool InJournal(const std::string& path) const { return FoldedPath(path).starts_with(journal_ + "\\"); }
  void Moved(const std::string& from, const std::string& to) {
    names_.insert(FoldedPath(ParentOf(from)));
    names_.insert(FoldedPath(ParentOf(to)));
    // The bytes go with their name: what was pending at the old name is pending at the new one.
    for (auto pending = data_.begin(); pending != data_.end();) {
      const std::string old = FoldedPath(from);
      if (*pending == old || pending->starts_with(old + "\\")) {
        data_.insert(FoldedPath(to) + pending->substr(old.size()));
        pending = data_.erase(pending);
      } else {
        ++pending;
      }
    }
  }
  // `journalOnly`: only what lies in the journal counts (the backups), not the copies an install makes.
  void Check(const std::string& what, const std::string& path, bool journalOnly) {
    for (const std::set<std::string>* pending : {&data_, &names_}) {
      for (const std::string& p : *pending) {
        if (journalOnly && !p.starts_with(journal_)) continue;
        violations.push_back(what + " " + path + " before the flush of " + p);
      }
    }
  }

  std::string journal_;
  std::set<std::string> data_;   // files whose bytes a power cut could still lose
  std::set<std::string> names_;  // folders whose names a power cut could still undo
};

// A package that makes a folder and a folder in it, copies files into both and replaces one game file.
void Prepare(InstallerFixture& f) {
  auto tags = FighterTags();
  tags["Install"] = "Zed , sprite\\zed\r\nZed\\more , sprite\\zed\\more\r\nzed.dat , sprite\\zed.dat";
  f.SetPackage(tags);
  f.Package("Zed/a.bmp", "a");
  f.Package("Zed/b.bmp", "b");
  f.Package("Zed/more/c.bmp", "c");
  f.game.Write("sprite/zed.dat", "the game's own zed");
}

// Runs `command` on the fixture through the checker, directly or through the command line's recorder.
std::vector<std::string> Violations(InstallerFixture& f, void (*command)(Session&), bool throughRecorder) {
  WriteAheadChecker checker(f.fs, f.game.str());
  ChangeRecorder recorder(checker, ChangeRecorder::Mode::kApply, false);
  FileSystem& fs = throughRecorder ? static_cast<FileSystem&>(recorder) : checker;
  Session session = f.SessionWith(fs);
  EXPECT_EQ(testing::RunCommand(command, session).kind, Outcome::kEnded) << f.LastMessage();
  f.Restart();
  return checker.violations;
}

// What a kill leaves: the command ends at the call `at` picks, with no handler of its own run.
struct Killed {};
class KillingFileSystem : public testing::ForwardingFileSystem {
 public:
  KillingFileSystem(FileSystem& inner, std::function<bool(const std::string&)> at)
      : ForwardingFileSystem(inner), at_(std::move(at)) {}
  void WriteFile(const std::string& path, std::string_view bytes) override {
    if (at_(path)) throw Killed{};
    ForwardingFileSystem::WriteFile(path, bytes);
  }
  void DeleteFile(const std::string& path) override {
    if (at_(path)) throw Killed{};
    ForwardingFileSystem::DeleteFile(path);
  }

 private:
  std::function<bool(const std::string&)> at_;
};

void RunKilled(InstallerFixture& f, void (*command)(Session&), std::function<bool(const std::string&)> at) {
  KillingFileSystem killing(f.fs, std::move(at));
  Session session = f.SessionWith(killing);
  EXPECT_THROW(command(session), Killed);
  f.Restart();
}

TEST(WriteAhead, RecoveryFlushesWhatItPutsBackBeforeItLetsTheCopiesThatProtectItGo) {
  const auto endsWith = [](std::string end) {
    return [end](const std::string& path) { return FoldedPath(path).ends_with(end); };
  };
  struct Case {
    const char* what;
    bool installFirst;  // the item installed before the command that is cut short
    void (*command)(Session&);
    std::function<bool(const std::string&)> killAt;
    const char* zedAfter;  // the replaced game file once recovered
  } cases[] = {
      {"an install put back", false, InstallCommand, endsWith("\\data\\installeditems.txt"),
       "the game's own zed"},
      {"an uninstall put back", true, UninstallCommand, endsWith("\\data\\data.txt"), "zed bytes"},
      {"an uninstall finished", true, UninstallCommand,
       [](const std::string& path) { return FoldedPath(path).find("\\trash\\") != std::string::npos; },
       "the game's own zed"},
  };
  for (const Case& c : cases) {
    InstallerFixture f{FighterTags()};
    Prepare(f);
    if (c.installFirst) {
      ASSERT_EQ(f.Install(), Outcome::kEnded);
      f.Restart();
    }
    RunKilled(f, c.command, c.killAt);
    // A power cut took the bytes of the file put back (or never let them reach the disk).
    if (c.installFirst && !LedgerHoldsRecord(f.fs, f.game.str(), "Zed")) f.game.Write("sprite/zed.dat", "");
    WriteAheadChecker checker(f.fs, f.game.str());
    EXPECT_TRUE(RecoverGameFolder(checker, f.game.str()).empty()) << c.what;
    EXPECT_EQ(checker.violations, std::vector<std::string>{}) << c.what;
    EXPECT_FALSE(HasUnfinishedEntry(f.fs, f.game.str())) << c.what;
    EXPECT_EQ(f.game.Read("sprite/zed.dat"), c.zedAfter) << c.what;
  }
}

TEST(WriteAhead, InstallAndUninstallFlushWhatTheyCommitBeforeTheCommit) {
  for (const bool throughRecorder : {false, true}) {
    InstallerFixture f{FighterTags()};
    Prepare(f);
    EXPECT_EQ(Violations(f, InstallCommand, throughRecorder), std::vector<std::string>{}) << throughRecorder;
    EXPECT_EQ(f.game.Read("sprite/zed.dat"), "zed bytes");
    EXPECT_EQ(Violations(f, UninstallCommand, throughRecorder), std::vector<std::string>{})
        << throughRecorder;
    EXPECT_EQ(f.game.Read("sprite/zed.dat"), "the game's own zed");
    EXPECT_FALSE(f.game.Has("sprite/zed"));
  }
}

}  // namespace
}  // namespace bnx
