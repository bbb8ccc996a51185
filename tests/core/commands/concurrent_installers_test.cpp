// Two installers started by a player on one game folder, clicked at the same moment: each holds the
// folder's lock across its read, computation and write of the table and the ledger, so neither loses
// the other's entry or record.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/game_files/game_lock.hpp"
#include "core/game_files/ledger.hpp"
#include "installer_fixture.hpp"
#include "reference_text.hpp"

namespace bnx {
namespace {

using namespace std::chrono_literals;
using testing::FighterTags;
using testing::InstallerFixture;
using testing::Outcome;
using testing::Tags;

Tags ItemTags(const std::string& name) {
  Tags tags = FighterTags();
  tags["Name"] = name;
  tags["Install"] = name + ".dat , sprite\\" + name + ".dat";
  tags["Data"] = "<id> " + name + "\r\n  sprite\\" + name + ".dat";
  return tags;
}

// Two installers of two items on one game folder.
struct Pair {
  InstallerFixture first{ItemTags("alpha")};
  InstallerFixture second{first, "second", ItemTags("beta")};
  Pair() {
    first.Package("alpha.dat", "a");
    second.Package("beta.dat", "b");
  }
};

// Holds threads until all have arrived, then lets them go together. (Not std::latch: with the mingw-w64
// runtime a waiter of std::latch can miss its wake-up and wait for ever.)
class StartGate {
 public:
  explicit StartGate(int count) : waiting_(count) {}
  void arrive_and_wait() {
    std::unique_lock lock(mutex_);
    if (--waiting_ == 0) {
      open_.notify_all();
    } else {
      open_.wait(lock, [this] { return waiting_ == 0; });
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable open_;
  int waiting_;
};

// Runs the two commands on two threads, released together; returns their outcomes.
std::pair<Outcome, Outcome> AtOnce(InstallerFixture& a, void (*commandA)(Session&), InstallerFixture& b,
                                   void (*commandB)(Session&)) {
  StartGate start(2);
  Outcome outcomeA{}, outcomeB{};
  std::thread threadA([&] {
    start.arrive_and_wait();
    outcomeA = testing::RunCommand(commandA, a.session).kind;
  });
  std::thread threadB([&] {
    start.arrive_and_wait();
    outcomeB = testing::RunCommand(commandB, b.session).kind;
  });
  threadA.join();
  threadB.join();
  return {outcomeA, outcomeB};
}

// The table lines that name the item, as "<id> <name>".
std::vector<std::string> EntriesOf(const std::string& table, const std::string& name) {
  std::vector<std::string> found;
  for (const auto& line : reference::SplitLines(table)) {
    if (line.size() > name.size() &&
        line.compare(line.size() - name.size() - 1, std::string::npos, " " + name) == 0) {
      found.push_back(line);
    }
  }
  return found;
}

bool Recorded(const std::string& ledger, const std::string& name) {
  return FindRecord(SplitParts(ledger), name) != 0;
}

TEST(TwoInstallersAtOnce, BothEntriesAndBothRecordsAreThereEveryTime) {
  for (int round = 0; round < 60; ++round) {
    Pair pair;
    const auto [a, b] = AtOnce(pair.first, InstallCommand, pair.second, InstallCommand);
    ASSERT_EQ(a, Outcome::kEnded) << round;
    ASSERT_EQ(b, Outcome::kEnded) << round;
    EXPECT_EQ(pair.first.LastMessage(), "The fighter 'alpha' was successfully installed!") << round;
    EXPECT_EQ(pair.second.LastMessage(), "The fighter 'beta' was successfully installed!") << round;

    const std::string table = pair.first.Table();
    const std::string ledger = pair.first.Ledger();
    const auto alpha = EntriesOf(table, "alpha");
    const auto beta = EntriesOf(table, "beta");
    ASSERT_EQ(alpha.size(), 1u) << round << "\n" << table;
    ASSERT_EQ(beta.size(), 1u) << round << "\n" << table;
    // Ids 1 and 2 belong to the game; the two items get 3 and 4, one each.
    EXPECT_NE(alpha[0].substr(0, 2), beta[0].substr(0, 2)) << round;
    EXPECT_TRUE(Recorded(ledger, "alpha")) << round << "\n" << ledger;
    EXPECT_TRUE(Recorded(ledger, "beta")) << round << "\n" << ledger;
    EXPECT_NE(ledger.find("\r\n" + alpha[0] + "\r\n"), std::string::npos) << round;
    EXPECT_NE(ledger.find("\r\n" + beta[0] + "\r\n"), std::string::npos) << round;
  }
}

TEST(TwoInstallersAtOnce, AnUninstallBesideAnInstallKeepsTheOthersEntryAndRecord) {
  for (int round = 0; round < 60; ++round) {
    Pair pair;
    ASSERT_EQ(pair.first.Install(), Outcome::kEnded);
    pair.first.window.messages.clear();

    const auto [a, b] = AtOnce(pair.first, UninstallCommand, pair.second, InstallCommand);
    ASSERT_EQ(a, Outcome::kEnded) << round;
    ASSERT_EQ(b, Outcome::kEnded) << round;
    EXPECT_EQ(pair.first.LastMessage(), "The fighter 'alpha' was successfuly Uninstalled.") << round;

    const std::string table = pair.first.Table();
    const std::string ledger = pair.first.Ledger();
    EXPECT_EQ(EntriesOf(table, "alpha").size(), 0u) << round << "\n" << table;
    EXPECT_EQ(EntriesOf(table, "beta").size(), 1u) << round << "\n" << table;
    EXPECT_FALSE(Recorded(ledger, "alpha")) << round << "\n" << ledger;
    EXPECT_TRUE(Recorded(ledger, "beta")) << round << "\n" << ledger;
  }
}

TEST(TwoInstallersAtOnce, TwoUninstallsLeaveTheTableAsTheGameHadIt) {
  for (int round = 0; round < 60; ++round) {
    Pair pair;
    ASSERT_EQ(pair.first.Install(), Outcome::kEnded);
    ASSERT_EQ(pair.second.Install(), Outcome::kEnded);

    const auto [a, b] = AtOnce(pair.first, UninstallCommand, pair.second, UninstallCommand);
    ASSERT_EQ(a, Outcome::kEnded) << round;
    ASSERT_EQ(b, Outcome::kEnded) << round;
    // Four rewrites, each with the one more empty line at the end that every rewrite leaves.
    EXPECT_EQ(pair.first.Table(), std::string(testing::kTable) + "\r\n\r\n\r\n\r\n") << round;
    EXPECT_EQ(pair.first.Ledger(), std::string(testing::kHeader) + "\r\n") << round;
  }
}

TEST(TwoInstallersAtOnce, OneThatWaitsInVainSaysAnotherInstallerIsAtWorkAndChangesNothing) {
  for (bool install : {true, false}) {
    Pair pair;
    if (!install) {
      ASSERT_EQ(pair.first.Install(), Outcome::kEnded);
    }
    pair.first.window.messages.clear();
    testing::NativeFileSystem other;
    const auto held = other.TryLockFile(LockPath(pair.first.game.str()));
    ASSERT_NE(held, nullptr);
    const auto before = pair.first.Snapshot();
    pair.first.session.lockPatience = 200ms;

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(install ? pair.first.Install() : pair.first.Uninstall(), Outcome::kEnded) << install;

    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms) << install;
    EXPECT_EQ(testing::Changed(before, pair.first.Snapshot()), std::vector<std::string>{}) << install;
    ASSERT_EQ(pair.first.window.messages.size(), 1u) << install;
    EXPECT_EQ(pair.first.window.messages[0].text, BusyText()) << install;
    EXPECT_EQ(pair.first.window.messages[0].style, 16) << install;
    EXPECT_EQ(pair.first.window.messages[0].title, "Error") << install;
  }
}

}  // namespace
}  // namespace bnx
