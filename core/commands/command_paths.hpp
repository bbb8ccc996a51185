#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.hpp"

// The files a command will read and write, known before it begins, so that what would stop it halfway
// (a path too long, a folder the player may not write) is found before its first change.
namespace bnx {

struct CommandPaths {
  std::vector<std::string> reads;
  std::vector<std::string> writes;       // files and folders made or replaced, the lock file among them
  std::vector<std::string> wholeWrites;  // the files written whole, with a temporary beside
  // The journal's files and the places in its trash: measured for their length only, since they lie in
  // the journal's folder, which `writes` holds.
  std::vector<std::string> journal;
};

// The install's: the copy script's sources and destinations (a folder line's files as the package folder
// lists them now; one that cannot be listed is the copy's own failure, reported when it is made), the
// table, the ledger and their lock, and the item's journal entry, its earlier entry and a backup.
CommandPaths InstallPaths(FileSystem& fs, std::string_view script, const std::string& filesPath,
                          const std::string& gameFolder, std::string_view name);
// The uninstall's: the table, the ledger and their lock, the item's journal entry, and the places in the
// journal's trash that its files and folders may be moved to.
CommandPaths UninstallPaths(FileSystem& fs, const std::string& gameFolder, std::string_view name);

}  // namespace bnx
