/*
 * Checks that preparing a write leaves the target as it was and that only Commit replaces or
 * creates it. PrepareWrite takes the content as a list of pieces and gives back an object that is
 * either committed or dropped. Each test reads the target between these steps and, in two of them,
 * counts the folder's entries to catch leftover temporary files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "native_file_system.hpp"
#include "temp_folder.hpp"

// A whole-file write in its two steps, on the platform's own file system.
namespace bnx {
namespace {

using testing::TempFolder;

class PreparedWriteTest : public ::testing::Test {
 protected:
  TempFolder temp;
  testing::NativeFileSystem fs;
  std::string At(const std::string& relative) const { return temp.str() + "\\" + relative; }
  // Counts only what lies directly in the test's folder, which is enough to notice a temporary
  // file left beside a target.
  std::size_t EntriesInFolder() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(temp.path()), {}));
  }
};

TEST_F(PreparedWriteTest, APreparedWriteChangesNothingUntilItIsCommitted) {
  temp.Write("t.txt", "old");
  {
    // Held by name so that the read below happens while the write is still pending; the closing
    // brace then drops it uncommitted.
    const auto dropped = fs.PrepareWrite(At("t.txt"), {"never"});
    EXPECT_EQ(temp.Read("t.txt"), "old");
  }
  EXPECT_EQ(temp.Read("t.txt"), "old");
  EXPECT_EQ(EntriesInFolder(), 1u) << "the dropped write left its temporary file";

  const auto write = fs.PrepareWrite(At("t.txt"), {"new", "", " bytes", "\r\n"});
  EXPECT_EQ(temp.Read("t.txt"), "old");
  write->Commit();
  EXPECT_EQ(temp.Read("t.txt"), "new bytes\r\n");
  // The write object is still alive here, so its temporary file must be gone through Commit and
  // not through its destructor.
  EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(PreparedWriteTest, WritesMorePiecesThanOneSystemCallTakes) {
  std::vector<std::string_view> pieces;
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    // The views point at string literals, which outlive the vector. The two lengths differ, so a
    // lost or swapped piece shows in the 12,500 bytes expected.
    pieces.push_back(i % 2 == 0 ? "ab" : "c\r\n");
    expected += pieces.back();
  }
  fs.PrepareWrite(At("many.txt"), pieces)->Commit();
  EXPECT_EQ(temp.Read("many.txt"), expected);
}

TEST_F(PreparedWriteTest, TwoPreparedWritesAreCommittedOneAfterTheOther) {
  temp.Write("first.txt", "old 1");
  const auto first = fs.PrepareWrite(At("first.txt"), {"new 1"});
  // Both writes are now pending in the same folder, so neither may disturb the other's temporary
  // file.
  const auto second = fs.PrepareWrite(At("second.txt"), {"new 2"});
  EXPECT_EQ(temp.Read("first.txt"), "old 1");
  EXPECT_FALSE(temp.Has("second.txt"));
  first->Commit();
  EXPECT_EQ(temp.Read("first.txt"), "new 1");
  EXPECT_FALSE(temp.Has("second.txt"));
  second->Commit();
  EXPECT_EQ(temp.Read("second.txt"), "new 2");
  EXPECT_EQ(EntriesInFolder(), 2u);
}

}  // namespace
}  // namespace bnx
