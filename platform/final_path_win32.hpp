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

// The final path of the entry that `handle` (a HANDLE) has open, as FinalPathOf gives it; none when the
// system cannot tell it.
std::optional<std::wstring> FinalPathOfOpened(void* handle);

// The refusal of a change at `path` because it leads to `final`, out of the folders it is confined to.
std::string LinkOutText(const std::string& path, const std::optional<std::wstring>& final);

// `path` (a final path) is one of `folders` (final paths) or lies below one, names compared as Windows
// compares them.
bool LiesWithin(const std::wstring& path, const std::vector<std::wstring>& folders);

}  // namespace bnx
