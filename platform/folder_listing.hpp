#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bnx {

// Small reads of the launchers' folders, for the first-run search: a folder or file that is missing or
// cannot be read gives nothing, never an error.

// The names of the sub-folders of `folder` (links to folders too), hidden ones left out, in byte order.
std::vector<std::string> SubFolderNames(const std::string& folder);

// The names of the ordinary files of `folder` that end with `suffix`, hidden ones left out, in byte order.
std::vector<std::string> FileNamesEndingWith(const std::string& folder, const std::string& suffix);

// A folder's device and inode number: the same under every name that reaches it (links, a trailing "/").
using FolderIdentity = std::pair<std::uint64_t, std::uint64_t>;
std::optional<FolderIdentity> FolderIdentityOf(const std::string& folder);

// The whole of the ordinary file `path`, when it is no larger than any launcher's settings file would be.
inline constexpr long long kLargestSettingsFile = 4 << 20;
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace bnx
