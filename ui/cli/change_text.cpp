/*
 * Turns a list of file changes into the text lines the command line shows. DescribeChanges goes
 * through the list in order, leaves out deletions that a restore completes, and can gather the
 * journal's own files into one closing line. What remains gets a line with its kind and path,
 * followed by its changed text lines where they are known. Paths inside the game folder are shown
 * relative to it, with the separator the caller asks for.
 */
#include "ui/cli/change_text.hpp"

#include <algorithm>

#include "core/journal/journal.hpp"

namespace bnx::cli {
namespace {

const char* KindText(FileChange::Kind kind) {
  switch (kind) {
    case FileChange::Kind::kFolderCreated:
      return "Folder created: ";
    case FileChange::Kind::kFileCreated:
      return "File created: ";
    case FileChange::Kind::kFileReplaced:
      return "File replaced: ";
    case FileChange::Kind::kFileDeleted:
      return "File deleted: ";
    case FileChange::Kind::kFolderRemoved:
      return "Folder removed: ";
    // Leaves the switch for the return below, which also gives the function a result for a value
    // outside the enumeration.
    case FileChange::Kind::kFileRestored:
      break;
  }
  return "File restored: ";
}

// Text changes and empty lines at the end are told separately, and one change can have both. The
// sign of emptyLinesAtEnd gives the direction: -2 reads "- 2 empty lines", 1 reads "+ 1 empty
// line".
void DescribeLines(const LineChanges& lines, const std::string& shown, std::vector<std::string>& out) {
  if (!lines.removed.empty() || !lines.added.empty()) {
    out.push_back(shown + ", after line " + std::to_string(lines.afterLine) + ":");
    for (const std::string& line : lines.removed) out.push_back("- " + line);
    for (const std::string& line : lines.added) out.push_back("+ " + line);
  }
  if (lines.emptyLinesAtEnd != 0) {
    const long long count = lines.emptyLinesAtEnd > 0 ? lines.emptyLinesAtEnd : -lines.emptyLinesAtEnd;
    out.push_back(shown + ", at its end: " + std::string(lines.emptyLinesAtEnd > 0 ? "+ " : "- ") +
                  std::to_string(count) + (count == 1 ? " empty line" : " empty lines"));
  }
}

// The path lies in the journal's folder of `gameFolder` (or is that folder), matched ignoring ASCII case
// as the game folder's own names are.
bool InJournal(const std::string& path, const std::string& gameFolder) {
  const std::string folder = JournalFolder(gameFolder);
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // Must come before the comparison, which reads as many characters from the path as the folder
  // has.
  if (path.size() < folder.size()) return false;
  if (!std::equal(folder.begin(), folder.end(), path.begin(),
                  [&](char a, char b) { return lower(a) == lower(b); }))
    return false;
  // The match has to end at a folder boundary, so a neighbour whose name merely begins with the
  // journal folder's name does not count.
  return path.size() == folder.size() || path[folder.size()] == '\\';
}

// A file taken away only to get its old bytes back next (from a backup): one restore, told once.
bool RestoredNext(const std::vector<FileChange>& changes, std::size_t index) {
  if (changes[index].kind != FileChange::Kind::kFileDeleted) return false;
  for (std::size_t i = index + 1; i < changes.size(); ++i) {
    // The next change to the same path decides. Deleted, created, restored therefore still reports
    // the deletion, as the creation comes first.
    if (changes[i].path != changes[index].path) continue;
    return changes[i].kind == FileChange::Kind::kFileRestored;
  }
  return false;
}

}  // namespace

std::string ShownPath(const std::string& path, const std::string& gameFolder, char separator) {
  std::string shown = path;
  const std::string below = gameFolder + "\\";
  // With game folder "C:\Game" and separator '/', "C:\Game\Data\a.txt" becomes "Data/a.txt". The
  // backslash in `below` keeps "C:\Game2\a.txt" whole, and the game folder itself is also shown in
  // full.
  if (!gameFolder.empty() && shown.size() > below.size() && shown.starts_with(below))
    shown.erase(0, below.size());
  std::replace(shown.begin(), shown.end(), '\\', separator);
  return shown;
}

std::vector<std::string> DescribeChanges(const std::vector<FileChange>& changes,
                                         const std::string& gameFolder, char separator, JournalFiles journal,
                                         const std::map<std::string, std::string>& writers,
                                         const Speller& spell) {
  // The game folder goes through the same speller as the paths, since the prefix is cut only when
  // both are spelled alike.
  const std::string spelledGame = spell ? spell(gameFolder) : gameFolder;
  const auto shownOf = [&](const std::string& path) {
    if (!spell) return ShownPath(path, gameFolder, separator);
    std::string spelled = spell(path);
    // A spelled path may use either slash after the game folder, so both are accepted before the
    // prefix is removed.
    if (spelled.size() > spelledGame.size() + 1 && spelled.starts_with(spelledGame) &&
        (spelled[spelledGame.size()] == '\\' || spelled[spelledGame.size()] == '/'))
      spelled.erase(0, spelledGame.size() + 1);
    std::replace(spelled.begin(), spelled.end(), '\\', separator);
    return spelled;
  };
  std::vector<std::string> out;
  bool journalChanged = false;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const FileChange& change = changes[i];
    // Tested on the path as recorded, before any spelling, and ahead of the restore check, so a
    // journal file never gets a line of its own in this mode.
    if (journal == JournalFiles::kSummed && InJournal(change.path, gameFolder)) {
      journalChanged = true;
      continue;
    }
    if (RestoredNext(changes, i)) continue;
    const std::string shown = shownOf(change.path);
    // Writers are looked up by the recorded path too; the spelled form is for display only.
    const auto writer = writers.find(change.path);
    out.push_back(
        KindText(change.kind) + shown +
        (writer == writers.end() ? "" : " (written by the installed item '" + writer->second + "')"));
    if (change.lines) DescribeLines(*change.lines, shown, out);
  }
  // Added once at the end, however many journal files changed.
  if (journalChanged) {
    out.push_back("Journal: the installer's record of these changes, in " +
                  ShownPath(JournalFolder(gameFolder), gameFolder, separator));
  }
  return out;
}

}  // namespace bnx::cli
