#include "platform/posix_file_system.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/errors.hpp"
#include "platform/mapped_view.hpp"
#include "platform/posix_errors.hpp"

namespace bnx {
namespace {

// Names are matched ignoring the case of ASCII letters only, whatever the locale.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool PathExists(const std::string& native) {
  struct stat st;
  return ::lstat(native.c_str(), &st) == 0;
}

// The name in `folder` that matches `name` ignoring ASCII case, the first in byte order.
std::optional<std::string> FindIgnoringCase(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view candidate = entry->d_name;
    if (EqualsIgnoringAsciiCase(candidate, name) && (!best || candidate < *best))
      best = std::string(candidate);
  }
  ::closedir(dir);
  return best;
}

std::string FolderOf(const std::string& native) {
  const std::size_t slash = native.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}

// The names of one folder, listed once, to look up many names in it the way ResolvePosixPath looks up
// one: the exact name when it is there, else the first in byte order that equals it ignoring ASCII case.
class FolderNames {
 public:
  explicit FolderNames(const std::string& folder) {
    if (DIR* dir = ::opendir(folder.c_str())) {
      while (const dirent* entry = ::readdir(dir)) Add(entry->d_name);
      ::closedir(dir);
    }
  }
  // The name that `name` finds, or none when nothing here matches it even ignoring case.
  std::optional<std::string> Find(const std::string& name) const {
    if (exact_.count(name) != 0) return name;
    const auto match = folded_.find(Folded(name));
    if (match == folded_.end()) return std::nullopt;
    return match->second;
  }
  void Add(const std::string& name) {
    exact_.insert(name);
    const auto [at, added] = folded_.emplace(Folded(name), name);
    if (!added && name < at->second) at->second = name;
  }

 private:
  static std::string Folded(std::string name) {
    for (char& c : name) c = AsciiLower(c);
    return name;
  }
  std::unordered_set<std::string> exact_;
  std::unordered_map<std::string, std::string> folded_;  // folded name -> the name it finds
};

// The names of the folder in which the last missing name was looked up, for the next names looked up
// there: a package that copies a thousand files into one folder, one script line each, then lists the
// folder once rather than once for every file. The names hold while the folder keeps the modification
// time they were listed at; the files this program makes there are added, with the time they leave.
class ListedFolder {
 public:
  // The name in `folder` that `name` finds ignoring ASCII case (see FolderNames), or none.
  std::optional<std::string> Find(const std::string& folder, const std::string& name) {
    const std::lock_guard<std::mutex> guard(mutex_);
    // One status of the folder both tells whether the kept names still hold and dates a new listing.
    struct stat now;
    if (::stat(folder.c_str(), &now) != 0) {
      names_.reset();
      return std::nullopt;
    }
    if (!names_ || folder != folder_ || !SameContent(now, at_)) {
      names_.emplace(folder);
      at_ = now;
      folder_ = folder;
    }
    return names_->Find(name);
  }
  // This program has just made the entry `native`.
  void Made(const std::string& native) {
    const std::lock_guard<std::mutex> guard(mutex_);
    if (!names_ || FolderOf(native) != folder_) return;
    names_->Add(native.substr(native.find_last_of('/') + 1));
    if (::stat(folder_.c_str(), &at_) != 0) names_.reset();
  }

 private:
  std::mutex mutex_;
  std::optional<FolderNames> names_;
  std::string folder_;
  struct stat at_ {};
};

ListedFolder& LastListedFolder() {
  static ListedFolder folder;
  return folder;
}

// The entry's own name: the last non-empty component.
std::string OwnName(const std::string& native) {
  std::size_t end = native.find_last_not_of('/');
  if (end == std::string::npos) return {};
  std::size_t start = native.find_last_of('/', end);
  start = start == std::string::npos ? 0 : start + 1;
  return native.substr(start, end - start + 1);
}

bool IsHiddenName(const std::string& name) {
  return !name.empty() && name[0] == '.' && name != "." && name != "..";
}

// stat() of a path that is there and not hidden.
std::optional<struct stat> VisibleStat(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const std::string native = ResolvePosixPath(path);
  if (IsHiddenName(OwnName(native))) return std::nullopt;
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) return std::nullopt;
  return st;
}

std::vector<std::string> List(const std::string& folder, bool foldersToo) {
  const std::string native = ResolvePosixPath(folder);
  std::vector<std::string> names;
  DIR* dir = ::opendir(native.c_str());
  if (dir == nullptr) {
    if (errno == ENOENT || errno == ENOTDIR) return names;
    FailWithErrno("Cannot list the folder", folder);
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;
    struct stat st;
    if (::stat((native + "/" + name).c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode) || (foldersToo && S_ISDIR(st.st_mode))) names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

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
  PosixPreparedWrite(std::string path, std::string target, std::string temp, int fd)
      : path_(std::move(path)), target_(std::move(target)), temp_(std::move(temp)), fd_(fd) {}
  ~PosixPreparedWrite() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temp_.c_str());
  }

  void Commit() override {
    if (::fsync(fd_) != 0) FailWithErrno("Cannot write the file", path_);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) FailWithErrno("Cannot write the file", path_);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) FailWithErrno("Cannot write the file", path_);
    committed_ = true;
    LastListedFolder().Made(target_);
    // Make the rename itself durable; a failure here loses nothing already visible.
    const int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      (void)::fsync(dir);
      ::close(dir);
    }
  }

 private:
  std::string path_, target_, temp_;
  int fd_;
  bool committed_ = false;
};

// Writes `pieces` beside the file `path` names, ready to be moved over it in one step. `sourceMode` is
// the new file's permission bits when the target does not exist yet.
std::unique_ptr<PosixPreparedWrite> PrepareReplacement(const std::string& path,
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
    const int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (probe < 0) FailWithErrno("Cannot write the file", path);
    ::close(probe);
  }

  static std::atomic<unsigned> counter{0};
  const std::string folder = FolderOf(target);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = folder + "/." + OwnName(target) + ".bnx-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) FailWithErrno("Cannot write the file", path);
  auto write = std::make_unique<PosixPreparedWrite>(path, target, temp, fd);

  try {
    WritePieces(fd, pieces, path);
  } catch (const RuntimeError&) {
    // Pieces of a file cut short under its view cannot be written: say why.
    CheckMappedFilesUnchanged(pieces);
    throw;
  }
  if (exists) {
    (void)::fchown(fd, old.st_uid, old.st_gid);  // only root may; others keep their own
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

// Writes `bytes` beside `target` and moves them over it in one step. `mode` is the new file's
// permission bits when the target does not exist yet.
void ReplaceAtomically(const std::string& path, std::string_view bytes, std::optional<mode_t> sourceMode) {
  PrepareReplacement(path, {bytes}, sourceMode)->Commit();
}

// Opens an ordinary file for reading, with its status; anything else fails as a read.
int OpenOrdinary(const std::string& native, const std::string& path, struct stat& st) {
  const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) FailWithErrno("Cannot read the file", path);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (errno == 0 || S_ISDIR(st.st_mode)) errno = EISDIR;
    ::close(fd);
    FailWithErrno("Cannot read the file", path);
  }
  return fd;
}

// Closes a descriptor when it goes out of scope.
struct Closer {
  int fd;
  ~Closer() { ::close(fd); }
};

// The whole content of an open file whose status at opening is `st`.
std::string ReadOpen(int fd, const struct stat& st, const std::string& path) {
  std::string bytes;
  // One byte more than the file holds, so that the read which finds its end needs no growth.
  bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() + 65536);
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

// A file's bytes read into memory, where the file could not be mapped.
class ReadView final : public FileView {
 public:
  ReadView(std::string bytes, std::string native, const struct stat& st)
      : bytes_(std::move(bytes)), native_(std::move(native)), status_(st) {}
  std::string_view Bytes() const override { return bytes_; }
  bool Unchanged() const override { return SameFileAt(native_, status_); }

 private:
  std::string bytes_;
  std::string native_;
  struct stat status_;
};

std::string ReadNative(const std::string& native, const std::string& path) {
  struct stat st;
  const Closer file{OpenOrdinary(native, path, st)};
  return ReadOpen(file.fd, st, path);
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
                   const std::string& to) {
  int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    FailWithErrno("Cannot write the file", to);
  }
  LastListedFolder().Made(native);
  try {
    CopyBytes(in, fd, from, to);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) FailWithErrno("Cannot write the file", to);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(native.c_str());
    throw;
  }
  return true;
}

// Copies the ordinary file `source` to `target` (both native; `from` and `to` are the installer's
// paths). A copy to a name where nothing is yet has no old bytes to protect, so it is written in place,
// as cp does: the temporary file, the rename and the flushes of a replacement would cost a package of
// thousands of files many times the copy itself. A file that is there is replaced atomically.
void CopyResolved(const std::string& source, const std::string& target, const std::string& from,
                  const std::string& to) {
  struct stat st;
  const Closer in{OpenOrdinary(source, from, st)};
  if (CopyToNewFile(in.fd, st, target, from, to)) return;
  ReplaceAtomically(to, ReadOpen(in.fd, st, from), st.st_mode);
}

}  // namespace

std::string ResolvePosixPath(const std::string& path) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  if (native.empty() || PathExists(native)) return native;

  // The usual miss is a new name in a folder that is there with its exact case: only the last
  // component needs looking up then, which spares a check of every folder above it.
  if (const std::size_t slash = native.find_last_of('/'); slash != std::string::npos && slash > 0) {
    const std::string name = native.substr(slash + 1);
    const std::string parent = native.substr(0, slash);
    if (!name.empty() && name != "." && name != ".." && PathExists(parent)) {
      const auto match = LastListedFolder().Find(parent, name);
      return match ? parent + "/" + *match : native;
    }
  }

  // Walk the components; each one that is missing with its exact case takes the case of the entry
  // that matches it. Once a folder is missing altogether the rest stays as written.
  std::string resolved;
  std::size_t pos = 0;
  if (native[0] == '/') {
    resolved = "/";
    pos = 1;
  }
  bool parentExists = true;
  while (pos <= native.size()) {
    std::size_t slash = native.find('/', pos);
    if (slash == std::string::npos) slash = native.size();
    const std::string component = native.substr(pos, slash - pos);
    const bool atEnd = slash == native.size();
    if (!component.empty() && component != "." && component != ".." && parentExists) {
      const std::string parent = resolved.empty() ? "" : resolved;
      const std::string exact = parent + component;
      if (!PathExists(exact)) {
        if (auto match = FindIgnoringCase(parent.empty() ? "." : parent, component)) {
          resolved = parent + *match;
        } else {
          resolved = exact;
          parentExists = false;
        }
      } else {
        resolved = exact;
      }
    } else {
      resolved += component;
    }
    if (atEnd) break;
    resolved += '/';
    pos = slash + 1;
  }
  return resolved;
}

bool PosixFileSystem::Exists(const std::string& path) {
  auto st = VisibleStat(path);
  return st && (S_ISDIR(st->st_mode) || S_ISREG(st->st_mode));
}

bool PosixFileSystem::IsOrdinaryFile(const std::string& path) {
  auto st = VisibleStat(path);
  return st && S_ISREG(st->st_mode);
}

bool PosixFileSystem::IsFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(ResolvePosixPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> PosixFileSystem::ListEntries(const std::string& folder) {
  return List(folder, true);
}

std::vector<std::string> PosixFileSystem::ListFiles(const std::string& folder) { return List(folder, false); }

void PosixFileSystem::CreateFolder(const std::string& path) {
  const std::string native = ResolvePosixPath(path);
  if (::mkdir(native.c_str(), 0777) != 0) FailWithErrno("Cannot create the folder", path);
  LastListedFolder().Made(native);
}

void PosixFileSystem::CopyFile(const std::string& from, const std::string& to) {
  CopyResolved(ResolvePosixPath(from), ResolvePosixPath(to), from, to);
}

void PosixFileSystem::CopyFiles(const std::string& from, const std::vector<std::string>& names,
                                const std::string& to) {
  // The target folder is listed once for all the names, not once for each name that is new there.
  const std::string folder = ResolvePosixPath(to);
  FolderNames present(folder);
  for (const std::string& name : names) {
    const std::string source = from + "\\" + name;
    const std::string target = to + "\\" + name;
    if (name.find_first_of("\\/") != std::string::npos) {
      CopyFile(source, target);
      continue;
    }
    // A name not there yet is made with the case it is written in.
    const std::string found = present.Find(name).value_or(name);
    CopyResolved(ResolvePosixPath(source), folder + "/" + found, source, target);
    present.Add(found);
  }
}

std::string PosixFileSystem::ReadFile(const std::string& path) {
  return ReadNative(ResolvePosixPath(path), path);
}

std::unique_ptr<FileView> PosixFileSystem::ViewFile(const std::string& path) {
  struct stat st;
  const std::string native = ResolvePosixPath(path);
  const int fd = OpenOrdinary(native, path, st);
  if (auto view = MapWholeFile(fd, st, native, path)) return view;
  const Closer file{fd};
  return std::make_unique<ReadView>(ReadOpen(fd, st, path), native, st);
}

std::unique_ptr<PreparedWrite> PosixFileSystem::PrepareWrite(const std::string& path,
                                                             std::vector<std::string_view> pieces) {
  return PrepareReplacement(path, pieces, std::nullopt);
}

void PosixFileSystem::WriteFile(const std::string& path, std::string_view bytes) {
  ReplaceAtomically(path, bytes, std::nullopt);
}

}  // namespace bnx
