#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/errors.hpp"
#include "platform/file_system_posix.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

using testing::TempFolder;

class FileViewTest : public ::testing::Test {
 protected:
  TempFolder temp;
  PosixFileSystem fs;
  std::string At(const std::string& relative) const { return temp.str() + "\\" + relative; }
  std::size_t EntriesInFolder() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(temp.path()), {}));
  }
};

TEST_F(FileViewTest, ViewsTheBytesAndTellsWhenTheFileChangesOrIsReplaced) {
  temp.Write("data/data.txt", "one\r\ntwo\r\n");
  temp.Write("empty.txt", "");
  const auto view = fs.ViewFile(At("Data\\Data.txt"));
  EXPECT_EQ(view->Bytes(), "one\r\ntwo\r\n");
  EXPECT_TRUE(view->Unchanged());
  EXPECT_EQ(fs.ViewFile(At("empty.txt"))->Bytes(), "");
  EXPECT_THROW(fs.ViewFile(At("missing.txt")), RuntimeError);

  // Replaced whole, as every installer writes: the view keeps the bytes it read.
  fs.WriteFile(At("Data\\Data.txt"), "three\r\n");
  EXPECT_FALSE(view->Unchanged());
  EXPECT_EQ(view->Bytes(), "one\r\ntwo\r\n");

  // Written in place, as an editor may.
  const auto second = fs.ViewFile(At("Data\\Data.txt"));
  EXPECT_TRUE(second->Unchanged());
  std::ofstream(temp.path() / "data" / "data.txt", std::ios::app) << "four\r\n";
  EXPECT_FALSE(second->Unchanged());
}

TEST_F(FileViewTest, AFileCutShortUnderItsViewStopsTheWritesThatFollow) {
  const std::string table(200000, 'x');
  temp.Write("table.txt", table);
  temp.Write("ledger.txt", "old");
  const auto view = fs.ViewFile(At("table.txt"));
  // Another program empties the file while the view is read: the view's end reads as zero bytes
  // instead of ending the program, and no write planned from it goes through.
  std::filesystem::resize_file(temp.path() / "table.txt", 0);
  const std::string_view bytes = view->Bytes();
  EXPECT_EQ(bytes.size(), table.size());
  EXPECT_EQ(bytes.back(), '\0');
  try {
    fs.PrepareWrite(At("ledger.txt"), {bytes.substr(0, 10)});
    FAIL() << "a write from changed bytes was prepared";
  } catch (const RuntimeError& error) {
    EXPECT_NE(std::string(error.what()).find("was changed by another program while it was being read"),
              std::string::npos)
        << error.what();
  }
  EXPECT_EQ(temp.Read("ledger.txt"), "old");
  EXPECT_EQ(EntriesInFolder(), 2u) << "no temporary file left";
  // Bytes from elsewhere are written while the view lives, as a package's files are copied.
  fs.WriteFile(At("ledger.txt"), "new");
  EXPECT_EQ(temp.Read("ledger.txt"), "new");
}

}  // namespace
}  // namespace bnx
