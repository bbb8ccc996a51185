#include "core/path_limit.hpp"

#include <gtest/gtest.h>

#include "command_fixture.hpp"
#include "core/ledger.hpp"
#include "forwarding_file_system.hpp"

namespace bnx {
namespace {

using testing::CommandFixture;
using testing::FighterTags;
using testing::Outcome;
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
Tags LongNamePackage(CommandFixture& f) {
  f.Package("art/a-rather-long-picture-name.bmp", "art bytes");
  return With(FighterTags(), "Install", "zed.dat , sprite\\zed.dat\r\nart , sprite\\art");
}

struct Case {
  const char* what;
  std::size_t over;          // the limit, in bytes beyond the game folder's own path
  const char* longestBelow;  // the path named, below the game folder; none when the install goes on
};

TEST(PathLimitTest, AnInstallWhosePathsDoNotFitIsRefusedBeforeAnyChangeNamingTheLongest) {
  const Case cases[] = {
      {"every path fits, with room for the temporary files", 200, nullptr},
      {"a folder line's file reaches past the limit", 40, "\\sprite\\art\\a-rather-long-picture-name.bmp"},
      {"the ledger fits alone, but not with its temporary file beside it", 24 + 31,
       "\\Data\\InstalledItems.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandFixture f;
    f.SetPackage(LongNamePackage(f));
    LimitedFileSystem limited(f.fs, f.game.str().size() + c.over);
    Session session = f.SessionWith(limited);
    const auto before = SnapshotTree(f.game.path());

    ASSERT_EQ(CommandFixture::Run(InstallCommand, session), Outcome::kEnded);

    if (c.longestBelow == nullptr) {
      EXPECT_EQ(f.game.Read("sprite/art/a-rather-long-picture-name.bmp"), "art bytes");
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
  CommandFixture f;
  // The ledger's path fits, and so does its lock's; the ledger's temporary file would not.
  const std::string ledger = LedgerPath(f.game.str());
  const std::size_t limit = ledger.size() + FileSystem::kTemporaryRoom - 1;
  LimitedFileSystem limited(f.fs, limit);
  Session session = f.SessionWith(limited);
  const auto before = SnapshotTree(f.game.path());

  ASSERT_EQ(CommandFixture::Run(InstallCommand, session), Outcome::kEnded);

  EXPECT_EQ(SnapshotTree(f.game.path()), before);
  EXPECT_EQ(f.LastMessage(), TooLongText(ledger, limit));
}

TEST(PathLimitTest, AnUninstallWhoseLedgerDoesNotFitIsRefusedAndChangesNothing) {
  CommandFixture f;
  ASSERT_EQ(f.Install(), Outcome::kEnded);
  f.Restart();
  const std::string ledger = LedgerPath(f.game.str());
  LimitedFileSystem limited(f.fs, ledger.size() + FileSystem::kTemporaryRoom - 1);
  Session session = f.SessionWith(limited);
  const auto before = SnapshotTree(f.game.path());

  ASSERT_EQ(CommandFixture::Run(UninstallCommand, session), Outcome::kEnded);

  EXPECT_EQ(SnapshotTree(f.game.path()), before);
  EXPECT_EQ(f.LastMessage(), TooLongText(ledger, ledger.size() + FileSystem::kTemporaryRoom - 1));
}

TEST(PathLimitTest, AFileSystemWithoutALimitTakesAnyLength) {
  CommandFixture f;
  f.SetPackage(LongNamePackage(f));
  EXPECT_EQ(CheckInstallPathLengths(f.fs, "art , sprite\\art", f.session.filesPath, f.game.str()),
            std::nullopt);
}

}  // namespace
}  // namespace bnx
