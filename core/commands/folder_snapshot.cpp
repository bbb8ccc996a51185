/*
 * Reads a game folder's ledger, journal and table under one read lock, so that the three belong to
 * the same moment, and answers questions from that snapshot afterwards. ReadFolder fills it in a
 * fixed order: records, journal entries, the two indexes, then the places in the table. RecordOf
 * and EntryOf rely on those indexes. The remaining functions name the files relative to the game
 * folder, compare an entry with its record and word what an interrupted command left.
 */
#include "core/commands/folder_snapshot.hpp"

#include <algorithm>
#include <memory>

#include "core/game_files/game_lock.hpp"
#include "core/game_files/ledger.hpp"
#include "core/game_files/object_table.hpp"

namespace bnx {
namespace {

// A path of the game folder's own, below it: the paths are built on an empty folder.
std::string Below(const std::string& path) { return path.substr(1); }

}  // namespace

// The record index covers only names that also have a journal entry. For such a name a miss is
// final; any other name needs the walk through the records. Both ways give the first record when a
// name occurs twice.
std::optional<std::size_t> FolderSnapshot::RecordOf(std::string_view name) const {
  if (entryIndex.count(name) != 0) {
    const auto at = recordIndex.find(name);
    if (at == recordIndex.end()) return std::nullopt;
    return at->second;
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].name == name) return i;
  }
  return std::nullopt;
}

const JournalEntry* FolderSnapshot::EntryOf(std::string_view name) const {
  const auto at = entryIndex.find(name);
  // The pointer leads into the snapshot's own vector, so it holds only as long as the snapshot and
  // its entries stay as they are.
  return at == entryIndex.end() ? nullptr : &entries[at->second];
}

bool ReadFolder(FileSystem& fs, const std::string& gameFolder, std::chrono::milliseconds patience,
                const PlacedRecords& placed, FolderSnapshot& snapshot,
                const std::function<void(FolderSnapshot&)>& alsoLocked) {
  const ReadLock lock = LockForReading(fs, gameFolder, patience);
  // A busy lock leaves the snapshot untouched. Otherwise the lock is held until the function
  // returns, which covers all the reading below.
  if (lock.busy) return false;
  const std::string ledgerPath = LedgerPath(gameFolder);
  // Read, not mapped: the records are told once the lock is let go, and another program may then
  // change the file under a mapping.
  if (fs.IsFileEvenHidden(ledgerPath)) {
    snapshot.ledger.text = fs.ReadFile(ledgerPath);
    snapshot.records = ReadRecords(snapshot.ledger);
  }
  snapshot.entries = Journal(fs, gameFolder).ReadAll();
  // The first entry of a name wins, since try_emplace leaves an existing key alone. This index
  // must be complete before the next loop, which uses it to choose the records worth indexing.
  for (std::size_t i = 0; i < snapshot.entries.size(); ++i)
    snapshot.entryIndex.try_emplace(snapshot.entries[i].name, i);
  for (std::size_t i = 0; i < snapshot.records.size(); ++i) {
    const std::string_view name = snapshot.records[i].name;
    if (snapshot.entryIndex.count(name) != 0) snapshot.recordIndex.try_emplace(name, i);
  }

  std::vector<std::span<const std::string_view>> looked;
  looked.reserve(snapshot.records.size());
  for (const LedgerRecord& record : snapshot.records) {
    // A record that is not to be looked up still gets an empty span, so that position i here stays
    // record i. Without a `placed` function every record is looked up.
    looked.push_back(!placed || placed(snapshot, record) ? record.recorded
                                                         : std::span<const std::string_view>());
  }
  // Without a table every entry is missing from it.
  const std::string tablePath = TablePath(gameFolder);
  // A view is enough for the table because it ends with this function, before the lock does: the
  // lock was declared earlier and so is released later.
  const std::unique_ptr<FileView> table = fs.IsFileEvenHidden(tablePath) ? fs.ViewFile(tablePath) : nullptr;
  snapshot.places = PlaceEntries(table ? table->Bytes() : std::string_view(), looked, snapshot.missing);
  // Runs last, so the callback finds the snapshot filled and can read more of the folder under the
  // same lock.
  if (alsoLocked) alsoLocked(snapshot);
  return true;
}

std::string LedgerFile() { return Below(LedgerPath("")); }
std::string TableFile() { return Below(TablePath("")); }
std::string EntryFile(const std::string& name) { return Below(EntryPath("", name)); }
std::string BackupFile(const Digest& digest) { return Below(BackupPath("", digest)); }

bool EntryMatchesRecord(const JournalEntry& entry, const LedgerRecord& record) {
  // Both ends of both ranges are given, so a differing number of lines counts as no match and is
  // not read past. The order of the lines matters too.
  const std::vector<std::string> lines = RecordedLines(entry.entry);
  return std::equal(lines.begin(), lines.end(), record.recorded.begin(), record.recorded.end());
}

// Any state other than copying is worded as an uninstall. `recorded` says whether the ledger still
// has the item, and for an uninstall it decides the direction: with the record there it is put
// back, without it it is finished.
std::string InterruptedText(const JournalEntry& entry, bool recorded) {
  const std::string item = "'" + entry.name + "'";
  if (entry.state == JournalEntry::State::kCopying) {
    return recorded
               ? "an install of " + item +
                     " was cut short: the next install or uninstall in this folder finishes it or puts it "
                     "back"
               : "an install of " + item +
                     " was cut short before its record was written: the next install or uninstall in this "
                     "folder puts it back";
  }
  return recorded
             ? "an uninstall of " + item +
                   " was cut short before its record was taken out: the next install or uninstall in this "
                   "folder puts it back"
             : "an uninstall of " + item +
                   " was cut short after its record was taken out: the next install or uninstall in this "
                   "folder finishes it";
}

// Gives "1 file" but "0 files" and "2 files"; the word must be one that takes a plain "s".
std::string Counted(std::size_t count, const std::string& word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace bnx
