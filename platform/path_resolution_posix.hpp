#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

// How the installer's "\"-separated paths find their entries on a POSIX file system, ignoring the case
// of ASCII letters as the game does under Wine, and the folder listing that spares a package of many
// files a listing of its target folder for every one of them.
namespace bnx {

// The native path that a "\"-separated path of the installer names (see PosixFileSystem).
std::string ResolvePosixPath(const std::string& path);

// The folder of a native path: "." for a bare name, "/" for an entry of the root.
std::string FolderOf(const std::string& native);

// The entry's own name: the last non-empty component.
std::string OwnName(const std::string& native);

// This program has just made the entry `native`: the names kept of its folder learn it, so that the
// next path resolved there finds it without a new listing.
void NoteMadeEntry(const std::string& native);

// The names of one folder, listed once, to look up many names in it the way ResolvePosixPath looks up
// one: the exact name when it is there, else the first in byte order that equals it ignoring ASCII case.
class FolderNames {
 public:
  explicit FolderNames(const std::string& folder);
  // The name that `name` finds, or none when nothing here matches it even ignoring case.
  std::optional<std::string> Find(const std::string& name) const;
  void Add(const std::string& name);

 private:
  static std::string Folded(std::string name);
  std::unordered_set<std::string> exact_;
  std::unordered_map<std::string, std::string> folded_;  // folded name -> the name it finds
};

}  // namespace bnx
