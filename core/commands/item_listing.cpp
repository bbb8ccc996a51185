/*
 * Turns one reading of the game folder into findings for the sink and a summary of what was
 * counted. The records go first, in the ledger's order, each followed by its lines, its place in
 * the table and what the journal knows of it; the journal entries without a record come after. One
 * Lister carries the counters and a text buffer through the whole run, so the summary must be
 * asked for last. A folder kept busy by another installer gives a verdict and an error, with no
 * finding sent.
 */
#include "core/commands/item_listing.hpp"

#include <algorithm>

#include "core/game_files/game_lock.hpp"

namespace bnx {
namespace {

std::string Quoted(std::string_view name) { return std::string("'").append(name).append("'"); }

class Lister {
 public:
  explicit Lister(const FindingSink& sink) : sink_(sink) {}

  void Record(const FolderSnapshot& folder, std::size_t index) {
    const LedgerRecord& record = folder.records[index];
    Add(ledger_, record.line, "item", record.name);
    for (std::size_t j = 0; j < record.recorded.size(); ++j) {
      Add(ledger_, record.recordedAt[j], "entry", record.recorded[j]);
    }
    Place(record, folder.places[index]);
    // The journal speaks for the first record of the name, the one an uninstall takes out.
    const JournalEntry* entry = folder.EntryOf(record.name);
    // Of two records with one name, the second is told as older although the journal has an entry
    // of that name, so the files made are listed once.
    if (entry != nullptr && folder.RecordOf(record.name) != index) entry = nullptr;
    if (entry == nullptr) {
      ++older_;
      // Most records of a big ledger are such: their text is put together in a buffer used again.
      text_.clear();
      text_.append(1, '\'')
          .append(record.name)
          .append("' was installed by an older installer: its files are not known");
      Add(ledger_, record.line, "older", text_);
      return;
    }
    // A record raises either older_ or journaled_, so the two add up to the records listed; an
    // interrupted one is counted in interrupted_ as well.
    ++journaled_;
    const std::string file = EntryFile(entry->name);
    // The state is looked at before the lines: an unfinished entry is told as interrupted whether
    // or not its lines match the record.
    if (entry->state != JournalEntry::State::kInstalled) {
      ++interrupted_;
      Add(file, 0, "interrupted", InterruptedText(*entry, true));
    } else if (!EntryMatchesRecord(*entry, record)) {
      Add(file, 0, "journal differs",
          "the journal's entry of " + Quoted(entry->name) +
              " holds other lines than its record: an uninstall takes the record's lines out of the table "
              "and "
              "leaves the files");
    } else {
      Add(file, 0, "journaled", Journaled(*entry));
    }
    Made(*entry);
  }

  // An entry that no record matches.
  void Unrecorded(const JournalEntry& entry) {
    if (entry.state != JournalEntry::State::kInstalled) {
      ++interrupted_;
      Add(EntryFile(entry.name), 0, "interrupted", InterruptedText(entry, false));
    } else {
      Add(EntryFile(entry.name), 0, "not in ledger",
          "the journal knows " + Quoted(entry.name) +
              ", but the ledger holds no record of it: another installer uninstalled it and left its files");
    }
    Made(entry);
  }

  // With three records, one of them older and one interrupted, and an interrupted entry without a
  // record, this gives "Items listed: 3 (2 journaled, 1 of older installers), 2 interrupted
  // commands."
  std::string Summary(std::size_t records) const {
    return "Items listed: " + std::to_string(records) + " (" + std::to_string(journaled_) + " journaled, " +
           std::to_string(older_) + " of older installers), " + Counted(interrupted_, "interrupted command") +
           ".";
  }

 private:
  void Add(std::string_view file, std::size_t line, std::string_view state, std::string_view text) {
    sink_(FolderFinding{file, line, state, text});
  }

  // Where the record's entry stands in the table, and each line it lacks there.
  void Place(const LedgerRecord& record, const EntryPlace& place) {
    text_.clear();
    text_.append("the entry of '").append(record.name).append("'");
    if (place.line == 0) return Add(table_, 0, "not in table", text_.append(" is missing"));
    if (place.section.empty()) {
      text_.append(", outside the sections");
    } else {
      text_.append(", in the ").append(place.section).append(" section");
    }
    if (place.id) {
      text_.append(", id ").append(std::to_string(*place.id));
    } else {
      text_.append(", without an id");
    }
    Add(table_, place.line, "in table", text_);
    for (const std::string_view line : place.missing) {
      // The sink is done with the last text once Add returns, so the buffer can be filled again.
      text_.clear();
      text_.append("a line of the entry of '").append(record.name).append("' is missing: ").append(line);
      Add(table_, 0, "not in table", text_);
    }
  }

  // What the journal's entry says the install made: its folders, then its files.
  void Made(const JournalEntry& entry) {
    const std::string by = "by " + Quoted(entry.name);
    for (const std::string& folder : entry.folders) Add(folder, 0, "folder made", by);
    for (const JournalFile& file : entry.files) Add(file.path, 0, file.existed ? "replaced" : "created", by);
  }

  // Five files of which two existed, and one folder, end the text with "3 files created, 2
  // replaced, 1 folder made".
  static std::string Journaled(const JournalEntry& entry) {
    const auto replaced = static_cast<std::size_t>(std::count_if(
        entry.files.begin(), entry.files.end(), [](const JournalFile& file) { return file.existed; }));
    return "installed by this installer: " + Counted(entry.files.size() - replaced, "file") + " created, " +
           std::to_string(replaced) + " replaced, " + Counted(entry.folders.size(), "folder") + " made";
  }

  const FindingSink& sink_;
  std::string text_;
  const std::string ledger_ = LedgerFile(), table_ = TableFile();
  std::size_t journaled_ = 0, older_ = 0, interrupted_ = 0;
};

}  // namespace

FolderReport ListItems(FileSystem& fs, const std::string& gameFolder, std::chrono::milliseconds patience,
                       const FindingSink& sink) {
  FolderReport report;
  FolderSnapshot folder;
  // The empty function asks for the place of every record, which Record relies on when it takes
  // places by the record's index.
  if (!ReadFolder(fs, gameFolder, patience, {}, folder)) {
    report.verdict = Verdict::kBusy;
    report.error = BusyText();
    return report;
  }
  Lister lister(sink);
  for (std::size_t i = 0; i < folder.records.size(); ++i) lister.Record(folder, i);
  // The entries without a record, by name, so that the order is the same on every file system.
  std::vector<const JournalEntry*> unrecorded;
  for (const JournalEntry& entry : folder.entries) {
    if (!folder.RecordOf(entry.name)) unrecorded.push_back(&entry);
  }
  // Names compare byte by byte, so "Zoo" comes before "apple". The pointers stay good because
  // folder.entries is not changed after this.
  std::sort(unrecorded.begin(), unrecorded.end(),
            [](const JournalEntry* a, const JournalEntry* b) { return a->name < b->name; });
  for (const JournalEntry* entry : unrecorded) lister.Unrecorded(*entry);
  report.summary = lister.Summary(folder.records.size());
  return report;
}

}  // namespace bnx
