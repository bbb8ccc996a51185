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

// The installer's own files of one game folder, each looked up once for all the destinations of a
// line: a folder line of thousands of files asks about each file, not about each own file again.
class OwnPlaces {
 public:
  OwnPlaces(FileSystem& fs, const std::optional<std::string>& gameFolder)
      : fs_(fs), gameFolder_(gameFolder) {}

  std::optional<OwnFile> At(std::string_view destination) {
    if (auto named = NamedOwnFile(destination)) return named;
    if (!gameFolder_) return std::nullopt;
    const std::string path = Place(destination);
    for (const auto& [own, place] : Present()) {
      if (fs_.LiesInside(path, place)) return own;
    }
    return std::nullopt;
  }

  // What the files of one folder line share: whether their folder is there, and whether it lies in the
  // journal; each asked once, when first needed.
  struct Folder {
    std::optional<bool> there, inJournal;
  };

  // A file copied into the folder `folder`: one that is not there yet takes its place from the folder,
  // and so lies in the journal when the folder does and in no own file, which would have to be there.
  // Nothing is there yet in a folder that is not there.
  std::optional<OwnFile> AtFileIn(std::string_view folder, std::string_view destination, Folder& shared) {
    if (auto named = NamedOwnFile(destination)) return named;
    if (!gameFolder_) return std::nullopt;
    // A folder path that may leave its folder (a ".." on the way) may still lead to files that are there.
    if (!shared.there) shared.there = !StaysInside(folder) || fs_.IsFolder(Place(folder));
    const std::string path = Place(destination);
    if (*shared.there && (fs_.IsFolder(path) || fs_.IsFileEvenHidden(path))) return At(destination);
    if (!shared.inJournal) shared.inJournal = At(folder) == OwnFile::kJournal;
    return *shared.inJournal ? std::optional<OwnFile>(OwnFile::kJournal) : std::nullopt;
  }

 private:
  std::string Place(std::string_view destination) const {
    return *gameFolder_ + "\\" + std::string(destination);
  }
  // The own files that are there, in the order a destination is matched against them.
  const std::vector<std::pair<OwnFile, std::string>>& Present() {
    if (present_) return *present_;
    present_.emplace();
    for (const auto& [own, place] : {std::pair{OwnFile::kJournal, JournalFolder(*gameFolder_)},
                                     std::pair{OwnFile::kLock, LockPath(*gameFolder_)},
                                     std::pair{OwnFile::kLedger, LedgerPath(*gameFolder_)},
                                     std::pair{OwnFile::kTable, TablePath(*gameFolder_)}}) {
      if (fs_.IsFolder(place) || fs_.IsFileEvenHidden(place)) present_->emplace_back(own, place);
    }
    return *present_;
  }

  FileSystem& fs_;
  const std::optional<std::string>& gameFolder_;
  std::optional<std::vector<std::pair<OwnFile, std::string>>> present_;
};

std::vector<OwnFileWrite> WrittenBy(OwnPlaces& places, FileSystem& fs, const ScriptLine& line,
                                    const std::string& filesPath) {
  std::vector<OwnFileWrite> writes;
  const std::vector<std::string> destinations = DestinationsOf(fs, line, filesPath);
  OwnPlaces::Folder folder;
  for (std::size_t at = 0; at < destinations.size(); ++at) {
    const std::string& destination = destinations[at];
    // After a folder line's folder come the files it copies into it.
    const std::optional<OwnFile> own =
        at == 0 ? places.At(destination) : places.AtFileIn(line.destination, destination, folder);
    if (own) writes.push_back({*own, destination});
  }
  return writes;
}

}  // namespace

std::optional<OwnFile> OwnFileAt(FileSystem& fs, const std::optional<std::string>& gameFolder,
                                 std::string_view destination) {
  return OwnPlaces(fs, gameFolder).At(destination);
}

std::vector<std::string> DestinationsOf(FileSystem& fs, const ScriptLine& line,
                                        const std::string& filesPath) {
  std::vector<std::string> destinations{line.destination};
  if (KindIn(fs, filesPath, line.source) == LineKind::kFile) return destinations;
  std::vector<std::string> names;
  try {
    names = fs.ListFiles(filesPath + "\\" + line.source);
  } catch (const RuntimeError&) {
    return destinations;  // the copy error report names the line
  }
  for (const std::string& name : names) destinations.push_back(line.destination + "\\" + name);
  return destinations;
}

std::vector<OwnFileWrite> OwnFilesWritten(FileSystem& fs, const ScriptLine& line,
                                          const std::string& filesPath,
                                          const std::optional<std::string>& gameFolder) {
  OwnPlaces places(fs, gameFolder);
  return WrittenBy(places, fs, line, filesPath);
}

std::optional<std::string> UnrecordableDestination(FileSystem& fs, const ScriptLine& line,
                                                   const std::string& filesPath) {
  for (const std::string& destination : DestinationsOf(fs, line, filesPath)) {
    if (!JournalPathOf(destination)) return destination;
  }
  return std::nullopt;
}

std::optional<std::string> CheckOwnFiles(FileSystem& fs, std::string_view script,
                                         const std::string& filesPath, const std::string& gameFolder) {
  const std::optional<std::string> game = gameFolder;
  OwnPlaces places(fs, game);
  for (const std::string& text : SplitAt(script, kCrLf)) {
    const std::optional<ScriptLine> line = ParseLine(text);
    if (!line) continue;
    // A folder line copies every file of its folder: a file whose name holds a line end is refused as
    // a destination that holds one is.
    if (UnrecordableDestination(fs, *line, filesPath)) {
      return "This line of the copy script names a destination with a control character, which the "
             "installer cannot record for the uninstall:\r\n" +
             text + "\r\nNothing was changed.";
    }
    for (const OwnFileWrite& write : WrittenBy(places, fs, *line, filesPath)) {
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
