#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/errors.hpp"
#include "core/file_system.hpp"

namespace bnx::testing {

// A file system double's base: every method a FileSystem must have passes to `inner`, so that a double
// overrides only what it changes. CopyFiles, ViewFile, PrepareWrite and TryLockFile are left to
// FileSystem's own defaults, which call back into this object's CopyFile, ReadFile and WriteFile: a
// double that counts or fails those sees every copy and write the core makes. So are the copies with
// digests and DigestFile, which come down to CopyFile and ReadFile. The flushes pass on.
class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

  bool Exists(const std::string& path) override { return inner_.Exists(path); }
  bool IsOrdinaryFile(const std::string& path) override { return inner_.IsOrdinaryFile(path); }
  bool IsFolder(const std::string& path) override { return inner_.IsFolder(path); }
  bool IsFileEvenHidden(const std::string& path) override { return inner_.IsFileEvenHidden(path); }
  std::vector<std::string> ListEntries(const std::string& folder) override {
    return inner_.ListEntries(folder);
  }
  std::vector<std::string> ListFiles(const std::string& folder) override { return inner_.ListFiles(folder); }
  void CreateFolder(const std::string& path) override { inner_.CreateFolder(path); }
  void CopyFile(const std::string& from, const std::string& to) override { inner_.CopyFile(from, to); }
  std::string ReadFile(const std::string& path) override { return inner_.ReadFile(path); }
  void WriteFile(const std::string& path, std::string_view bytes) override { inner_.WriteFile(path, bytes); }
  void ProbeWrite(const std::string& path) override { inner_.ProbeWrite(path); }
  void RememberFolders(bool on) override { inner_.RememberFolders(on); }
  bool LiesInside(const std::string& path, const std::string& folder) override {
    return inner_.LiesInside(path, folder);
  }
  bool EntryLiesInside(const std::string& path, const std::string& folder) override {
    return inner_.EntryLiesInside(path, folder);
  }
  std::string DisplayPath(const std::string& path) override { return inner_.DisplayPath(path); }
  void RemoveStaleTemporaries(const std::string& folder) override { inner_.RemoveStaleTemporaries(folder); }
  void DeleteFile(const std::string& path) override { inner_.DeleteFile(path); }
  bool RemoveFolder(const std::string& path) override { return inner_.RemoveFolder(path); }
  void MoveFile(const std::string& from, const std::string& to) override { inner_.MoveFile(from, to); }
  void MoveFolder(const std::string& from, const std::string& to) override { inner_.MoveFolder(from, to); }
  void FlushFolder(const std::string& path) override { inner_.FlushFolder(path); }
  void FlushFiles(const std::vector<std::string>& paths) override { inner_.FlushFiles(paths); }
  // A durable copy is this object's CopyFile, which a double sees, then the inner file system's flush of
  // the copy: the order a crash needs is kept whatever the double changes.
  Digest CopyFileDurably(const std::string& from, const std::string& to) override {
    CopyFile(from, to);
    FlushFiles({to});
    const std::optional<Digest> digest = DigestFile(to);
    if (!digest) throw RuntimeError("Cannot read the file '" + to + "': it is gone right after its copy");
    return *digest;
  }
  WriteAccess CheckWriteAccess(const std::string& path) override { return inner_.CheckWriteAccess(path); }
  std::optional<std::size_t> MaxPathLength() override { return inner_.MaxPathLength(); }
  std::optional<std::uint64_t> FileSize(const std::string& path) override { return inner_.FileSize(path); }
  std::optional<std::string> CopyInUse(const std::string& path) override { return inner_.CopyInUse(path); }

 protected:
  FileSystem& Inner() { return inner_; }

 private:
  FileSystem& inner_;
};

}  // namespace bnx::testing
