#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/posix_errors.hpp"
#include "platform/posix_file_system.hpp"

namespace bnx {
namespace {

// flock() belongs to the open file, so two opens of the lock file exclude each other even within one
// process, and the system drops the lock when the process ends, however it ends.
class FlockLock final : public FileLock {
 public:
  explicit FlockLock(int fd) : fd_(fd) {}
  ~FlockLock() override {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  FlockLock(const FlockLock&) = delete;
  FlockLock& operator=(const FlockLock&) = delete;

 private:
  int fd_;
};

// Fails with the reason of the call that failed, after closing `fd`: the close must not change it.
[[noreturn]] void FailOn(const char* what, const std::string& path, int fd) {
  const int error = errno;
  if (fd >= 0) ::close(fd);
  errno = error;
  FailWithErrno(what, path);
}

}  // namespace

std::unique_ptr<FileLock> PosixFileSystem::LockFile(const std::string& path,
                                                    std::chrono::milliseconds patience) {
  const std::string native = ResolvePosixPath(path);
  int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  // On a folder that may not be written an existing lock file still keeps other readers in step; when
  // there is none, the reason the lock file could not be made is the one to tell.
  if (fd < 0 && (errno == EROFS || errno == EACCES)) {
    const int cannotCreate = errno;
    fd = ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) errno = cannotCreate;
  }
  if (fd < 0) FailOn("Cannot open the lock file", path, -1);

  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return std::make_unique<FlockLock>(fd);
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) FailOn("Cannot lock the file", path, fd);
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace bnx
