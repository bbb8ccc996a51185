// The waiting for a lock that another holder has, over a file system whose tries are scripted.
#include "core/game_files/game_lock.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "forwarding_file_system.hpp"
#include "native_file_system.hpp"

namespace bnx {
namespace {

using namespace std::chrono_literals;

// Refuses the lock for the first `refusals` tries, then gives it; counts the tries.
class BusyLockFileSystem final : public testing::ForwardingFileSystem {
 public:
  BusyLockFileSystem(FileSystem& inner, int refusals) : ForwardingFileSystem(inner), refusals_(refusals) {}
  std::unique_ptr<FileLock> TryLockFile(const std::string& path) override {
    paths.push_back(path);
    if (static_cast<int>(paths.size()) <= refusals_) return nullptr;
    return std::make_unique<FileLock>();
  }
  std::vector<std::string> paths;  // one for every try

 private:
  int refusals_;
};

TEST(WaitForLock, TriesAgainUntilTheHolderLetsGo) {
  testing::NativeFileSystem native;
  BusyLockFileSystem fs(native, 3);
  EXPECT_NE(WaitForLock(fs, "G\\Data\\InstalledItems.lock", 5s), nullptr);
  EXPECT_EQ(fs.paths, std::vector<std::string>(4, "G\\Data\\InstalledItems.lock"));
}

TEST(WaitForLock, WithoutPatienceTriesOnceAndGetsNone) {
  testing::NativeFileSystem native;
  BusyLockFileSystem fs(native, 1000);
  EXPECT_EQ(WaitForLock(fs, "x.lock", 0ms), nullptr);
  EXPECT_EQ(fs.paths.size(), 1u);
}

TEST(WaitForLock, GivesUpOncePatienceIsSpent) {
  testing::NativeFileSystem native;
  BusyLockFileSystem fs(native, 1000000);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForLock(fs, "x.lock", 100ms), nullptr);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
  // Not a single try, and not one for every moment of the wait either.
  EXPECT_GT(fs.paths.size(), 1u);
  EXPECT_LT(fs.paths.size(), 1000u);
}

}  // namespace
}  // namespace bnx
