// A real install (as the command line runs it) and a real uninstall (as the window runs it) of a package
// of 31 files are recorded call by call through the file-system seam; every state that a kill or a power cut
// after any call may leave (tests/support/ crash_model.hpp) is written out and recovered as the next command
// recovers it. Each must come back as the folder before the command or after it, byte for byte, journal
// included: table and ledger whole, every original byte there, no temporary file; and the next install and
// uninstall must work.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <tuple>
#include <unordered_map>

#include "core/commands/change_recorder.hpp"
#include "core/game_files/game_lock.hpp"
#include "core/game_files/ledger.hpp"
#include "core/journal/journal_recovery.hpp"
#include "crash_model.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::CrashTree;
using testing::FighterTags;
using testing::InstallerFixture;
using testing::Outcome;
using Tree = std::map<std::string, std::string>;

constexpr long kDeadRun = 999999999;  // no process has so high an id
std::string DeadTemporary(const std::string& name) { return TemporaryName(name, kDeadRun, 0); }

Tree WithoutLock(Tree tree) {
  tree.erase("Data/InstalledItems.lock");
  return tree;
}

CrashTree TreeOf(const testing::Folder& game) {
  CrashTree tree = CrashTree::Of(game.path());
  tree.nodes.erase("data/installeditems.lock");
  return tree;
}

// A game folder with a ledger that records an older item and two files of the game's own, and the
// package of a fighter of 31 files in sub-folders that replaces both.
struct Scenario : InstallerFixture {
  std::unique_ptr<InstallerFixture> run;
  Scenario() : InstallerFixture(FighterTags()) {
    game.Write("sprite/own.dat", "the game's own sprite");
    game.Write("bg/b.bmp", "the game's own background");
    game.Write("Data/InstalledItems.txt",
               std::string(testing::kHeader) + "<-------------->\r\nOld\r\n9 old\r\n");
    testing::Tags tags = FighterTags();
    tags["Install"] =
        "pics , sprite\\pics\r\npics\\more , sprite\\pics\\more\r\nback , bg\r\nzed.dat , sprite\\own.dat";
    run = std::make_unique<InstallerFixture>(*this, "pack", tags);
    for (int i = 0; i < 21; ++i)
      run->Package("pics/p" + std::to_string(i) + ".bmp", std::string(40 + i, 'p'));
    for (int i = 0; i < 7; ++i)
      run->Package("pics/more/m" + std::to_string(i) + ".bmp", "more " + std::to_string(i));
    run->Package("back/b.bmp", "the item's background");
    run->Package("back/c.bmp", "the item's other background");
    run->Package("zed.dat", "the item's sprite");
  }

  // Runs `command` on the game folder, recording what it does there; `asTheCommandLine`: through the
  // command line's change recorder, which must pass every durable copy and flush on.
  std::vector<testing::CrashOp> Record(void (*command)(Session&), bool asTheCommandLine) {
    testing::CrashRecorder recorder(run->fs, game.str());
    ChangeRecorder changes(recorder, ChangeRecorder::Mode::kApply, true);
    Session recorded = run->SessionWith(asTheCommandLine ? static_cast<FileSystem&>(changes) : recorder);
    EXPECT_EQ(testing::RunCommand(command, recorded).kind, Outcome::kEnded);
    EXPECT_NE(run->window.messages.back().style, kMsgCritical) << run->LastMessage();
    run->Restart();
    return recorder.ops;
  }
};

// What went wrong after the recovery of one state; empty when nothing did.
std::string Fault(const Tree& recovered, const Tree& before, const Tree& after, const Tree& original) {
  if (recovered == before || recovered == after) return {};
  for (const auto& [path, bytes] : recovered) {
    if (path.find(".bnx-") != std::string::npos) return "a temporary file is left: " + path;
  }
  // The bytes of the game's own files, at their place or in the journal's backups.
  for (const auto& [path, bytes] : original) {
    if (path.ends_with("/") || path.starts_with("Data/")) continue;
    bool kept = false;
    for (const auto& [where, held] : recovered) kept = kept || (held == bytes && !where.ends_with("/"));
    if (!kept) return "the original bytes of " + path + " are lost";
  }
  for (const auto& [path, bytes] : recovered) {
    const auto was = before.find(path);
    const auto done = after.find(path);
    if ((was == before.end() || was->second != bytes) && (done == after.end() || done->second != bytes))
      return path + " is neither as before nor as after";
  }
  for (const auto& [path, bytes] : before) {
    if (!recovered.count(path) && !after.count(path)) return path + " is missing";
  }
  return "a file of the finished command is missing";
}

// Recovers the folder as a command recovers it first: under its lock, which also clears the Data folder.
void RecoverAsACommand(FileSystem& fs, const std::string& folder) {
  testing::RecordingWindow window;
  testing::MemorySettings settings;
  Session session{window, fs, settings, {}, {}, {}};
  const auto lock = LockGameFolder(session, folder);
  RecoverGameFolder(fs, folder);
}

// Each state, recovered, must be the folder before the command or after it, and let the next install and
// uninstall work; at most a few faults are told in full.
void ExpectEveryStateRecovers(Scenario& s, const std::vector<CrashTree>& states, const CrashTree& before,
                              const CrashTree& after, const Tree& original) {
  const testing::TempFolder scratch;
  const std::filesystem::path folder = scratch.path() / "game";
  const Tree beforeTree = before.Snapshot(), afterTree = after.Snapshot();
  std::unordered_map<std::string, std::string> checkedNext;  // a recovered tree's digest -> its fault
  std::size_t wrong = 0, told = 0;
  for (const CrashTree& state : states) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    state.Materialise(folder);
    testing::RecordingWindow window;
    window.path = folder.string();
    window.name = "Zed";
    testing::MemorySettings settings;
    testing::NativeFileSystem fs;
    Session session{window, fs, settings, {}, s.run->session.filesPath, s.run->session.configPath};
    RecoverAsACommand(fs, folder.string());
    const Tree recovered = WithoutLock(testing::SnapshotTree(folder));
    std::string fault = Fault(recovered, beforeTree, afterTree, original);
    if (fault.empty()) {
      // The next install and uninstall (or uninstall and install) both work, once for each tree.
      std::string key;
      for (const auto& [path, bytes] : recovered) key += path + "\n" + DigestText(DigestOf(bytes)) + "\n";
      auto known = checkedNext.find(key);
      if (known == checkedNext.end()) {
        const bool installed = LedgerHoldsRecord(fs, folder.string(), "Zed");
        for (auto command : installed ? std::vector{UninstallCommand, InstallCommand}
                                      : std::vector{InstallCommand, UninstallCommand}) {
          window.messages.clear();
          window.ended = false;
          if (testing::RunCommand(command, session).kind != Outcome::kEnded || window.messages.empty() ||
              window.messages.back().style == kMsgCritical) {
            fault = "the next command fails: " + testing::LastMessageOf(window);
            break;
          }
        }
        known = checkedNext.emplace(key, fault).first;
      }
      fault = known->second;
    }
    if (fault.empty()) continue;
    ++wrong;
    if (++told <= 8) ADD_FAILURE() << state.how << ": " << fault;
  }
  EXPECT_EQ(wrong, 0u) << "of " << states.size() << " states";
}

TEST(CrashStates, EveryStateAKillOrAPowerCutLeavesOfAnInstallAndAnUninstallIsRecovered) {
  Scenario s;
  const CrashTree original = TreeOf(s.game);
  const std::vector<testing::CrashOp> install = s.Record(InstallCommand, true);
  const CrashTree installed = TreeOf(s.game);
  const std::vector<testing::CrashOp> uninstall = s.Record(UninstallCommand, false);
  const CrashTree uninstalled = TreeOf(s.game);
  ASSERT_GT(install.size(), 31u);
  ASSERT_EQ(s.game.Read("sprite/own.dat"), "the game's own sprite");

  const auto installStates = testing::CrashStates(original, install, DeadTemporary);
  const auto uninstallStates = testing::CrashStates(installed, uninstall, DeadTemporary);
  ExpectEveryStateRecovers(s, installStates, original, installed, original.Snapshot());
  ExpectEveryStateRecovers(s, uninstallStates, installed, uninstalled, original.Snapshot());
  std::cout << "install: " << install.size() << " calls, " << installStates.size()
            << " states; uninstall: " << uninstall.size() << " calls, " << uninstallStates.size()
            << " states\n";

  // The recovery itself cut short, at any of its calls, of a command killed around its commit: the
  // recovery of that is recovered again.
  std::size_t recoveries = 0, recoveryStates = 0;
  for (const auto& [ops, before, after] :
       {std::tuple{&install, &original, &installed}, std::tuple{&uninstall, &installed, &uninstalled}}) {
    for (std::size_t call = 0; call < ops->size(); ++call) {
      const testing::CrashOp& op = (*ops)[call];
      const bool commit = op.kind == testing::CrashOp::Kind::kWriteWhole &&
                          (op.path == "Data/Data.txt" || op.path == "Data/InstalledItems.txt");
      if (!commit) continue;
      for (const std::size_t done : {call, call + 1}) {
        const CrashTree cut = testing::AfterCalls(*before, *ops, done);
        const testing::TempFolder scratch;
        cut.Materialise(scratch.path());
        testing::CrashRecorder recorder(s.fs, scratch.str());
        RecoverAsACommand(recorder, scratch.str());
        const auto states = testing::CrashStates(cut, recorder.ops, DeadTemporary);
        ExpectEveryStateRecovers(s, states, *before, *after, original.Snapshot());
        ++recoveries;
        recoveryStates += states.size();
      }
    }
  }
  EXPECT_EQ(recoveries, 8u);  // before and after each of the table's and the ledger's writes, twice
  std::cout << "recoveries cut short: " << recoveries << ", " << recoveryStates << " states\n";
}

}  // namespace
}  // namespace bnx
#endif
