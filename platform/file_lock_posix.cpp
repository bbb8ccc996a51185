#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "platform/file_system_posix.hpp"
#include "platform/owned_handle_posix.hpp"
#include "platform/posix_errors.hpp"

namespace bnx {
namespace {

// flock() belongs to the open file, so two opens of the lock file exclude each other even within one
// process, and the system drops the lock when the process ends, however it ends.
class FlockLock final : public FileLock {
 public:
  explicit FlockLock(Descriptor file) : file_(std::move(file)) {}
  ~FlockLock() override { ::flock(file_.get(), LOCK_UN); }

 private:
  Descriptor file_;
};

}  // namespace

std::unique_ptr<FileLock> PosixFileSystem::TryLockFile(const std::string& path) {
  const std::string native = ResolvePosixPath(path);
  Descriptor file(::open(native.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
  // On a folder that may not be written an existing lock file still keeps other readers in step; when
  // there is none, the reason the lock file could not be made is the one to tell.
  if (!file.valid() && (errno == EROFS || errno == EACCES)) {
    const int cannotCreate = errno;
    file = Descriptor(::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file.valid()) errno = cannotCreate;
  }
  if (!file.valid()) FailWithErrno("Cannot open the lock file", path);

  for (;;) {
    if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0) return std::make_unique<FlockLock>(std::move(file));
    if (errno == EWOULDBLOCK) return nullptr;
    // The message is made before the descriptor is closed, so it tells the reason of the lock's failure.
    if (errno != EINTR) FailWithErrno("Cannot lock the file", path);
  }
}

}  // namespace bnx
