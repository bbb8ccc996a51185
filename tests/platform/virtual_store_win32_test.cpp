#include "platform/virtual_store_win32.hpp"

#include <gtest/gtest.h>

#include "core/file_system.hpp"
#include "platform/file_system_win32.hpp"
#include "platform/windows_api.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

using testing::TempFolder;

constexpr const char* kRealTable = "[game]\r\n<object>\r\n1 real.dat\r\n<object_end>\r\n";
constexpr const char* kStoredTable = "[game]\r\n<object>\r\n1 stored.dat\r\n<object_end>\r\n";

// A protected folder with a game folder in it, and a VirtualStore holding copies of its table and
// ledger, both below one temporary folder: the protected folder is given to the store as data.
class VirtualStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.Write("Protected/Game/Data/Data.txt", kRealTable);
    root.Write("Protected/Game/Data/InstalledItems.txt", "real ledger");
    root.Write("Protected/Game/sprite/old.dat", "real sprite");
    root.Write("Elsewhere/Game/Data/Data.txt", kRealTable);
    const std::string withoutDrive = root.str().substr(2);
    for (const char* folder : {"Protected", "Elsewhere"}) {
      const std::string stored = "Store" + withoutDrive + "/" + folder + "/Game/Data/";
      copies.Write(stored + "Data.txt", kStoredTable);
      copies.Write(stored + "InstalledItems.txt", "stored ledger");
    }
    copies.MakeFolder("Store" + withoutDrive + "/Protected/Game/sprite/old.dat");  // a folder: no copy
    fs.UseVirtualStore(VirtualStore({root.str() + "\\Protected"}, copies.str() + "\\Store"));
  }

  std::string Game() const { return root.str() + "\\Protected\\Game"; }
  std::string Stored(const std::string& below) const {
    return copies.str() + "\\Store" + root.str().substr(2) + "\\Protected\\Game\\" + below;
  }

  TempFolder root, copies;
  Win32FileSystem fs;
};

TEST_F(VirtualStoreTest, TheTableAndTheLedgerAreReadAndWrittenWhereTheStoreKeepsThem) {
  EXPECT_EQ(fs.ReadFile(Game() + "\\Data\\Data.txt"), kStoredTable);
  EXPECT_EQ(fs.ViewFile(Game() + "\\data\\DATA.TXT")->Bytes(), kStoredTable);
  fs.WriteFile(Game() + "\\Data\\InstalledItems.txt", "new ledger");
  fs.PrepareWrite(Game() + "\\Data\\Data.txt", {"new ", "table"})->Commit();

  EXPECT_EQ(testing::ReadBytes(Stored("Data\\InstalledItems.txt")), "new ledger");
  EXPECT_EQ(testing::ReadBytes(Stored("Data\\Data.txt")), "new table");
  EXPECT_EQ(root.Read("Protected/Game/Data/Data.txt"), kRealTable);
  EXPECT_EQ(root.Read("Protected/Game/Data/InstalledItems.txt"), "real ledger");
  EXPECT_EQ(fs.VirtualStoreCopyOf(Game() + "\\Data\\Data.txt"), Stored("Data\\Data.txt"));
}

TEST_F(VirtualStoreTest, AFileWithoutACopyAndEveryFileOutsideTheProtectedFoldersAreUsedWhereTheyAre) {
  fs.CopyFile(Game() + "\\Data\\Data.txt", Game() + "\\sprite\\new.dat");
  EXPECT_EQ(root.Read("Protected/Game/sprite/new.dat"), kStoredTable);  // read from the copy, written here
  EXPECT_EQ(fs.ReadFile(Game() + "\\sprite\\old.dat"), "real sprite");  // the store has a folder there
  const std::string elsewhere = root.str() + "\\Elsewhere\\Game\\Data\\Data.txt";
  EXPECT_EQ(fs.ReadFile(elsewhere), kRealTable);
  EXPECT_EQ(fs.VirtualStoreCopyOf(elsewhere), std::nullopt);
  EXPECT_TRUE(fs.IsFolder(Game() + "\\Data"));
}

TEST_F(VirtualStoreTest, AFileOnlyTheStoreHoldsIsThere) {
  copies.Write("Store" + root.str().substr(2) + "/Protected/Game/Data/Only.txt", "only stored");
  EXPECT_TRUE(fs.IsOrdinaryFile(Game() + "\\Data\\Only.txt"));
  EXPECT_TRUE(fs.Exists(Game() + "\\Data\\Only.txt"));
  EXPECT_FALSE(Win32FileSystem().IsOrdinaryFile(Game() + "\\Data\\Only.txt"));
}

TEST_F(VirtualStoreTest, TheLockIsTakenOnTheStoresCopyWhenThereIsOne) {
  copies.Write("Store" + root.str().substr(2) + "/Protected/Game/Data/InstalledItems.lock", "");
  const auto held = fs.TryLockFile(Game() + "\\Data\\InstalledItems.lock");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(Win32FileSystem().TryLockFile(Stored("Data\\InstalledItems.lock")), nullptr);
  EXPECT_NE(Win32FileSystem().TryLockFile(Game() + "\\Data\\InstalledItems.lock"), nullptr);
}

// Program Files as the known-folder API names it, with a game folder of this test's own in it, and
// %LOCALAPPDATA% pointing into the test's folder.
TEST(VirtualStoreOfThisPlayer, MapsBelowTheRealProgramFilesFolderWithTheStoreOfLocalAppData) {
  const std::string programFiles = ProgramFilesFolder();
  ASSERT_FALSE(programFiles.empty());
  TempFolder appData;
  char previous[32768] = {};
  const DWORD hadPrevious = ::GetEnvironmentVariableA("LOCALAPPDATA", previous, sizeof previous);
  ASSERT_TRUE(::SetEnvironmentVariableA("LOCALAPPDATA", appData.str().c_str()));

  const std::string name = "bnx-virtual-store-test-" + std::to_string(::GetCurrentProcessId());
  const std::string game = std::string(programFiles) + "\\" + name;
  ASSERT_TRUE(::CreateDirectoryA(game.c_str(), nullptr)) << game;
  testing::WriteBytes(game + "\\Data.txt", kRealTable);
  const std::string stored =
      "VirtualStore" + std::string(programFiles).substr(2) + "\\" + name + "\\Data.txt";
  appData.Write(stored, kStoredTable);

  Win32FileSystem fs;
  fs.UseVirtualStore(VirtualStore::OfThisPlayer());
  const std::string read = fs.ReadFile(game + "\\Data.txt");
  const auto copy = fs.VirtualStoreCopyOf(game + "\\Data.txt");

  ::DeleteFileA((game + "\\Data.txt").c_str());
  ::RemoveDirectoryA(game.c_str());
  ::SetEnvironmentVariableA("LOCALAPPDATA", hadPrevious != 0 ? previous : nullptr);
  EXPECT_EQ(read, kStoredTable);
  EXPECT_EQ(copy, appData.str() + "\\" + stored);
}

}  // namespace
}  // namespace bnx
