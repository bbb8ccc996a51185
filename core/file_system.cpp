/*
 * Builds the optional file operations out of the ones an implementation must supply: digests and
 * views come from ReadFile, copies from CopyFile, prepared writes from WriteFile. The calls are
 * virtual and stack up, so CopyFilesWithDigests goes through CopyFileWithDigest down to CopyFile
 * and DigestFile, and overriding a lower one also changes those above it. Views and prepared
 * writes keep a reference to the file system, which must outlive them.
 */
#include "core/file_system.hpp"

#include "core/errors.hpp"

namespace bnx {
namespace {

class OwnedView final : public FileView {
 public:
  // Members are initialised in the order of their declaration, so path_ is set before ReadFile
  // uses it; `path` itself has been moved from by then.
  OwnedView(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)), bytes_(fs.ReadFile(path_)) {}
  std::string_view Bytes() const override { return bytes_; }
  // Reads the whole file again, so one rewritten with equal bytes counts as unchanged, and one
  // that can no longer be read counts as changed.
  bool Unchanged() const override {
    try {
      return fs_.ReadFile(path_) == bytes_;
    } catch (const RuntimeError&) {
      return false;
    }
  }

 private:
  FileSystem& fs_;
  std::string path_;
  std::string bytes_;
};

class DeferredWrite final : public PreparedWrite {
 public:
  DeferredWrite(FileSystem& fs, std::string path, std::string bytes)
      : fs_(fs), path_(std::move(path)), bytes_(std::move(bytes)) {}
  void Commit() override { fs_.WriteFile(path_, bytes_); }

 private:
  FileSystem& fs_;
  std::string path_;
  std::string bytes_;
};

}  // namespace

Digest FileSystem::CopyFileWithDigest(const std::string& from, const std::string& to) {
  CopyFile(from, to);
  const std::optional<Digest> digest = DigestFile(to);
  if (!digest) throw RuntimeError("Cannot read the file '" + to + "': it is gone right after its copy");
  return *digest;
}

std::vector<Digest> FileSystem::CopyFilesWithDigests(const std::string& from,
                                                     const std::vector<std::string>& names,
                                                     const std::string& to) {
  std::vector<Digest> digests;
  digests.reserve(names.size());
  for (const std::string& name : names)
    digests.push_back(CopyFileWithDigest(from + "\\" + name, to + "\\" + name));
  return digests;
}

Digest FileSystem::CopyFileDurably(const std::string& from, const std::string& to) {
  return CopyFileWithDigest(from, to);
}

void FileSystem::FlushFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (IsFolder(path)) FlushFolder(path);
  }
}

std::optional<Digest> FileSystem::DigestFile(const std::string& path) {
  if (IsFolder(path)) return std::nullopt;
  std::string bytes;
  try {
    bytes = ReadFile(path);
  } catch (const RuntimeError&) {
    // Asked only after the read has failed, so a file that vanishes just before the read gives
    // none rather than an error.
    if (!Exists(path)) return std::nullopt;
    throw;
  }
  return DigestOf(bytes);
}

std::optional<std::uint64_t> FileSystem::FileSize(const std::string& path) {
  try {
    if (!IsFileEvenHidden(path)) return std::nullopt;
    return ViewFile(path)->Bytes().size();
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

std::unique_ptr<FileView> FileSystem::ViewFile(const std::string& path) {
  return std::make_unique<OwnedView>(*this, path);
}

std::unique_ptr<PreparedWrite> FileSystem::PrepareWrite(const std::string& path,
                                                        std::vector<std::string_view> pieces) {
  // Summing first lets the join allocate once: pieces of 3 and 5 bytes reserve 8.
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  std::string bytes;
  bytes.reserve(size);
  for (const std::string_view piece : pieces) bytes.append(piece);
  return std::make_unique<DeferredWrite>(*this, path, std::move(bytes));
}

}  // namespace bnx
