/*
 * Runs PosixFileSystem on real files in a temporary folder and checks what ends up on the disk.
 * The tests hand it paths with backslashes, often in another case than the disk has, while the
 * files are laid out and read back past it, through TempFolder, std::filesystem and stat, so that
 * an error in its lookup cannot hide itself. GoogleTest builds a new fixture for each test, so
 * each starts with its own folder and file system object. The two tests that need a refused
 * permission skip themselves where the user may write anyway.
 */
#include "platform/file_system_posix.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

class PosixFileSystemTest : public ::testing::Test {
 protected:
  TempFolder temp;
  PosixFileSystem fs;
  // The folder's own path keeps its forward slashes and the rest is joined with backslashes, so
  // the file system has to take both separators in one path.
  std::string At(const std::string& relative) const { return temp.str() + "\\" + relative; }
};

TEST_F(PosixFileSystemTest, FileSizeFindsTheFileIgnoringCaseAndCountsNoFolder) {
  // 70000 does not fit in 16 bits: a size cut to that width would come out as 4464.
  temp.Write("Data/Big.bin", std::string(70000, 'b'));
  temp.Write("Data/.hidden", "h");
  temp.Write("Data/empty", "");
  const struct {
    const char* name;
    // An empty file has the size 0, while a folder or a missing name has none, so callers can tell
    // the two apart.
    std::optional<std::uint64_t> size;
  } cases[] = {{"Data\\Big.bin", 70000}, {"data\\big.BIN", 70000}, {"Data\\.hidden", 1},
               {"Data\\empty", 0},       {"Data", std::nullopt},   {"Data\\missing", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(fs.FileSize(temp.str() + "\\" + c.name), c.size) << c.name;
}

TEST_F(PosixFileSystemTest, ResolvesComponentsIgnoringCaseAsAGameFolderUnderWine) {
  // Folder and file both differ in case from what is asked below, so each component has to be
  // matched by itself.
  temp.Write("data/data.txt", "table");
  temp.Write("Sprite/Fighter.BMP", "bmp");
  EXPECT_EQ(fs.ReadFile(At("Data\\Data.txt")), "table");
  EXPECT_TRUE(fs.IsOrdinaryFile(At("sprite\\fighter.bmp")));
  EXPECT_TRUE(fs.IsFolder(At("DATA")));
  EXPECT_FALSE(fs.Exists(At("Data\\Missing.txt")));
}

// Needs a volume that tells case apart; elsewhere the three writes would fall on one file and
// leave "lower" in it.
TEST_F(PosixFileSystemTest, ExactCaseWinsThenFirstInByteOrder) {
  temp.Write("dir/Name.txt", "exact");
  temp.Write("dir/nAME.txt", "other");
  temp.Write("dir/name.txt", "lower");
  EXPECT_EQ(fs.ReadFile(At("dir\\Name.txt")), "exact");
  // "NAME.txt" exists in none of the cases: of "Name.txt", "nAME.txt" and "name.txt" the first in byte order.
  EXPECT_EQ(fs.ReadFile(At("dir\\NAME.txt")), "exact");
  // Neither "DIR" nor "NAME.TXT" exists as written: the result has the spelling of the disk and
  // forward slashes. "Name.txt" comes first because 'N' is below 'n' in byte order.
  EXPECT_EQ(ResolvePosixPath(At("DIR\\NAME.TXT")), temp.str() + "/dir/Name.txt");
}

TEST_F(PosixFileSystemTest, NewFileTakesTheCaseOfItsExistingFolder) {
  temp.MakeFolder("data");
  // The folder is found as "data", while the new file keeps the spelling it was asked for, having
  // no older one to take.
  fs.WriteFile(At("Data\\InstalledItems.txt"), "x");
  EXPECT_EQ(temp.Read("data/InstalledItems.txt"), "x");
}

TEST_F(PosixFileSystemTest, HiddenEntriesAreNeitherPresentNorListed) {
  temp.Write(".hidden", "h");
  temp.MakeFolder(".cache");
  temp.Write(".cache/inner.txt", "i");  // only the entry's own name counts
  temp.Write("b.txt", "b");
  temp.MakeFolder("sub");
  EXPECT_FALSE(fs.Exists(At(".hidden")));
  EXPECT_FALSE(fs.IsOrdinaryFile(At(".hidden")));
  EXPECT_TRUE(fs.IsOrdinaryFile(At(".cache\\inner.txt")));

  auto entries = fs.ListEntries(temp.str());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"b.txt", "sub"}));
  EXPECT_EQ(fs.ListFiles(temp.str()), std::vector<std::string>{"b.txt"});
}

TEST_F(PosixFileSystemTest, PresenceCountsFoldersAndFilesButOrdinaryFileOnlyFiles) {
  temp.MakeFolder("folder");
  temp.Write("file", "");
  EXPECT_TRUE(fs.Exists(At("folder")));
  EXPECT_TRUE(fs.Exists(At("file")));
  EXPECT_FALSE(fs.IsOrdinaryFile(At("folder")));
  EXPECT_TRUE(fs.IsOrdinaryFile(At("file")));
  // An empty path must not be taken for the current folder.
  EXPECT_FALSE(fs.Exists(""));
  // Listing a missing folder gives an empty list and no error, unlike reading a missing file.
  EXPECT_TRUE(fs.ListFiles(At("missing")).empty());
}

TEST_F(PosixFileSystemTest, WholeFileWriteReplacesBytesAndKeepsPermissions) {
  temp.Write("t.txt", "old old old");
  ::chmod((temp.path() / "t.txt").c_str(), 0640);
  // The new text is shorter than the old, so a tail left over would show, and its "\r\n" must
  // arrive untranslated.
  fs.WriteFile(At("t.txt"), "new\r\n");
  EXPECT_EQ(temp.Read("t.txt"), "new\r\n");
  struct stat st;
  ASSERT_EQ(::stat((temp.path() / "t.txt").c_str(), &st), 0);
  // A file put in place of the old one starts with a mode of its own, so 0640 has to be carried
  // over. The mask drops the bits for the file type.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1)
      << "no temporary file left";
}

TEST_F(PosixFileSystemTest, WholeFileWriteGoesThroughASymbolicLink) {
  temp.Write("real.txt", "old");
  std::filesystem::create_symlink(temp.path() / "real.txt", temp.path() / "link.txt");
  fs.WriteFile(At("link.txt"), "new");
  // A rename onto the link's own name would turn the link into an ordinary file and leave real.txt
  // with its old bytes.
  EXPECT_TRUE(std::filesystem::is_symlink(temp.path() / "link.txt"));
  EXPECT_EQ(temp.Read("real.txt"), "new");
}

TEST_F(PosixFileSystemTest, FailedWriteLeavesTheOldBytesAndNoTemporaryFile) {
  temp.Write("data/t.txt", "old");
  // A folder that may not be written: the temporary file cannot be made (root may write anywhere).
  ::chmod((temp.path() / "data").c_str(), 0555);
  // The mode goes back to 0755 before the skip too, so that the folder can be emptied afterwards.
  if (::access((temp.path() / "data").c_str(), W_OK) == 0) {
    ::chmod((temp.path() / "data").c_str(), 0755);
    GTEST_SKIP() << "skipped: this user may write into read-only folders";
  }
  // EXPECT and not ASSERT: the test has to go on and restore the mode even if the write does not
  // throw.
  EXPECT_THROW(fs.WriteFile(At("data\\t.txt"), "new"), RuntimeError);
  ::chmod((temp.path() / "data").c_str(), 0755);
  EXPECT_EQ(temp.Read("data/t.txt"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path() / "data"), {}), 1);
}

TEST_F(PosixFileSystemTest, ReadOnlyTargetIsRefusedAndLeftUntouched) {
  temp.Write("ro.txt", "keep");
  ::chmod((temp.path() / "ro.txt").c_str(), 0444);
  // A rename asks for write permission on the folder, not on the file it replaces, so the target's
  // own mode has to be respected separately.
  if (::access((temp.path() / "ro.txt").c_str(), W_OK) == 0)
    GTEST_SKIP() << "skipped: this user may write read-only files";
  EXPECT_THROW(fs.WriteFile(At("ro.txt"), "new"), RuntimeError);
  EXPECT_EQ(temp.Read("ro.txt"), "keep");
}

TEST_F(PosixFileSystemTest, WriteOverAFolderFailsWithoutHarm) {
  temp.MakeFolder("taken");
  EXPECT_THROW(fs.WriteFile(At("taken"), "x"), RuntimeError);
  EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "taken"));
}

TEST_F(PosixFileSystemTest, CopyReplacesTheTargetAndFailsForAMissingFolder) {
  temp.Write("src/a.bmp", "picture");
  // 21 bytes are replaced by 7; without truncation the end of the old text would stay.
  temp.Write("dst/a.bmp", "older picture, longer");
  fs.CopyFile(At("src\\a.bmp"), At("dst\\a.bmp"));
  EXPECT_EQ(temp.Read("dst/a.bmp"), "picture");
  EXPECT_THROW(fs.CopyFile(At("src\\a.bmp"), At("nowhere\\a.bmp")), RuntimeError);
  EXPECT_THROW(fs.CopyFile(At("src\\missing.bmp"), At("dst\\b.bmp")), RuntimeError);
}

TEST_F(PosixFileSystemTest, CopyToANewNameKeepsEveryByteAndTheSourceModeLessTheUmask) {
  std::string big(300'000, '\0');
  // The byte comes from the low 11 bits of the product: i = 1 gives 7919 >> 3 = 989, cut to 0xDD.
  // As 7919 is odd, every byte value turns up, NUL and line ends included.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) >> 3);
  temp.Write("src/sheet.bmp", big);
  ::chmod((temp.path() / "src/sheet.bmp").c_str(), 0754);
  // The umask belongs to the whole process, so the old one is kept and put back right after the
  // copy.
  const mode_t umask = ::umask(022);
  fs.CopyFile(At("src\\sheet.bmp"), At("Src\\copy.bmp"));
  ::umask(umask);
  EXPECT_EQ(temp.Read("src/copy.bmp"), big);
  struct stat st;
  ASSERT_EQ(::stat((temp.path() / "src/copy.bmp").c_str(), &st), 0);
  // 0754 grants no write to group or others, so ~022 takes nothing away and 0754 is expected; a
  // plain 0666 file would show as 0644.
  EXPECT_EQ(st.st_mode & 0777, 0754u & ~022u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path() / "src"), {}), 2);
}

TEST_F(PosixFileSystemTest, CopyFilesFindsEachTargetAsCopyFileDoes) {
  // Two equal folders: "one" is filled by single copies and serves as the measure for the bulk
  // copy into "many".
  for (const char* folder : {"one", "many"}) {
    temp.Write(std::string(folder) + "/A.BMP", "old a");
    temp.Write(std::string(folder) + "/b.bmp", "old b");
    temp.Write(std::string(folder) + "/Name.txt", "exact");
    temp.Write(std::string(folder) + "/name.TXT", "other");
  }
  temp.Write("src/a.bmp", "new a");
  temp.Write("src/B.bmp", "new b");
  temp.Write("src/c.bmp", "new c");
  temp.Write("src/NAME.txt", "new name");
  temp.Write("src/C.BMP", "new C");
  // The order matters: "c.bmp" is made first, then "C.BMP" has to land on it.
  const std::vector<std::string> names = {"a.bmp", "B.bmp", "c.bmp", "NAME.txt", "C.BMP"};
  for (const auto& name : names) fs.CopyFile(At("src\\" + name), At("one\\" + name));
  fs.CopyFiles(At("SRC"), names, At("Many"));

  const auto one = testing::SnapshotTree(temp.path() / "one");
  EXPECT_EQ(testing::SnapshotTree(temp.path() / "many"), one);
  // Found ignoring case: the existing files took the new bytes; a new name found the copy made before it.
  EXPECT_EQ(one, (std::map<std::string, std::string>{{"A.BMP", "new a"},
                                                     {"b.bmp", "new b"},
                                                     {"c.bmp", "new C"},
                                                     {"Name.txt", "new name"},
                                                     {"name.TXT", "other"}}));
}

TEST_F(PosixFileSystemTest, ANameAnotherProgramMakesBetweenTwoCopiesIsFoundIgnoringCase) {
  temp.Write("src/a.bmp", "a");
  temp.Write("src/b.bmp", "new b");
  temp.MakeFolder("dst");
  // This first copy makes the file system look into dst, so anything it remembers of the folder is
  // out of date after the next write.
  fs.CopyFile(At("src\\a.bmp"), At("dst\\a.bmp"));
  // Another program adds a file to the folder; the folder's time changes, as any addition changes it
  // (set here, so that it differs even within the clock's step).
  temp.Write("dst/B.BMP", "old b");
  // The first entry leaves the access time alone; the second sets the modification time to a fixed
  // moment.
  const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (temp.path() / "dst").c_str(), times, 0), 0);
  fs.CopyFile(At("src\\b.bmp"), At("dst\\b.bmp"));
  // Had an old listing been believed, "b.bmp" would stand beside "B.BMP".
  EXPECT_EQ(testing::SnapshotTree(temp.path() / "dst"),
            (std::map<std::string, std::string>{{"B.BMP", "new b"}, {"a.bmp", "a"}}));
}

TEST_F(PosixFileSystemTest, CopyFilesStopsAtTheFirstFailure) {
  temp.Write("src/a.bmp", "a");
  temp.Write("src/c.bmp", "c");
  temp.MakeFolder("dst");
  EXPECT_THROW(fs.CopyFiles(At("src"), {"a.bmp", "missing.bmp", "c.bmp"}, At("dst")), RuntimeError);
  // Nothing is rolled back: the copy made before the failure stays, and the name after it is not
  // reached.
  EXPECT_EQ(testing::SnapshotTree(temp.path() / "dst"), (std::map<std::string, std::string>{{"a.bmp", "a"}}));
}

TEST_F(PosixFileSystemTest, CreatesOneFolderWhoseParentExists) {
  fs.CreateFolder(At("one"));
  EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "one"));
  EXPECT_THROW(fs.CreateFolder(At("two\\three")), RuntimeError);
  // A folder already there is an error too, so a caller that accepts one has to look first.
  EXPECT_THROW(fs.CreateFolder(At("one")), RuntimeError);
}

TEST_F(PosixFileSystemTest, ReadingAMissingFileOrAFolderRaisesARuntimeError) {
  temp.MakeFolder("folder");
  EXPECT_THROW(fs.ReadFile(At("missing.txt")), RuntimeError);
  // On Linux a folder can be opened for reading and fails at the read itself, so that step needs
  // its check as well.
  EXPECT_THROW(fs.ReadFile(At("folder")), RuntimeError);
}

}  // namespace
}  // namespace bnx
