#pragma once

#include <string>

#include "core/file_system.hpp"

// The journal's changes kept inside the game folder. What a journal entry names is read from the game
// folder, and a link there (planted by another user of the folder, or unpacked from an archive) may lead
// a path that lies below it anywhere: every path that a recovery, a roll-back or an uninstall changes,
// and every file it copies from, is looked at right before the change, every link on the way followed.
namespace bnx {

// The text of the refusal of `shown`, a path that leads out of the game folder.
std::string OutsideGameFolderText(const std::string& shown);

// Passes every call on to `inner`; a call that would change, create or copy from a path whose place
// (FileSystem::LiesInside) is not inside `folder` raises RuntimeError instead, with nothing done.
class ConfinedFileSystem final : public FileSystem {
 public:
  ConfinedFileSystem(FileSystem& inner, std::string folder) : inner_(inner), folder_(std::move(folder)) {}

  bool Exists(const std::string& path) override { return inner_.Exists(path); }
  bool IsOrdinaryFile(const std::string& path) override { return inner_.IsOrdinaryFile(path); }
  bool IsFolder(const std::string& path) override { return inner_.IsFolder(path); }
  bool IsFileEvenHidden(const std::string& path) override { return inner_.IsFileEvenHidden(path); }
  std::vector<std::string> ListEntries(const std::string& folder) override {
    return inner_.ListEntries(folder);
  }
  std::vector<std::string> ListFiles(const std::string& folder) override { return inner_.ListFiles(folder); }
  std::vector<std::string> ListHidden(const std::string& folder) override {
    return inner_.ListHidden(folder);
  }
  std::optional<Digest> DigestFile(const std::string& path) override { return inner_.DigestFile(path); }
  std::optional<std::uint64_t> FileSize(const std::string& path) override { return inner_.FileSize(path); }
  std::string ReadFile(const std::string& path) override { return inner_.ReadFile(path); }
  std::unique_ptr<FileView> ViewFile(const std::string& path) override { return inner_.ViewFile(path); }
  void RememberFolders(bool on) override { inner_.RememberFolders(on); }
  bool LiesInside(const std::string& path, const std::string& folder) override {
    return inner_.LiesInside(path, folder);
  }
  bool EntryLiesInside(const std::string& path, const std::string& folder) override {
    return inner_.EntryLiesInside(path, folder);
  }
  std::string DisplayPath(const std::string& path) override { return inner_.DisplayPath(path); }
  WriteAccess CheckWriteAccess(const std::string& path) override { return inner_.CheckWriteAccess(path); }
  std::optional<std::string> CopyInUse(const std::string& path) override { return inner_.CopyInUse(path); }
  std::optional<std::size_t> MaxPathLength() override { return inner_.MaxPathLength(); }
  void FlushFolder(const std::string& path) override { inner_.FlushFolder(path); }
  void FlushFiles(const std::vector<std::string>& paths) override { inner_.FlushFiles(paths); }

  void CreateFolder(const std::string& path) override;
  void CopyFile(const std::string& from, const std::string& to) override;
  void CopyFiles(const std::string& from, const std::vector<std::string>& names,
                 const std::string& to) override;
  Digest CopyFileWithDigest(const std::string& from, const std::string& to) override;
  std::vector<Digest> CopyFilesWithDigests(const std::string& from, const std::vector<std::string>& names,
                                           const std::string& to) override;
  Digest CopyFileDurably(const std::string& from, const std::string& to) override;
  void DeleteFile(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  void MoveFile(const std::string& from, const std::string& to) override;
  void MoveFolder(const std::string& from, const std::string& to) override;
  void WriteFile(const std::string& path, std::string_view bytes) override;
  std::unique_ptr<PreparedWrite> PrepareWrite(const std::string& path,
                                              std::vector<std::string_view> pieces) override;
  void ProbeWrite(const std::string& path) override;
  // Only in a folder inside; the temporaries of any other are left where they are.
  void RemoveStaleTemporaries(const std::string& folder) override;
  std::unique_ptr<FileLock> TryLockFile(const std::string& path) override;

 private:
  void Refuse(const std::string& path);
  // A folder's files, each refused as a path of its own: a name there may itself be a link.
  void RefuseEach(const std::string& folder, const std::vector<std::string>& names);

  FileSystem& inner_;
  std::string folder_;
};

}  // namespace bnx
