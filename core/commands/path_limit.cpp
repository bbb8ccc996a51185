#include "core/commands/path_limit.hpp"

#include <algorithm>

#include "core/commands/command_paths.hpp"

namespace bnx {
namespace {

// The longest path that does not fit `limit` (a whole-file write with room for its temporary file),
// worded; none when every one fits.
std::optional<std::string> Longest(const CommandPaths& paths, std::optional<std::size_t> limit) {
  if (!limit) return std::nullopt;
  const std::string* longest = nullptr;
  auto consider = [&](const std::string& path, std::size_t room) {
    if (path.size() + room <= *limit) return;
    if (longest == nullptr || path.size() > longest->size()) longest = &path;
  };
  for (const auto* list : {&paths.reads, &paths.writes}) {
    for (const std::string& path : *list) consider(path, 0);
  }
  for (const std::string& path : paths.wholeWrites) consider(path, FileSystem::kTemporaryRoom);
  if (longest == nullptr) return std::nullopt;
  return TooLongText(*longest, *limit);
}

}  // namespace

std::string TooLongText(const std::string& path, std::size_t limit) {
  return "This path is " + std::to_string(path.size()) + " characters long, more than the " +
         std::to_string(limit) + " that Windows allows here:\r\n" + path +
         "\r\nNothing was changed. Move the game to a folder with a shorter path, then try again.";
}

std::optional<std::string> CheckInstallPathLengths(FileSystem& fs, std::string_view script,
                                                   const std::string& filesPath,
                                                   const std::string& gameFolder) {
  const std::optional<std::size_t> limit = fs.MaxPathLength();
  if (!limit) return std::nullopt;
  return Longest(InstallPaths(fs, script, filesPath, gameFolder), limit);
}

std::optional<std::string> CheckUninstallPathLengths(FileSystem& fs, const std::string& gameFolder) {
  return Longest(UninstallPaths(gameFolder), fs.MaxPathLength());
}

}  // namespace bnx
