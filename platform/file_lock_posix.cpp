#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "platform/file_system_posix.hpp"
#include "platform/owned_handle_posix.hpp"
#include "platform/posix_errors.hpp"

namespace bnx {
namespace {

// Install.exe locks the first byte of the lock file with LockFileEx, which Wine's server turns into a
// POSIX byte-range lock on that byte. An open-file-description lock on the same byte conflicts with it
// in both directions, and like flock() it belongs to the open file, so two opens exclude each other even
// within one process, and the system drops it when the file is closed, however the process ends.
constexpr off_t kLockedByte = 0;
constexpr off_t kLockedLength = 1;

// The outcome of one try.
enum class Tried { kTaken, kBusy, kUnsupported, kFailed };

Tried TryRangeLock(int fd, short type, int command) {
  struct flock range = {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = kLockedByte;
  range.l_len = kLockedLength;
  for (;;) {
    if (::fcntl(fd, command, &range) == 0) return Tried::kTaken;
    if (errno == EAGAIN || errno == EACCES) return Tried::kBusy;
    // A file system without byte-range locks: Wine cannot lock there either.
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL)
      return Tried::kUnsupported;
    if (errno != EINTR) return Tried::kFailed;
  }
}

Tried TryFlock(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Tried::kTaken;
    if (errno == EWOULDBLOCK) return Tried::kBusy;
    if (errno != EINTR) return Tried::kFailed;
  }
}

class ByteLock final : public FileLock {
 public:
  ByteLock(Descriptor file, bool ranged, bool flocked)
      : file_(std::move(file)), ranged_(ranged), flocked_(flocked) {}
  ~ByteLock() override {
    if (ranged_) TryRangeLock(file_.get(), F_UNLCK, F_OFD_SETLK);
    if (flocked_) ::flock(file_.get(), LOCK_UN);
  }

 private:
  Descriptor file_;
  bool ranged_, flocked_;
};

}  // namespace

std::unique_ptr<FileLock> PosixFileSystem::TryLockFile(const std::string& path) {
  const std::string native = ResolvePosixPath(path);
  bool writable = true;
  Descriptor file(::open(native.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
  // On a folder that may not be written an existing lock file still keeps other readers in step; when
  // there is none, the reason the lock file could not be made is the one to tell.
  if (!file.valid() && (errno == EROFS || errno == EACCES)) {
    const int cannotCreate = errno;
    file = Descriptor(::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file.valid()) errno = cannotCreate;
    writable = false;
  }
  if (!file.valid()) FailWithErrno("Cannot open the lock file", path);

  // A file open for reading only takes a shared lock on the byte, as Wine's server does then too: it
  // still waits for every writer. Between two such runs of this program flock() decides, as it does on
  // a file system without byte-range locks.
  const Tried ranged = TryRangeLock(file.get(), writable ? F_WRLCK : F_RDLCK, F_OFD_SETLK);
  // The message is made before the descriptor is closed, so it tells the reason of the lock's failure.
  if (ranged == Tried::kFailed) FailWithErrno("Cannot lock the file", path);
  if (ranged == Tried::kBusy) return nullptr;
  const bool rangedTaken = ranged == Tried::kTaken;
  if (writable && rangedTaken) return std::make_unique<ByteLock>(std::move(file), true, false);

  const Tried flocked = TryFlock(file.get());
  if (flocked == Tried::kFailed) {
    const int error = errno;
    if (rangedTaken) TryRangeLock(file.get(), F_UNLCK, F_OFD_SETLK);
    errno = error;
    FailWithErrno("Cannot lock the file", path);
  }
  if (flocked == Tried::kBusy) {
    if (rangedTaken) TryRangeLock(file.get(), F_UNLCK, F_OFD_SETLK);
    return nullptr;
  }
  return std::make_unique<ByteLock>(std::move(file), rangedTaken, true);
}

}  // namespace bnx
