/*
 * Works out, before a command changes anything, the paths it will touch, by asking the file system
 * and the journal only to read and list. InstallPaths goes through the copy script line by line
 * and joins each source to the package folder and each destination to the game folder.
 * UninstallPaths goes by the item's journal entry instead. Both call AddGameFiles for the paths
 * that depend only on the game folder and the item's name. Listing or reading that fails with a
 * RuntimeError shortens the lists and does not stop the work.
 */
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

void AddGameFiles(CommandPaths& paths, const std::string& gameFolder, std::string_view name) {
  for (const std::string& file : {TablePath(gameFolder), LedgerPath(gameFolder)}) {
    paths.reads.push_back(file);
    paths.writes.push_back(file);
    paths.wholeWrites.push_back(file);
  }
  paths.writes.push_back(LockPath(gameFolder));
  paths.writes.push_back(JournalFolder(gameFolder));
  // The journal's entry is written whole; the earlier entry and a backup are as long as any of their kind.
  const std::string entry = EntryPath(gameFolder, name);
  paths.journal.push_back(entry);
  paths.wholeWrites.push_back(entry);
  paths.journal.push_back(EarlierEntryPath(gameFolder, name));
  paths.journal.push_back(BackupPath(gameFolder, Digest{}));
}

}  // namespace

CommandPaths InstallPaths(FileSystem& fs, std::string_view script, const std::string& filesPath,
                          const std::string& gameFolder, std::string_view name) {
  CommandPaths paths;
  for (const std::string& text : SplitAt(script, kCrLf)) {
    const std::optional<ScriptLine> line = ParseLine(text);
    if (!line) continue;
    const std::string from = Below(filesPath, line->source);
    const std::string to = Below(gameFolder, line->destination);
    paths.reads.push_back(from);
    paths.writes.push_back(to);
    // A file line is done with its two paths. For any other kind, the folder's own paths are in
    // the lists already and its files follow, so a folder line from "Tex" to "Data\Tex" with
    // "a.bmp" listed adds "Tex\a.bmp" below the package folder and "Data\Tex\a.bmp" below the game
    // folder.
    if (KindOf(line->source) == LineKind::kFile) continue;
    try {
      for (const std::string& listed : fs.ListFiles(from)) {
        paths.reads.push_back(Below(from, listed));
        paths.writes.push_back(Below(to, listed));
      }
    } catch (const RuntimeError&) {
    }
  }
  AddGameFiles(paths, gameFolder, name);
  return paths;
}

CommandPaths UninstallPaths(FileSystem& fs, const std::string& gameFolder, std::string_view name) {
  CommandPaths paths;
  AddGameFiles(paths, gameFolder, name);
  std::optional<JournalEntry> entry;
  try {
    entry = Journal(fs, gameFolder).Read(name);
  } catch (const RuntimeError&) {
  }
  // With no entry to go by, whether there is none or it could not be read, the result holds just
  // what AddGameFiles gave.
  if (!entry) return paths;
  // Each file goes into the trash under the item's key and its number, or with a folder moved whole
  // under the folder's number; either may be longer than the file's own place.
  const std::string trash = TrashFolder(gameFolder) + "\\" + DigestText(DigestOf(name)) + "-";
  for (std::size_t i = 0; i < entry->files.size(); ++i) {
    const std::string& file = entry->files[i].path;
    paths.journal.push_back(InGame(gameFolder, file));
    paths.journal.push_back(trash + std::to_string(i));
    for (std::size_t f = 0; f < entry->folders.size(); ++f) {
      const std::string& folder = entry->folders[f];
      // The rest of the file's path keeps its leading separator, so file 3, "Data\Tex\a.bmp",
      // below folder 1, "Data\Tex", may end up as "-3" or as "-d1\a.bmp" after the key. Nested
      // folders give one such place for each folder the file is below.
      if (IsBelow(file, folder))
        paths.journal.push_back(trash + "d" + std::to_string(f) + file.substr(folder.size()));
    }
  }
  // The folders are added for themselves too, since one with no recorded file below it would
  // otherwise have no path here.
  for (std::size_t f = 0; f < entry->folders.size(); ++f) {
    paths.journal.push_back(InGame(gameFolder, entry->folders[f]));
    paths.journal.push_back(trash + "d" + std::to_string(f));
  }
  return paths;
}

}  // namespace bnx
