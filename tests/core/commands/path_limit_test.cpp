#include "core/commands/path_limit.hpp"

#include <gtest/gtest.h>

#include "core/game_files/ledger.hpp"
#include "core/journal/journal.hpp"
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

// A package whose script copies a file and a folder with a long file name into the game folder, into
// sprite\fighters\<folder>.
Tags LongNamePackage(InstallerFixture& f, const std::string& folder = "art-of-zed") {
  f.Package("art/a-rather-long-picture-name.bmp", "art bytes");
  return With(FighterTags(), "Install", "zed.dat , sprite\\zed.dat\r\nart , sprite\\fighters\\" + folder);
}

// A folder name that takes the folder line's file deeper than the journal's own files lie.
constexpr const char* kDeepFolder = "art-of-zed-drawn-by-hand-over-many-long-winter-evenings";

struct Case {
  const char* what;
  std::size_t over;          // the limit, in bytes beyond the game folder's own path
  const char* longestBelow;  // the path named, below the game folder; none when the install goes on
};

TEST(PathLimitTest, AnInstallWhosePathsDoNotFitIsRefusedBeforeAnyChangeNamingTheLongest) {
  const Case cases[] = {
      {"every path fits, with room for the temporary files", 200, nullptr},
      {"a folder line's file reaches past the limit", 40,
       "\\sprite\\fighters\\art-of-zed-drawn-by-hand-over-many-long-winter-evenings\\a-rather-long-picture-"
       "name.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallerFixture f(FighterTags());
    f.SetPackage(LongNamePackage(f, kDeepFolder));
    f.game.MakeFolder("sprite/fighters");
    LimitedFileSystem limited(f.fs, f.game.str().size() + c.over);
    Session session = f.SessionWith(limited);
    const auto before = SnapshotTree(f.game.path());

    ASSERT_EQ(RunCommand(InstallCommand, session).kind, Outcome::kEnded);

    if (c.longestBelow == nullptr) {
      EXPECT_EQ(
          f.game.Read(std::string("sprite/fighters/") + kDeepFolder + "/a-rather-long-picture-name.bmp"),
          "art bytes");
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

TEST(PathLimitTest, TheJournalsEntryIsMeasuredWithRoomForItsTemporaryFile_AndExactlyAtTheLimitFits) {
  // The journal's entry is the longest of the game's own files: a game folder deep enough for the
  // table and the ledger to fit may still leave it no room.
  const struct EntryCase {
    const char* what;
    int beyond;  // the limit against the entry's length with its temporary file's room
    bool installs;
  } cases[] = {
      {"exactly at the limit", 0, true},
      {"one over", -1, false},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.what);
    InstallerFixture f(FighterTags());
    const std::string entry = EntryPath(f.game.str(), "Zed");
    ASSERT_GT(entry.size(), LedgerPath(f.game.str()).size());
    const std::size_t limit = entry.size() + FileSystem::kTemporaryRoom + c.beyond;
    LimitedFileSystem limited(f.fs, limit);
    Session session = f.SessionWith(limited);
    const auto before = SnapshotTree(f.game.path());

    ASSERT_EQ(RunCommand(InstallCommand, session).kind, Outcome::kEnded);

    if (c.installs) {
      EXPECT_TRUE(f.HasLedger()) << f.LastMessage();
      continue;
    }
    EXPECT_EQ(SnapshotTree(f.game.path()), before);
    EXPECT_EQ(f.LastMessage(), TooLongText(entry, limit, FileSystem::kTemporaryRoom));
    // The numbers it names break the rule: the length with the temporary file's room exceeds the limit.
    EXPECT_NE(f.LastMessage().find("This path is " + std::to_string(entry.size()) + " characters long, and " +
                                   std::to_string(limit + 1) + " with the name of the temporary file"),
              std::string::npos)
        << f.LastMessage();
    EXPECT_NE(f.LastMessage().find("more than the " + std::to_string(limit) + " "), std::string::npos);
  }
}

TEST(PathLimitTest, AnUninstallWhoseTrashPlaceDoesNotFitIsRefusedAndChangesNothing) {
  // The folder the install made goes into the journal's trash whole, under a longer name than its own.
  InstallerFixture f(FighterTags());
  f.SetPackage(LongNamePackage(f));
  f.game.MakeFolder("sprite/fighters");
  ASSERT_EQ(f.Install(), Outcome::kEnded);
  ASSERT_TRUE(f.HasLedger());
  f.Restart();
  const std::string key = DigestText(DigestOf("Zed"));
  const std::string trashed = TrashFolder(f.game.str()) + "\\" + key + "-d0\\a-rather-long-picture-name.bmp";
  const std::string entry = EntryPath(f.game.str(), "Zed");
  ASSERT_GT(trashed.size(), entry.size() + FileSystem::kTemporaryRoom);
  LimitedFileSystem limited(f.fs, trashed.size() - 1);
  Session session = f.SessionWith(limited);
  const auto before = SnapshotTree(f.game.path());

  ASSERT_EQ(RunCommand(UninstallCommand, session).kind, Outcome::kEnded);

  EXPECT_EQ(SnapshotTree(f.game.path()), before);
  EXPECT_EQ(f.LastMessage(), TooLongText(trashed, trashed.size() - 1));
}

TEST(PathLimitTest, AFileSystemWithoutALimitTakesAnyLength) {
  InstallerFixture f(FighterTags());
  f.SetPackage(LongNamePackage(f));
  EXPECT_EQ(CheckInstallPathLengths(f.fs, "art , sprite\\fighters\\art-of-zed", f.session.filesPath,
                                    f.game.str(), "Zed"),
            std::nullopt);
}

}  // namespace
}  // namespace bnx
