#include "platform/file_copy_posix.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/atomic_replace_posix.hpp"
#include "platform/file_read_posix.hpp"
#include "platform/path_resolution_posix.hpp"
#include "platform/posix_errors.hpp"

namespace bnx {
namespace {

// Everything of the open file `in` (of `size` bytes when it was opened) into the open file `out`
// through a buffer, adding each piece to `digest` on its way.
void CopyBytesWithDigest(int in, int out, std::size_t size, DigestBuilder& digest, const std::string& from,
                         const std::string& to) {
  // One buffer for every copy of the run, as big as a usual file, so that most files take one read.
  thread_local std::string buffer;
  const std::size_t wanted = std::clamp<std::size_t>(size + 1, std::size_t{1} << 16, std::size_t{1} << 20);
  if (buffer.size() < wanted) buffer.resize(wanted);
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(in, buffer.data(), buffer.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailWithErrno("Cannot read the file", from);
    if (n == 0) return;
    digest.Add(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    for (ssize_t done = 0; done < n;) {
      const ssize_t m = ::pwrite(out, buffer.data() + done, static_cast<std::size_t>(n - done), at + done);
      if (m < 0 && errno == EINTR) continue;
      if (m < 0) FailWithErrno("Cannot write the file", to);
      done += m;
    }
    at += n;
    // A read of an ordinary file that comes back short has reached its end: no read more to find it.
    if (static_cast<std::size_t>(n) < buffer.size()) return;
  }
}

// Everything of the open file `in` into the open file `out`, in the kernel where the file system can,
// else through a buffer.
void CopyBytes(int in, int out, const std::string& from, const std::string& to) {
  loff_t inAt = 0, outAt = 0;
  bool inKernel = true;
  std::string buffer;
  for (;;) {
    if (inKernel) {
      const ssize_t n = ::copy_file_range(in, &inAt, out, &outAt, std::size_t{1} << 30, 0);
      if (n == 0) return;
      if (n > 0 || errno == EINTR) continue;
      if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
        FailWithErrno("Cannot write the file", to);
      }
      inKernel = false;
      buffer.resize(1 << 16);
    }
    const ssize_t n = ::pread(in, buffer.data(), buffer.size(), inAt);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailWithErrno("Cannot read the file", from);
    if (n == 0) return;
    inAt += n;
    for (ssize_t done = 0; done < n;) {
      const ssize_t m = ::pwrite(out, buffer.data() + done, static_cast<std::size_t>(n - done), outAt);
      if (m < 0 && errno == EINTR) continue;
      if (m < 0) FailWithErrno("Cannot write the file", to);
      done += m;
      outAt += m;
    }
  }
}

// Copies the open file `in` (status `st`) into `native`, a file made for it with the source's permission
// bits less the umask, as cp makes it; a copy that cannot be finished is removed again. False, with nothing
// done, when something (a symbolic link included) is there already.
bool CopyToNewFile(int in, const struct stat& st, const std::string& native, const std::string& from,
                   const std::string& to, DigestBuilder* digest) {
  Descriptor out(::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777));
  if (!out.valid()) {
    if (errno == EEXIST) return false;
    FailWithErrno("Cannot write the file", to);
  }
  NoteMadeEntry(native);
  try {
    if (digest) {
      CopyBytesWithDigest(in, out.get(), static_cast<std::size_t>(st.st_size), *digest, from, to);
    } else {
      CopyBytes(in, out.get(), from, to);
    }
    if (!out.Close()) FailWithErrno("Cannot write the file", to);
  } catch (...) {
    out.Close();
    ::unlink(native.c_str());
    throw;
  }
  return true;
}

}  // namespace

void CopyResolved(const std::string& source, const std::string& target, const std::string& from,
                  const std::string& to, DigestBuilder* digest) {
  struct stat st;
  const Descriptor in = OpenOrdinary(source, from, st);
  if (CopyToNewFile(in.get(), st, target, from, to, digest)) return;
  const std::string bytes = ReadOpen(in.get(), st, from);
  if (digest) digest->Add(bytes);
  ReplaceAtomically(to, bytes, st.st_mode);
}

Digest CopyResolvedWithDigest(const std::string& source, const std::string& target, const std::string& from,
                              const std::string& to) {
  DigestBuilder digest;
  CopyResolved(source, target, from, to, &digest);
  return digest.Finish();
}

}  // namespace bnx
