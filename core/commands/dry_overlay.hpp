#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/digest.hpp"
#include "core/file_system.hpp"

namespace bnx {

// The machine's files as a dry run has changed them so far, without a change to the machine: the files
// and folders it made, wrote, moved, deleted and removed, over the files as they are. A dry run of a
// recovery and then of a command thus plans the command from the state the recovery leaves.
class DryOverlay {
 public:
  explicit DryOverlay(FileSystem& inner) : inner_(inner) {}

  // Where a path stands: nothing there, a file or folder of the dry run's, or the machine's own at
  // `innerPath` (the path itself, or where a folder moved whole came from).
  struct Place {
    enum class Kind { kGone, kFile, kFolder, kInner } kind = Kind::kInner;
    std::string innerPath;
  };
  Place Find(const std::string& path) const;

  bool Exists(const std::string& path);
  bool IsOrdinaryFile(const std::string& path);
  bool IsFileEvenHidden(const std::string& path);
  bool IsFolder(const std::string& path);
  std::vector<std::string> List(const std::string& folder, bool foldersToo);
  std::vector<std::string> ListHidden(const std::string& folder);
  std::optional<Digest> DigestFile(const std::string& path);
  std::string ReadFile(const std::string& path);

  void MakeFolder(const std::string& path);
  // A file with the bytes of `from` as they stand now (read from the machine only when asked for).
  void CopyFile(const std::string& from, const std::string& to, std::optional<Digest> digest);
  void WriteFile(const std::string& path, std::string bytes);
  void Delete(const std::string& path);
  // False, with nothing done, when the folder holds anything.
  bool RemoveFolder(const std::string& path);
  void Move(const std::string& from, const std::string& to);

 private:
  struct Node {
    Place::Kind kind;
    std::optional<std::string> bytes;  // a file written whole; else the machine's file at `source`
    std::string source;                // a file copied or moved, or a folder moved whole; empty if none
    std::optional<Digest> digest;
  };
  // The nodes below `folder` (not the folder itself), as a range of nodes_.
  std::map<std::string, Node>::iterator Below(const std::string& folder);

  FileSystem& inner_;
  std::map<std::string, Node> nodes_;
};

}  // namespace bnx
