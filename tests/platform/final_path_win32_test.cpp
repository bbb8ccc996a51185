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

  // A new file of folders not there yet is refused below the link and allowed elsewhere, asked as a
  // command asks (its folders remembered, the missing names not looked up one by one) and not.
  for (const bool remembering : {false, true}) {
    fs.RememberFolders(remembering);
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(
          fs.CheckWriteAccess(Game() + "\\sprite\\new\\deeper\\zed" + std::to_string(round) + ".dat").kind,
          WriteAccess::Kind::kRefused)
          << remembering;
      EXPECT_EQ(fs.CheckWriteAccess(Game() + "\\Data\\new\\zed" + std::to_string(round) + ".dat").kind,
                WriteAccess::Kind::kAllowed)
          << remembering;
    }
  }
  fs.RememberFolders(false);

  // Inside the game folder's own final path everything is written as before.
  EXPECT_EQ(fs.CheckWriteAccess(Game() + "\\Data\\Data.txt").kind, WriteAccess::Kind::kAllowed);
  fs.WriteFile(Game() + "\\Data\\Data.txt", "new table");
  EXPECT_EQ(root.Read("game/Data/Data.txt"), "new table");
}

// A folder's files copied in one call: the folder is followed once for all of them, yet a link in it,
// or the folder being one, is refused as a single copy refuses it.
TEST_F(PlantedLinkTest, ACopyOfManyFilesRefusesEachTargetThatALinkLeadsOut) {
  for (const char* name : {"a.dat", "b.dat", "c.dat"}) root.Write(std::string("package/") + name, name);
  root.MakeFolder("game/bg");
  ASSERT_TRUE(testing::PlantFolderLink(FromCodePage(Game() + "\\bg\\b.dat"),
                                       FromCodePage(root.str() + "\\outside"), "../../outside"));
  Win32FileSystem fs;
  fs.ConfineWritesTo({Game()});
  const std::vector<std::string> names{"a.dat", "b.dat", "c.dat"};
  const struct {
    std::string to;
    const char* firstRefused;
  } cases[] = {{Game() + "\\bg", "b.dat"}, {Game() + "\\sprite", "a.dat"}};
  for (const auto& c : cases) {
    try {
      fs.CopyFilesWithDigests(root.str() + "\\package", names, c.to);
      ADD_FAILURE() << "copied into " << c.to;
    } catch (const RuntimeError& error) {
      const std::string text = error.what();
      EXPECT_NE(text.find("A link in the game folder leads this path out of it"), std::string::npos) << text;
      EXPECT_NE(text.find(c.to + "\\" + c.firstRefused), std::string::npos) << text;
    }
  }
  EXPECT_EQ(root.Read("game/bg/a.dat"), "a.dat");  // before the link, copied as always
  EXPECT_FALSE(root.Has("game/bg/c.dat"));
  for (const char* name : {"a.dat", "b.dat", "c.dat"}) EXPECT_FALSE(root.Has(std::string("outside/") + name));
  const std::wstring link = FromCodePage(Game() + "\\bg\\b.dat");
  if (!::RemoveDirectoryW(link.c_str())) ::DeleteFileW(link.c_str());

  // Where no link leads out, the copies are made and their digests given in order.
  const std::vector<Digest> digests =
      fs.CopyFilesWithDigests(root.str() + "\\package", names, Game() + "\\bg");
  ASSERT_EQ(digests.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(root.Read("game/bg/" + names[i]), names[i]);
    EXPECT_EQ(digests[i], fs.DigestFile(Game() + "\\bg\\" + names[i])) << names[i];
  }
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
