#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bnx {

// Where Windows keeps the files that a program it virtualizes (an old 32-bit game run as the player)
// wrote below a folder only administrators may change: the player's VirtualStore, which holds such a
// file at its path without the drive. The game reads and writes those copies, so the installer must too.
class VirtualStore {
 public:
  // The virtualized folders are given as full paths; `store` is the VirtualStore folder itself.
  VirtualStore(std::vector<std::string> virtualized, std::string store)
      : virtualized_(std::move(virtualized)), store_(std::move(store)) {}

  // This player's: the Program Files folders and the Windows folder as the known-folder API names them,
  // and the VirtualStore below %LOCALAPPDATA%. The known folders are looked up only once a copy is found.
  static VirtualStore OfThisPlayer();
  // The VirtualStore folder of this player, from %LOCALAPPDATA%; empty when there is none.
  static std::string PlayersStoreFolder();
  // The same folders as OfThisPlayer, over another VirtualStore folder (the player's, when the program
  // runs elevated as someone else).
  static VirtualStore WithStore(std::string store);

  // The copy of the file at `path` that the store holds, when `path` lies below a virtualized folder and
  // the copy is an ordinary file; none otherwise.
  std::optional<std::string> CopyOf(const std::string& path);
  // Where the store would keep a copy of the file at `path`, when `path` lies below a virtualized
  // folder, whether or not it keeps one now.
  std::optional<std::string> PlaceFor(const std::string& path);
  // Where the store would keep `path` were it below a virtualized folder, without asking whether it is:
  // none for a path without a drive letter.
  std::optional<std::string> PlaceOfAny(const std::string& path) const;
  // The path to use for `path`: its copy when there is one, else the path itself.
  std::string Map(const std::string& path) { return CopyOf(path).value_or(path); }

  const std::string& StoreFolder() const { return store_; }

 private:
  bool BelowVirtualized(const std::string& fullPath);
  // The store's place for a full path with a drive letter.
  std::optional<std::string> StorePath(const std::string& fullPath) const;

  std::vector<std::string> virtualized_;
  bool knownFoldersPending_ = false;  // OfThisPlayer's folders not looked up yet
  std::string store_;
};

// The folder of 64-bit programs, as the known-folder API names it; empty when the code page cannot hold it.
std::string ProgramFilesFolder();

}  // namespace bnx
