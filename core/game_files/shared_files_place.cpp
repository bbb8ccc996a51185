/*
 * Checks where the table, the ledger and the lock file lie, in that order, and returns a refusal
 * naming the first one found outside the game folder, so a second one is named only on a later
 * try.
 */
#include "core/game_files/shared_files_place.hpp"

#include "core/game_files/game_lock.hpp"
#include "core/game_files/ledger.hpp"
#include "core/game_files/object_table.hpp"

namespace bnx {

std::optional<std::string> SharedFileOutside(FileSystem& fs, const std::string& gameFolder) {
  for (const std::string& path : {TablePath(gameFolder), LedgerPath(gameFolder), LockPath(gameFolder)}) {
    if (fs.LiesInside(path, gameFolder)) continue;
    return "A link in the game folder leads this file out of it, so the installer does not write it:\r\n" +
           fs.DisplayPath(path) +
           "\r\nNothing was changed. Replace the link with the file itself, then try again.";
  }
  return std::nullopt;
}

}  // namespace bnx
