/*
 * Answers the file system calls of the core with POSIX system calls. A path is turned into its
 * native form by ResolvePosixPath before stat, open, rename and the like, while failures name the
 * path as the caller gave it; whole-file writes hand the given path on to the atomic replacement
 * helpers instead. Questions about something that is not there get false, none or an empty list,
 * and other failures go to FailWithErrno, which needs errno as the failed call left it.
 * CreateFolder, MoveFile and MoveFolder tell NoteMadeEntry of the new native path, and only once
 * the system call has succeeded.
 */
#include "platform/file_system_posix.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "platform/atomic_replace_posix.hpp"
#include "platform/file_copy_posix.hpp"
#include "platform/file_read_posix.hpp"
#include "platform/mapped_view.hpp"
#include "platform/owned_handle_posix.hpp"
#include "platform/path_resolution_posix.hpp"
#include "platform/posix_errors.hpp"

namespace bnx {
namespace {

// ".cache" is hidden, but "." and ".." are not: they name folders themselves, so ListHidden must
// not report them.
bool IsHiddenName(const std::string& name) {
  return !name.empty() && name[0] == '.' && name != "." && name != "..";
}

// stat() of a path that is there and not hidden.
std::optional<struct stat> VisibleStat(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const std::string native = ResolvePosixPath(path);
  // The resolved name is judged, not the one asked for. Only the last component counts, so a
  // visible file in a hidden folder is still visible.
  if (IsHiddenName(OwnName(native))) return std::nullopt;
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) return std::nullopt;
  return st;
}

// Names come in the order readdir gives them, unsorted. A missing folder, or a file in its place,
// is an empty list; any other failure to open it is an error.
std::vector<std::string> List(const std::string& folder, bool foldersToo) {
  const std::string native = ResolvePosixPath(folder);
  std::vector<std::string> names;
  const FolderStream dir(::opendir(native.c_str()));
  if (!dir.valid()) {
    if (errno == ENOENT || errno == ENOTDIR) return names;
    FailWithErrno("Cannot list the folder", folder);
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    // This also drops "." and "..", which would otherwise pass the folder test below.
    if (name.empty() || name[0] == '.') continue;
    struct stat st;
    // stat follows links, so a link is judged by what it leads to. A dangling link, or an entry
    // deleted since readdir named it, is left out without failing the whole listing.
    if (::stat((native + "/" + name).c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode) || (foldersToo && S_ISDIR(st.st_mode))) names.push_back(name);
  }
  return names;
}

// A file's bytes read into memory, where the file could not be mapped.
class ReadView final : public FileView {
 public:
  ReadView(std::string bytes, std::string native, const struct stat& st)
      : bytes_(std::move(bytes)), native_(std::move(native)), status_(st) {}
  std::string_view Bytes() const override { return bytes_; }
  // The bytes are a copy and cannot change themselves; this asks whether the native path still
  // leads to the file whose status was taken at opening.
  bool Unchanged() const override { return SameFileAt(native_, status_); }

 private:
  std::string bytes_;
  std::string native_;
  struct stat status_;
};

std::string ReadNative(const std::string& native, const std::string& path) {
  struct stat st;
  const Descriptor file = OpenOrdinary(native, path, st);
  return ReadOpen(file.get(), st, path);
}

}  // namespace

// A socket, pipe or device counts as not existing, as does an entry with a hidden name.
bool PosixFileSystem::Exists(const std::string& path) {
  auto st = VisibleStat(path);
  return st && (S_ISDIR(st->st_mode) || S_ISREG(st->st_mode));
}

bool PosixFileSystem::IsOrdinaryFile(const std::string& path) {
  auto st = VisibleStat(path);
  return st && S_ISREG(st->st_mode);
}

bool PosixFileSystem::IsFileEvenHidden(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(ResolvePosixPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// There is no test for a hidden name here, so a folder named ".x" is a folder for this method
// though Exists denies it.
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
  NoteMadeEntry(native);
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
    // FolderNames holds the names of the target folder itself, so a name that leads into a
    // subfolder takes the full path resolution instead.
    if (name.find_first_of("\\/") != std::string::npos) {
      CopyFile(source, target);
      continue;
    }
    // A name not there yet is made with the case it is written in.
    const std::string found = present.Find(name).value_or(name);
    // If Find gives "Readme.txt" for the name "README.TXT", the copy goes to "Readme.txt" and no
    // second file appears beside it.
    CopyResolved(ResolvePosixPath(source), folder + "/" + found, source, target);
    // The listing was taken before this copy was made; without this, a later name in the same call
    // would not find it.
    present.Add(found);
  }
}

Digest PosixFileSystem::CopyFileWithDigest(const std::string& from, const std::string& to) {
  return CopyResolvedWithDigest(ResolvePosixPath(from), ResolvePosixPath(to), from, to);
}

std::vector<Digest> PosixFileSystem::CopyFilesWithDigests(const std::string& from,
                                                          const std::vector<std::string>& names,
                                                          const std::string& to) {
  // As CopyFiles: the target folder is listed once for all the names.
  const std::string folder = ResolvePosixPath(to);
  FolderNames present(folder);
  std::vector<Digest> digests;
  digests.reserve(names.size());
  for (const std::string& name : names) {
    const std::string source = from + "\\" + name;
    const std::string target = to + "\\" + name;
    if (name.find_first_of("\\/") != std::string::npos) {
      // Both branches add exactly one digest, so the digest at each index belongs to the name at
      // that index.
      digests.push_back(CopyFileWithDigest(source, target));
      continue;
    }
    const std::string found = present.Find(name).value_or(name);
    digests.push_back(CopyResolvedWithDigest(ResolvePosixPath(source), folder + "/" + found, source, target));
    present.Add(found);
  }
  return digests;
}

Digest PosixFileSystem::CopyFileDurably(const std::string& from, const std::string& to) {
  struct stat st;
  const Descriptor in = OpenOrdinary(ResolvePosixPath(from), from, st);
  const std::string bytes = ReadOpen(in.get(), st, from);
  // Written beside the target, flushed, moved over it and the move flushed.
  ReplaceAtomically(to, bytes, st.st_mode);
  // The digest is of the bytes read from the source, which are also the ones written; the target
  // is not read again.
  return DigestOf(bytes);
}

std::optional<std::uint64_t> PosixFileSystem::FileSize(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(ResolvePosixPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

std::optional<Digest> PosixFileSystem::DigestFile(const std::string& path) {
  // Opened here and not through OpenOrdinary, which fails on a missing file, where this method
  // answers none.
  const Descriptor file(::open(ResolvePosixPath(path).c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    FailWithErrno("Cannot read the file", path);
  }
  struct stat st;
  if (::fstat(file.get(), &st) != 0) FailWithErrno("Cannot read the file", path);
  // A folder can be opened read-only, so it is turned away here. The status comes from the open
  // descriptor, so it describes the very file that is read.
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  DigestBuilder digest;
  // Kept by each thread between calls, so that digesting many files allocates the megabyte once.
  // Bytes of earlier files stay in it, so only the first n may be used.
  thread_local std::string buffer;
  if (buffer.size() < (std::size_t{1} << 20)) buffer.resize(std::size_t{1} << 20);
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(file.get(), buffer.data(), buffer.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailWithErrno("Cannot read the file", path);
    if (n == 0) break;
    digest.Add(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    at += n;
    // A read of an ordinary file that comes back short has reached its end.
    if (static_cast<std::size_t>(n) < buffer.size()) break;
  }
  return digest.Finish();
}

void PosixFileSystem::DeleteFile(const std::string& path) {
  // A file that is already gone counts as deleted.
  if (::unlink(ResolvePosixPath(path).c_str()) != 0 && errno != ENOENT) {
    FailWithErrno("Cannot delete the file", path);
  }
}

bool PosixFileSystem::RemoveFolder(const std::string& path) {
  if (::rmdir(ResolvePosixPath(path).c_str()) == 0) return true;
  // POSIX lets a system report a folder that is not empty by either of the first two codes.
  if (errno == ENOTEMPTY || errno == EEXIST || errno == ENOENT) return false;
  FailWithErrno("Cannot remove the folder", path);
}

void PosixFileSystem::MoveFile(const std::string& from, const std::string& to) {
  // Resolved before the move, so that NoteMadeEntry gets the same path that rename used. An
  // existing file there is replaced in one step.
  const std::string target = ResolvePosixPath(to);
  if (::rename(ResolvePosixPath(from).c_str(), target.c_str()) != 0) {
    FailWithErrno("Cannot move the file '" + from + "' to", to);
  }
  NoteMadeEntry(target);
}

void PosixFileSystem::MoveFolder(const std::string& from, const std::string& to) {
  const std::string target = ResolvePosixPath(to);
  struct stat st;
  // rename() would replace an empty folder there: refused, as on Windows.
  if (::lstat(target.c_str(), &st) == 0) {
    // lstat succeeded and set no error, so the cause to report is set by hand.
    errno = EEXIST;
    FailWithErrno("Cannot move the folder '" + from + "' to", to);
  }
  if (::rename(ResolvePosixPath(from).c_str(), target.c_str()) != 0) {
    FailWithErrno("Cannot move the folder '" + from + "' to", to);
  }
  NoteMadeEntry(target);
}

void PosixFileSystem::FlushFolder(const std::string& path) {
  const Descriptor folder(::open(ResolvePosixPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) FailWithErrno("Cannot flush the folder", path);
  // Some file systems cannot flush a folder and answer EINVAL, which is accepted.
  if (::fsync(folder.get()) != 0 && errno != EINVAL) FailWithErrno("Cannot flush the folder", path);
}

std::string PosixFileSystem::ReadFile(const std::string& path) {
  return ReadNative(ResolvePosixPath(path), path);
}

std::unique_ptr<FileView> PosixFileSystem::ViewFile(const std::string& path) {
  struct stat st;
  const std::string native = ResolvePosixPath(path);
  Descriptor file = OpenOrdinary(native, path, st);
  // When no mapping is made, the same open file is read into memory, with the status from its
  // opening kept for Unchanged.
  if (auto view = MapWholeFile(file, st, native, path)) return view;
  return std::make_unique<ReadView>(ReadOpen(file.get(), st, path), native, st);
}

std::unique_ptr<PreparedWrite> PosixFileSystem::PrepareWrite(const std::string& path,
                                                             std::vector<std::string_view> pieces) {
  return PrepareReplacement(path, pieces, std::nullopt);
}

void PosixFileSystem::WriteFile(const std::string& path, std::string_view bytes) {
  // No mode is passed, unlike in CopyFileDurably, which hands over that of its source.
  ReplaceAtomically(path, bytes, std::nullopt);
}

std::vector<std::string> PosixFileSystem::ListHidden(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(ResolvePosixPath(folder).c_str());
  // Unlike List, this gives an empty list whatever kept the folder from opening.
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    // Judged by name alone, without stat, so hidden folders and dangling links are listed too.
    if (IsHiddenName(entry->d_name)) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

}  // namespace bnx
