/*
 * Compares what the ledger, the table, the journal and the files on disk say about installed
 * items, and words what it finds by what an uninstall would do. VerifyItems hands ReadFolder a
 * callback that builds a Verifier over the folder snapshot and feeds it item names one by one.
 * Each item goes from its record and table entry to its files, and from those to their backups.
 * The findings stay in memory until ReadFolder returns; only then do they reach the sink, followed
 * by the summary and the verdict.
 */
#include "core/commands/item_verify.hpp"

#include <algorithm>
#include <set>

#include "core/errors.hpp"
#include "core/game_files/game_lock.hpp"
#include "core/journal/journal_uninstall.hpp"

namespace bnx {
namespace {

std::string Quoted(std::string_view name) { return std::string("'").append(name).append("'"); }

// How a finding counts in the summary and the verdict.
enum class Count { kNone, kWhole, kChanged, kMissing };

// A finding kept until the lock is let go.
struct Kept {
  std::string file;
  std::size_t line = 0;
  // A view is enough here, since the states are string literals; the text is put together for each
  // finding and has to be owned.
  std::string_view state;
  std::string text;
};

class Verifier {
 public:
  Verifier(FileSystem& fs, const std::string& gameFolder, FolderSnapshot& folder)
      : fs_(fs), gameFolder_(gameFolder), folder_(folder) {}

  // Expects a name with a record, a journal entry or both. A name with neither would raise items_
  // and yield no finding, so VerifyItems turns it away first. A record without a journal entry
  // ends after the record and table checks, as no files are known for it.
  void Item(const std::string& name) {
    ++items_;
    const std::optional<std::size_t> record = folder_.RecordOf(name);
    const JournalEntry* entry = folder_.EntryOf(name);
    if (record) Record(folder_.records[*record], entry);
    if (!entry) return;
    if (!record) {
      Add({LedgerFile(), 0, "not recorded",
           "the ledger holds no record of " + Quoted(name) + ": an uninstall by this installer refuses it"},
          Count::kMissing);
    }
    // The digests are compared for a finished install alone. In any other state the item gets one
    // finding, counted as changed, in place of one for each file.
    if (entry->state != JournalEntry::State::kInstalled) {
      Add({EntryFile(name), 0, "interrupted",
           InterruptedText(*entry, record.has_value()) + "; its files are not verified"},
          Count::kChanged);
      return;
    }
    for (std::size_t i = 0; i < entry->files.size(); ++i) File(*entry, i);
  }

  // The findings, told after the lock is let go.
  const std::vector<Kept>& Findings() const { return findings_; }

  // Moves report_ out, so this is the last call on a verifier; the && makes the caller say so with
  // std::move. With 5 whole, 1 changed and 0 missing the verdict is kNotWhole, while findings
  // counted as kNone have no part in it.
  FolderReport Report() && {
    report_.verdict = changed_ + missing_ > 0 ? Verdict::kNotWhole : Verdict::kDone;
    report_.summary = "Items verified: " + std::to_string(items_) + "; findings: " + std::to_string(whole_) +
                      " whole, " + std::to_string(changed_) + " changed, " + std::to_string(missing_) +
                      " missing.";
    return std::move(report_);
  }

 private:
  void Add(Kept finding, Count count) {
    // Each comparison adds 1 or 0, so a finding raises one counter at most.
    whole_ += count == Count::kWhole;
    changed_ += count == Count::kChanged;
    missing_ += count == Count::kMissing;
    findings_.push_back(std::move(finding));
  }

  // The record, its entry in the table, and whether the journal's entry matches it.
  void Record(const LedgerRecord& record, const JournalEntry* entry) {
    const std::string item = Quoted(record.name);
    if (entry == nullptr) {
      Add({LedgerFile(), record.line, "older",
           item + " was installed by an older installer: its files are not known"},
          Count::kNone);
    } else if (entry->state != JournalEntry::State::kInstalled || EntryMatchesRecord(*entry, record)) {
      // An entry in an unfinished state also lands here, without its lines being compared; Item
      // then reports the interruption, which counts as the change.
      Add({LedgerFile(), record.line, "recorded", "the record of " + item}, Count::kWhole);
    } else {
      Add({LedgerFile(), record.line, "record differs",
           "the record of " + item +
               " holds other lines than its install wrote: an uninstall takes the record's lines out of the "
               "table "
               "and leaves every file as it is"},
          Count::kChanged);
    }
    // The index comes from the record's address, because places runs parallel to records. The
    // reference must point into folder_.records: a copy of the record would give a meaningless
    // index.
    const EntryPlace& place = folder_.places[static_cast<std::size_t>(&record - folder_.records.data())];
    if (place.line == 0) {
      Add({TableFile(), 0, "not in table",
           "the entry of " + item + " is missing: an uninstall takes nothing out of the table"},
          Count::kMissing);
      return;
    }
    std::string where = "the entry of " + item;
    if (!place.section.empty()) where += ", in the " + std::string(place.section) + " section";
    if (place.id) where += ", id " + std::to_string(*place.id);
    // With lines missing, this finding counts as nothing and each missing line counts once below:
    // an entry that lacks 2 lines adds 2 to missing and none to whole.
    Add({TableFile(), place.line, "in table", where}, place.missing.empty() ? Count::kWhole : Count::kNone);
    for (const std::string_view line : place.missing) {
      Add({TableFile(), 0, "not in table",
           "a line of the entry of " + item + " is missing: " + std::string(line)},
          Count::kMissing);
    }
  }

  void File(const JournalEntry& entry, std::size_t index) {
    const JournalFile& file = entry.files[index];
    std::optional<Digest> now;
    try {
      // No digest stands for a file that is gone, and PlannedFate gets to judge that. An error
      // means the file is there but unreadable: it counts as changed, and its backup is not looked
      // at.
      now = fs_.DigestFile(InGame(gameFolder_, file.path));
    } catch (const RuntimeError& error) {
      Add({file.path, 0, "unreadable", error.what()}, Count::kChanged);
      return;
    }
    // Takes the entries of all items, since another item may have replaced this file and become
    // its heir.
    const FileRestore fate = PlannedFate(entry, index, folder_.entries, now);
    const bool restores = file.RestoresFile();
    switch (fate.action) {
      case FileRestore::Action::kDelete:
      case FileRestore::Action::kPutBack:
        Add({file.path, 0, "unchanged",
             restores ? "an uninstall puts back the file it replaced" : "an uninstall deletes it"},
            Count::kWhole);
        break;
      case FileRestore::Action::kHandOver:
        Add({file.path, 0, "taken over",
             Quoted(fate.heir) + " has replaced it since: an uninstall leaves it to " + Quoted(fate.heir)},
            Count::kWhole);
        break;
      case FileRestore::Action::kKeep:
        Add({file.path, 0, "changed",
             "since " + Quoted(entry.name) + " installed it: an uninstall keeps it" +
                 (restores ? " and drops the file it replaced" : "")},
            Count::kChanged);
        break;
      case FileRestore::Action::kNone:
        Add({file.path, 0, "missing",
             std::string("an uninstall has nothing to delete") +
                 (restores ? " and does not put back the file it replaced" : "")},
            Count::kMissing);
        break;
    }
    // The backup is checked whatever the file's fate, but the finding tells what an uninstall
    // would do with it only when the file is to be put back.
    if (restores) Backup(file, fate.action == FileRestore::Action::kPutBack);
  }

  // The backup an uninstall would put back: it must hold the bytes it is named by.
  void Backup(const JournalFile& file, bool used) {
    // Called only for a file whose RestoresFile() holds; the dereference relies on such a file
    // having a backup.
    const Digest digest = *file.OriginalBackup();
    // Files that held the same bytes share one backup, so it is read and counted once, under the
    // first file that leads to it.
    if (!checked_.insert(DigestText(digest)).second) return;
    const std::string of = "the copy of " + file.path + " from before its install";
    std::optional<Digest> now;
    try {
      now = fs_.DigestFile(BackupPath(gameFolder_, digest));
    } catch (const RuntimeError& error) {
      Add({BackupFile(digest), 0, "backup unreadable", of + ": " + error.what()}, Count::kChanged);
      return;
    }
    // An empty optional equals no digest, so a missing backup falls through to the last branch.
    if (now == digest) {
      Add({BackupFile(digest), 0, "backup whole", of}, Count::kWhole);
    } else if (now) {
      Add({BackupFile(digest), 0, "backup changed",
           of + " no longer holds those bytes" + (used ? ": an uninstall would put these back instead" : "")},
          Count::kChanged);
    } else {
      Add({BackupFile(digest), 0, "backup missing",
           of + " is gone" + (used ? ": an uninstall fails on it and changes nothing" : "")},
          Count::kMissing);
    }
  }

  FileSystem& fs_;
  // Held by reference, as are the file system and the snapshot: all three must outlive the
  // verifier.
  const std::string& gameFolder_;
  FolderSnapshot& folder_;
  FolderReport report_;
  std::vector<Kept> findings_;
  std::set<std::string> checked_;  // the backups checked, by name
  std::size_t items_ = 0, whole_ = 0, changed_ = 0, missing_ = 0;
};

// The items --verify --all checks: the journal's, those with a record in the ledger's order, then the
// others by name.
std::vector<std::string> JournaledItems(const FolderSnapshot& folder) {
  std::vector<std::string> recorded, others;
  for (std::size_t i = 0; i < folder.records.size(); ++i) {
    const std::string_view name = folder.records[i].name;
    // The second test drops repeated names: a record counts only if RecordOf picks that very one,
    // so a name recorded twice is verified once.
    if (folder.EntryOf(name) && folder.RecordOf(name) == i) recorded.emplace_back(name);
  }
  for (const JournalEntry& entry : folder.entries) {
    if (!folder.RecordOf(entry.name)) others.push_back(entry.name);
  }
  std::sort(others.begin(), others.end());
  recorded.insert(recorded.end(), others.begin(), others.end());
  return recorded;
}

}  // namespace

FolderReport VerifyItems(FileSystem& fs, const std::string& gameFolder,
                         const std::optional<std::string>& name, std::chrono::milliseconds patience,
                         const FindingSink& sink) {
  // The table is searched for the entries of the items verified alone.
  const PlacedRecords placed = [&](const FolderSnapshot& folder, const LedgerRecord& record) {
    return name ? record.name == *name : folder.EntryOf(record.name) != nullptr;
  };
  FolderReport report;
  FolderSnapshot folder;
  std::optional<Verifier> verifier;
  const auto verify = [&](FolderSnapshot& read) {
    // Leaves the verifier empty, which is how the code after ReadFolder tells an unknown item from
    // one that was verified.
    if (name && !read.RecordOf(*name) && !read.EntryOf(*name)) return;
    verifier.emplace(fs, gameFolder, read);
    for (const std::string& item : name ? std::vector<std::string>{*name} : JournaledItems(read))
      verifier->Item(item);
  };
  if (!ReadFolder(fs, gameFolder, patience, placed, folder, verify)) {
    report.verdict = Verdict::kBusy;
    report.error = BusyText();
  } else if (!verifier) {
    report.verdict = Verdict::kNotInstalled;
    // Only a named item can leave the verifier empty, so name holds a value here.
    report.error = "The item " + Quoted(*name) + " is not installed in this game folder.";
  } else {
    for (const Kept& finding : verifier->Findings())
      sink({finding.file, finding.line, finding.state, finding.text});
    report = std::move(*verifier).Report();
  }
  return report;
}

}  // namespace bnx
