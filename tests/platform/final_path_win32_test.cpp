#include "platform/final_path_win32.hpp"

#include <gtest/gtest.h>

#include "core/errors.hpp"
#include "planted_link_win32.hpp"
#include "platform/code_page_win32.hpp"
#include "platform/file_system_win32.hpp"
#include "platform/windows_api.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

using testing::TempFolder;

// A game folder whose sprite folder is a link, planted by the player, to a folder outside it.
class PlantedLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.Write("game/Data/Data.txt", "table");
    root.MakeFolder("outside");
    const std::wstring link = FromCodePage(Game() + "\\sprite");
    const std::wstring target = FromCodePage(root.str() + "\\outside");
    ASSERT_TRUE(testing::PlantFolderLink(link, target, "../outside"));
  }
  void TearDown() override {
    // The link itself, never what it leads to.
    const std::wstring link = FromCodePage(Game() + "\\sprite");
    if (!::RemoveDirectoryW(link.c_str())) ::DeleteFileW(link.c_str());
  }

  std::string Game() const { return root.str() + "\\game"; }

  TempFolder root;
};

TEST_F(PlantedLinkTest, TheFinalPathFollowsTheLinkAndAPathNotThereYetKeepsItsRest) {
  const auto final = FinalPathOf(Game() + "\\sprite\\new\\zed.dat");
  ASSERT_TRUE(final);
  const auto outside = FinalPathOf(root.str() + "\\outside");
  ASSERT_TRUE(outside);
  EXPECT_EQ(*final, *outside + L"\\new\\zed.dat");
  EXPECT_TRUE(LiesWithin(*final, {*outside}));
  EXPECT_FALSE(LiesWithin(*final, {*FinalPathOf(Game())}));
  // A folder whose name only begins like the root's is not inside it.
  EXPECT_FALSE(LiesWithin(*outside + L"-more\\x", {*outside}));
  EXPECT_TRUE(LiesWithin(*outside, {*outside + L"\\"}));
}

TEST_F(PlantedLinkTest, AConfinedFileSystemRefusesToWriteThroughTheLinkAndChangesNothing) {
  root.Write("package/zed.dat", "zed");
  Win32FileSystem fs;
  fs.ConfineWritesTo({Game()});
  const std::string through = Game() + "\\sprite\\zed.dat";

  const WriteAccess access = fs.CheckWriteAccess(through);
  EXPECT_EQ(access.kind, WriteAccess::Kind::kRefused);
  EXPECT_NE(access.reason.find(through), std::string::npos) << access.reason;
  EXPECT_NE(access.reason.find("link"), std::string::npos) << access.reason;
  EXPECT_THROW(fs.CopyFile(root.str() + "\\package\\zed.dat", through), RuntimeError);
  EXPECT_THROW(fs.WriteFile(through, "x"), RuntimeError);
  EXPECT_THROW(fs.CreateFolder(Game() + "\\sprite\\new"), RuntimeError);
  EXPECT_THROW(fs.TryLockFile(Game() + "\\sprite\\lock"), RuntimeError);
  EXPECT_FALSE(root.Has("outside/zed.dat"));
  EXPECT_FALSE(root.Has("outside/new"));
  EXPECT_FALSE(root.Has("outside/lock"));

  // Inside the game folder's own final path everything is written as before.
  EXPECT_EQ(fs.CheckWriteAccess(Game() + "\\Data\\Data.txt").kind, WriteAccess::Kind::kAllowed);
  fs.WriteFile(Game() + "\\Data\\Data.txt", "new table");
  EXPECT_EQ(root.Read("game/Data/Data.txt"), "new table");
}

TEST_F(PlantedLinkTest, WithThePlayersOwnRightsALinkIsTheirsToFollow) {
  root.Write("package/zed.dat", "zed");
  Win32FileSystem fs;
  EXPECT_EQ(fs.CheckWriteAccess(Game() + "\\sprite\\zed.dat").kind, WriteAccess::Kind::kAllowed);
  fs.CopyFile(root.str() + "\\package\\zed.dat", Game() + "\\sprite\\zed.dat");
  EXPECT_EQ(root.Read("outside/zed.dat"), "zed");
}

}  // namespace
}  // namespace bnx
