/*
 * Measures the paths a command is about to read or write against the file system's limit and words
 * the worst one for the player. Both checks ask for the limit first and collect the command's
 * paths only when there is one. Longest then picks the path that overshoots the most, and
 * TooLongText names it. The text says that nothing was changed, so a caller has to check before
 * its first change.
 */
#include "core/commands/path_limit.hpp"

#include <algorithm>

#include "core/commands/command_paths.hpp"

namespace bnx {
namespace {

// The longest path that does not fit `limit` (a whole-file write with room for its temporary file),
// worded; none when every one fits.
std::optional<std::string> Longest(const CommandPaths& paths, std::optional<std::size_t> limit) {
  if (!limit) return std::nullopt;
  // Points into `paths`, so the text is built before this function returns and the callers'
  // temporary list goes away.
  const std::string* longest = nullptr;
  std::size_t longestRoom = 0;
  // Compares lengths with the room added: under a limit of 100, a path of 95 that needs 10 more
  // counts as 105 and wins over a plain path of 103.
  auto consider = [&](const std::string& path, std::size_t room) {
    if (path.size() + room <= *limit) return;
    // On a tie the path found first stays.
    if (longest == nullptr || path.size() + room > longest->size() + longestRoom) {
      longest = &path;
      longestRoom = room;
    }
  };
  for (const auto* list : {&paths.reads, &paths.writes, &paths.journal}) {
    for (const std::string& path : *list) consider(path, 0);
  }
  for (const std::string& path : paths.wholeWrites) consider(path, FileSystem::kTemporaryRoom);
  if (longest == nullptr) return std::nullopt;
  return TooLongText(*longest, *limit, longestRoom);
}

}  // namespace

std::string TooLongText(const std::string& path, std::size_t limit, std::size_t room) {
  // A file written whole fits only with its temporary file's longer name: the sum is what breaks it.
  const std::string length = room == 0 ? std::to_string(path.size()) + " characters long"
                                       : std::to_string(path.size()) + " characters long, and " +
                                             std::to_string(path.size() + room) +
                                             " with the name of the temporary file that replaces it";
  return "This path is " + length + ", more than the " + std::to_string(limit) +
         " that Windows allows here:\r\n" + path +
         "\r\nNothing was changed. Move the game to a folder with a shorter path, then try again.";
}

std::optional<std::string> CheckInstallPathLengths(FileSystem& fs, std::string_view script,
                                                   const std::string& filesPath,
                                                   const std::string& gameFolder, std::string_view name) {
  const std::optional<std::size_t> limit = fs.MaxPathLength();
  if (!limit) return std::nullopt;
  return Longest(InstallPaths(fs, script, filesPath, gameFolder, name), limit);
}

std::optional<std::string> CheckUninstallPathLengths(FileSystem& fs, const std::string& gameFolder,
                                                     std::string_view name) {
  const std::optional<std::size_t> limit = fs.MaxPathLength();
  if (!limit) return std::nullopt;
  return Longest(UninstallPaths(fs, gameFolder, name), limit);
}

}  // namespace bnx
