#include "platform/file_system_win32.hpp"
#include "platform/last_error.hpp"
#include "platform/owned_handle_win32.hpp"
#include "platform/windows_api.hpp"

namespace bnx {
namespace {

// A byte-range lock on the first byte of the lock file (beyond its end, which Windows allows). It
// belongs to the handle, so two handles exclude each other even within one process, and the system
// drops it when the handle is closed or the process ends.
class RangeLock final : public FileLock {
 public:
  explicit RangeLock(FileHandle file) : file_(std::move(file)) {}
  ~RangeLock() override {
    OVERLAPPED at = {};
    ::UnlockFileEx(file_.get(), 0, 1, 0, &at);
  }

 private:
  FileHandle file_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

std::unique_ptr<FileLock> Win32FileSystem::TryLockFile(const std::string& lockPath) {
  // A command begins: what other programs changed since the last one is looked at afresh.
  ForgetFolders();
  const std::string path = WritePlace(lockPath);
  RefuseOutsideConfinement(path);
  FileHandle file(::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  // On a folder that may not be written an existing lock file still keeps other installers in step; when
  // there is none, the reason the lock file could not be made is the one to tell.
  if (!file.valid()) {
    const DWORD cannotCreate = ::GetLastError();
    if (cannotCreate == ERROR_ACCESS_DENIED || cannotCreate == ERROR_WRITE_PROTECT) {
      file = FileHandle(::CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    // Below a virtualized folder the player's programs make such a file in the VirtualStore instead,
    // beside the copies of the table and the ledger that they keep there.
    if (!file.valid() && cannotCreate == ERROR_ACCESS_DENIED) {
      if (const std::optional<std::string> place = VirtualStorePlaceFor(lockPath)) {
        file = FileHandle(::CreateFileA(place->c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
      }
    }
    if (!file.valid()) FailWith("Cannot open the lock file", path, cannotCreate);
  }

  OVERLAPPED at = {};
  if (::LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    return std::make_unique<RangeLock>(std::move(file));
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return nullptr;
  FailWith("Cannot lock the file", path, error);
}

}  // namespace bnx
