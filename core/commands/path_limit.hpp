#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/file_system.hpp"

// A path longer than the machine's calls take would fail halfway through a command, after other files
// were already changed: every path a command reads or writes is measured before its first change.
namespace bnx {

// The text that names a path too long for the file system, with the limit it breaks.
std::string TooLongText(const std::string& path, std::size_t limit);

// The install's files: the table, the ledger and their lock in the game folder, and every source and
// destination of the copy script `script` (a folder line's files as the package folder lists them now).
// The longest that the file system cannot take, worded by TooLongText; none when all fit.
std::optional<std::string> CheckInstallPathLengths(FileSystem& fs, std::string_view script,
                                                   const std::string& filesPath,
                                                   const std::string& gameFolder);

// The uninstall's files: the table, the ledger and their lock. As CheckInstallPathLengths.
std::optional<std::string> CheckUninstallPathLengths(FileSystem& fs, const std::string& gameFolder);

}  // namespace bnx
