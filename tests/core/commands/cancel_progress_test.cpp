// Progress and cancelling of the two commands: an install cancelled at any of the points where it asks
// leaves the game folder byte for byte as before; its progress counts every file and byte of the package
// and ends exactly at the total; an uninstall is cancelled only before its first change.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/commands/cancel_message.hpp"
#include "core/run/action.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::FighterTags;
using testing::InstallerFixture;
using testing::Outcome;
using testing::SnapshotTree;

// The game folder, without the lock file, which stays once made.
std::map<std::string, std::string> TreeOf(const InstallerFixture& f) {
  auto tree = SnapshotTree(f.game.path());
  tree.erase("Data/InstalledItems.lock");
  return tree;
}

constexpr std::size_t kFolderFiles = 300;
constexpr std::size_t kBigFile = std::size_t{5} << 20;  // more than one slice of the copies on its own

// A package that makes a folder of many files (in several slices of the copy loop, one of them a big
// file), copies a file into a new folder and replaces two of the game's own files; `bytes` is the sum of
// the sizes of every file it copies.
void Prepare(InstallerFixture& f, std::uint64_t* bytes = nullptr) {
  auto tags = FighterTags();
  tags["Install"] =
      "Zed , sprite\\zed\r\nzed.dat , sprite\\zed.dat\r\nzed.dat , fighter.dat\r\nzed.dat , new\\z.dat";
  f.SetPackage(tags);
  std::uint64_t sum = 3 * std::string("zed bytes").size();
  for (std::size_t i = 0; i < kFolderFiles; ++i) {
    const std::string bytesOf = i == 7 ? std::string(kBigFile, 'z') : std::string(i * 13 + 1, 'a');
    f.Package("Zed/f" + std::to_string(i) + ".bmp", bytesOf);
    sum += bytesOf.size();
  }
  f.game.Write("sprite/zed.dat", "the game's own zed");
  f.game.Write("fighter.dat", "the game's fighter");
  f.game.Write("new/keep.txt", "x");
  if (bytes != nullptr) *bytes = sum;
}

TEST(CancelProgress, AnInstallCancelledAtAnyPointLeavesTheGameFolderByteIdentical) {
  int points = 0;
  for (int cancelAt = 1;; ++cancelAt) {
    InstallerFixture f{FighterTags()};
    Prepare(f);
    const auto before = TreeOf(f);
    int asked = 0;
    f.window.cancelAnswer = [&] { return ++asked == cancelAt; };
    ASSERT_EQ(f.Install(), Outcome::kEnded) << cancelAt;
    if (asked < cancelAt) {
      // Asked fewer times than this: the install went to its end, never cancelled.
      EXPECT_EQ(f.LastMessage(), "The fighter 'Zed' was successfully installed!");
      EXPECT_NE(TreeOf(f), before);
      break;
    }
    ++points;
    EXPECT_EQ(f.session.report.verdict, Verdict::kCancelled) << cancelAt;
    EXPECT_EQ(f.LastMessage(), CancelledText("Zed", kActionInstall, {})) << cancelAt;
    EXPECT_EQ(f.window.messages.back().style, kMsgOk) << cancelAt;
    EXPECT_EQ(f.window.messages.back().title, "Install") << cancelAt;
    EXPECT_TRUE(TreeOf(f) == before) << "cancelled at the " << cancelAt << "th question";
    EXPECT_FALSE(f.HasLedger()) << cancelAt;
  }
  // Before the journal, before each step, between the three slices of the folder (one ends at the big
  // file, one at the most files a slice takes), after the last copy.
  EXPECT_GE(points, 8);
}

TEST(CancelProgress, TheInstallsProgressCountsEveryFileAndByteAndEndsExactlyAtTheTotal) {
  InstallerFixture f{FighterTags()};
  std::uint64_t bytes = 0;
  Prepare(f, &bytes);
  ASSERT_EQ(f.Install(), Outcome::kEnded);
  ASSERT_EQ(f.LastMessage(), "The fighter 'Zed' was successfully installed!");
  const auto& reports = f.window.progress;
  ASSERT_GE(reports.size(), 5u);
  EXPECT_EQ(reports.front().filesDone, 0u);
  EXPECT_EQ(reports.front().bytesDone, 0u);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const CommandProgress& report = reports[i];
    EXPECT_EQ(report.action, kActionInstall);
    EXPECT_EQ(report.filesTotal, kFolderFiles + 3) << i;
    EXPECT_EQ(report.bytesTotal, bytes) << i;
    EXPECT_LE(report.filesDone, report.filesTotal) << i;
    EXPECT_LE(report.bytesDone, report.bytesTotal) << i;
    if (i > 0) {
      EXPECT_GE(report.filesDone, reports[i - 1].filesDone) << i;
      EXPECT_GE(report.bytesDone, reports[i - 1].bytesDone) << i;
      // Once it can no longer be cancelled, it never can again.
      if (!reports[i - 1].cancellable) {
        EXPECT_FALSE(report.cancellable) << i;
      }
    }
  }
  EXPECT_EQ(reports.back().filesDone, kFolderFiles + 3);
  EXPECT_EQ(reports.back().bytesDone, bytes);
  EXPECT_FALSE(reports.back().cancellable);
}

TEST(CancelProgress, AnUninstallIsCancelledOnlyBeforeItsFirstChange) {
  InstallerFixture f{FighterTags()};
  Prepare(f);
  const auto before = TreeOf(f);
  ASSERT_EQ(f.Install(), Outcome::kEnded);
  const auto installed = TreeOf(f);
  f.Restart();
  f.window.progress.clear();
  f.window.cancelAsked = 0;

  // Asked once, before anything changes: the player's yes leaves the folder as installed.
  f.window.cancelAnswer = [] { return true; };
  ASSERT_EQ(f.Uninstall(), Outcome::kEnded);
  EXPECT_EQ(f.window.cancelAsked, 1);
  EXPECT_EQ(f.session.report.verdict, Verdict::kCancelled);
  EXPECT_EQ(f.LastMessage(), CancelledText("Zed", kActionUninstall, {}));
  EXPECT_TRUE(TreeOf(f) == installed);
  ASSERT_FALSE(f.window.progress.empty());
  EXPECT_TRUE(f.window.progress.back().cancellable);

  // Not cancelled: it reports that it can no longer be, then goes to its end without asking again.
  f.Restart();
  f.session.report = {};
  f.window.progress.clear();
  f.window.cancelAsked = 0;
  f.window.cancelAnswer = [] { return false; };
  ASSERT_EQ(f.Uninstall(), Outcome::kEnded);
  EXPECT_EQ(f.window.cancelAsked, 1);
  EXPECT_EQ(f.LastMessage(), "The fighter 'Zed' was successfuly Uninstalled.");
  ASSERT_GE(f.window.progress.size(), 2u);
  EXPECT_FALSE(f.window.progress.back().cancellable);
  EXPECT_EQ(f.window.progress.back().filesDone, f.window.progress.back().filesTotal);
  EXPECT_EQ(f.window.progress.back().action, kActionUninstall);
  auto now = TreeOf(f);
  auto was = before;
  // The table gains an empty line at each rewrite, and the ledger stays once made.
  for (const char* file : {"Data/Data.txt", "Data/InstalledItems.txt"}) now.erase(file), was.erase(file);
  EXPECT_TRUE(now == was);
}

}  // namespace
}  // namespace bnx
