#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/file_system.hpp"
#include "core/text/line_changes.hpp"

namespace bnx {

// One change that a command made to the machine's files, in the core's spelling of the path.
struct FileChange {
  enum class Kind {
    kFolderCreated,
    kFileCreated,
    kFileReplaced,
    kFileRestored,  // a file the command had written got its old bytes back
    kFileDeleted,
    kFolderRemoved,
  } kind;
  std::string path;
  // How the lines of a whole-file write change, when the recorder was asked to look.
  std::optional<LineChanges> lines;
};

// A file system that passes every call on to another and notes each change made through it, so that a
// front-end can tell what a command did, or what is left of a command that failed. In a dry run the
// changes are noted and not made: the command runs as it would, against the files as they are, and
// what it would change is all that comes of it (no lock file is taken either).
class ChangeRecorder final : public FileSystem {
 public:
  enum class Mode { kApply, kDryRun };
  // `withLines`: whole-file writes also note how their lines change, at the cost of comparing them.
  ChangeRecorder(FileSystem& inner, Mode mode, bool withLines);

  const std::vector<FileChange>& Changes() const { return changes_; }
  // The changes that stand: every folder created and every file written that was not put back since.
  std::vector<FileChange> Left() const;

  bool Exists(const std::string& path) override;
  bool IsOrdinaryFile(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  bool IsFileEvenHidden(const std::string& path) override;
  std::vector<std::string> ListEntries(const std::string& folder) override;
  std::vector<std::string> ListFiles(const std::string& folder) override;
  std::vector<std::string> ListHidden(const std::string& folder) override;
  void CreateFolder(const std::string& path) override;
  void CopyFile(const std::string& from, const std::string& to) override;
  std::string ReadFile(const std::string& path) override;
  // Puts bytes in place. The commands write a file whole this way only to give a file they replaced
  // its old bytes back, so a write to a file already written in this run is noted as restoring it.
  void WriteFile(const std::string& path, std::string_view bytes) override;
  std::unique_ptr<FileView> ViewFile(const std::string& path) override;
  std::unique_ptr<PreparedWrite> PrepareWrite(const std::string& path,
                                              std::vector<std::string_view> pieces) override;
  // The checks and the clean-up of a command pass on as they are; a dry run cleans nothing up.
  void ProbeWrite(const std::string& path) override;
  bool LiesInside(const std::string& path, const std::string& folder) override;
  std::string DisplayPath(const std::string& path) override;
  void RemoveStaleTemporaries(const std::string& folder) override;
  std::unique_ptr<FileLock> TryLockFile(const std::string& path) override;
  // The journal's primitives. A dry run gives the digest of the source as that of the copy it would
  // make, and deletes, moves and removes only what it would have made itself.
  Digest CopyFileWithDigest(const std::string& from, const std::string& to) override;
  std::optional<Digest> DigestFile(const std::string& path) override;
  void DeleteFile(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  void MoveFile(const std::string& from, const std::string& to) override;
  void MoveFolder(const std::string& from, const std::string& to) override;
  void FlushFolder(const std::string& path) override;
  WriteAccess CheckWriteAccess(const std::string& path) override { return inner_.CheckWriteAccess(path); }
  std::optional<std::size_t> MaxPathLength() override { return inner_.MaxPathLength(); }
  std::optional<std::uint64_t> FileSize(const std::string& path) override { return inner_.FileSize(path); }
  std::optional<std::string> CopyInUse(const std::string& path) override { return inner_.CopyInUse(path); }

 private:
  class RecordedWrite;
  // Notes a whole file written, created or replaced; `after` is looked at only with `withLines`.
  void NoteWrite(const std::string& path, bool existed, std::string_view before, std::string_view after);
  bool Written(const std::string& path) const;
  bool CreatedHere(const std::string& path) const;

  FileSystem& inner_;
  Mode mode_;
  bool withLines_;
  std::vector<FileChange> changes_;
  // What a dry run has made so far, as the later steps of the command would find it.
  std::set<std::string> dryFolders_;
  std::set<std::string> dryFiles_;
  std::map<std::string, Digest> dryDigests_;
};

}  // namespace bnx
