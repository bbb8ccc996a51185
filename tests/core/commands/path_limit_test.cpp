#include "core/commands/path_limit.hpp"

#include <gtest/gtest.h>

#include "core/game_files/ledger.hpp"
#include "forwarding_file_system.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::FighterTags;
using testing::InstallerFixture;
using testing::Outcome;
using testing::RunCommand;
using testing::SnapshotTree;
using testing::Tags;
using testing::With;

// The machine's files behind calls that take paths of at most `limit` bytes, as the 8-bit calls of
// Windows do.
class LimitedFileSystem : public testing::ForwardingFileSystem {
 public:
  LimitedFileSystem(FileSystem& inner, std::size_t limit) : ForwardingFileSystem(inner), limit_(limit) {}
  std::optional<std::size_t> MaxPathLength() override { return limit_; }

 private:
  std::size_t limit_;
};

// A package whose script copies a file and a folder with a long file name into the game folder.
Tags LongNamePackage(InstallerFixture& f) {
  f.Package("art/a-rather-long-picture-name.bmp", "art bytes");
  return With(FighterTags(), "Install", "zed.dat , sprite\\zed.dat\r\nart , sprite\\fighters\\art-of-zed");
}

struct Case {
  const char* what;
  std::size_t over;          // the limit, in bytes beyond the game folder's own path
  const char* longestBelow;  // the path named, below the game folder; none when the install goes on
};

TEST(PathLimitTest, AnInstallWhosePathsDoNotFitIsRefusedBeforeAnyChangeNamingTheLongest) {
  const Case cases[] = {
      {"every path fits, with room for the temporary files", 200, nullptr},
      {"a folder line's file reaches past the limit", 40,
       "\\sprite\\fighters\\art-of-zed\\a-rather-long-picture-name.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallerFixture f(FighterTags());
    f.SetPackage(LongNamePackage(f));
    f.game.MakeFolder("sprite/fighters");
    LimitedFileSystem limited(f.fs, f.game.str().size() + c.over);
    Session session = f.SessionWith(limited);
    const auto before = SnapshotTree(f.game.path());

    ASSERT_EQ(RunCommand(InstallCommand, session).kind, Outcome::kEnded);

    if (c.longestBelow == nullptr) {
      EXPECT_EQ(f.game.Read("sprite/fighters/art-of-zed/a-rather-long-picture-name.bmp"), "art bytes");
      EXPECT_TRUE(f.HasLedger());
      continue;
    }
    EXPECT_EQ(SnapshotTree(f.game.path()), before);
    ASSERT_EQ(f.window.messages.size(), 1u);
    EXPECT_EQ(f.window.messages[0].style, kMsgCritical);
    EXPECT_EQ(f.window.messages[0].text,
              TooLongText(f.game.str() + c.longestBelow, f.game.str().size() + c.over));
  }
}

TEST(PathLimitTest, TheGameFilesThemselvesNeedRoomForTheirTemporaryFiles) {
  InstallerFixture f(FighterTags());
  // The ledger's path fits, and so does its lock's; the ledger's temporary file would not.
  const std::string ledger = LedgerPath(f.game.str());
  const std::size_t limit = ledger.size() + FileSystem::kTemporaryRoom - 1;
  LimitedFileSystem limited(f.fs, limit);
  Session session = f.SessionWith(limited);
  const auto before = SnapshotTree(f.game.path());

  ASSERT_EQ(RunCommand(InstallCommand, session).kind, Outcome::kEnded);

  EXPECT_EQ(SnapshotTree(f.game.path()), before);
  EXPECT_EQ(f.LastMessage(), TooLongText(ledger, limit));
}

TEST(PathLimitTest, AnUninstallWhoseLedgerDoesNotFitIsRefusedAndChangesNothing) {
  InstallerFixture f(FighterTags());
  ASSERT_EQ(f.Install(), Outcome::kEnded);
  f.Restart();
  const std::string ledger = LedgerPath(f.game.str());
  LimitedFileSystem limited(f.fs, ledger.size() + FileSystem::kTemporaryRoom - 1);
  Session session = f.SessionWith(limited);
  const auto before = SnapshotTree(f.game.path());

  ASSERT_EQ(RunCommand(UninstallCommand, session).kind, Outcome::kEnded);

  EXPECT_EQ(SnapshotTree(f.game.path()), before);
  EXPECT_EQ(f.LastMessage(), TooLongText(ledger, ledger.size() + FileSystem::kTemporaryRoom - 1));
}

TEST(PathLimitTest, AFileSystemWithoutALimitTakesAnyLength) {
  InstallerFixture f(FighterTags());
  f.SetPackage(LongNamePackage(f));
  EXPECT_EQ(
      CheckInstallPathLengths(f.fs, "art , sprite\\fighters\\art-of-zed", f.session.filesPath, f.game.str()),
      std::nullopt);
}

}  // namespace
}  // namespace bnx
