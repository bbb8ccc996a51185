#include "core/path_limit.hpp"

#include <vector>

#include "core/copy_script.hpp"
#include "core/errors.hpp"
#include "core/game_lock.hpp"
#include "core/ledger.hpp"
#include "core/object_table.hpp"
#include "core/text_lines.hpp"

namespace bnx {
namespace {

// A path and how long it must be able to grow: whole-file writes make a temporary file beside it.
struct Use {
  std::string path;
  std::size_t room = 0;
};

void AddGameFiles(std::vector<Use>& uses, const std::string& gameFolder) {
  uses.push_back({TablePath(gameFolder), FileSystem::kTemporaryRoom});
  uses.push_back({LedgerPath(gameFolder), FileSystem::kTemporaryRoom});
  uses.push_back({LockPath(gameFolder), 0});
}

std::string Below(const std::string& folder, std::string_view relative) {
  return folder + "\\" + std::string(relative);
}

// The longest path whose use does not fit `limit`, worded; none when every one fits.
std::optional<std::string> Longest(const std::vector<Use>& uses, std::optional<std::size_t> limit) {
  if (!limit) return std::nullopt;
  const Use* longest = nullptr;
  for (const Use& use : uses) {
    if (use.path.size() + use.room <= *limit) continue;
    if (longest == nullptr || use.path.size() > longest->path.size()) longest = &use;
  }
  if (longest == nullptr) return std::nullopt;
  return TooLongText(longest->path, *limit);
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
  std::vector<Use> uses;
  AddGameFiles(uses, gameFolder);
  for (const std::string& text : SplitAt(script, kCrLf)) {
    const std::optional<ScriptLine> line = ParseLine(text);
    if (!line) continue;
    const std::string from = Below(filesPath, line->source);
    const std::string to = Below(gameFolder, line->destination);
    uses.push_back({from});
    uses.push_back({to});
    if (KindOf(line->source) == LineKind::kFile) continue;
    try {
      for (const std::string& name : fs.ListFiles(from)) {
        uses.push_back({Below(from, name)});
        uses.push_back({Below(to, name)});
      }
    } catch (const RuntimeError&) {
      // A folder that cannot be listed is the copy's own failure, reported when the copy is made.
    }
  }
  return Longest(uses, limit);
}

std::optional<std::string> CheckUninstallPathLengths(FileSystem& fs, const std::string& gameFolder) {
  std::vector<Use> uses;
  AddGameFiles(uses, gameFolder);
  return Longest(uses, fs.MaxPathLength());
}

}  // namespace bnx
