#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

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

}  // namespace
}  // namespace bnx
