/*
 * Checks a Win32FileSystem that was given a VirtualStore: below a protected folder a file is
 * served from the store's copy when there is one, and from its real place otherwise. The tests lay
 * out real files and copies with different contents, call the file system by the real path, and
 * then look at the disk directly to see which place was touched. The last test runs its table of
 * calls with both settings of RememberFolders.
 */
#include "platform/virtual_store_win32.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/digest.hpp"
#include "core/errors.hpp"
#include "core/file_system.hpp"
#include "platform/file_system_win32.hpp"
#include "platform/windows_api.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

using testing::TempFolder;

// The two tables differ only in the name of their one entry, so the text alone tells which place a
// call read.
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
    // The store mirrors the full path without its drive, so C:\T\Protected is kept at
    // Store\T\Protected. This needs a root that begins with a drive letter and a colon.
    const std::string withoutDrive = root.str().substr(2);
    // Elsewhere gets copies too although it is not protected: only the list of protected folders
    // can then keep its files from being redirected.
    for (const char* folder : {"Protected", "Elsewhere"}) {
      const std::string stored = "Store" + withoutDrive + "/" + folder + "/Game/Data/";
      copies.Write(stored + "Data.txt", kStoredTable);
      copies.Write(stored + "InstalledItems.txt", "stored ledger");
    }
    copies.MakeFolder("Store" + withoutDrive + "/Protected/Game/sprite/old.dat");  // a folder: no copy
    // Only Protected is named here. The store is given to this one object; a Win32FileSystem made
    // on the spot in a test has none and sees the plain disk.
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
  // Windows paths ignore letter case, so the other spelling has to lead to the same copy.
  EXPECT_EQ(fs.ViewFile(Game() + "\\data\\DATA.TXT")->Bytes(), kStoredTable);
  fs.WriteFile(Game() + "\\Data\\InstalledItems.txt", "new ledger");
  // The pieces are joined in their order: after Commit the store's copy holds "new table".
  fs.PrepareWrite(Game() + "\\Data\\Data.txt", {"new ", "table"})->Commit();

  EXPECT_EQ(testing::ReadBytes(Stored("Data\\InstalledItems.txt")), "new ledger");
  EXPECT_EQ(testing::ReadBytes(Stored("Data\\Data.txt")), "new table");
  // A write that went to both places would pass the two checks above, so the real files are
  // checked to be untouched.
  EXPECT_EQ(root.Read("Protected/Game/Data/Data.txt"), kRealTable);
  EXPECT_EQ(root.Read("Protected/Game/Data/InstalledItems.txt"), "real ledger");
  EXPECT_EQ(fs.VirtualStoreCopyOf(Game() + "\\Data\\Data.txt"), Stored("Data\\Data.txt"));
}

TEST_F(VirtualStoreTest, AFileWithoutACopyAndEveryFileOutsideTheProtectedFoldersAreUsedWhereTheyAre) {
  // Source and target are looked up separately: the source has a copy, the target has none. The
  // store has a sprite folder as well, made with old.dat in SetUp, yet the new file goes into the
  // real one.
  fs.CopyFile(Game() + "\\Data\\Data.txt", Game() + "\\sprite\\new.dat");
  EXPECT_EQ(root.Read("Protected/Game/sprite/new.dat"), kStoredTable);  // read from the copy, written here
  EXPECT_EQ(fs.ReadFile(Game() + "\\sprite\\old.dat"), "real sprite");  // the store has a folder there
  const std::string elsewhere = root.str() + "\\Elsewhere\\Game\\Data\\Data.txt";
  EXPECT_EQ(fs.ReadFile(elsewhere), kRealTable);
  // The store does hold a file for this path; it is not in use because Elsewhere is not a
  // protected folder.
  EXPECT_EQ(fs.VirtualStoreCopyOf(elsewhere), std::nullopt);
  EXPECT_TRUE(fs.IsFolder(Game() + "\\Data"));
}

TEST_F(VirtualStoreTest, AFileOnlyTheStoreHoldsIsThere) {
  copies.Write("Store" + root.str().substr(2) + "/Protected/Game/Data/Only.txt", "only stored");
  EXPECT_TRUE(fs.IsOrdinaryFile(Game() + "\\Data\\Only.txt"));
  EXPECT_TRUE(fs.Exists(Game() + "\\Data\\Only.txt"));
  // Without a store the file is not seen, so the two answers above can only come from the copy.
  EXPECT_FALSE(Win32FileSystem().IsOrdinaryFile(Game() + "\\Data\\Only.txt"));
}

TEST_F(VirtualStoreTest, TheLockIsTakenOnTheStoresCopyWhenThereIsOne) {
  // SetUp makes no lock file, so the copy has to be there before the lock is asked for.
  copies.Write("Store" + root.str().substr(2) + "/Protected/Game/Data/InstalledItems.lock", "");
  // Kept in a variable so that the lock is still held during the attempts below.
  const auto held = fs.TryLockFile(Game() + "\\Data\\InstalledItems.lock");
  ASSERT_NE(held, nullptr);
  // Both attempts take their path literally. The store's file is refused as already locked, while
  // the real path can still be locked, which shows that the first lock was not taken there.
  EXPECT_EQ(Win32FileSystem().TryLockFile(Stored("Data\\InstalledItems.lock")), nullptr);
  EXPECT_NE(Win32FileSystem().TryLockFile(Game() + "\\Data\\InstalledItems.lock"), nullptr);
}

// Program Files as the known-folder API names it, with a game folder of this test's own in it, and
// %LOCALAPPDATA% pointing into the test's folder.
TEST(VirtualStoreOfThisPlayer, MapsBelowTheRealProgramFilesFolderWithTheStoreOfLocalAppData) {
  const std::string programFiles = ProgramFilesFolder();
  // Stops on an empty name, since substr(2) further down throws on a text shorter than two
  // characters.
  ASSERT_FALSE(programFiles.empty());
  TempFolder appData;
  char previous[32768] = {};
  // A result of 0 is taken as not set; the restore then passes null, which removes the variable
  // again.
  const DWORD hadPrevious = ::GetEnvironmentVariableA("LOCALAPPDATA", previous, sizeof previous);
  // Has to come before OfThisPlayer, which finds the store by this variable.
  ASSERT_TRUE(::SetEnvironmentVariableA("LOCALAPPDATA", appData.str().c_str()));

  // The process number keeps two test runs at the same time from sharing a folder in the real
  // Program Files.
  const std::string name = "bnx-virtual-store-test-" + std::to_string(::GetCurrentProcessId());
  const std::string game = std::string(programFiles) + "\\" + name;
  ASSERT_TRUE(::CreateDirectoryA(game.c_str(), nullptr)) << game;
  testing::WriteBytes(game + "\\Data.txt", kRealTable);
  // With C:\Program Files this gives VirtualStore\Program Files, then the test's folder and
  // Data.txt, relative to the folder LOCALAPPDATA names.
  const std::string stored =
      "VirtualStore" + std::string(programFiles).substr(2) + "\\" + name + "\\Data.txt";
  appData.Write(stored, kStoredTable);

  Win32FileSystem fs;
  fs.UseVirtualStore(VirtualStore::OfThisPlayer());
  // Both answers are fetched while the files exist and checked only after the folder is removed
  // and the variable restored.
  const std::string read = fs.ReadFile(game + "\\Data.txt");
  const auto copy = fs.VirtualStoreCopyOf(game + "\\Data.txt");

  ::DeleteFileA((game + "\\Data.txt").c_str());
  ::RemoveDirectoryA(game.c_str());
  ::SetEnvironmentVariableA("LOCALAPPDATA", hadPrevious != 0 ? previous : nullptr);
  EXPECT_EQ(read, kStoredTable);
  EXPECT_EQ(copy, appData.str() + "\\" + stored);
}

// A game folder below a protected folder and the player's VirtualStore beside it, as the game run as
// the player left them: the table in both places, the ledger only in the store (an older installer's,
// run as the player), a file in both and one in each, a folder only the store has, and a hidden file
// only the store has.
struct SplitGame {
  TempFolder root, copies;
  Win32FileSystem fs;

  SplitGame() {
    root.Write("Protected/Game/Data/Data.txt", kRealTable);
    root.Write("Protected/Game/sprite/both.dat", "real both");
    root.Write("Protected/Game/sprite/real.dat", "real only");
    copies.Write(Store("Data/Data.txt"), kStoredTable);
    copies.Write(Store("Data/InstalledItems.txt"), "older record");
    copies.Write(Store("Data/hidden.txt"), "hidden");
    ::SetFileAttributesA((copies.str() + "\\" + Store("Data\\hidden.txt")).c_str(), FILE_ATTRIBUTE_HIDDEN);
    copies.Write(Store("sprite/both.dat"), "stored both");
    copies.Write(Store("sprite/stored.dat"), "stored only");
    // bg exists only in the store; the rows below use it to check that new files and folders go
    // where their parent is.
    copies.Write(Store("bg/only.dat"), "in a stored folder");
    fs.UseVirtualStore(VirtualStore({root.str() + "\\Protected"}, copies.str() + "\\Store"));
  }

  // Below the store's folder of the game.
  std::string Store(std::string below) const {
    // Callers may write either slash, but CopyInUse's answer is compared as text and needs one
    // spelling.
    std::replace(below.begin(), below.end(), '/', '\\');
    return "Store" + root.str().substr(2) + "\\Protected\\Game\\" + below;
  }
  std::string G(const std::string& below) const { return root.str() + "\\Protected\\Game\\" + below; }
  // What each place holds at `below`: "real|stored", "-" for nothing, "dir" for a folder.
  std::string Places(const std::string& below) const {
    // Goes past fs to the disk, so it shows where a call really worked. An empty file reads as no
    // text: "-|" means nothing in the real place and an empty file in the store.
    auto at = [](const std::filesystem::path& path) -> std::string {
      if (std::filesystem::is_directory(path)) return "dir";
      return std::filesystem::exists(path) ? testing::ReadBytes(path) : "-";
    };
    return at(root.path() / "Protected/Game" / below) + "|" + at(copies.path() / Store(below));
  }
};

std::string Text(bool value) { return value ? "true" : "false"; }
std::string Names(std::vector<std::string> names) {
  // Sorting leaves the order of a listing out of the comparison, while a name listed twice would
  // still show twice. Capitals sort first, hence "Data,bg,sprite".
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

struct ViewCase {
  const char* call;
  std::function<std::string(SplitGame&)> run;  // makes the call, tells what it gave and did
  std::string seen;
};

TEST(VirtualStoreView, EveryFileSystemCallSeesTheGamesOneView) {
  const ViewCase cases[] = {
      {"Exists, a file only the store has",
       [](SplitGame& g) { return Text(g.fs.Exists(g.G("Data\\InstalledItems.txt"))); }, "true"},
      {"IsOrdinaryFile, a file only the store has",
       [](SplitGame& g) { return Text(g.fs.IsOrdinaryFile(g.G("Data\\InstalledItems.txt"))); }, "true"},
      {"IsFileEvenHidden, the ledger only the store has",
       [](SplitGame& g) { return Text(g.fs.IsFileEvenHidden(g.G("Data\\InstalledItems.txt"))); }, "true"},
      {"IsFileEvenHidden, a hidden file only the store has",
       [](SplitGame& g) { return Text(g.fs.IsFileEvenHidden(g.G("Data\\hidden.txt"))); }, "true"},
      {"Exists, a hidden file only the store has",
       [](SplitGame& g) { return Text(g.fs.Exists(g.G("Data\\hidden.txt"))); }, "false"},
      {"IsFolder, a folder only the store has", [](SplitGame& g) { return Text(g.fs.IsFolder(g.G("bg"))); },
       "true"},
      {"Exists, a folder only the store has", [](SplitGame& g) { return Text(g.fs.Exists(g.G("bg"))); },
       "true"},
      {"IsOrdinaryFile, a folder only the store has",
       [](SplitGame& g) { return Text(g.fs.IsOrdinaryFile(g.G("bg"))); }, "false"},
      {"ListEntries, the game folder", [](SplitGame& g) { return Names(g.fs.ListEntries(g.G(""))); },
       "Data,bg,sprite"},
      {"ListEntries, a folder in both places",
       [](SplitGame& g) { return Names(g.fs.ListEntries(g.G("sprite"))); }, "both.dat,real.dat,stored.dat"},
      {"ListFiles, a folder in both places", [](SplitGame& g) { return Names(g.fs.ListFiles(g.G("Data"))); },
       "Data.txt,InstalledItems.txt"},
      {"ListFiles, a folder only the store has",
       [](SplitGame& g) { return Names(g.fs.ListFiles(g.G("bg"))); }, "only.dat"},
      {"ListHidden, a folder in both places",
       [](SplitGame& g) { return Names(g.fs.ListHidden(g.G("Data"))); }, "hidden.txt"},
      {"ReadFile, a file in both places", [](SplitGame& g) { return g.fs.ReadFile(g.G("sprite\\both.dat")); },
       "stored both"},
      {"ViewFile, a file only the store has",
       [](SplitGame& g) { return std::string(g.fs.ViewFile(g.G("Data\\InstalledItems.txt"))->Bytes()); },
       "older record"},
      {"DigestFile, a file in both places",
       [](SplitGame& g) { return Text(g.fs.DigestFile(g.G("sprite\\both.dat")) == DigestOf("stored both")); },
       "true"},
      {"CopyInUse, a file in both places",
       [](SplitGame& g) {
         return Text(g.fs.CopyInUse(g.G("sprite\\both.dat")) ==
                     g.copies.str() + "\\" + g.Store("sprite\\both.dat"));
       },
       "true"},
      {"CopyFile, from the store's copy into the real folder",
       [](SplitGame& g) {
         g.fs.CopyFile(g.G("sprite\\both.dat"), g.G("sprite\\new.dat"));
         return g.Places("sprite/new.dat");
       },
       "stored both|-"},
      {"CopyFile, into a folder only the store has",
       [](SplitGame& g) {
         g.fs.CopyFile(g.G("sprite\\real.dat"), g.G("bg\\new.dat"));
         return g.Places("bg/new.dat");
       },
       "-|real only"},
      {"CopyFileDurably, over a file in both places",
       [](SplitGame& g) {
         // Each path is looked up for itself: real.dat has no copy and is read from the real
         // folder, both.dat has one and that copy is overwritten. The real both.dat keeps its
         // text.
         g.fs.CopyFileDurably(g.G("sprite\\real.dat"), g.G("sprite\\both.dat"));
         return g.Places("sprite/both.dat");
       },
       "real both|real only"},
      {"CopyFilesWithDigests, into a folder only the store has",
       [](SplitGame& g) {
         g.fs.CopyFilesWithDigests(g.G("sprite"), {"real.dat", "stored.dat"}, g.G("bg"));
         return g.Places("bg/real.dat") + " " + g.Places("bg/stored.dat");
       },
       "-|real only -|stored only"},
      {"CopyFilesWithDigests, from a folder in both places into a real one: each source as the game sees it",
       [](SplitGame& g) {
         g.fs.CreateFolder(g.G("fresh"));
         // The digests follow the order of the names and are of the bytes copied, so the first is
         // that of "stored both", not "real both".
         const std::vector<Digest> digests =
             g.fs.CopyFilesWithDigests(g.G("sprite"), {"both.dat", "stored.dat"}, g.G("fresh"));
         return g.Places("fresh/both.dat") + " " + g.Places("fresh/stored.dat") + " " +
                Text(digests == std::vector<Digest>{DigestOf("stored both"), DigestOf("stored only")});
       },
       "stored both|- stored only|- true"},
      {"CreateFolder, in a folder only the store has",
       [](SplitGame& g) {
         g.fs.CreateFolder(g.G("bg\\sub"));
         return g.Places("bg/sub") + " " + Text(g.fs.IsFolder(g.G("bg\\sub")));
       },
       "-|dir true"},
      {"CreateFolder, in a real folder",
       [](SplitGame& g) {
         g.fs.CreateFolder(g.G("sprite\\sub"));
         return g.Places("sprite/sub");
       },
       "dir|-"},
      {"DeleteFile, a file in both places: its copy, the real one is left",
       [](SplitGame& g) {
         g.fs.DeleteFile(g.G("sprite\\both.dat"));
         return g.Places("sprite/both.dat");
       },
       "real both|-"},
      {"RemoveFolder, a folder only the store has, still holding a file",
       [](SplitGame& g) {
         // A folder that still holds a file is refused with false, not with an exception, and
         // stays.
         const bool removed = g.fs.RemoveFolder(g.G("bg"));
         return Text(removed) + " " + g.Places("bg");
       },
       "false -|dir"},
      {"RemoveFolder, a folder only the store has, emptied",
       [](SplitGame& g) {
         g.fs.DeleteFile(g.G("bg\\only.dat"));
         const bool removed = g.fs.RemoveFolder(g.G("bg"));
         // Asking again through fs matters when folders are remembered: an answer kept from before
         // the removal would give true.
         return Text(removed) + " " + g.Places("bg") + " " + Text(g.fs.IsFolder(g.G("bg")));
       },
       "true -|- false"},
      {"MoveFile, a file in both places: its copy",
       [](SplitGame& g) {
         g.fs.MoveFile(g.G("sprite\\both.dat"), g.G("bg\\moved.dat"));
         return g.Places("sprite/both.dat") + " " + g.Places("bg/moved.dat");
       },
       "real both|- -|stored both"},
      {"MoveFolder, a folder only the store has",
       [](SplitGame& g) {
         // Data is a real folder, so the move takes bg out of the store and into the real place.
         g.fs.MoveFolder(g.G("bg"), g.G("Data\\bg.trash"));
         return g.Places("bg") + " " + g.Places("Data/bg.trash/only.dat");
       },
       "-|- in a stored folder|-"},
      {"WriteFile, the ledger only the store has",
       [](SplitGame& g) {
         g.fs.WriteFile(g.G("Data\\InstalledItems.txt"), "new record");
         return g.Places("Data/InstalledItems.txt");
       },
       "-|new record"},
      {"PrepareWrite, in a folder only the store has",
       [](SplitGame& g) {
         g.fs.PrepareWrite(g.G("bg\\w.txt"), {"a", "b"})->Commit();
         return g.Places("bg/w.txt");
       },
       "-|ab"},
      {"ProbeWrite, in a folder only the store has: nothing stays",
       [](SplitGame& g) {
         // Neither w.txt nor a temporary file may be left by the trial.
         g.fs.ProbeWrite(g.G("bg\\w.txt"));
         return Names(g.fs.ListEntries(g.G("bg")));
       },
       "only.dat"},
      {"CheckWriteAccess, the ledger only the store has",
       [](SplitGame& g) {
         return Text(g.fs.CheckWriteAccess(g.G("Data\\InstalledItems.txt")).kind ==
                     WriteAccess::Kind::kAllowed);
       },
       "true"},
      {"RemoveStaleTemporaries, beside the store's copies",
       [](SplitGame& g) {
         // Planted only in the store, so a cleanup that looked just in the real Data folder would
         // leave it.
         g.copies.Write(g.Store("Data/Data.txt.bnx-4000000000-1"), "stale");
         g.fs.RemoveStaleTemporaries(g.G("Data"));
         return g.Places("Data/Data.txt.bnx-4000000000-1");
       },
       "-|-"},
      {"TryLockFile, the lock only the store has",
       [](SplitGame& g) {
         g.copies.Write(g.Store("Data/InstalledItems.lock"), "");
         const auto held = g.fs.TryLockFile(g.G("Data\\InstalledItems.lock"));
         return Text(held != nullptr) + " " +
                Text(Win32FileSystem().TryLockFile(g.copies.str() + "\\" +
                                                   g.Store("Data\\InstalledItems.lock")) == nullptr);
       },
       "true true"},
      {"TryLockFile, in a Data folder only the store has",
       [](SplitGame& g) {
         // There is no lock file yet and no real bg\Data, so the lock file is created, empty, in
         // the store.
         g.copies.MakeFolder(g.Store("bg/Data"));
         const auto held = g.fs.TryLockFile(g.G("bg\\Data\\InstalledItems.lock"));
         return Text(held != nullptr) + " " + g.Places("bg/Data/InstalledItems.lock");
       },
       "true -|"},
      {"LiesInside, a file in both places",
       [](SplitGame& g) { return Text(g.fs.LiesInside(g.G("sprite\\both.dat"), g.G(""))); }, "true"},
  };
  // The same view whether what the calls learn of the folders is kept, as during a command, or not.
  for (const bool remembering : {false, true}) {
    for (const ViewCase& c : cases) {
      // A new game for each row, because rows delete, move and write files.
      SplitGame game;
      game.fs.RememberFolders(remembering);
      std::string seen;
      // A RuntimeError becomes the row's result, so it fails that comparison and the other rows
      // still run.
      try {
        seen = c.run(game);
      } catch (const RuntimeError& error) {
        seen = std::string("error: ") + error.what();
      }
      EXPECT_EQ(seen, c.seen) << c.call << (remembering ? ", folders remembered" : "");
    }
  }
}

}  // namespace
}  // namespace bnx
