#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <vector>

#include "platform/file_system_posix.hpp"
#include "platform/owned_handle_posix.hpp"
#include "platform/path_resolution_posix.hpp"
#include "platform/posix_errors.hpp"

namespace bnx {
namespace {

// Up to this many paths are flushed one by one; more, by one flush of their whole file system, which
// costs one journal commit instead of one for each file (as `sync -f` does).
constexpr std::size_t kFlushedOneByOne = 4;

void Fsync(int fd, const std::string& path) {
  // EINVAL: a file system that keeps nothing to flush for this kind of file.
  if (::fsync(fd) != 0 && errno != EINVAL) FailWithErrno("Cannot flush", path);
}

// Opens `path` to flush it: none when nothing is there to flush.
Descriptor OpenToFlush(const std::string& path) {
  Descriptor fd(::open(ResolvePosixPath(path).c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid() && errno != ENOENT && errno != ENOTDIR) FailWithErrno("Cannot flush", path);
  return fd;
}

}  // namespace

void PosixFileSystem::FlushFiles(const std::vector<std::string>& paths) {
  if (paths.size() <= kFlushedOneByOne) {
    for (const std::string& path : paths) {
      if (const Descriptor fd = OpenToFlush(path); fd.valid()) Fsync(fd.get(), path);
    }
    return;
  }
  // One open descriptor for each file system, not for each path: an install of tens of thousands of
  // files would otherwise run out of the descriptors a process may hold.
  std::map<dev_t, std::pair<Descriptor, const std::string*>> devices;
  for (const std::string& path : paths) {
    struct stat st;
    if (::stat(ResolvePosixPath(path).c_str(), &st) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) continue;
      FailWithErrno("Cannot flush", path);
    }
    if (devices.count(st.st_dev)) continue;
    Descriptor fd = OpenToFlush(path);
    if (fd.valid()) devices.emplace(st.st_dev, std::make_pair(std::move(fd), &path));
  }
  for (const auto& [device, open] : devices) {
    if (::syncfs(open.first.get()) != 0) FailWithErrno("Cannot flush", *open.second);
  }
}

}  // namespace bnx
