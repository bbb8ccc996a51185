// The Windows file layer's checks and clean-ups around the commands' writes: files whatever their
// attributes, the real place of a path, paths as Windows has them, and what killed runs leave behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/errors.hpp"
#include "platform/file_system_win32.hpp"
#include "platform/windows_api.hpp"
#include "symbolic_link.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

using testing::TempFolder;

class FileSystemChecksWin32Test : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path())) {
      ::SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
  }
  std::string At(const std::string& relative) const { return temp.str() + "\\" + relative; }
  TempFolder temp;
  Win32FileSystem fs;
};

TEST_F(FileSystemChecksWin32Test, AFileCountsWhateverItsAttributesWhereAskedSo) {
  temp.Write("Data/InstalledItems.txt", "ledger");
  temp.MakeFolder("Data/folder");
  struct Case {
    DWORD attributes;
    bool ordinary;
  } cases[] = {{FILE_ATTRIBUTE_NORMAL, true},
               {FILE_ATTRIBUTE_HIDDEN, false},
               {FILE_ATTRIBUTE_SYSTEM, false},
               {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY, false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(::SetFileAttributesA(At("Data\\InstalledItems.txt").c_str(), c.attributes));
    EXPECT_EQ(fs.IsOrdinaryFile(At("Data\\InstalledItems.txt")), c.ordinary) << c.attributes;
    EXPECT_TRUE(fs.IsFileEvenHidden(At("data\\installeditems.txt"))) << c.attributes;
  }
  EXPECT_FALSE(fs.IsFileEvenHidden(At("Data\\folder")));
  EXPECT_FALSE(fs.IsFileEvenHidden(At("Data\\missing.txt")));
}

TEST_F(FileSystemChecksWin32Test, FailuresTellTheirCauseAndShowThePathAsWindowsHasIt) {
  temp.Write("Data/Data.txt", "table");
  temp.Write("Data/Sprite Sheets/Hero.bmp", "hero");
  // The same spelling whether the folders' spellings are kept, as during a command, or not.
  for (const bool remembering : {false, true}) {
    fs.RememberFolders(remembering);
    struct Case {
      std::string asked, shown;
    } cases[] = {
        {"/data/DATA.TXT", "\\Data\\Data.txt"},
        {"/data/New/x.txt", "\\Data\\New\\x.txt"},
        {"/data/gone.TXT", "\\Data\\gone.TXT"},
        {"/DATA/sprite sheets/HERO.bmp", "\\Data\\Sprite Sheets\\Hero.bmp"},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(fs.DisplayPath(temp.str() + c.asked), temp.str() + c.shown) << c.asked << " " << remembering;
    }
  }
  fs.RememberFolders(false);
  try {
    fs.ReadFile(temp.str() + "/data/missing.txt");
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_TRUE(std::string(error.what())
                    .starts_with("Cannot read the file '" + temp.str() + "\\Data\\missing.txt': "))
        << error.what();
    EXPECT_TRUE(error.Missing());
    EXPECT_FALSE(error.Cause().empty());
  }
}

// Where a path leads, every link followed, and where the entry it names lies itself, with the folders
// kept as during a command and not.
TEST_F(FileSystemChecksWin32Test, APathLiesInsideAFolderOnlyWhereItsLinksLeadInside) {
  temp.MakeFolder("game/sprite");
  temp.Write("elsewhere/victim.txt", "the player's");
  const testing::SymbolicLink out(temp.path() / "elsewhere", temp.path() / "game" / "out");
  const testing::SymbolicLink in(temp.path() / "game" / "sprite", temp.path() / "game" / "in");
  const testing::SymbolicLink toVictim(temp.path() / "elsewhere" / "victim.txt",
                                       temp.path() / "game" / "sprite" / "to_victim");
  ASSERT_TRUE(out.made() && in.made() && toVictim.made());
  struct Case {
    std::string path;
    bool inside;
    bool entryInside;
  } cases[] = {
      {At("game\\sprite\\new.bmp"), true, true},
      {At("game\\SPRITE\\deeper\\new.bmp"), true, true},
      {At("game\\in\\x.bmp"), true, true},
      {At("game"), true, true},
      {At("game\\out"), false, true},
      {At("game\\out\\x.bmp"), false, false},
      {At("game\\out\\victim.txt"), false, false},
      {At("game\\sprite\\to_victim"), false, true},
      {At("game\\in\\to_victim"), false, true},
      {At("game\\sprite\\..\\..\\elsewhere\\victim.txt"), false, false},
      {At("game\\out\\.."), true, true},  // Windows takes ".." away as written, before any link
      {At("game\\sprite\\to_victim."), false, false},
      {At("elsewhere\\x.bmp"), false, false},
      {At("gamer\\x.bmp"), false, false},
  };
  // Unconfined, DeleteFile checks nothing itself, so the entry is followed whole.
  for (const bool confined : {false, true}) {
    if (confined) fs.ConfineWritesTo({At("game")});
    for (const bool remembering : {false, true}) {
      fs.RememberFolders(remembering);
      for (const auto& c : cases) {
        EXPECT_EQ(fs.LiesInside(c.path, At("game")), c.inside) << c.path << " " << remembering;
        EXPECT_EQ(fs.EntryLiesInside(c.path, At("game")), confined ? c.entryInside : c.inside)
            << c.path << " " << confined << remembering;
      }
    }
  }
}

// A deletion is checked on the handle that deletes, through any link (under Wine the deletion of a link
// of the Unix side takes away what it leads to): one that leads out of the game folder is refused and
// leaves its target as it was; a read-only file inside goes all the same.
TEST_F(FileSystemChecksWin32Test, ADeletionThroughALinkOutOfTheGameFolderIsRefusedAndLeavesItsTarget) {
  temp.Write("elsewhere/victim.txt", "the player's");
  temp.Write("elsewhere/locked.txt", "read-only");
  ASSERT_TRUE(::SetFileAttributesA(At("elsewhere\\locked.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  temp.MakeFolder("game/trash");
  const testing::SymbolicLink out(temp.path() / "elsewhere", temp.path() / "game" / "out");
  const testing::SymbolicLink toVictim(temp.path() / "elsewhere" / "victim.txt",
                                       temp.path() / "game" / "trash" / "to_victim");
  const testing::SymbolicLink toLocked(temp.path() / "elsewhere" / "locked.txt",
                                       temp.path() / "game" / "trash" / "to_locked");
  ASSERT_TRUE(out.made() && toVictim.made() && toLocked.made());
  fs.ConfineWritesTo({At("game")});
  for (const bool remembering : {false, true}) {
    fs.RememberFolders(remembering);
    for (const char* way : {"game\\trash\\to_victim", "game\\trash\\to_locked", "game\\out\\victim.txt"}) {
      EXPECT_THROW(fs.DeleteFile(At(way)), RuntimeError) << way << " " << remembering;
    }
    EXPECT_EQ(temp.Read("elsewhere/victim.txt"), "the player's") << remembering;
    EXPECT_NE(::GetFileAttributesA(At("elsewhere\\locked.txt").c_str()) & FILE_ATTRIBUTE_READONLY, 0u)
        << remembering;
    temp.Write("game/trash/copy.bmp", "a read-only copy");
    ASSERT_TRUE(::SetFileAttributesA(At("game\\trash\\copy.bmp").c_str(), FILE_ATTRIBUTE_READONLY));
    fs.DeleteFile(At("game\\trash\\copy.bmp"));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "game" / "trash" / "copy.bmp")) << remembering;
    fs.DeleteFile(At("game\\trash\\missing.bmp"));
  }
}

// The folders on the way are followed once while a command holds the game folder; a link that another
// program puts in place of a folder meanwhile is seen by the next command, from its lock on.
TEST_F(FileSystemChecksWin32Test, AFolderThatBecomesALinkBetweenTwoCommandsIsRefusedToTheSecond) {
  temp.Write("game/sprite/old.bmp", "old");
  temp.Write("package/new.bmp", "new");
  temp.MakeFolder("elsewhere");
  fs.ConfineWritesTo({At("game")});
  fs.RememberFolders(true);
  const std::string target = At("game\\sprite\\new.bmp");
  {
    const auto lock = fs.TryLockFile(At("game\\lock"));
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(fs.LiesInside(target, At("game")));
    EXPECT_EQ(fs.CheckWriteAccess(target).kind, WriteAccess::Kind::kAllowed);
  }
  std::filesystem::remove_all(temp.path() / "game" / "sprite");
  const testing::SymbolicLink link(temp.path() / "elsewhere", temp.path() / "game" / "sprite");
  ASSERT_TRUE(link.made());

  const auto lock = fs.TryLockFile(At("game\\lock"));
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(fs.LiesInside(target, At("game")));
  EXPECT_EQ(fs.CheckWriteAccess(target).kind, WriteAccess::Kind::kRefused);
  EXPECT_THROW(fs.CopyFileWithDigest(At("package\\new.bmp"), target), RuntimeError);
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "elsewhere" / "new.bmp"));
}

TEST_F(FileSystemChecksWin32Test, TheTemporaryFilesOfRunsNoLongerAliveAreRemovedAndNothingElse) {
  temp.Write("Data/Data.txt", "table");
  // Process ids are multiples of four: this one belongs to no process.
  const unsigned long dead = 0x7ffffff0;
  const std::string names[] = {Win32TemporaryName("Data.txt", dead, 3),
                               Win32TemporaryName("Data.txt", ::GetCurrentProcessId(), 0), "Data.txt.bnx-x-1",
                               "notes.txt"};
  for (const std::string& name : names) temp.Write("Data/" + name, "kept?");
  ASSERT_TRUE(
      ::SetFileAttributesA(At("Data\\" + names[0]).c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  auto expected = testing::SnapshotTree(temp.path());
  expected.erase("Data/" + names[0]);

  fs.RemoveStaleTemporaries(At("Data"));

  EXPECT_EQ(testing::SnapshotTree(temp.path()), expected);
}

TEST_F(FileSystemChecksWin32Test, AWriteNamesItsTemporaryFileAfterItsProcessAndLeavesNoneBehind) {
  temp.Write("Data/Data.txt", "table");
  {
    auto write = fs.PrepareWrite(At("Data\\Data.txt"), {std::string_view("new")});
    const std::string own = Win32TemporaryName("Data.txt", ::GetCurrentProcessId(), 0);
    bool named = false;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path() / "Data")) {
      const auto writer = Win32TemporaryWriter(entry.path().filename().string());
      named = named || (writer && *writer == ::GetCurrentProcessId());
    }
    EXPECT_TRUE(named) << own;
    // A live run's file stays where a clean-up runs meanwhile.
    fs.RemoveStaleTemporaries(At("Data"));
    write->Commit();
  }
  EXPECT_EQ(testing::SnapshotTree(temp.path()),
            (std::map<std::string, std::string>{{"Data/", ""}, {"Data/Data.txt", "new"}}));
}

}  // namespace
}  // namespace bnx
