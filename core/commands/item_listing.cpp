#include "core/commands/item_listing.hpp"

#include <algorithm>

#include "core/game_files/game_lock.hpp"

namespace bnx {
namespace {

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

// Where the record's entry stands in the table, as one finding, and one for each line it lacks there.
void AddPlace(std::vector<FolderFinding>& out, const LedgerRecord& record, const EntryPlace& place) {
  if (place.line == 0) {
    out.push_back({TableFile(), 0, "not in table", "the entry of " + Quoted(record.name) + " is missing"});
    return;
  }
  std::string where = place.section.empty() ? std::string("outside the sections")
                                            : "in the " + std::string(place.section) + " section";
  where += place.id ? ", id " + std::to_string(*place.id) : ", without an id";
  out.push_back({TableFile(), place.line, "in table", "the entry of " + Quoted(record.name) + ", " + where});
  for (const std::string& line : place.missing) {
    out.push_back({TableFile(), 0, "not in table",
                   "a line of the entry of " + Quoted(record.name) + " is missing: " + line});
  }
}

// What the journal's entry says the install made: its folders, then its files.
void AddMade(std::vector<FolderFinding>& out, const JournalEntry& entry) {
  const std::string by = "by " + Quoted(entry.name);
  for (const std::string& folder : entry.folders) out.push_back({folder, 0, "folder made", by});
  for (const JournalFile& file : entry.files)
    out.push_back({file.path, 0, file.existed ? "replaced" : "created", by});
}

std::string JournaledText(const JournalEntry& entry) {
  const auto replaced = static_cast<std::size_t>(std::count_if(
      entry.files.begin(), entry.files.end(), [](const JournalFile& file) { return file.existed; }));
  return "installed by this installer: " + Counted(entry.files.size() - replaced, "file") + " created, " +
         std::to_string(replaced) + " replaced, " + Counted(entry.folders.size(), "folder") + " made";
}

}  // namespace

FolderReport ListItems(FileSystem& fs, const std::string& gameFolder, std::chrono::milliseconds patience) {
  FolderReport report;
  const std::optional<FolderSnapshot> read = ReadFolder(fs, gameFolder, patience);
  if (!read) {
    report.verdict = Verdict::kBusy;
    report.error = BusyText();
    return report;
  }
  const FolderSnapshot& folder = *read;
  std::vector<FolderFinding>& out = report.findings;
  std::size_t journaled = 0, older = 0, interrupted = 0;
  for (std::size_t i = 0; i < folder.records.size(); ++i) {
    const LedgerRecord& record = folder.records[i];
    out.push_back({LedgerFile(), record.line, "item", record.name});
    for (std::size_t j = 0; j < record.recorded.size(); ++j) {
      out.push_back({LedgerFile(), record.recordedAt[j], "entry", record.recorded[j]});
    }
    AddPlace(out, record, folder.places[i]);
    // The journal speaks for the first record of the name, the one an uninstall takes out.
    const JournalEntry* entry = folder.RecordOf(record.name) == i ? folder.EntryOf(record.name) : nullptr;
    if (entry == nullptr) {
      ++older;
      out.push_back({LedgerFile(), record.line, "older",
                     Quoted(record.name) + " was installed by an older installer: its files are not known"});
      continue;
    }
    ++journaled;
    if (entry->state != JournalEntry::State::kInstalled) {
      ++interrupted;
      out.push_back(InterruptedFinding(*entry, true));
    } else if (!EntryMatchesRecord(*entry, record)) {
      out.push_back(
          {EntryFile(entry->name), 0, "journal differs",
           "the journal's entry of " + Quoted(entry->name) +
               " holds other lines than its record: an uninstall takes the record's lines out of the "
               "table and leaves the files"});
    } else {
      out.push_back({EntryFile(entry->name), 0, "journaled", JournaledText(*entry)});
    }
    AddMade(out, *entry);
  }
  // The entries without a record, by name, so that the order is the same on every file system.
  std::vector<const JournalEntry*> unrecorded;
  for (const JournalEntry& entry : folder.entries) {
    if (!folder.RecordOf(entry.name)) unrecorded.push_back(&entry);
  }
  std::sort(unrecorded.begin(), unrecorded.end(),
            [](const JournalEntry* a, const JournalEntry* b) { return a->name < b->name; });
  for (const JournalEntry* entry : unrecorded) {
    if (entry->state != JournalEntry::State::kInstalled) {
      ++interrupted;
      out.push_back(InterruptedFinding(*entry, false));
    } else {
      out.push_back(
          {EntryFile(entry->name), 0, "not in ledger",
           "the journal knows " + Quoted(entry->name) +
               ", but the ledger holds no record of it: another installer uninstalled it and left its "
               "files"});
    }
    AddMade(out, *entry);
  }
  report.summary = "Items listed: " + std::to_string(folder.records.size()) + " (" +
                   std::to_string(journaled) + " journaled, " + std::to_string(older) +
                   " of older installers), " + Counted(interrupted, "interrupted command") + ".";
  return report;
}

}  // namespace bnx
