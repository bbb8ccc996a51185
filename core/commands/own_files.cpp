#include "core/commands/own_files.hpp"

#include "core/errors.hpp"
#include "core/game_files/game_lock.hpp"
#include "core/game_files/ledger.hpp"
#include "core/game_files/object_table.hpp"
#include "core/journal/entry_paths.hpp"
#include "core/journal/journal.hpp"
#include "core/text/text_lines.hpp"

namespace bnx {
namespace {

// A component as Windows takes it: trailing dots and blanks dropped, letters in lower case.
std::string NameKey(std::string_view component) {
  while (!component.empty() && (component.back() == '.' || component.back() == ' '))
    component.remove_suffix(1);
  return FoldedPath(component);
}

std::vector<std::string> KeysOf(std::string_view path) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find_first_of("\\/", start);
    const std::string key = NameKey(path.substr(start, end == std::string_view::npos ? end : end - start));
    if (!key.empty() && key != ".") keys.push_back(key);
    if (end == std::string_view::npos) return keys;
    start = end + 1;
  }
}

std::optional<OwnFile> NamedOwnFile(std::string_view destination) {
  const std::vector<std::string> keys = KeysOf(destination);
  if (keys.size() < 2 || keys[0] != "data") return std::nullopt;
  if (keys[1] == "installeditems.journal") return OwnFile::kJournal;
  if (keys.size() != 2) return std::nullopt;
  if (keys[1] == "installeditems.lock") return OwnFile::kLock;
  if (keys[1] == "installeditems.txt") return OwnFile::kLedger;
  if (keys[1] == "data.txt") return OwnFile::kTable;
  return std::nullopt;
}

// The place of `path` is the place of the file or folder `own`, or below it; nothing when `own` is not
// there.
bool AtPlaceOf(FileSystem& fs, const std::string& path, const std::string& own) {
  return (fs.IsFolder(own) || fs.IsFileEvenHidden(own)) && fs.LiesInside(path, own);
}

}  // namespace

std::optional<OwnFile> OwnFileAt(FileSystem& fs, const std::optional<std::string>& gameFolder,
                                 std::string_view destination) {
  if (auto named = NamedOwnFile(destination)) return named;
  if (!gameFolder) return std::nullopt;
  const std::string path = *gameFolder + "\\" + std::string(destination);
  if (AtPlaceOf(fs, path, JournalFolder(*gameFolder))) return OwnFile::kJournal;
  if (AtPlaceOf(fs, path, LockPath(*gameFolder))) return OwnFile::kLock;
  if (AtPlaceOf(fs, path, LedgerPath(*gameFolder))) return OwnFile::kLedger;
  if (AtPlaceOf(fs, path, TablePath(*gameFolder))) return OwnFile::kTable;
  return std::nullopt;
}

std::vector<OwnFileWrite> OwnFilesWritten(FileSystem& fs, const ScriptLine& line,
                                          const std::string& filesPath,
                                          const std::optional<std::string>& gameFolder) {
  std::vector<OwnFileWrite> writes;
  const auto note = [&](const std::string& destination) {
    if (auto own = OwnFileAt(fs, gameFolder, destination)) writes.push_back({*own, destination});
  };
  note(line.destination);
  if (KindIn(fs, filesPath, line.source) == LineKind::kFile) return writes;
  std::vector<std::string> names;
  try {
    names = fs.ListFiles(filesPath + "\\" + line.source);
  } catch (const RuntimeError&) {
    return writes;  // the copy error report names the line
  }
  for (const std::string& name : names) note(line.destination + "\\" + name);
  return writes;
}

std::optional<std::string> CheckOwnFiles(FileSystem& fs, std::string_view script,
                                         const std::string& filesPath, const std::string& gameFolder) {
  for (const std::string& text : SplitAt(script, kCrLf)) {
    const std::optional<ScriptLine> line = ParseLine(text);
    if (!line) continue;
    if (!JournalPathOf(line->destination)) {
      return "This line of the copy script names a destination with a control character, which the "
             "installer cannot record for the uninstall:\r\n" +
             text + "\r\nNothing was changed.";
    }
    for (const OwnFileWrite& write : OwnFilesWritten(fs, *line, filesPath, gameFolder)) {
      if (write.file != OwnFile::kJournal && write.file != OwnFile::kLock) continue;
      return "This line of the copy script would write " + OwnFileWords(write.file) +
             ", which no package may change:\r\n" + text + "\r\nNothing was changed.";
    }
  }
  return std::nullopt;
}

std::string OwnFileWords(OwnFile file) {
  switch (file) {
    case OwnFile::kJournal:
      return "into the installer's journal Data\\InstalledItems.journal";
    case OwnFile::kLock:
      return "the installer's lock file Data\\InstalledItems.lock";
    case OwnFile::kLedger:
      return "the shared ledger Data\\InstalledItems.txt";
    case OwnFile::kTable:
      return "the game's table Data\\Data.txt";
  }
  return {};
}

}  // namespace bnx
