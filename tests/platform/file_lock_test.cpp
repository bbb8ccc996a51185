/*
 * Checks the native file layer's lock between holders in one process. TryLockFile gives a handle
 * that keeps the lock until it is dropped, or null while another holds it; WaitForLock allows a
 * set time for it to come free. A lock file that cannot be opened raises an error instead of
 * giving null.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/errors.hpp"
#include "core/game_files/game_lock.hpp"
#include "native_file_system.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

class FileLockTest : public ::testing::Test {
 protected:
  TempFolder temp;
  testing::NativeFileSystem fs;
  std::string At(const std::string& relative) const { return temp.str() + "\\" + relative; }
};

TEST_F(FileLockTest, CreatesTheLockFileEmptyAndLeavesItInPlace) {
  // Made as data but asked for as Data, so the folder must be found whatever its case.
  temp.MakeFolder("data");
  {
    auto lock = fs.TryLockFile(At("Data\\InstalledItems.lock"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(temp.Read("data/InstalledItems.lock"), "");
  }
  EXPECT_TRUE(temp.Has("data/InstalledItems.lock"));
}

TEST_F(FileLockTest, ASecondHolderWaitsItsPatienceThenGetsNone) {
  auto first = fs.TryLockFile(At("x.lock"));
  ASSERT_NE(first, nullptr);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForLock(fs, At("x.lock"), 150ms), nullptr);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
  first.reset();
  EXPECT_NE(fs.TryLockFile(At("x.lock")), nullptr);
}

TEST_F(FileLockTest, ALockReleasedWhileTheSecondWaitsIsTakenAtOnce) {
  auto first = fs.TryLockFile(At("x.lock"));
  ASSERT_NE(first, nullptr);
  std::thread releaser([&] {
    std::this_thread::sleep_for(50ms);
    first.reset();
  });
  // The 5 s far exceed the 50 ms before the release, so null would mean the release went
  // unnoticed. EXPECT lets a failure still reach the join, without which destroying the running
  // thread object would end the process.
  EXPECT_NE(WaitForLock(fs, At("x.lock"), 5s), nullptr);
  releaser.join();
}

TEST_F(FileLockTest, AFolderThatIsNotThereRaisesARuntimeErrorNamingTheFile) {
  try {
    fs.TryLockFile(At("Missing\\x.lock"));
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    // The path as the file system has it, with its own separators.
    EXPECT_NE(std::string(error.what())
                  .find("Cannot open the lock file '" + fs.DisplayPath(At("Missing\\x.lock")) + "'"),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace bnx
