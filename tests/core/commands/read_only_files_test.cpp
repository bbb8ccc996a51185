// A package whose files are read-only (unpacked from an archive that kept the flag, or copied from a
// CD): their copies in the game folder are read-only too, and are still the install's to take back.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/journal/journal.hpp"
#include "forwarding_file_system.hpp"
#include "installer_fixture.hpp"

namespace bnx {
namespace {

using testing::FighterTags;
using testing::InstallerFixture;
using testing::Outcome;
using testing::SnapshotTree;
using testing::With;

// Fails the table's whole-file write, as a full disk would, after the copies are made.
class FailingTable final : public testing::ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  std::unique_ptr<PreparedWrite> PrepareWrite(const std::string& path,
                                              std::vector<std::string_view> pieces) override {
    if (path.ends_with("\\Data.txt")) throw RuntimeError("No space left to write " + path + ".");
    return ForwardingFileSystem::PrepareWrite(path, std::move(pieces));
  }
};

void MakeReadOnly(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

bool IsReadOnly(const std::filesystem::path& file) {
  return (std::filesystem::status(file).permissions() & std::filesystem::perms::owner_write) ==
         std::filesystem::perms::none;
}

// A fighter whose package holds read-only files: one new to the game, one that replaces the game's own.
struct ReadOnlyPackage : InstallerFixture {
  ReadOnlyPackage()
      : InstallerFixture(
            With(FighterTags(), "Install", "zed.dat , sprite\\zed.dat\r\ncommon.dat , sprite\\common.dat")) {
    Package("common.dat", "the item's common");
    game.Write("sprite/common.dat", "the game's common");
    MakeReadOnly(files.path() / "zed.dat");
    MakeReadOnly(files.path() / "common.dat");
  }
};

TEST(ReadOnlyPackageFiles, AreCopiedAsTheyAre_AndUninstalledAgainAndAgain) {
  ReadOnlyPackage f;
  const auto before = SnapshotTree(f.game.path());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(f.Install(), Outcome::kEnded);
    ASSERT_TRUE(f.HasLedger()) << f.LastMessage();
    EXPECT_EQ(f.game.Read("sprite/zed.dat"), "zed bytes");
    EXPECT_TRUE(IsReadOnly(f.game.path() / "sprite" / "zed.dat"));
    f.Restart();
    ASSERT_EQ(f.Uninstall(), Outcome::kEnded);
    EXPECT_NE(f.LastMessage().find("Uninstalled"), std::string::npos) << f.LastMessage();
    f.Restart();
    auto after = SnapshotTree(f.game.path());
    after.erase("Data/InstalledItems.lock");
    after.erase("Data/InstalledItems.txt");
    // Each rewrite of the table leaves one more empty line; the entry is gone.
    EXPECT_EQ(after["Data/Data.txt"].find("zed"), std::string::npos);
    after["Data/Data.txt"] = before.at("Data/Data.txt");
    EXPECT_EQ(after, before);
    EXPECT_FALSE(f.game.Has("Data/InstalledItems.journal"));
    EXPECT_FALSE(IsReadOnly(f.game.path() / "sprite" / "common.dat"))
        << "the game's own file got its flags back";
  }
}

TEST(ReadOnlyPackageFiles, AreTakenBackByARolledBackInstall) {
  ReadOnlyPackage f;
  const auto before = SnapshotTree(f.game.path());
  FailingTable failing(f.fs);
  Session session = f.SessionWith(failing);
  const HandlerOutcome outcome = testing::RunCommand(InstallCommand, session);
  ASSERT_EQ(outcome.kind, Outcome::kFailed);
  EXPECT_NE(outcome.error.find("No space left"), std::string::npos) << outcome.error;
  auto after = SnapshotTree(f.game.path());
  after.erase("Data/InstalledItems.lock");
  EXPECT_EQ(after, before);
  EXPECT_FALSE(f.game.Has("Data/InstalledItems.journal"));
  EXPECT_FALSE(IsReadOnly(f.game.path() / "sprite" / "common.dat"));
}

}  // namespace
}  // namespace bnx
