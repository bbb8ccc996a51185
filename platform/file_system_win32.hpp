#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/file_system.hpp"
#include "platform/displayed_paths_win32.hpp"
#include "platform/final_folders_win32.hpp"
#include "platform/virtual_store_win32.hpp"

namespace bnx {

// The installer's paths on Windows, through the 8-bit "A" functions, so that paths stay in the system
// code page exactly as the core holds them. Names are matched as Windows matches them (ignoring case);
// entries with the hidden or system attribute are left out of presence tests and listings.
//
// With a VirtualStore every call sees the one view that the game run as the player sees: a file that
// the store keeps a copy of is that copy (its bytes and its attributes), a folder is there when it is
// there in either place, and a listing holds the entries of both. A new file goes into the real folder
// when it is there, else into the store's.
class Win32FileSystem final : public FileSystem {
 public:
  // How a replace that another program blocks for a moment (a virus scanner opening the new file, an
  // editor holding the old one) is retried before it fails.
  struct Retry {
    int attempts = 6;
    // Called before attempt 2, 3, ... with the number of the attempt that failed (1 and up).
    // Empty: waits 50 ms, doubling each time (about 1.5 s in all).
    std::function<void(int failedAttempt)> wait;
  };

  Win32FileSystem() = default;
  explicit Win32FileSystem(Retry retry) : retry_(std::move(retry)) {}

  // From now on a file below a virtualized folder is read and written where `store` keeps its copy,
  // when it keeps one, as the game run as the player does; every other path is used as it is.
  void UseVirtualStore(VirtualStore store) { store_ = std::move(store); }
  // Where the VirtualStore would keep a copy of `path`, when it lies below a virtualized folder.
  std::optional<std::string> VirtualStorePlaceFor(const std::string& path) {
    return store_ ? store_->PlaceFor(path) : std::nullopt;
  }
  // The entries that listings left out because the system's code page cannot hold their names, with
  // their folders, in their wide form.
  const std::vector<std::wstring>& UnheldEntries() const { return unheld_; }
  // From now on nothing is written whose final path (every link on the way followed) lies outside
  // `folders`: what a command may change in a game folder, whatever links are planted there.
  void ConfineWritesTo(const std::vector<std::string>& folders);
  // ConfineWritesTo the game folder and the place where the VirtualStore keeps its copies of it.
  void ConfineWritesToGameFolder(const std::string& gameFolder);
  // The VirtualStore copy used for `path`, when there is one.
  std::optional<std::string> VirtualStoreCopyOf(const std::string& path) {
    return store_ ? store_->CopyOf(path) : std::nullopt;
  }

  bool Exists(const std::string& path) override;
  bool IsOrdinaryFile(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  bool IsFileEvenHidden(const std::string& path) override;
  std::vector<std::string> ListEntries(const std::string& folder) override;
  std::vector<std::string> ListFiles(const std::string& folder) override;
  std::vector<std::string> ListHidden(const std::string& folder) override;
  void CreateFolder(const std::string& path) override;
  void CopyFile(const std::string& from, const std::string& to) override;
  // Each copy made through one buffer that the digest reads as it passes: no file is read twice. A new
  // file of a folder that the VirtualStore holds nothing of is made without asking about it first.
  Digest CopyFileWithDigest(const std::string& from, const std::string& to) override;
  std::vector<Digest> CopyFilesWithDigests(const std::string& from, const std::vector<std::string>& names,
                                           const std::string& to) override;
  Digest CopyFileDurably(const std::string& from, const std::string& to) override;
  void FlushFiles(const std::vector<std::string>& paths) override;
  std::optional<Digest> DigestFile(const std::string& path) override;
  // One attribute query, as the listing's own: no file is opened.
  std::optional<std::uint64_t> FileSize(const std::string& path) override;
  void DeleteFile(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  void MoveFile(const std::string& from, const std::string& to) override;
  void MoveFolder(const std::string& from, const std::string& to) override;
  std::string ReadFile(const std::string& path) override;
  void WriteFile(const std::string& path, std::string_view bytes) override;
  std::unique_ptr<PreparedWrite> PrepareWrite(const std::string& path,
                                              std::vector<std::string_view> pieces) override;
  // Also refuses a file that another program holds open without letting it be replaced.
  void ProbeWrite(const std::string& path) override;
  bool LiesInside(const std::string& path, const std::string& folder) override;
  bool EntryLiesInside(const std::string& path, const std::string& folder) override;
  std::string DisplayPath(const std::string& path) override;
  void RemoveStaleTemporaries(const std::string& folder) override;
  std::unique_ptr<FileLock> TryLockFile(const std::string& path) override;
  // MAX_PATH less its terminating NUL: the limit of the 8-bit calls.
  std::optional<std::size_t> MaxPathLength() override { return 259; }
  WriteAccess CheckWriteAccess(const std::string& path) override;
  void RememberFolders(bool on) override;
  std::optional<std::string> CopyInUse(const std::string& path) override { return VirtualStoreCopyOf(path); }

 private:
  // The path where the file at `path` is read and written.
  std::string At(const std::string& path);
  // The VirtualStore holds no folder at `folder`, so no copy of any file in it (there is none at all, or
  // RememberFolders found it out). False when that is not known.
  bool StoreLacksFolder(const std::string& folder);
  // FinalPath of a folder, kept while RememberFolders is on.
  std::optional<std::string> FinalPathOfFolder(const std::string& folder);
  // Where a write of the file at `path` goes: the store's copy when there is one; else the real place
  // when its folder is there or the store has no such folder either; else the store's place.
  std::string WritePlace(const std::string& path);
  // The store's folder at `path`, when it holds one there.
  std::optional<std::string> StoreFolder(const std::string& path);
  // The attributes of what the game sees at `path` (see the class), or INVALID_FILE_ATTRIBUTES.
  unsigned long SeenAttributes(const std::string& path);
  // The names of `folder` in the game's view whose attributes `keep` accepts; names the code page cannot
  // hold go to `unheld`.
  std::vector<std::string> ListSeen(const std::string& folder, bool (*keep)(unsigned long attributes),
                                    std::vector<std::wstring>& unheld);
  // Why `path` (as mapped) may not be written under ConfineWritesTo; none when it may. `absent`: nothing
  // is at `path`, as its folder is not there.
  std::optional<std::string> OutsideConfinement(const std::string& path, bool absent = false);
  // Raises RuntimeError with OutsideConfinement's text.
  void RefuseOutsideConfinement(const std::string& path);

  // A copy of the file `from` to a file `to` that is not there yet, through a buffer, with the digest
  // of its bytes; none when `to` is there after all, which a copy of its own must then replace.
  std::optional<Digest> CopyToNewFile(const std::string& from, const std::string& to);
  // Called where a folder may change or where a command begins (see FinalFolders).
  void ForgetFolders();

  Retry retry_;
  // What RememberFolders keeps: how paths are spelled (forgotten at every change of the files as well),
  // where the folders on the way lead, the nearest folder that is there of the folder of new files and
  // whether it asks for an administrator's rights, and whether the store lacks a folder; all forgotten
  // by ForgetFolders.
  bool remembering_ = false;
  DisplayedPaths displayed_;
  FinalFolders finals_;
  std::map<std::string, std::optional<std::string>> followed_, nearestFolder_;
  std::map<std::string, bool> needsRightsIn_, storeLacks_;
  std::optional<VirtualStore> store_;
  std::vector<std::wstring> unheld_;
  bool confined_ = false;
  std::vector<std::wstring> confinedTo_;  // final paths
};

// The name of the temporary file that a whole-file write of the file named `name` makes beside it:
// "<name>.bnx-<pid>-<n>", so that a later run can tell the file of a run that is no longer alive.
std::string Win32TemporaryName(const std::string& name, unsigned long pid, unsigned n);
// The pid in a name that Win32TemporaryName made, or none when the name is not one of them.
std::optional<unsigned long> Win32TemporaryWriter(const std::string& name);

}  // namespace bnx
