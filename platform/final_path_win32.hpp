#pragma once

#include <optional>
#include <string>
#include <vector>

// Where a path really leads once every junction, symbolic link and mount point on the way is followed:
// the place an elevated program would write to, whatever links the player planted below the game folder.
namespace bnx {

// The final path of the entry at `path` when it is there, or of its nearest folder that is there with
// the rest of the path appended: "C:\..." (or "\\server\share\..."), without the "\\?\" prefix. None when
// the nearest entry that is there cannot be followed (a link that leads nowhere).
std::optional<std::wstring> FinalPathOf(const std::string& path);

// FinalPathOf for many entries of the same few folders, as a copy of a folder's files asks for them: each
// folder above them is followed once, and an entry there that is no link (or is not there yet) lies
// where its folder leads, its own name appended. An entry that is a link, or whose name the system
// would change on the way (trailing dots, "..") is followed on its own, as FinalPathOf does. Meant for
// one run of copies: a folder is not looked at again while the object lives.
class FinalPathsByFolder {
 public:
  std::optional<std::wstring> Of(const std::string& path);

 private:
  std::wstring folder_;  // the full path of the folder last followed
  std::optional<std::wstring> folderFinal_;
  bool any_ = false;
};

// `path` (a final path) is one of `folders` (final paths) or lies below one, names compared as Windows
// compares them.
bool LiesWithin(const std::wstring& path, const std::vector<std::wstring>& folders);

}  // namespace bnx
