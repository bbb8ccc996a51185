#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace bnx::testing {

// A folder of a test, whose files are addressed by their paths relative to it.
class Folder {
 public:
  explicit Folder(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }
  // The folder as the installer's paths write it (native separators are accepted by the file layer).
  std::string str() const { return path_.string(); }

  // Writes a file below the folder, creating the folders above it.
  void Write(const std::filesystem::path& relative, std::string_view bytes) const;
  std::string Read(const std::filesystem::path& relative) const;
  // Creates a folder below the folder and the folders above it; an empty path creates the folder itself.
  void MakeFolder(const std::filesystem::path& relative) const;
  bool Has(const std::filesystem::path& relative) const;

 protected:
  Folder() = default;
  std::filesystem::path path_;
};

// A fresh folder below the system's temporary folder, removed with everything in it at the end.
class TempFolder : public Folder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};

// Every regular file below `root`, by relative path, with its bytes: a snapshot to compare whole trees.
std::map<std::string, std::string> SnapshotTree(const std::filesystem::path& root);

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace bnx::testing
