#pragma once

#include <map>
#include <optional>
#include <string>

namespace bnx {

// The spellings that DisplayedWin32Path gives, kept for the folders already spelled, so that a log of
// thousands of files in one folder looks that folder up once: its listing answers for the names in it,
// where looking up each component of each path would cost a call per component under emulation.
class DisplayedPaths {
 public:
  std::string Of(const std::string& path);
  // Called before any change to the files: a folder made, moved or removed spells differently.
  void Forget() { folders_.clear(); }

 private:
  struct Folder {
    std::string shown;
    bool there = false;
    // Each name of the folder by its folded form; an empty text where two names fold alike.
    std::optional<std::map<std::wstring, std::string>> names;
  };
  Folder& FolderAt(const std::string& folder);

  std::map<std::string, Folder> folders_;
};

}  // namespace bnx
