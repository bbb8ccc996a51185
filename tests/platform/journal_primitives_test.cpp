// The file layer's primitives that the journal stands on, on the platform the tests are built for:
// copies that give the digest of what they wrote, deletes, moves and empty-folder removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(_WIN32)
#include "platform/windows_api.hpp"
#else
#include <sys/resource.h>
#endif

#include "core/digest.hpp"
#include "core/errors.hpp"
#include "native_file_system.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

using testing::TempFolder;

class JournalPrimitivesTest : public ::testing::Test {
 protected:
  TempFolder temp;
  testing::NativeFileSystem fs;
  std::string At(const std::string& relative) const { return temp.str() + "\\" + relative; }
};

TEST(Digest, IsXxh3Of128BitsWrittenAsItsToolWritesIt) {
  // The values xxhsum -H2 gives for the same bytes.
  EXPECT_EQ(DigestText(DigestOf("")), "99aa06d3014798d86001c324468d497f");
  EXPECT_EQ(DigestText(DigestOf("abc")), "06b05ab6733a618578af5f94892f3950");
  DigestBuilder pieces;
  pieces.Add("a");
  pieces.Add("bc");
  EXPECT_EQ(pieces.Finish(), DigestOf("abc"));
  EXPECT_EQ(DigestOfPieces({"ab", "", "c"}), DigestOf("abc"));
  EXPECT_EQ(ParseDigest(DigestText(DigestOf("abc"))), DigestOf("abc"));
  for (const char* text : {"", "06b05ab6733a618578af5f94892f395", "06B05AB6733A618578AF5F94892F3950",
                           "06b05ab6733a618578af5f94892f395g"}) {
    EXPECT_FALSE(ParseDigest(text)) << text;
  }
}

TEST_F(JournalPrimitivesTest, CopiesGiveTheDigestOfTheBytesTheyWrote) {
  const std::string big(3 << 20, 'x');  // more than one buffer
  temp.Write("from/small.dat", "small");
  temp.Write("from/big.dat", big);
  temp.Write("to/small.dat", "an older copy");
  temp.MakeFolder("to");

  EXPECT_EQ(fs.CopyFileWithDigest(At("from\\small.dat"), At("to\\small.dat")), DigestOf("small"));
  EXPECT_EQ(temp.Read("to/small.dat"), "small");
  const auto digests = fs.CopyFilesWithDigests(At("from"), {"big.dat", "small.dat"}, At("to"));
  EXPECT_EQ(digests, (std::vector<Digest>{DigestOf(big), DigestOf("small")}));
  EXPECT_EQ(temp.Read("to/big.dat"), big);
  EXPECT_EQ(fs.CopyFileDurably(At("from\\big.dat"), At("to\\backup")), DigestOf(big));
  EXPECT_EQ(temp.Read("to/backup"), big);
  EXPECT_THROW(fs.CopyFileWithDigest(At("from\\missing.dat"), At("to\\missing.dat")), RuntimeError);
#if defined(_WIN32)
  // A read-only file's durable copy is flushed all the same, and keeps the mark.
  ASSERT_TRUE(::SetFileAttributesA(At("from\\small.dat").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(fs.CopyFileDurably(At("from\\small.dat"), At("to\\read_only_backup")), DigestOf("small"));
  EXPECT_NE(::GetFileAttributesA(At("to\\read_only_backup").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  for (const char* path : {"from\\small.dat", "to\\read_only_backup"})
    ::SetFileAttributesA(At(path).c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
}

TEST_F(JournalPrimitivesTest, FlushesOfFewAndOfManyPathsSkipWhatIsNotThereAndChangeNothing) {
  temp.Write("a.dat", "a");
  temp.Write("sub/b.dat", "b");
  const auto before = testing::SnapshotTree(temp.path());
  // One by one, and (more than a few) by one flush of the file system.
  fs.FlushFiles({At("a.dat"), At("sub"), At("missing.dat")});
  fs.FlushFiles({At("a.dat"), At("sub\\b.dat"), At("sub"), temp.str(), At("missing\\c.dat"), At("a.dat")});
  fs.FlushFiles({});
  EXPECT_EQ(testing::SnapshotTree(temp.path()), before);
#if defined(_WIN32)
  // A read-only copy is flushed all the same, and stays read-only.
  const std::string readOnly = At("a.dat");
  ASSERT_TRUE(::SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  fs.FlushFiles({readOnly});
  EXPECT_NE(::GetFileAttributesA(readOnly.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  ::SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
  // A copy that cannot be opened to flush (another program holds it unshared) fails the flush: it is
  // not skipped as a path that is not there.
  HANDLE held = ::CreateFileA(At("sub\\b.dat").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_THROW(fs.FlushFiles({At("a.dat"), At("sub\\b.dat")}), RuntimeError);
  ::CloseHandle(held);

  // Many at once, as an install's thousands of copies: each read-only one keeps its mark, and one that
  // cannot be flushed among them fails the whole flush.
  std::vector<std::string> many;
  for (int i = 0; i < 40; ++i) {
    temp.Write("many/f" + std::to_string(i) + ".dat", std::string(1000 + i, 'x'));
    many.push_back(At("many\\f" + std::to_string(i) + ".dat"));
    if (i % 3 == 0) {
      ASSERT_TRUE(::SetFileAttributesA(many.back().c_str(), FILE_ATTRIBUTE_READONLY));
    }
  }
  many.push_back(many.front());
  fs.FlushFiles(many);
  for (int i = 0; i < 40; ++i) {
    const bool readOnlyNow = (::GetFileAttributesA(many[i].c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
    EXPECT_EQ(readOnlyNow, i % 3 == 0) << many[i];
  }
  HANDLE middle = ::CreateFileA(many[20].c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(middle, INVALID_HANDLE_VALUE);
  EXPECT_THROW(fs.FlushFiles(many), RuntimeError);
  ::CloseHandle(middle);
  for (const std::string& path : many) ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
}

#if !defined(_WIN32)
// An install flushes all of its copies at once, tens of thousands of them: the flush holds no descriptor
// for each, so that it works within the few a process may hold open.
TEST_F(JournalPrimitivesTest, AFlushOfManyMoreFilesThanTheProcessMayHoldOpenSucceeds) {
  std::vector<std::string> paths;
  for (int i = 0; i < 300; ++i) {
    temp.Write("many/f" + std::to_string(i) + ".dat", "x");
    paths.push_back(At("many\\f" + std::to_string(i) + ".dat"));
  }
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  rlimit few = before;
  few.rlim_cur = 128;  // well above what the test program holds, well below the paths
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
  EXPECT_NO_THROW(fs.FlushFiles(paths));
  ::setrlimit(RLIMIT_NOFILE, &before);
}
#endif

TEST_F(JournalPrimitivesTest, DigestFileTellsAFileByItsBytesAndNothingElse) {
  temp.Write("a.dat", "bytes");
  temp.MakeFolder("folder");
  EXPECT_EQ(fs.DigestFile(At("a.dat")), DigestOf("bytes"));
  EXPECT_FALSE(fs.DigestFile(At("missing.dat")));
  EXPECT_FALSE(fs.DigestFile(At("missing\\a.dat")));
  EXPECT_FALSE(fs.DigestFile(At("folder")));
}

TEST_F(JournalPrimitivesTest, DeleteMoveAndRemoveAnEmptyFolder) {
  temp.Write("a.dat", "a");
  temp.Write("b.dat", "b");
  fs.MoveFile(At("a.dat"), At("b.dat"));
  EXPECT_FALSE(temp.Has("a.dat"));
  EXPECT_EQ(temp.Read("b.dat"), "a");
  fs.DeleteFile(At("b.dat"));
  EXPECT_FALSE(temp.Has("b.dat"));
  fs.DeleteFile(At("b.dat"));  // gone already: no failure

  temp.Write("full/inner.dat", "x");
  EXPECT_FALSE(fs.RemoveFolder(At("full")));
  EXPECT_TRUE(temp.Has("full/inner.dat"));
  temp.MakeFolder("empty");
  EXPECT_TRUE(fs.RemoveFolder(At("empty")));
  EXPECT_FALSE(temp.Has("empty"));
  EXPECT_FALSE(fs.RemoveFolder(At("empty")));
}

}  // namespace
}  // namespace bnx
