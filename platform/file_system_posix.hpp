#pragma once

#include <optional>
#include <string>

#include "core/file_system.hpp"
#include "platform/path_resolution_posix.hpp"

namespace bnx {

// The installer's paths on a POSIX file system, as the game sees them under Wine: "\" separates
// folders, and a path component that does not exist with its exact case names the existing entry that
// matches it ignoring ASCII case (an exact match wins; among several others the first in byte order).
// An entry is hidden when its own name begins with "."; there is no system attribute.
class PosixFileSystem final : public FileSystem {
 public:
  bool Exists(const std::string& path) override;
  bool IsOrdinaryFile(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  bool IsFileEvenHidden(const std::string& path) override;
  std::vector<std::string> ListEntries(const std::string& folder) override;
  std::vector<std::string> ListFiles(const std::string& folder) override;
  std::vector<std::string> ListHidden(const std::string& folder) override;
  void CreateFolder(const std::string& path) override;
  void CopyFile(const std::string& from, const std::string& to) override;
  void CopyFiles(const std::string& from, const std::vector<std::string>& names,
                 const std::string& to) override;
  Digest CopyFileWithDigest(const std::string& from, const std::string& to) override;
  std::vector<Digest> CopyFilesWithDigests(const std::string& from, const std::vector<std::string>& names,
                                           const std::string& to) override;
  Digest CopyFileDurably(const std::string& from, const std::string& to) override;
  std::optional<Digest> DigestFile(const std::string& path) override;
  std::optional<std::uint64_t> FileSize(const std::string& path) override;
  void DeleteFile(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  void MoveFile(const std::string& from, const std::string& to) override;
  void MoveFolder(const std::string& from, const std::string& to) override;
  void FlushFolder(const std::string& path) override;
  void FlushFiles(const std::vector<std::string>& paths) override;
  std::string ReadFile(const std::string& path) override;
  void WriteFile(const std::string& path, std::string_view bytes) override;
  std::unique_ptr<FileView> ViewFile(const std::string& path) override;
  std::unique_ptr<PreparedWrite> PrepareWrite(const std::string& path,
                                              std::vector<std::string_view> pieces) override;
  bool LiesInside(const std::string& path, const std::string& folder) override;
  bool EntryLiesInside(const std::string& path, const std::string& folder) override;
  std::string DisplayPath(const std::string& path) override;
  void RemoveStaleTemporaries(const std::string& folder) override;
  std::unique_ptr<FileLock> TryLockFile(const std::string& path) override;
};

// The name of the temporary file that a whole-file write of the file named `name` makes beside it:
// ".<name>.bnx-<pid>-<n>", so that a later run can tell the file of a run that is no longer alive.
std::string TemporaryName(const std::string& name, long pid, unsigned n);
// The pid in a name that TemporaryName made, or none when the name is not one of them.
std::optional<long> TemporaryWriter(const std::string& name);

}  // namespace bnx
