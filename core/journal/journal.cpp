/*
 * Turns journal entries into text and back, derives from an item's name where its entry lies, and
 * clears out backups and trash that are no longer needed. Write stores the text of an entry under
 * the digest of its item's name; Read and ReadAll accept a file only when it parses and its name
 * fits the item it speaks of. Drop deletes an entry and then runs Tidy, which works from what is
 * on disk at that moment: a backup or trash name must stand in a written entry by then, or it may
 * be deleted.
 */
#include "core/journal/journal.hpp"

#include <algorithm>
#include <charconv>
#include <set>

#include "core/errors.hpp"
#include "core/journal/entry_paths.hpp"
#include "core/journal/foreign_entries.hpp"
#include "core/text/text_lines.hpp"

namespace bnx {
namespace {

constexpr std::string_view kFirstLine = "BNX journal 1";
constexpr std::string_view kEntrySuffix = ".txt";

// JournalText picks the word by the numeric value of the state and ParseJournal casts the position
// back, so the order must stay that of JournalEntry::State. Changing a word makes entries already
// on disk unreadable.
constexpr std::string_view kStates[] = {"copying", "installed", "uninstalling"};

// Folds ASCII letters only and ignores the locale; bytes of other letters compare as they are.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string DigestOrDash(const std::optional<Digest>& digest) { return digest ? DigestText(*digest) : "-"; }

void AddLine(std::string& text, std::string_view key, std::string_view value) {
  text.append(key).append(": ").append(value).append(kCrLf);
}

void AddDigestLine(std::string& text, std::string_view key, const std::optional<Digest>& digest) {
  // An absent digest writes no line at all, and ParseJournal then leaves the field unset.
  if (digest) AddLine(text, key, DigestText(*digest));
}

// A field of a File line: the text up to the next blank, which `rest` then starts after.
std::string_view NextField(std::string_view& rest) {
  // When no blank is left, the whole rest is the field and `rest` becomes empty, so a line that
  // ends too soon is caught by ParseFile's test for a missing path.
  const std::size_t blank = rest.find(' ');
  const std::string_view field = rest.substr(0, blank);
  rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  return field;
}

// "-" for none, else a digest; false when it is neither.
bool ReadDigest(std::string_view field, std::optional<Digest>& digest) {
  if (field == "-") {
    digest.reset();
    return true;
  }
  digest = ParseDigest(field);
  return digest.has_value();
}

// Reads kind, digest before, digest written, trash name, origin and path, in that order. The path
// takes all that remains and so may hold blanks: "new - - - - Data\my file.bmp" is a new file at
// "Data\my file.bmp" with nothing else recorded.
std::optional<JournalFile> ParseFile(std::string_view rest) {
  JournalFile file;
  const std::string_view kind = NextField(rest);
  if (kind != "new" && kind != "replaced") return std::nullopt;
  file.existed = kind == "replaced";
  if (!ReadDigest(NextField(rest), file.before) || !ReadDigest(NextField(rest), file.written))
    return std::nullopt;
  const std::string_view trash = NextField(rest);
  if (trash.empty()) return std::nullopt;
  if (trash != "-") file.trash = std::string(trash);
  const std::string_view origin = NextField(rest);
  // The origin has three cases held in two nested optionals: "-" leaves the outer one unset (no
  // history taken over), "new" sets it around an empty one (no file was there originally), and a
  // digest names the original bytes.
  if (origin == "new") {
    file.origin.emplace();
  } else if (origin != "-") {
    const std::optional<Digest> digest = ParseDigest(origin);
    if (!digest) return std::nullopt;
    file.origin.emplace(digest);
  }
  // A replaced file must have the digest of its old bytes and a new one must not, so "replaced -"
  // is refused. PutBack relies on this when it reads `before` of a file that existed.
  if (rest.empty() || file.existed != file.before.has_value()) return std::nullopt;
  file.path = std::string(rest);
  return file;
}

// Every path of the entry lies below the game folder and every trash name is one that an uninstall of
// its item makes: an entry that names anything else was not written by the journal, and is left alone.
bool OnlyOwnPaths(const JournalEntry& entry) {
  // The key comes from the entry's own item name, so an entry that names another item's trash is
  // refused.
  const std::string key = DigestText(DigestOf(entry.name));
  for (const std::string& folder : entry.folders) {
    if (!IsJournalPath(folder)) return false;
  }
  for (const auto& [folder, trash] : entry.moved) {
    if (!IsJournalPath(folder) || !IsTrashFolderName(trash, key)) return false;
  }
  for (const JournalFile& file : entry.files) {
    if (!IsJournalPath(file.path)) return false;
    if (!file.trash.empty() && !IsTrashFileName(file.trash, key)) return false;
  }
  return true;
}

}  // namespace

bool SamePath(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal is given no end for `b` and would read past a
  // shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Folds as SamePath does, so two folded paths are equal exactly when SamePath holds for the
// originals.
std::string FoldedPath(std::string_view path) {
  std::string folded(path);
  for (char& c : folded) c = AsciiLower(c);
  return folded;
}

bool IsBelow(std::string_view path, std::string_view folder) {
  // At least one character must follow the separator: "Data\" is not below "Data". The test for
  // the separator itself keeps "Database\x" from counting as below "Data".
  return path.size() > folder.size() + 1 && path[folder.size()] == '\\' &&
         SamePath(path.substr(0, folder.size()), folder);
}

JournalFile* JournalEntry::FileAt(std::string_view path) {
  for (JournalFile& file : files) {
    if (SamePath(file.path, path)) return &file;
  }
  return nullptr;
}

const JournalFile* JournalEntry::FileAt(std::string_view path) const {
  // The cast only shares the search: the other overload changes nothing, and its result is handed
  // out as const again.
  return const_cast<JournalEntry*>(this)->FileAt(path);
}

std::string JournalText(const JournalEntry& entry) {
  std::string text(kFirstLine);
  text.append(kCrLf);
  AddLine(text, "State", kStates[static_cast<int>(entry.state)]);
  AddLine(text, "Item", entry.name);
  AddLine(text, "Type", std::to_string(entry.itemType));
  // A text of several lines becomes several Entry lines, which ParseJournal joins again with the
  // same line break.
  for (const std::string& line : SplitAt(entry.entry, kCrLf)) AddLine(text, "Entry", line);
  AddDigestLine(text, "Ledger after", entry.ledgerAfter);
  AddDigestLine(text, "Table before", entry.tableBefore);
  AddDigestLine(text, "Table after", entry.tableAfter);
  for (const std::string& folder : entry.folders) AddLine(text, "Folder", folder);
  // The trash name goes first because the parser cuts at the first blank, and the folder's path
  // may hold blanks.
  for (const auto& [folder, trash] : entry.moved) AddLine(text, "Moved", trash + " " + folder);
  for (const JournalFile& file : entry.files) {
    std::string value = file.existed ? "replaced " : "new ";
    // Empty fields are written as "-" so that the number of fields before the path stays fixed.
    value.append(DigestOrDash(file.before)).append(" ").append(DigestOrDash(file.written)).append(" ");
    value.append(file.trash.empty() ? "-" : file.trash).append(" ");
    value.append(!file.origin ? "-" : (*file.origin ? DigestText(**file.origin) : "new")).append(" ");
    value.append(file.path);
    AddLine(text, "File", value);
  }
  return text;
}

std::optional<JournalEntry> ParseJournal(std::string_view text) {
  // Every line ends with a line break, so a text cut off in the middle of a line is refused here.
  // The size test keeps the subtraction from wrapping on a shorter text.
  if (text.size() < 2 || text.substr(text.size() - 2) != kCrLf) return std::nullopt;
  // The lines as views of the text, split as SplitAt splits them: an entry of many files costs no
  // allocation a line.
  const std::string_view body = text.substr(0, text.size() - 2);
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; !body.empty();) {
    const std::size_t at = body.find(kCrLf, start);
    lines.push_back(body.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + kCrLf.size();
  }
  if (lines.empty() || lines[0] != kFirstLine) return std::nullopt;
  JournalEntry entry;
  bool hasState = false, hasName = false, hasEntry = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // The first ": " divides the line, so a value may hold the same characters: "Item: A: B" gives
    // the name "A: B".
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view key = line.substr(0, colon);
    const std::string_view value = line.substr(colon + 2);
    if (key == "State") {
      const auto state = std::find(std::begin(kStates), std::end(kStates), value);
      if (state == std::end(kStates)) return std::nullopt;
      entry.state = static_cast<JournalEntry::State>(state - std::begin(kStates));
      hasState = true;
    } else if (key == "Item") {
      entry.name = std::string(value);
      hasName = true;
    } else if (key == "Type") {
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), entry.itemType);
      // from_chars stops at the first character that is no digit, so the end is checked too: "12x"
      // is refused, as is a number too large for the type.
      if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    } else if (key == "Entry") {
      // The flag is used because the text may still be empty after a first, empty line; that line
      // must keep its break.
      if (hasEntry) entry.entry.append(kCrLf);
      entry.entry.append(value);
      hasEntry = true;
    } else if (key == "Ledger after" || key == "Table before" || key == "Table after") {
      std::optional<Digest>& digest = key == "Ledger after"
                                          ? entry.ledgerAfter
                                          : (key == "Table before" ? entry.tableBefore : entry.tableAfter);
      digest = ParseDigest(value);
      if (!digest) return std::nullopt;
    } else if (key == "Folder") {
      entry.folders.emplace_back(value);
    } else if (key == "Moved") {
      const std::size_t blank = value.find(' ');
      if (blank == std::string_view::npos || blank == 0 || blank + 1 == value.size()) return std::nullopt;
      // In memory the folder is the key, the reverse of the order in the text; when a folder is
      // named twice, the later line wins.
      entry.moved[std::string(value.substr(blank + 1))] = std::string(value.substr(0, blank));
    } else if (key == "File") {
      std::optional<JournalFile> file = ParseFile(value);
      if (!file) return std::nullopt;
      entry.files.push_back(std::move(*file));
    } else {
      // An unknown key refuses the whole entry, so no caller acts on one that was understood only
      // in part.
      return std::nullopt;
    }
  }
  // State and item name are required, the type and the digests are not. The paths are checked last
  // because the trash names need the item's name, whose line may stand anywhere.
  if (!hasState || !hasName || !OnlyOwnPaths(entry)) return std::nullopt;
  return entry;
}

std::vector<std::string> RecordedLines(std::string_view entry) {
  std::vector<std::string> lines;
  for (std::string& line : SplitAt(entry, kCrLf)) {
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

std::string JournalFolder(const std::string& gameFolder) {
  return gameFolder + "\\Data\\InstalledItems.journal";
}

std::string EntryPath(const std::string& gameFolder, std::string_view name) {
  // The digest stands in for the name, so characters such as "\" or ":" in an item's name do not
  // reach the path.
  return JournalFolder(gameFolder) + "\\" + DigestText(DigestOf(name)) + std::string(kEntrySuffix);
}

std::string EarlierEntryPath(const std::string& gameFolder, std::string_view name) {
  return JournalFolder(gameFolder) + "\\" + DigestText(DigestOf(name)) + ".earlier";
}

std::string BackupsFolder(const std::string& gameFolder) { return JournalFolder(gameFolder) + "\\backups"; }

// Backups are named by their content, so files with the same old bytes share one, even across
// items. That is why Tidy has to ask all entries before it deletes one.
std::string BackupPath(const std::string& gameFolder, const Digest& digest) {
  return BackupsFolder(gameFolder) + "\\" + DigestText(digest);
}

std::string TrashFolder(const std::string& gameFolder) { return JournalFolder(gameFolder) + "\\trash"; }

// Lies beside the journal's folder, not in it, so Tidy does not touch it.
std::string OriginalsFolder(const std::string& gameFolder) {
  return gameFolder + "\\Data\\InstalledItems.originals";
}

std::string InGame(const std::string& gameFolder, std::string_view relative) {
  std::string path = gameFolder;
  path.append("\\").append(relative);
  return path;
}

std::optional<JournalEntry> Journal::Read(std::string_view name) {
  const std::string path = EntryPath(gameFolder_, name);
  // A missing entry is an ordinary answer, but a read that raises reaches the caller, unlike in
  // ReadAll.
  if (!fs_.IsOrdinaryFile(path)) return std::nullopt;
  std::optional<JournalEntry> entry = ParseJournal(fs_.ReadFile(path));
  if (entry && entry->name != name) return std::nullopt;
  return entry;
}

std::vector<JournalEntry> Journal::ReadAll() {
  std::vector<JournalEntry> entries;
  const std::string folder = JournalFolder(gameFolder_);
  for (const std::string& file : fs_.ListFiles(folder)) {
    if (file.size() <= kEntrySuffix.size() || file.substr(file.size() - kEntrySuffix.size()) != kEntrySuffix)
      continue;
    std::optional<JournalEntry> entry;
    // One unreadable file must not hide the other entries, so it is passed over.
    try {
      entry = ParseJournal(fs_.ReadFile(folder + "\\" + file));
    } catch (const RuntimeError&) {
      continue;
    }
    // Only an entry under its own name's key: anything else in the folder is not the journal's.
    if (entry && EntryPath(gameFolder_, entry->name) == folder + "\\" + file)
      entries.push_back(std::move(*entry));
  }
  return entries;
}

void Journal::MakeFolder(const std::string& path, const std::string& parent) {
  if (fs_.IsFolder(path)) return;
  fs_.CreateFolder(path);
  // The parent is flushed so that the new folder's name lasts through a power cut; otherwise what
  // is written into the folder could be lost along with it.
  fs_.FlushFolder(parent);
}

void Journal::MakeFolders() { MakeFolder(JournalFolder(gameFolder_), gameFolder_ + "\\Data"); }

void Journal::MakeBackupsFolder() {
  MakeFolders();
  MakeFolder(BackupsFolder(gameFolder_), JournalFolder(gameFolder_));
}

void Journal::MakeTrashFolder() {
  MakeFolders();
  MakeFolder(TrashFolder(gameFolder_), JournalFolder(gameFolder_));
}

void Journal::Write(const JournalEntry& entry) {
  MakeFolders();
  fs_.WriteFile(EntryPath(gameFolder_, entry.name), JournalText(entry));
}

void Journal::Drop(std::string_view name) {
  // The entry goes before Tidy runs, because Tidy reads the entries from disk: one still there
  // would keep its backups and trash.
  fs_.DeleteFile(EntryPath(gameFolder_, name));
  Tidy();
}

void Journal::RemoveTree(const std::string& path) {
  if (!fs_.IsFolder(path)) {
    fs_.DeleteFile(path);
    return;
  }
  for (const std::string& name : fs_.ListEntries(path)) RemoveTree(path + "\\" + name);
  // Hidden names come from a listing of their own; one left behind would keep the folder from
  // being removed.
  for (const std::string& name : fs_.ListHidden(path)) RemoveTree(path + "\\" + name);
  fs_.RemoveFolder(path);
}

void Journal::Tidy() {
  if (!fs_.IsFolder(JournalFolder(gameFolder_))) return;
  std::vector<JournalEntry> entries = ReadAll();
  // Kept apart from `entries`: earlier entries waiting aside are added here for what they refer
  // to, while the last step asks only whether current entries remain.
  std::vector<JournalEntry> referring = entries;
  // An earlier entry goes back into its place when the install over it is rolled back, so its
  // backups must outlast a Tidy that runs in between.
  for (const JournalEntry& entry : entries) {
    try {
      const std::string earlier = EarlierEntryPath(gameFolder_, entry.name);
      if (!fs_.IsOrdinaryFile(earlier)) continue;
      if (auto waiting = ParseJournal(fs_.ReadFile(earlier))) referring.push_back(std::move(*waiting));
    } catch (const RuntimeError&) {
    }
  }
  std::set<std::string> backupsKept, trashKept;
  for (const JournalEntry& entry : referring) {
    // `before` names the bytes this install replaced, `origin` those from before an earlier
    // install whose history was taken over. Both are backups that may have to be restored;
    // `written` names none and keeps nothing.
    for (const JournalFile& file : entry.files) {
      if (file.before) backupsKept.insert(DigestText(*file.before));
      if (file.origin && *file.origin) backupsKept.insert(DigestText(**file.origin));
      // A file in a folder moved whole keeps that folder.
      if (!file.trash.empty()) trashKept.insert(file.trash.substr(0, file.trash.find('\\')));
    }
    for (const auto& [folder, trash] : entry.moved) trashKept.insert(trash);
  }
  // What a file of the journal that is no entry of its own names stays: it may hold what the game had
  // before an item that an earlier version of the installer wrote, for the player to look at.
  std::vector<std::string> foreign;
  for (const std::string& file : ForeignEntries(fs_, gameFolder_)) {
    try {
      foreign.push_back(fs_.ReadFile(JournalFolder(gameFolder_) + "\\" + file));
    } catch (const RuntimeError&) {
    }
  }
  // Foreign files may not parse, so their text is searched as it stands. This can keep too much: a
  // text that holds "<key>-d12" also keeps "<key>-d1".
  const auto kept = [&foreign](const std::set<std::string>& keptByEntries, const std::string& name) {
    if (keptByEntries.count(name)) return true;
    for (const std::string& text : foreign) {
      if (text.find(name) != std::string::npos) return true;
    }
    return false;
  };
  const std::string backups = BackupsFolder(gameFolder_);
  for (const std::string& backup : fs_.ListFiles(backups)) {
    if (!kept(backupsKept, backup)) fs_.DeleteFile(backups + "\\" + backup);
  }
  // Whatever no entry refers to goes at every depth: a folder left there (its removal undone by a power
  // cut) would stand in the way of the next uninstall that moves a folder of that name there.
  const std::string trash = TrashFolder(gameFolder_);
  for (const std::string& name : fs_.ListEntries(trash)) {
    if (!kept(trashKept, name)) RemoveTree(trash + "\\" + name);
  }
  // Made again when needed; the last entry gone, the game folder is left as it was before the first
  // install.
  fs_.RemoveFolder(trash);
  // Runs even when backups were kept, and so relies on RemoveFolder leaving a folder that is not
  // empty. Trash and backups must go before the journal's folder that holds them.
  fs_.RemoveFolder(backups);
  if (entries.empty()) fs_.RemoveFolder(JournalFolder(gameFolder_));
}

std::optional<std::string> ItemHoldingFile(Journal& journal, const std::vector<JournalEntry>& entries,
                                           std::string_view relative) {
  // The file is digested at most once, and only when an installed entry lists it. The separate
  // flag is needed because an empty `now` also stands for a file that is missing.
  std::optional<Digest> now;
  bool read = false;
  for (const JournalEntry& entry : entries) {
    if (entry.state != JournalEntry::State::kInstalled) continue;
    const JournalFile* file = entry.FileAt(relative);
    if (file == nullptr || !file->written) continue;
    if (!read) {
      now = journal.Files().DigestFile(InGame(journal.GameFolder(), relative));
      read = true;
    }
    // A missing file matches nothing, since `written` is known to be set here. When several items
    // recorded the same bytes, the first in the order of `entries` is named.
    if (now == file->written) return entry.name;
  }
  return std::nullopt;
}

}  // namespace bnx
