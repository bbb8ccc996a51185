#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/file_system.hpp"

// A path longer than the machine's calls take would fail halfway through a command, after other files
// were already changed: every path a command reads or writes is measured before its first change.
namespace bnx {

// The text that names a path too long for the file system, with the limit it breaks; `room` is what a
// whole-file write needs beyond it for its temporary file.
std::string TooLongText(const std::string& path, std::size_t limit, std::size_t room = 0);

// The install's files (InstallPaths, core/commands/command_paths.hpp): the table, the ledger, their lock
// and the journal's files in the game folder, and every source and destination of the copy script
// `script`. The one that most exceeds what the file system takes, worded by TooLongText; none when all
// fit. A path exactly as long as the limit fits.
std::optional<std::string> CheckInstallPathLengths(FileSystem& fs, std::string_view script,
                                                   const std::string& filesPath,
                                                   const std::string& gameFolder, std::string_view name);

// The uninstall's files (UninstallPaths). As CheckInstallPathLengths.
std::optional<std::string> CheckUninstallPathLengths(FileSystem& fs, const std::string& gameFolder,
                                                     std::string_view name);

}  // namespace bnx
