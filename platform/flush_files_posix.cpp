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

}  // namespace

void PosixFileSystem::FlushFiles(const std::vector<std::string>& paths) {
  std::vector<std::pair<Descriptor, const std::string*>> open;
  std::map<dev_t, std::size_t> devices;  // one open path of each file system
  for (const std::string& path : paths) {
    Descriptor fd(::open(ResolvePosixPath(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
      if (errno == ENOENT || errno == ENOTDIR) continue;
      FailWithErrno("Cannot flush", path);
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) FailWithErrno("Cannot flush", path);
    devices.emplace(st.st_dev, open.size());
    open.emplace_back(std::move(fd), &path);
  }
  if (open.size() <= kFlushedOneByOne) {
    for (const auto& [fd, path] : open) Fsync(fd.get(), *path);
    return;
  }
  for (const auto& [device, index] : devices) {
    const auto& [fd, path] = open[index];
    if (::syncfs(fd.get()) != 0) FailWithErrno("Cannot flush", *path);
  }
}

}  // namespace bnx
