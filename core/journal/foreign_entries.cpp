/*
 * Lists the files in the journal's folder that carry an entry's suffix but cannot be read as an
 * entry, or lie under another name than their item's. Journal::Tidy searches their text before it
 * deletes backups and trash.
 */
#include "core/journal/foreign_entries.hpp"

#include <optional>
#include <string_view>

#include "core/errors.hpp"
#include "core/journal/journal.hpp"

namespace bnx {

std::vector<std::string> ForeignEntries(FileSystem& fs, const std::string& gameFolder) {
  std::vector<std::string> foreign;
  const std::string folder = JournalFolder(gameFolder);
  if (!fs.IsFolder(folder)) return foreign;
  for (const std::string& file : fs.ListFiles(folder)) {
    const std::string_view name = file;
    const bool entry = name.ends_with(".txt"), earlier = name.ends_with(".earlier");
    if (!entry && !earlier) continue;
    std::optional<JournalEntry> read;
    try {
      read = ParseJournal(fs.ReadFile(folder + "\\" + file));
    } catch (const RuntimeError&) {
    }
    const std::string path = folder + "\\" + file;
    // The expected path comes from the name inside the text, so a well-formed entry copied to
    // another file name is still listed.
    if (read &&
        SamePath(path, entry ? EntryPath(gameFolder, read->name) : EarlierEntryPath(gameFolder, read->name)))
      continue;
    foreign.push_back(file);
  }
  return foreign;
}

}  // namespace bnx
