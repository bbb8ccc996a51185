/*
 * Walks the copy script line by line, in the order the copies would run, and stops at the first
 * line that could not be carried out, giving the text that tells why. Nothing is made on the way:
 * a Destinations object remembers which folders the lines so far would make, so that a later line
 * may count on them. The lines must therefore be checked in script order. Once the script passes,
 * the table and then the ledger are probed for writing, and a RuntimeError raised there is turned
 * into text.
 */
#include "core/commands/install_preflight.hpp"

#include <set>
#include <vector>

#include "core/errors.hpp"
#include "core/game_files/ledger.hpp"
#include "core/game_files/object_table.hpp"
#include "core/package/copy_script.hpp"
#include "core/text/text_lines.hpp"

namespace bnx {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string Below(const std::string& folder, std::string_view relative) {
  std::string path = folder;
  path.append("\\").append(relative);
  return path;
}

// Where the script's copies go, with the folders its earlier lines make.
class Destinations {
 public:
  // The game folder's path is kept by reference, so the string must outlive this object.
  Destinations(FileSystem& fs, const std::string& gameFolder) : fs_(fs), gameFolder_(gameFolder) {}

  // The folder `relative` is there when the copies reach it: in the game folder or made before.
  bool FolderReady(std::string_view relative) const {
    const std::string key = FolderKey(relative);
    // An empty key is the game folder itself, which needs no line to make it. The folders
    // remembered are not on the disk yet, so IsFolder alone would refuse a file that goes into a
    // folder the script makes first.
    return key.empty() || made_.count(key) != 0 || fs_.IsFolder(Below(gameFolder_, relative));
  }
  void Made(std::string_view relative) { made_.insert(FolderKey(relative)); }

  // The text for a copy that would write outside the game folder, or none.
  std::optional<std::string> Outside(const std::string& line, const std::string& path) const {
    if (fs_.LiesInside(path, gameFolder_)) return std::nullopt;
    return std::string(
               "The game folder holds a link that leads out of it, so this line of the copy script "
               "would write outside the game folder:")
        .append(kCrLf)
        .append(line)
        .append(kCrLf)
        .append(fs_.DisplayPath(path));
  }

 private:
  FileSystem& fs_;
  const std::string& gameFolder_;
  std::set<std::string> made_;
};

std::optional<std::string> CheckFileLine(FileSystem& fs, Destinations& destinations, const std::string& text,
                                         const ScriptLine& line, const std::string& to) {
  if (!destinations.FolderReady(RelativeParent(line.destination))) {
    return CopyErrorText(line.source, line.destination);
  }
  if (fs.IsFolder(to)) return CopyErrorText(line.source, line.destination, "The destination is a folder");
  return destinations.Outside(text, to);
}

std::optional<std::string> CheckFolderLine(FileSystem& fs, Destinations& destinations,
                                           const std::string& text, const ScriptLine& line,
                                           const std::string& from, const std::string& to) {
  const bool there = fs.Exists(to);
  if (!there) {
    // Only the last folder is made; the ones above it must be there by then.
    if (!destinations.FolderReady(RelativeParent(line.destination))) {
      return CopyErrorText(line.source, line.destination);
    }
    // A line making "Data\Local" leaves the key "data\local", so a later file line to
    // "DATA/Local/a.txt", whose parent gives the same key, is accepted.
    destinations.Made(line.destination);
  } else if (!fs.IsFolder(to)) {
    return CopyErrorText(line.source, line.destination, "The destination is a file, not a folder");
  }
  if (auto outside = destinations.Outside(text, to)) return outside;
  std::vector<std::string> names;
  // The source is listed even when the destination is not there yet, so that a listing that fails
  // is told before anything is copied.
  try {
    names = fs.ListFiles(from);
  } catch (const RuntimeError& error) {
    return CopyErrorText(line.source, line.destination, CopyFailureReason(error));
  }
  // A file already there may itself be a link out of the game folder; a new name in a folder that lies
  // inside stays inside, so only the names that are there are followed. A folder not there holds none.
  if (!there) return std::nullopt;
  for (const std::string& name : names) {
    const std::string target = to + "\\" + name;
    if (!fs.Exists(target)) continue;
    if (auto outside = destinations.Outside(text, target)) return outside;
  }
  return std::nullopt;
}

}  // namespace

std::string FolderKey(std::string_view relative) {
  std::string key;
  // "\Data\/Local\" gives "data\local": a separator is dropped at the start and after another one,
  // and the one left at the end is taken off after the loop. Bytes outside A to Z stay as they
  // are.
  for (const char c : relative) {
    if (IsSeparator(c)) {
      if (!key.empty() && key.back() != '\\') key.push_back('\\');
    } else {
      key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
  }
  if (!key.empty() && key.back() == '\\') key.pop_back();
  return key;
}

std::string_view RelativeParent(std::string_view relative) {
  while (!relative.empty() && IsSeparator(relative.back())) relative.remove_suffix(1);
  // "Data\Local\" gives "Data", and "Data" gives an empty view, which FolderReady takes for the
  // game folder. The result views the argument's characters, so it is valid no longer than they
  // are.
  const std::size_t separator = relative.find_last_of("\\/");
  return separator == std::string_view::npos ? std::string_view() : relative.substr(0, separator);
}

std::optional<std::string> CheckDestinations(FileSystem& fs, std::string_view script,
                                             const std::string& filesPath, const std::string& gameFolder) {
  Destinations destinations(fs, gameFolder);
  for (const std::string& text : SplitAt(script, kCrLf)) {
    const std::optional<ScriptLine> line = ParseLine(text);
    if (!line) continue;
    const std::string from = Below(filesPath, line->source);
    const std::string to = Below(gameFolder, line->destination);
    // Any kind other than kFile is checked as a folder line.
    const std::optional<std::string> fault = KindIn(fs, filesPath, line->source) == LineKind::kFile
                                                 ? CheckFileLine(fs, destinations, text, *line, to)
                                                 : CheckFolderLine(fs, destinations, text, *line, from, to);
    if (fault) return fault;
  }
  return std::nullopt;
}

std::optional<std::string> CheckTableAndLedgerWritable(FileSystem& fs, const std::string& gameFolder) {
  try {
    // The first probe that fails ends the check, so when neither file can be written the text is
    // the table's error alone.
    fs.ProbeWrite(TablePath(gameFolder));
    fs.ProbeWrite(LedgerPath(gameFolder));
  } catch (const RuntimeError& error) {
    return std::string(error.what()) + "\r\nNothing was changed.";
  }
  return std::nullopt;
}

std::optional<std::string> CheckInstallTargets(FileSystem& fs, std::string_view script,
                                               const std::string& filesPath, const std::string& gameFolder) {
  if (auto fault = CheckDestinations(fs, script, filesPath, gameFolder)) return fault;
  return CheckTableAndLedgerWritable(fs, gameFolder);
}

std::string AlreadyInstalledText(std::string_view name) {
  return "The item '" + std::string(name) +
         "' is already installed in this game folder: another installer window has installed it since "
         "this one was opened. Nothing was changed.";
}

}  // namespace bnx
