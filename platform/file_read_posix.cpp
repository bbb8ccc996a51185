/*
 * Opens a file after checking that it is an ordinary one, and reads an open file whole into
 * memory. The status that OpenOrdinary fills in gives ReadOpen its first buffer size.
 */
#include "platform/file_read_posix.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_errors.hpp"

namespace bnx {

Descriptor OpenOrdinary(const std::string& native, const std::string& path, struct stat& st) {
  Descriptor file(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) FailWithErrno("Cannot read the file", path);
  // Opening a folder for reading succeeds on POSIX, so the kind is checked on the open descriptor.
  if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (errno == 0 || S_ISDIR(st.st_mode)) errno = EISDIR;
    FailWithErrno("Cannot read the file", path);
  }
  return file;
}

std::string ReadOpen(int fd, const struct stat& st, const std::string& path) {
  std::string bytes;
  // One byte more than the file holds, so that the read which finds its end needs no growth.
  bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() + 65536);
    // For 10 bytes the buffer holds 11: the first read gives 10, the second asks for one more and
    // gets 0.
    const ssize_t n = ::pread(fd, bytes.data() + filled, bytes.size() - filled, static_cast<off_t>(filled));
    if (n < 0) {
      if (errno == EINTR) continue;
      FailWithErrno("Cannot read the file", path);
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace bnx
