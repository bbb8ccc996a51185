#include "core/commands/folder_snapshot.hpp"

#include <memory>

#include "core/game_files/game_lock.hpp"
#include "core/game_files/ledger.hpp"
#include "core/game_files/object_table.hpp"

namespace bnx {
namespace {

// A path of the game folder's own, below it: the paths are built on an empty folder.
std::string Below(const std::string& path) { return path.substr(1); }

}  // namespace

std::optional<std::size_t> FolderSnapshot::RecordOf(const std::string& name) const {
  const auto at = recordIndex.find(name);
  if (at == recordIndex.end()) return std::nullopt;
  return at->second;
}

const JournalEntry* FolderSnapshot::EntryOf(const std::string& name) const {
  const auto at = entryIndex.find(name);
  return at == entryIndex.end() ? nullptr : &entries[at->second];
}

std::optional<FolderSnapshot> ReadFolder(FileSystem& fs, const std::string& gameFolder,
                                         std::chrono::milliseconds patience,
                                         const std::function<void(FolderSnapshot&)>& alsoLocked) {
  const ReadLock lock = LockForReading(fs, gameFolder, patience);
  if (lock.busy) return std::nullopt;
  FolderSnapshot snapshot;
  const std::string ledgerPath = LedgerPath(gameFolder);
  if (fs.IsFileEvenHidden(ledgerPath)) snapshot.records = ReadRecords(fs.ViewFile(ledgerPath)->Bytes());
  std::vector<const std::vector<std::string>*> recorded;
  recorded.reserve(snapshot.records.size());
  for (const LedgerRecord& record : snapshot.records) recorded.push_back(&record.recorded);
  const std::string tablePath = TablePath(gameFolder);
  snapshot.hasTable = fs.IsFileEvenHidden(tablePath);
  // Without a table every entry is missing from it.
  snapshot.places =
      PlaceEntries(snapshot.hasTable ? fs.ViewFile(tablePath)->Bytes() : std::string_view(), recorded);
  snapshot.entries = Journal(fs, gameFolder).ReadAll();
  for (std::size_t i = 0; i < snapshot.records.size(); ++i)
    snapshot.recordIndex.try_emplace(snapshot.records[i].name, i);
  for (std::size_t i = 0; i < snapshot.entries.size(); ++i)
    snapshot.entryIndex.try_emplace(snapshot.entries[i].name, i);
  if (alsoLocked) alsoLocked(snapshot);
  return snapshot;
}

std::string LedgerFile() { return Below(LedgerPath("")); }
std::string TableFile() { return Below(TablePath("")); }
std::string EntryFile(const std::string& name) { return Below(EntryPath("", name)); }
std::string BackupFile(const Digest& digest) { return Below(BackupPath("", digest)); }

bool EntryMatchesRecord(const JournalEntry& entry, const LedgerRecord& record) {
  return RecordedLines(entry.entry) == record.recorded;
}

FolderFinding InterruptedFinding(const JournalEntry& entry, bool recorded) {
  FolderFinding finding{EntryFile(entry.name), 0, "interrupted", {}};
  const std::string item = "'" + entry.name + "'";
  if (entry.state == JournalEntry::State::kCopying) {
    finding.text = recorded
                       ? "an install of " + item +
                             " was cut short: the next install or uninstall in this folder finishes it or "
                             "puts it back"
                       : "an install of " + item +
                             " was cut short before its record was written: the next install or uninstall "
                             "in this folder puts it back";
  } else {
    finding.text = recorded ? "an uninstall of " + item +
                                  " was cut short before its record was taken out: the next install or "
                                  "uninstall in this folder puts it back"
                            : "an uninstall of " + item +
                                  " was cut short after its record was taken out: the next install or "
                                  "uninstall in this folder finishes it";
  }
  return finding;
}

std::string Counted(std::size_t count, const std::string& word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace bnx
