#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "core/game_files/game_lock.hpp"
#include "platform/file_system_posix.hpp"
#include "temp_folder.hpp"

namespace bnx {
namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

class FileLockPosixTest : public ::testing::Test {
 protected:
  TempFolder temp;
  PosixFileSystem fs;
  std::string At(const std::string& relative) const { return temp.str() + "\\" + relative; }
};

TEST_F(FileLockPosixTest, ExcludesAnotherProcessUntilItEnds) {
  int ready[2];
  int go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Holds the lock until told to end; the system drops it with the process.
    auto lock = fs.TryLockFile(At("x.lock"));
    char byte = lock ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    (void)!::read(go[0], &byte, 1);
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  EXPECT_EQ(WaitForLock(fs, At("x.lock"), 50ms), nullptr);
  (void)!::write(go[1], &byte, 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_NE(fs.TryLockFile(At("x.lock")), nullptr);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
}

// A child process that holds what `hold` takes, until the test lets it end; the system drops a process's
// locks with it.
class Holder {
 public:
  explicit Holder(const std::function<bool()>& hold) {
    if (::pipe(ready_) != 0 || ::pipe(go_) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      char byte = hold() ? 'y' : 'n';
      (void)!::write(ready_[1], &byte, 1);
      (void)!::read(go_[0], &byte, 1);
      ::_exit(0);
    }
    char byte = 0;
    held_ = child_ > 0 && ::read(ready_[0], &byte, 1) == 1 && byte == 'y';
  }
  ~Holder() {
    if (child_ > 0) {
      (void)!::write(go_[1], "x", 1);
      int status = 0;
      ::waitpid(child_, &status, 0);
    }
    for (int fd : {ready_[0], ready_[1], go_[0], go_[1]}) ::close(fd);
  }
  bool held() const { return held_; }

 private:
  int ready_[2] = {-1, -1}, go_[2] = {-1, -1};
  pid_t child_ = -1;
  bool held_ = false;
};

// What Wine's server does for LockFileEx(file, exclusive, offset 0, length 1): a classic POSIX lock of
// the server's process on the first byte of the file as it opened it.
bool LockLikeWine(int fd) {
  struct flock range = {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 1;
  return ::fcntl(fd, F_SETLK, &range) == 0;
}

TEST_F(FileLockPosixTest, ExcludesInstallExeUnderWineBothWays) {
  const int wineFile = ::open((temp.path() / "x.lock").c_str(), O_RDWR | O_CREAT, 0666);
  ASSERT_GE(wineFile, 0);
  {
    Holder wine([&] { return LockLikeWine(wineFile); });
    ASSERT_TRUE(wine.held());
    EXPECT_EQ(fs.TryLockFile(At("x.lock")), nullptr);
  }
  auto lock = fs.TryLockFile(At("x.lock"));
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(Holder([&] { return LockLikeWine(wineFile); }).held());
  lock.reset();
  EXPECT_TRUE(Holder([&] { return LockLikeWine(wineFile); }).held());
  ::close(wineFile);
}

TEST_F(FileLockPosixTest, ALockFileThatCanOnlyBeReadStillExcludesWineAndEveryOtherRun) {
  temp.Write("x.lock", "");
  const std::string file = (temp.path() / "x.lock").string();
  // Wine's server opened it while it could still be written, as another user's run may have.
  const int wineFile = ::open(file.c_str(), O_RDWR);
  ASSERT_GE(wineFile, 0);
  ::chmod(file.c_str(), 0444);
  if (::access(file.c_str(), W_OK) == 0) {
    ::close(wineFile);
    GTEST_SKIP() << "skipped: this user may write read-only files";
  }
  auto reader = fs.TryLockFile(At("x.lock"));
  ASSERT_NE(reader, nullptr);
  EXPECT_FALSE(Holder([&] { return PosixFileSystem().TryLockFile(At("x.lock")) != nullptr; }).held());
  EXPECT_FALSE(Holder([&] { return LockLikeWine(wineFile); }).held());
  reader.reset();
  {
    Holder wine([&] { return LockLikeWine(wineFile); });
    ASSERT_TRUE(wine.held());
    EXPECT_EQ(fs.TryLockFile(At("x.lock")), nullptr);
  }
  EXPECT_NE(fs.TryLockFile(At("x.lock")), nullptr);
  ::close(wineFile);
}

}  // namespace
}  // namespace bnx
