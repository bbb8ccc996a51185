#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/digest.hpp"

namespace bnx {

// An exclusive lock taken by FileSystem::TryLockFile, held for as long as the object lives.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

// A file's whole content as FileSystem::ViewFile read it, valid for as long as the object lives.
class FileView {
 public:
  virtual ~FileView() = default;
  virtual std::string_view Bytes() const = 0;
  // The file at the path still holds these bytes: it has been neither changed nor replaced since.
  virtual bool Unchanged() const = 0;
};

// A whole-file write readied by FileSystem::PrepareWrite. Commit() puts the new bytes in the place of
// the target's in one step; a prepared write dropped without a commit leaves the target as it was and
// nothing beside it.
class PreparedWrite {
 public:
  virtual ~PreparedWrite() = default;
  virtual void Commit() = 0;
};

// Whether a file may be written, or a folder made, at a path: CheckWriteAccess's answer.
struct WriteAccess {
  enum class Kind {
    kAllowed,      // as far as the rights go (another program may still hold the file for a moment)
    kNeedsRights,  // this program's rights do not allow it; an administrator's would
    kRefused,      // this program will not write there, whatever the rights: `reason` says why
  } kind = Kind::kAllowed;
  std::string reason;
};

// What the core needs of the machine's files. Paths are joined with "\" throughout the core;
// an implementation maps them onto its own file system. Failures raise RuntimeError with a clear
// message naming the path.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // A folder or an ordinary file is there; entries marked hidden or system do not count.
  virtual bool Exists(const std::string& path) = 0;
  // An ordinary file is there (not a folder, not hidden, not system).
  virtual bool IsOrdinaryFile(const std::string& path) = 0;
  // A folder is there.
  virtual bool IsFolder(const std::string& path) = 0;
  // An ordinary file is there, whatever its attributes: hidden and system files count too. By default,
  // IsOrdinaryFile, for file systems without such attributes.
  virtual bool IsFileEvenHidden(const std::string& path) { return IsOrdinaryFile(path); }

  // Names of a folder's sub-folders and ordinary files, without hidden or system entries, in the
  // file system's order. A missing folder lists nothing.
  virtual std::vector<std::string> ListEntries(const std::string& folder) = 0;
  // Names of a folder's ordinary files, as the pattern "*.*" finds them, without hidden or system
  // files, in the file system's order. A missing folder lists nothing.
  virtual std::vector<std::string> ListFiles(const std::string& folder) = 0;

  // Names of a folder's entries marked hidden or system, which the listings above leave out, in the file
  // system's order. A missing folder lists nothing; by default there are none.
  virtual std::vector<std::string> ListHidden(const std::string& folder) {
    (void)folder;
    return {};
  }

  // Creates one folder whose parent exists.
  virtual void CreateFolder(const std::string& path) = 0;
  // Copies one file, replacing a file of the target's name.
  virtual void CopyFile(const std::string& from, const std::string& to) = 0;
  // Copies the files `names` (plain names) of folder `from` into folder `to` in their order, as CopyFile
  // would one by one; the first that fails raises RuntimeError and the rest are not copied. An
  // implementation may share work between the copies.
  virtual void CopyFiles(const std::string& from, const std::vector<std::string>& names,
                         const std::string& to) {
    for (const std::string& name : names) CopyFile(from + "\\" + name, to + "\\" + name);
  }

  // CopyFile, giving the digest of the bytes written, read while copying where the platform lets it.
  // By default CopyFile, then DigestFile of the target.
  virtual Digest CopyFileWithDigest(const std::string& from, const std::string& to);
  // CopyFiles, giving the digest of each copy in the order of `names`. By default CopyFileWithDigest one
  // by one.
  virtual std::vector<Digest> CopyFilesWithDigests(const std::string& from,
                                                   const std::vector<std::string>& names,
                                                   const std::string& to);
  // Copies one file, replacing the target, and flushes the copy to the disk before it returns (the
  // folder that holds it is flushed by FlushFolder). By default CopyFileWithDigest.
  virtual Digest CopyFileDurably(const std::string& from, const std::string& to);
  // The digest of the bytes of the file at `path`, hidden or not; none when no file is there (nothing,
  // or a folder). A file that cannot be read raises RuntimeError. By default the digest of ReadFile.
  virtual std::optional<Digest> DigestFile(const std::string& path);

  // The size in bytes of the file at `path`, hidden or not; none when no file is there. For progress
  // alone: a file that cannot be looked at has none. By default the size of ViewFile's bytes.
  virtual std::optional<std::uint64_t> FileSize(const std::string& path);

  // Deletes one file, hidden or not, read-only or not (the core deletes only files it made or moved
  // aside itself). A file that is not there is no failure.
  virtual void DeleteFile(const std::string& path) = 0;
  // Removes a folder that is empty; false, with nothing done, when it holds anything (hidden entries
  // too) or is not there.
  virtual bool RemoveFolder(const std::string& path) = 0;
  // Moves a file to another name on the same disk in one step, replacing a file of that name.
  virtual void MoveFile(const std::string& from, const std::string& to) = 0;
  // Moves a folder, with everything in it, to another name on the same disk where nothing is yet.
  virtual void MoveFolder(const std::string& from, const std::string& to) = 0;
  // Makes the names made, moved and removed in a folder durable, where the platform needs it apart from
  // the files themselves. By default nothing.
  virtual void FlushFolder(const std::string& path) { (void)path; }
  // Makes durable, in one go where the platform can, the bytes of each file and the names in each folder
  // that `paths` name: what a commit point needs of many copies at once, without a round trip to the
  // disk for each. A path that is not there is skipped; a flush that fails raises RuntimeError. By
  // default FlushFolder of each folder, for file systems whose files need no flush of their own.
  virtual void FlushFiles(const std::vector<std::string>& paths);
  // The whole content of a file, as bytes.
  virtual std::string ReadFile(const std::string& path) = 0;
  // Replaces the whole content of a file, or creates it, so that a reader sees either the old bytes
  // or the new ones, never a part: written to a temporary file in the same folder, flushed, then moved
  // over the target, keeping its permissions; the move is durable when WriteFile returns. A target that
  // exists but may not be written is refused and left untouched; a failed write leaves no temporary file
  // behind.
  virtual void WriteFile(const std::string& path, std::string_view bytes) = 0;

  // The whole content of a file, as ReadFile gives it, without a copy where the platform can map the
  // file into memory: a big table or ledger then costs neither a copy nor memory of its own. By default,
  // the bytes of ReadFile, which are unchanged while ReadFile gives them again.
  virtual std::unique_ptr<FileView> ViewFile(const std::string& path);
  // Readies a WriteFile of the bytes that `pieces` hold one after another; the views must stay valid
  // until the commit. Where the platform can, the new bytes are written beside the target and their
  // flush to the disk begins, so that the writes prepared before a first commit are flushed together
  // and a write that cannot be finished (a full disk) fails before any file has changed. By default the
  // pieces are joined and Commit() calls WriteFile.
  virtual std::unique_ptr<PreparedWrite> PrepareWrite(const std::string& path,
                                                      std::vector<std::string_view> pieces);

  // Raises RuntimeError, as WriteFile would, when a whole-file write of `path` would be refused (a target
  // that may not be written, a folder where its temporary file cannot be made); writes nothing that
  // stays. By default a PrepareWrite of no bytes, dropped.
  virtual void ProbeWrite(const std::string& path) { (void)PrepareWrite(path, {}); }

  // While on, what the file system learnt about the folders on the way of the paths asked about (where
  // their links lead, where the VirtualStore holds their files) may be kept and used again, until it
  // changes a folder itself or takes a lock. A command turns it on for its own run, as the folders it
  // works in stay as they are meanwhile but for its own changes; off, everything is asked afresh. By
  // default nothing is kept.
  virtual void RememberFolders(bool on) { (void)on; }

  // Whether the place that `path` names lies inside the folder `folder` once every symbolic link and
  // junction on the way is followed: for a path not there yet, the place of its nearest existing folder.
  // A link that leads nowhere counts as outside. By default true, for file systems without links.
  virtual bool LiesInside(const std::string& path, const std::string& folder) {
    (void)path;
    (void)folder;
    return true;
  }

  // Whether the entry that `path` names, itself and not what a link there leads to, lies inside `folder`:
  // enough for deleting it, where a deletion takes away a link and never what it leads to, or the file
  // system checks what its deletion reaches itself. By default LiesInside, which follows the entry too.
  virtual bool EntryLiesInside(const std::string& path, const std::string& folder) {
    return LiesInside(path, folder);
  }

  // The path as the file system has it, for messages: its own separators, and the names that are there
  // with the case they have on the disk. By default the path as given.
  virtual std::string DisplayPath(const std::string& path) { return path; }

  // Removes from `folder` the temporary files that whole-file writes of this program left there because
  // their run ended before the write was finished (killed, crashed): only files named as such writes
  // name them, and only those of runs no longer alive. Nothing else is touched and failures are ignored.
  // By default nothing, for file systems whose writes leave no temporary file.
  virtual void RemoveStaleTemporaries(const std::string& folder) { (void)folder; }

  // Whether the file at `path` may be replaced (or, when absent, created in its folder) and a folder at
  // `path` made, found without changing anything. By default allowed, for file systems whose writes the
  // command itself reports.
  virtual WriteAccess CheckWriteAccess(const std::string& path) {
    (void)path;
    return {};
  }

  // Where the file at `path` is read and written when that is not `path` itself: the copy that Windows'
  // file virtualization keeps for the player, which the game run as the player uses. None by default.
  virtual std::optional<std::string> CopyInUse(const std::string& path) {
    (void)path;
    return std::nullopt;
  }

  // The longest path, in bytes, that every call here takes; none where there is no such limit. A
  // whole-file write needs room beside its target for its temporary file: its path may be up to
  // kTemporaryRoom bytes longer than the target's.
  virtual std::optional<std::size_t> MaxPathLength() { return std::nullopt; }
  static constexpr std::size_t kTemporaryRoom = 32;

  // Takes the exclusive lock of the file at `path` when no other holder, in this process or another,
  // has it now; none, at once, when one has it (WaitForLock in core/game_files/game_lock.hpp waits). The file
  // is created empty when absent and left in place; a file that can be neither created nor opened raises
  // RuntimeError. File systems that no other installer can reach need no lock: by default every call
  // gets one.
  virtual std::unique_ptr<FileLock> TryLockFile(const std::string& path) {
    (void)path;
    return std::make_unique<FileLock>();
  }
};

// RememberFolders on for as long as it lives: the run of one command.
class RememberedFolders {
 public:
  explicit RememberedFolders(FileSystem& fs) : fs_(fs) { fs_.RememberFolders(true); }
  ~RememberedFolders() { fs_.RememberFolders(false); }
  RememberedFolders(const RememberedFolders&) = delete;
  RememberedFolders& operator=(const RememberedFolders&) = delete;

 private:
  FileSystem& fs_;
};

}  // namespace bnx
