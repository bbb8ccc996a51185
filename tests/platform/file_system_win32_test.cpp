/*
 * Runs Win32FileSystem on real files and checks three things: which entries it counts as present,
 * that writes and copies replace a file whole or leave it alone, and how it waits for a file that
 * another program holds. The fixture lays out visible, hidden and system entries, and the tests
 * look at the results past the class, through TempFolder and direct Windows calls. For the waiting
 * tests a HeldFile blocks the file, and the callback given to Retry counts the failed attempts
 * and, in some tests, lets the file go, so the outcome does not hang on timing.
 */
#include "platform/file_system_win32.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/digest.hpp"
#include "core/errors.hpp"
#include "platform/windows_api.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

using testing::TempFolder;
using Names = std::vector<std::string>;

// Adds to the attributes already there instead of replacing them. ASSERT leaves just this helper,
// not the test that calls it; for a missing path the setting fails and is reported here.
void AddAttributes(const TempFolder& folder, const std::string& relative, DWORD attributes) {
  const std::string path = folder.str() + "\\" + relative;
  ASSERT_TRUE(::SetFileAttributesA(path.c_str(), ::GetFileAttributesA(path.c_str()) | attributes)) << path;
}

// A missing path gives INVALID_FILE_ATTRIBUTES, which has all bits set, so a test for one bit does
// not prove that the file is there.
DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesA(path.c_str()); }

// Works on its own copy; the order of a listing depends on the volume, so both sides of a
// comparison need a fixed one.
Names Sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Everything in a folder, hidden entries too, as the system lists it.
Names EverythingIn(const std::string& folder) {
  // Asks Windows directly and not the class under test, so that a hidden temporary file left
  // behind would show too.
  Names names;
  WIN32_FIND_DATAA found;
  HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &found);
  // A folder that cannot be listed gives an empty list, the same as an empty one.
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (::FindNextFileA(find, &found));
  ::FindClose(find);
  return Sorted(names);
}

// A folder with an ordinary file, a file without an extension, a sub-folder, and hidden and system
// entries of both kinds.
class Win32FileSystemTest : public ::testing::Test {
 protected:
  // Each file holds one byte, which the size test relies on, and three entries stay visible:
  // noext, plain.txt and sub. The attributes come last, once everything is written.
  void SetUp() override {
    dir.Write("plain.txt", "p");
    dir.Write("noext", "n");
    dir.MakeFolder("sub");
    dir.Write("hidden.txt", "h");
    dir.Write("system.txt", "s");
    dir.MakeFolder("hiddendir");
    dir.MakeFolder("systemdir");
    AddAttributes(dir, "hidden.txt", FILE_ATTRIBUTE_HIDDEN);
    AddAttributes(dir, "system.txt", FILE_ATTRIBUTE_SYSTEM);
    AddAttributes(dir, "hiddendir", FILE_ATTRIBUTE_HIDDEN);
    AddAttributes(dir, "systemdir", FILE_ATTRIBUTE_SYSTEM);
  }
  // Reaches the entries directly in the folder and not those inside sub-folders.
  void TearDown() override {
    // Read-only and system entries must be ordinary again for the folder to be removed.
    for (const auto& name : EverythingIn(dir.str()))
      ::SetFileAttributesA(At(name).c_str(), FILE_ATTRIBUTE_NORMAL);
  }

  std::string At(const std::string& relative) const { return dir.str() + "\\" + relative; }

  TempFolder dir;
  Win32FileSystem fs;
};

TEST_F(Win32FileSystemTest, FileSizeCountsEveryFileHiddenOrNotAndNoFolder) {
  dir.Write("big.bin", std::string(70000, 'b'));
  const struct {
    const char* name;
    std::optional<std::uint64_t> size;
  } cases[] = {{"plain.txt", 1},  {"PLAIN.TXT", 1},      {"big.bin", 70000},       {"hidden.txt", 1},
               {"system.txt", 1}, {"sub", std::nullopt}, {"missing", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(fs.FileSize(At(c.name)), c.size) << c.name;
  // An empty path has no size, just as a missing file has none.
  EXPECT_EQ(fs.FileSize(""), std::nullopt);
}

TEST_F(Win32FileSystemTest, PresenceLeavesOutHiddenAndSystemEntriesAndIgnoresCase) {
  // The three answers are independent: exists and ordinaryFile leave out hidden and system
  // entries, while folder asks just whether the path is a folder.
  struct Case {
    std::string relative;
    bool exists, ordinaryFile, folder;
  } cases[] = {
      {"plain.txt", true, true, false},
      {"PLAIN.TXT", true, true, false},
      {"noext", true, true, false},
      {"sub", true, false, true},
      {"SUB", true, false, true},
      {"sub\\", true, false, true},
      {"hidden.txt", false, false, false},
      {"system.txt", false, false, false},
      // A hidden folder is still a folder; it only does not count as present.
      {"hiddendir", false, false, true},
      {"systemdir", false, false, true},
      {"missing", false, false, false},
      {"sub\\missing", false, false, false},
      {"pl*.txt", false, false, false},
  };
  // "pl*.txt" would match plain.txt if the path went to a Windows search as it is, so a wildcard
  // must not count as a name. "sub\\" shows that a closing backslash does no harm.
  for (const auto& c : cases) {
    const std::string path = At(c.relative);
    EXPECT_EQ(fs.Exists(path), c.exists) << path;
    EXPECT_EQ(fs.IsOrdinaryFile(path), c.ordinaryFile) << path;
    EXPECT_EQ(fs.IsFolder(path), c.folder) << path;
  }
  EXPECT_FALSE(fs.Exists(""));
  EXPECT_FALSE(fs.IsOrdinaryFile(""));
  EXPECT_FALSE(fs.IsFolder(""));
}

TEST_F(Win32FileSystemTest, ListEntriesGivesVisibleFoldersAndFilesWithoutDotEntries) {
  const Names expected{"noext", "plain.txt", "sub"};
  EXPECT_EQ(Sorted(fs.ListEntries(dir.str())), expected);
  // A closing backslash must give the same list, without a second separator getting in the way.
  EXPECT_EQ(Sorted(fs.ListEntries(dir.str() + "\\")), expected);
}

TEST_F(Win32FileSystemTest, ListFilesByStarDotStarFindsFilesWithAndWithoutExtension) {
  // In a Windows search "*.*" also matches names without a dot, so noext belongs to the result.
  EXPECT_EQ(Sorted(fs.ListFiles(dir.str())), (Names{"noext", "plain.txt"}));
  EXPECT_EQ(Sorted(fs.ListFiles(dir.str() + "\\")), (Names{"noext", "plain.txt"}));
  EXPECT_EQ(fs.ListFiles(At("sub")), Names{});
}

TEST_F(Win32FileSystemTest, ListingAMissingFolderOrAFileGivesNothing) {
  // The empty name is a trap: with "\\*" added it would list the root of the current drive.
  for (const std::string& folder : {At("missing"), At("missing\\deeper"), At("plain.txt"), std::string()}) {
    EXPECT_EQ(fs.ListEntries(folder), Names{}) << folder;
    EXPECT_EQ(fs.ListFiles(folder), Names{}) << folder;
  }
}

TEST_F(Win32FileSystemTest, CreateFolderMakesOneFolderAndFailsWithoutParentOrWhenPresent) {
  fs.CreateFolder(At("new"));
  EXPECT_TRUE(fs.IsFolder(At("new")));
  EXPECT_THROW(fs.CreateFolder(At("absent\\child")), RuntimeError);
  // The missing parent must not be made on the way to the failure.
  EXPECT_FALSE(fs.IsFolder(At("absent")));
  EXPECT_THROW(fs.CreateFolder(At("sub")), RuntimeError);
}

TEST_F(Win32FileSystemTest, CopyFileCreatesOrReplacesTheTarget) {
  // The explicit length of 7 keeps what follows the NUL; without it the string would end after
  // "a\r\nb". The line end and the 0xff byte would show a copy that treats the file as text.
  dir.Write("source.bin", std::string("a\r\nb\0c\xff", 7));
  fs.CopyFile(At("source.bin"), At("sub\\copy.bin"));
  EXPECT_EQ(dir.Read("sub/copy.bin"), std::string("a\r\nb\0c\xff", 7));

  // The old content is longer than the 7 new bytes, so a target that is not cut short would show.
  dir.Write("sub/old.bin", "a much longer old content");
  fs.CopyFile(At("source.bin"), At("sub\\old.bin"));
  EXPECT_EQ(dir.Read("sub/old.bin"), std::string("a\r\nb\0c\xff", 7));
}

// The copies an install makes: through one buffer with their digest, as the system's own copy leaves
// them (attributes and time of change), over a file that is there too, and none half made.
TEST_F(Win32FileSystemTest, CopiesWithDigestsKeepTheSourcesAttributesAndTimeAndReplaceAFileThere) {
  const std::string big(3 << 20, 'x');  // more than the buffer holds
  dir.Write("src/big.bin", big);
  dir.Write("src/empty.bin", "");
  dir.Write("src/locked.txt", "read-only");
  dir.Write("src/secret.txt", "hidden");
  AddAttributes(dir, "src\\locked.txt", FILE_ATTRIBUTE_READONLY);
  AddAttributes(dir, "src\\secret.txt", FILE_ATTRIBUTE_HIDDEN);
  // The low half comes first, then the high half. A fixed time tells a copied time from the moment
  // of the copy.
  FILETIME when{0x12345678, 0x01d00000};
  {
    // SetFileTime needs no more than the right to write attributes. It runs after the file was
    // written, since a later write would change the time again.
    const HANDLE source = ::CreateFileA(At("src\\big.bin").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(source, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(::SetFileTime(source, nullptr, nullptr, &when));
    ::CloseHandle(source);
  }
  // An empty source has to empty the target too, even though there is no byte to write.
  dir.Write("sub/empty.bin", "an old file in the way");

  // The digests come back in the order of the names, one for each, and the empty file has one as
  // well.
  const std::vector<Digest> digests =
      fs.CopyFilesWithDigests(At("src"), {"big.bin", "empty.bin", "locked.txt", "secret.txt"}, At("sub"));
  EXPECT_EQ(digests,
            (std::vector<Digest>{DigestOf(big), DigestOf(""), DigestOf("read-only"), DigestOf("hidden")}));
  EXPECT_EQ(dir.Read("sub/big.bin"), big);
  EXPECT_EQ(dir.Read("sub/empty.bin"), "");
  EXPECT_NE(AttributesOf(At("sub\\locked.txt")) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_NE(AttributesOf(At("sub\\secret.txt")) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(AttributesOf(At("sub\\big.bin")) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u);
  WIN32_FILE_ATTRIBUTE_DATA copied{};
  ASSERT_TRUE(::GetFileAttributesExA(At("sub\\big.bin").c_str(), GetFileExInfoStandard, &copied));
  EXPECT_EQ(copied.ftLastWriteTime.dwLowDateTime, when.dwLowDateTime);
  EXPECT_EQ(copied.ftLastWriteTime.dwHighDateTime, when.dwHighDateTime);

  EXPECT_EQ(fs.CopyFileWithDigest(At("src\\secret.txt"), At("sub\\one.txt")), DigestOf("hidden"));
  EXPECT_EQ(dir.Read("sub/one.txt"), "hidden");
  try {
    fs.CopyFilesWithDigests(At("src"), {"absent.bin"}, At("sub"));
    FAIL() << "copied a missing file";
  } catch (const RuntimeError& error) {
    EXPECT_NE(std::string(error.what()).find("absent.bin"), std::string::npos) << error.what();
  }
  // The failed copy must not leave an empty target behind.
  EXPECT_EQ(AttributesOf(At("sub\\absent.bin")), INVALID_FILE_ATTRIBUTES);
  // TearDown does not reach into src and sub, and Windows refuses to delete a read-only file.
  for (const char* name : {"src\\locked.txt", "sub\\locked.txt", "sub\\one.txt"})
    ::SetFileAttributesA(At(name).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Win32FileSystemTest, CopyFileFailsForMissingSourceOrReadOnlyTarget) {
  try {
    fs.CopyFile(At("absent.txt"), At("sub\\copy.txt"));
    FAIL() << "copied a missing file";
  } catch (const RuntimeError& error) {
    // The message has to name the source here, since that is the file at fault.
    EXPECT_NE(std::string(error.what()).find(At("absent.txt")), std::string::npos) << error.what();
  }
  dir.Write("sub/locked.txt", "old");
  AddAttributes(dir, "sub\\locked.txt", FILE_ATTRIBUTE_READONLY);
  // A read-only target is refused rather than made writable, and its bytes stay.
  EXPECT_THROW(fs.CopyFile(At("plain.txt"), At("sub\\locked.txt")), RuntimeError);
  EXPECT_EQ(dir.Read("sub/locked.txt"), "old");
  ::SetFileAttributesA(At("sub\\locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Win32FileSystemTest, ReadFileGivesTheBytesAndNamesAMissingFile) {
  // CRLF, a lone CR and a lone LF stand side by side because a read in text mode would change some
  // of them.
  const std::string bytes("line\r\nlone\rcr\nlf\0\x80\xfe", 18);
  dir.Write("bytes.txt", bytes);
  EXPECT_EQ(fs.ReadFile(At("BYTES.TXT")), bytes);
  dir.Write("empty.txt", "");
  // An empty file is a valid result, unlike the missing one below, which raises an error.
  EXPECT_EQ(fs.ReadFile(At("empty.txt")), "");
  try {
    fs.ReadFile(At("absent.txt"));
    FAIL() << "read a missing file";
  } catch (const RuntimeError& error) {
    EXPECT_NE(std::string(error.what()).find(At("absent.txt")), std::string::npos) << error.what();
  }
}

TEST_F(Win32FileSystemTest, WriteFileCreatesOrReplacesWholeAndLeavesNoTemporaryFile) {
  fs.WriteFile(At("sub\\new.txt"), "one\r\ntwo\r\n");
  EXPECT_EQ(dir.Read("sub/new.txt"), "one\r\ntwo\r\n");
  // The other spelling must find the same file. The listing at the end still expects "new.txt", so
  // the name on the disk keeps its case.
  fs.WriteFile(At("sub\\NEW.TXT"), "x\r\n");
  EXPECT_EQ(dir.Read("sub/new.txt"), "x\r\n");
  // Writing nothing leaves an empty file; it does not delete it.
  fs.WriteFile(At("sub\\new.txt"), "");
  EXPECT_EQ(dir.Read("sub/new.txt"), "");
  EXPECT_EQ(EverythingIn(At("sub")), Names{"new.txt"});
}

TEST_F(Win32FileSystemTest, WriteFileKeepsTheHiddenAttributeOfTheFileItReplaces) {
  fs.WriteFile(At("hidden.txt"), "new");
  EXPECT_EQ(dir.Read("hidden.txt"), "new");
  // A new file put in place of the old one would be visible, so the attribute has to be carried
  // over; plain.txt below shows that it is not simply set on each write.
  EXPECT_NE(AttributesOf(At("hidden.txt")) & FILE_ATTRIBUTE_HIDDEN, 0u);
  fs.WriteFile(At("plain.txt"), "new");
  EXPECT_EQ(AttributesOf(At("plain.txt")) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(Win32FileSystemTest, WriteFileRefusesAReadOnlyTargetAndLeavesItUntouched) {
  dir.Write("sub/locked.txt", "old\r\n");
  AddAttributes(dir, "sub\\locked.txt", FILE_ATTRIBUTE_READONLY);
  try {
    fs.WriteFile(At("sub\\locked.txt"), "new\r\n");
    FAIL() << "replaced a read-only file";
  } catch (const RuntimeError& error) {
    EXPECT_NE(std::string(error.what()).find(At("sub\\locked.txt")), std::string::npos) << error.what();
  }
  EXPECT_EQ(dir.Read("sub/locked.txt"), "old\r\n");
  EXPECT_NE(AttributesOf(At("sub\\locked.txt")) & FILE_ATTRIBUTE_READONLY, 0u);
  // The refusal must leave no temporary file beside the target either.
  EXPECT_EQ(EverythingIn(At("sub")), Names{"locked.txt"});
}

TEST_F(Win32FileSystemTest, AWriteNamesWhyTheFileCannotBeReplaced_BeforeAndWhenItIsPutInPlace) {
  dir.Write("ledger.txt", "old\r\n");
  dir.Write("table.txt", "old\r\n");
  AddAttributes(dir, "table.txt", FILE_ATTRIBUTE_READONLY);
  // Runs one failing write and checks that its message gives the cause and not a bare "Access
  // denied", which would not tell a read-only file from one in use.
  const auto expectCause = [](const std::function<void()>& write, const std::string& cause) {
    try {
      write();
      ADD_FAILURE() << "written: " << cause;
    } catch (const RuntimeError& error) {
      EXPECT_NE(std::string(error.what()).find(cause), std::string::npos) << error.what();
      EXPECT_EQ(std::string(error.what()).find("Access denied"), std::string::npos) << error.what();
    }
  };
  expectCause([&] { fs.ProbeWrite(At("table.txt")); }, "': it is read-only.");

  // Another program reads the ledger and lets others read it too, but not replace it.
  const HANDLE reader = ::CreateFileA(At("ledger.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // Preparing succeeds although the ledger is held, as the file itself is not replaced yet; the
  // hold shows at Commit.
  std::unique_ptr<PreparedWrite> prepared = fs.PrepareWrite(At("ledger.txt"), {"new\r\n"});
  expectCause([&] { fs.ProbeWrite(At("ledger.txt")); }, "': another program holds it open.");
  expectCause([&] { prepared->Commit(); }, "': another program holds it open.");
  ::CloseHandle(reader);
  EXPECT_EQ(dir.Read("ledger.txt"), "old\r\n");
  // With the reader gone the same probe passes, so the hold was the sole obstacle and the earlier
  // failures left nothing in the way.
  EXPECT_NO_THROW(fs.ProbeWrite(At("ledger.txt")));
}

TEST_F(Win32FileSystemTest, WriteFileFailsIntoAMissingFolderOrOverAFolder) {
  EXPECT_THROW(fs.WriteFile(At("absent\\file.txt"), "x"), RuntimeError);
  EXPECT_FALSE(fs.IsFolder(At("absent")));
  // A folder of that name is not replaced by a file, and it stays as empty as it was.
  EXPECT_THROW(fs.WriteFile(At("sub"), "x"), RuntimeError);
  EXPECT_TRUE(fs.IsFolder(At("sub")));
  EXPECT_EQ(EverythingIn(At("sub")), Names{});
}

// Holds a file open without sharing, as a virus scanner or an editor may for a moment.
class HeldFile {
 public:
  // The share mode 0 makes other attempts to open the file for reading or writing fail until the
  // handle is closed. The open itself can fail, so tests ask held() before they rely on it.
  explicit HeldFile(const std::string& path)
      : handle_(::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr)) {}
  ~HeldFile() { Release(); }
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }
  // May be called more than once: the handle is set to the invalid value after closing, so the
  // destructor does not close it again after an early release.
  void Release() {
    if (held()) ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

TEST_F(Win32FileSystemTest, WriteFileRetriesWhileAnotherProgramHoldsTheTarget) {
  dir.Write("sub/busy.txt", "old");
  HeldFile holder(At("sub\\busy.txt"));
  ASSERT_TRUE(holder.held());
  std::vector<int> waits;
  // Five attempts at most, with the callback run between them and told how many have failed so
  // far. It captures waits and holder by reference, so both are declared first and outlive this
  // object.
  Win32FileSystem retrying(Win32FileSystem::Retry{5, [&](int failed) {
                                                    waits.push_back(failed);
                                                    if (failed == 2) holder.Release();
                                                  }});
  retrying.WriteFile(At("sub\\busy.txt"), "new");
  // Attempts 1 and 2 fail and report 1 and 2; the second report releases the file, so attempt 3
  // succeeds and the callback is not run again.
  EXPECT_EQ(waits, (std::vector<int>{1, 2}));
  EXPECT_EQ(dir.Read("sub/busy.txt"), "new");
  EXPECT_EQ(EverythingIn(At("sub")), Names{"busy.txt"});
}

TEST_F(Win32FileSystemTest, WriteFileGivesUpAfterItsAttemptsAndKeepsTheOldBytes) {
  dir.Write("sub/busy.txt", "old");
  HeldFile holder(At("sub\\busy.txt"));
  ASSERT_TRUE(holder.held());
  int waits = 0;
  Win32FileSystem retrying(Win32FileSystem::Retry{4, [&](int) { ++waits; }});
  EXPECT_THROW(retrying.WriteFile(At("sub\\busy.txt"), "new"), RuntimeError);
  // Four attempts have three gaps between them: there is no wait after the last failure.
  EXPECT_EQ(waits, 3);
  // The hold would keep the test's own read out as well, so it ends before the bytes are compared.
  holder.Release();
  EXPECT_EQ(dir.Read("sub/busy.txt"), "old");
  EXPECT_EQ(EverythingIn(At("sub")), Names{"busy.txt"});
}

TEST_F(Win32FileSystemTest, CopyFileRetriesWhileAnotherProgramHoldsTheTarget) {
  dir.Write("sub/busy.txt", "old");
  HeldFile holder(At("sub\\busy.txt"));
  ASSERT_TRUE(holder.held());
  int waits = 0;
  Win32FileSystem retrying(Win32FileSystem::Retry{5, [&](int) {
                                                    ++waits;
                                                    // Let go after the first failure, so the second
                                                    // attempt gets through and one wait is counted.
                                                    holder.Release();
                                                  }});
  retrying.CopyFile(At("plain.txt"), At("sub\\busy.txt"));
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(dir.Read("sub/busy.txt"), "p");
}

TEST_F(Win32FileSystemTest, ReadFileWaitsForAProgramThatHoldsTheFileOpen) {
  dir.Write("sub/busy.txt", "table");
  HeldFile holder(At("sub\\busy.txt"));
  ASSERT_TRUE(holder.held());
  std::vector<int> waits;
  // Reading goes by the same rule as writing, since a file opened without sharing cannot be read
  // either: two failures, then the release, then success at the third attempt.
  Win32FileSystem retrying(Win32FileSystem::Retry{5, [&](int failed) {
                                                    waits.push_back(failed);
                                                    if (failed == 2) holder.Release();
                                                  }});
  EXPECT_EQ(retrying.ReadFile(At("sub\\busy.txt")), "table");
  EXPECT_EQ(waits, (std::vector<int>{1, 2}));
}

TEST_F(Win32FileSystemTest, ReadFileGivesUpOnAHeldFileNamingItAndSayingToTryAgain) {
  dir.Write("sub/busy.txt", "table");
  HeldFile holder(At("sub\\busy.txt"));
  ASSERT_TRUE(holder.held());
  int waits = 0;
  Win32FileSystem retrying(Win32FileSystem::Retry{3, [&](int) { ++waits; }});
  try {
    retrying.ReadFile(At("sub\\busy.txt"));
    FAIL() << "read a file another program holds open";
  } catch (const RuntimeError& error) {
    const std::string text = error.what();
    // The quotes are part of the check, so the path has to stand in the message whole and set off
    // from the text.
    EXPECT_NE(text.find("'" + At("sub\\busy.txt") + "'"), std::string::npos) << text;
    EXPECT_NE(text.find("another program holds it open"), std::string::npos) << text;
    EXPECT_NE(text.find("try again"), std::string::npos) << text;
  }
  // Three attempts, hence two waits before the error is raised.
  EXPECT_EQ(waits, 2);
}

TEST_F(Win32FileSystemTest, ReadFileDoesNotWaitOnAMissingFile) {
  int waits = 0;
  Win32FileSystem retrying(Win32FileSystem::Retry{5, [&](int) { ++waits; }});
  EXPECT_THROW(retrying.ReadFile(At("absent.txt")), RuntimeError);
  // Waiting is for a file in use; a missing one fails at the first attempt, so the callback is
  // never run.
  EXPECT_EQ(waits, 0);
}

}  // namespace
}  // namespace bnx
