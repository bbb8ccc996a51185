#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/commands/dry_overlay.hpp"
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
// what it would change is all that comes of it (no lock file is taken either). A dry run sees its own
// changes (core/commands/dry_overlay.hpp).
class ChangeRecorder final : public FileSystem {
 public:
  enum class Mode { kApply, kDryRun };
  // `withLines`: whole-file writes also note how their lines change, at the cost of comparing them.
  ChangeRecorder(FileSystem& inner, Mode mode, bool withLines);

  const std::vector<FileChange>& Changes() const { return changes_; }
  // What differs from before the first change, path by path, in the order they were first changed: a
  // file or folder that is there and was not, or the other way round, or a file whose bytes differ (by
  // their digest). A file put back as it was is no change, however it got there. None in a dry run.
  std::vector<FileChange> Left();
  // From now on Left() measures from the files as they stand now: what came before (the putting back of
  // a run that another program left unfinished) is no part of what this command leaves.
  void StartMeasuring() {
    before_.clear();
    touched_.clear();
    absentBefore_.clear();
  }
  // Forgets the changes noted so far; a dry run goes on from the files as they left them (so that a
  // command is planned from the state a recovery run before it leaves, without the recovery's changes).
  void ForgetChanges() { changes_.clear(); }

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
  void RememberFolders(bool on) override { inner_.RememberFolders(on); }
  bool LiesInside(const std::string& path, const std::string& folder) override;
  bool EntryLiesInside(const std::string& path, const std::string& folder) override;
  std::string DisplayPath(const std::string& path) override;
  void RemoveStaleTemporaries(const std::string& folder) override;
  std::unique_ptr<FileLock> TryLockFile(const std::string& path) override;
  // The journal's primitives. A dry run gives the digest of the source as that of the copy it would
  // make.
  Digest CopyFileWithDigest(const std::string& from, const std::string& to) override;
  std::vector<Digest> CopyFilesWithDigests(const std::string& from, const std::vector<std::string>& names,
                                           const std::string& to) override;
  std::optional<Digest> DigestFile(const std::string& path) override;
  void DeleteFile(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  void MoveFile(const std::string& from, const std::string& to) override;
  void MoveFolder(const std::string& from, const std::string& to) override;
  // The durable copy and the flushes pass on as they are, so that a command's write-ahead order is kept
  // through the recorder; a dry run copies as CopyFileWithDigest and flushes nothing.
  Digest CopyFileDurably(const std::string& from, const std::string& to) override;
  void FlushFolder(const std::string& path) override;
  void FlushFiles(const std::vector<std::string>& paths) override;
  WriteAccess CheckWriteAccess(const std::string& path) override { return inner_.CheckWriteAccess(path); }
  std::optional<std::size_t> MaxPathLength() override { return inner_.MaxPathLength(); }
  std::optional<std::uint64_t> FileSize(const std::string& path) override { return inner_.FileSize(path); }
  std::optional<std::string> CopyInUse(const std::string& path) override { return inner_.CopyInUse(path); }

 private:
  class RecordedWrite;
  // Notes a whole file written, created or replaced; `after` is looked at only with `withLines`.
  void NoteWrite(const std::string& path, bool existed, std::string_view before, std::string_view after);
  bool Written(const std::string& path) const;
  // What stands at a path: nothing, a folder, or a file and its digest.
  struct Standing {
    enum class Kind { kNothing, kFolder, kFile } kind = Kind::kNothing;
    std::optional<Digest> digest;
    bool operator==(const Standing&) const = default;
  };
  // `withDigest`: a file's bytes are read for its digest; else it has none.
  Standing StandingAt(const std::string& path, bool withDigest);
  // Notes what stands at the path before the run's first change to it; called before each change.
  // What it noted, when this was the first change.
  std::optional<Standing> Before(const std::string& path);
  // Whether something is at `path` right before a change that Before has just `noted`.
  bool ExistsAfter(const std::optional<Standing>& noted, const std::string& path);
  // `path` lies below one of `folders`.
  static bool UnderOneOf(const std::string& path, const std::set<std::string>& folders);

  FileSystem& inner_;
  Mode mode_;
  bool withLines_;
  std::vector<FileChange> changes_;
  // What a dry run has changed so far, as the later steps of the command would find it.
  DryOverlay dry_;
  // What stood at each path the run changed, before its first change there, and the order of the paths.
  std::map<std::string, Standing> before_;
  std::vector<std::string> touched_;
  // The paths that had nothing at them before their first change: nothing was below them either.
  std::set<std::string> absentBefore_;
  // Digests the command itself has had of files it has not changed since, so that noting what stood
  // before reads no file twice.
  std::map<std::string, Digest> known_;
};

}  // namespace bnx
