#include "platform/atomic_replace_posix.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "core/errors.hpp"
#include "platform/file_system_posix.hpp"
#include "platform/mapped_view.hpp"
#include "platform/owned_handle_posix.hpp"
#include "platform/path_resolution_posix.hpp"
#include "platform/posix_errors.hpp"

namespace bnx {
namespace {

// Writes every piece, in order, with as few calls as the system allows.
void WritePieces(int fd, const std::vector<std::string_view>& pieces, const std::string& path) {
  std::vector<iovec> chunks;
  chunks.reserve(pieces.size());
  for (const std::string_view piece : pieces) {
    if (!piece.empty()) chunks.push_back({const_cast<char*>(piece.data()), piece.size()});
  }
  std::size_t next = 0;
  while (next < chunks.size()) {
    const int count = static_cast<int>(std::min<std::size_t>(chunks.size() - next, IOV_MAX));
    const ssize_t n = ::writev(fd, chunks.data() + next, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      FailWithErrno("Cannot write the file", path);
    }
    // Past the pieces written whole; a piece written in part goes on from where it stopped.
    auto done = static_cast<std::size_t>(n);
    while (next < chunks.size() && done >= chunks[next].iov_len) done -= chunks[next++].iov_len;
    if (done > 0) {
      chunks[next].iov_base = static_cast<char*>(chunks[next].iov_base) + done;
      chunks[next].iov_len -= done;
    }
  }
}

// A replacement of `target` whose new bytes are written to a temporary file beside it, on their way
// to the disk, waiting to be moved over it.
class PosixPreparedWrite final : public PreparedWrite {
 public:
  PosixPreparedWrite(std::string path, std::string target, std::string temp, Descriptor file)
      : path_(std::move(path)), target_(std::move(target)), temp_(std::move(temp)), file_(std::move(file)) {}
  ~PosixPreparedWrite() override {
    file_.Close();
    if (!committed_) ::unlink(temp_.c_str());
  }

  void Commit() override {
    if (::fsync(file_.get()) != 0) FailWithErrno("Cannot write the file", path_);
    if (!file_.Close()) FailWithErrno("Cannot write the file", path_);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) FailWithErrno("Cannot write the file", path_);
    committed_ = true;
    NoteMadeEntry(target_);
    // Make the rename itself durable; a failure here loses nothing already visible.
    const Descriptor dir(::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) (void)::fsync(dir.get());
  }

 private:
  std::string path_, target_, temp_;
  Descriptor file_;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<PreparedWrite> PrepareReplacement(const std::string& path,
                                                  const std::vector<std::string_view>& pieces,
                                                  std::optional<mode_t> sourceMode) {
  std::string target = ResolvePosixPath(path);
  // Write through a symbolic link to the file it names, as an in-place write would.
  if (char* real = ::realpath(target.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists) {
    if (S_ISDIR(old.st_mode)) {
      errno = EISDIR;
      FailWithErrno("Cannot write the file", path);
    }
    // A target that could not be written in place is refused as before, and left untouched.
    const Descriptor probe(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (!probe.valid()) FailWithErrno("Cannot write the file", path);
  }

  static std::atomic<unsigned> counter{0};
  const std::string folder = FolderOf(target);
  std::string temp;
  Descriptor file;
  for (int attempt = 0; !file.valid() && attempt < 100; ++attempt) {
    temp = folder + "/" + TemporaryName(OwnName(target), ::getpid(), counter.fetch_add(1));
    file = Descriptor(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.valid() && errno != EEXIST) break;
  }
  if (!file.valid()) FailWithErrno("Cannot write the file", path);
  const int fd = file.get();
  auto write = std::make_unique<PosixPreparedWrite>(path, target, temp, std::move(file));

  try {
    WritePieces(fd, pieces, path);
  } catch (const RuntimeError&) {
    // Pieces of a file cut short under its view cannot be written: say why.
    CheckMappedFilesUnchanged(pieces);
    throw;
  }
  if (exists) {
    // Only root may give a file away; for anyone else the new file keeps its writer as owner.
    [[maybe_unused]] const int ownerKept = ::fchown(fd, old.st_uid, old.st_gid);
    if (::fchmod(fd, old.st_mode & 07777) != 0) FailWithErrno("Cannot write the file", path);
  } else if (sourceMode) {
    if (::fchmod(fd, *sourceMode & 0777) != 0) FailWithErrno("Cannot write the file", path);
  }
  // The new bytes may have come from files another program has changed in the meantime.
  CheckMappedFilesUnchanged(pieces);
  // The flush begins now, so that it runs while the next write is prepared; Commit waits for it.
  (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  return write;
}

void ReplaceAtomically(const std::string& path, std::string_view bytes, std::optional<mode_t> sourceMode) {
  PrepareReplacement(path, {bytes}, sourceMode)->Commit();
}

}  // namespace bnx
