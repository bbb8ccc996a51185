#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/file_system.hpp"

// What would stop an install halfway, found before its first change to the game folder. Each check
// changes nothing and gives the text to show the player, or none when the install may go on.
namespace bnx {

// A relative folder path as a key that the file system would take for the same folder: one separator
// between components, none at the ends, ASCII letters in lower case (names are matched without case).
std::string FolderKey(std::string_view relative);
// The folder part of a relative path: everything before its last separator ("\\" or "/", separators at
// its end passed over), empty when there is none.
std::string_view RelativeParent(std::string_view relative);

// Every copy of the script (already found whole by CheckScript) can be made where it goes: a file
// line's folder is there or is made by an earlier folder line, and no folder stands where the file goes;
// a folder line's destination is a folder or can be made there; and every file the copies write lies
// inside the game folder once links in it are followed. `filesPath` is the package folder.
std::optional<std::string> CheckDestinations(FileSystem& fs, std::string_view script,
                                             const std::string& filesPath, const std::string& gameFolder);

// The game's table and the ledger can be written.
std::optional<std::string> CheckTableAndLedgerWritable(FileSystem& fs, const std::string& gameFolder);

// CheckDestinations, then CheckTableAndLedgerWritable.
std::optional<std::string> CheckInstallTargets(FileSystem& fs, std::string_view script,
                                               const std::string& filesPath, const std::string& gameFolder);

// The text shown when the ledger already holds the item's record at the time of the install: another
// window of the installer has installed it since this one checked.
std::string AlreadyInstalledText(std::string_view name);

}  // namespace bnx
