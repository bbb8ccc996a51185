#include "core/commands/command_paths.hpp"

#include "core/errors.hpp"
#include "core/game_files/game_lock.hpp"
#include "core/game_files/ledger.hpp"
#include "core/game_files/object_table.hpp"
#include "core/journal/journal.hpp"
#include "core/package/copy_script.hpp"
#include "core/text/text_lines.hpp"

namespace bnx {
namespace {

std::string Below(const std::string& folder, std::string_view relative) {
  return folder + "\\" + std::string(relative);
}

void AddGameFiles(CommandPaths& paths, const std::string& gameFolder) {
  for (const std::string& file : {TablePath(gameFolder), LedgerPath(gameFolder)}) {
    paths.reads.push_back(file);
    paths.writes.push_back(file);
    paths.wholeWrites.push_back(file);
  }
  paths.writes.push_back(LockPath(gameFolder));
  paths.writes.push_back(JournalFolder(gameFolder));
}

}  // namespace

CommandPaths InstallPaths(FileSystem& fs, std::string_view script, const std::string& filesPath,
                          const std::string& gameFolder) {
  CommandPaths paths;
  for (const std::string& text : SplitAt(script, kCrLf)) {
    const std::optional<ScriptLine> line = ParseLine(text);
    if (!line) continue;
    const std::string from = Below(filesPath, line->source);
    const std::string to = Below(gameFolder, line->destination);
    paths.reads.push_back(from);
    paths.writes.push_back(to);
    if (KindOf(line->source) == LineKind::kFile) continue;
    try {
      for (const std::string& name : fs.ListFiles(from)) {
        paths.reads.push_back(Below(from, name));
        paths.writes.push_back(Below(to, name));
      }
    } catch (const RuntimeError&) {
    }
  }
  AddGameFiles(paths, gameFolder);
  return paths;
}

CommandPaths UninstallPaths(const std::string& gameFolder) {
  CommandPaths paths;
  AddGameFiles(paths, gameFolder);
  return paths;
}

}  // namespace bnx
