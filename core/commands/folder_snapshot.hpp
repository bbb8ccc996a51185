#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/file_system.hpp"
#include "core/game_files/ledger_records.hpp"
#include "core/game_files/table_entries.hpp"
#include "core/journal/journal.hpp"
#include "core/run/command_outcome.hpp"

// What a game folder says of the items installed in it, read at once for --list and --verify, which
// change nothing: the ledger's records, where their entries stand in the table, the journal's entries.
namespace bnx {

// One line of --list or --verify, in the form of --check's findings: the file it is about (below the
// game folder, "\" between folders), its line there (0 where none fits), a state, and the text. The
// views are valid for the call of the sink that gets the finding.
struct FolderFinding {
  std::string_view file;
  std::size_t line = 0;
  std::string_view state;
  std::string_view text;
};
// Gets each finding as it is made, so that a ledger of many thousand records is never held as lines.
using FindingSink = std::function<void(const FolderFinding&)>;

// How --list or --verify ended: the summary line after the findings, or why the folder could not be
// read (another installer at work, say) in `error`.
struct FolderReport {
  Verdict verdict = Verdict::kDone;
  std::string summary;
  std::string error;
};

struct FolderSnapshot {
  LedgerLines ledger;                     // what the records view
  std::vector<LedgerRecord> records;      // in the ledger's order
  std::vector<EntryPlace> places;         // of each record's entry in the table, where it was looked for
  std::vector<std::string_view> missing;  // the lines the places lack, which they view
  std::vector<JournalEntry> entries;      // the journal's, as it reads them

  // The index of the first record of `name` (the one an uninstall takes), or none.
  std::optional<std::size_t> RecordOf(std::string_view name) const;
  // The journal's entry of `name`, or null.
  const JournalEntry* EntryOf(std::string_view name) const;

  // By name, as views of the names above: the entry, and the first record of each name the journal
  // knows (any other is looked for record by record: a ledger of many thousand records gets no index).
  std::unordered_map<std::string_view, std::size_t> entryIndex, recordIndex;
};

// Which records' entries are looked for in the table, once the ledger and the journal are read; none
// for every record's.
using PlacedRecords = std::function<bool(const FolderSnapshot&, const LedgerRecord&)>;

// Reads the folder into `snapshot`, holding its lock for the read alone (LockForReading: none where there
// is no lock file, so that nothing is written), and calls `alsoLocked`, when given, with what it read
// before letting the lock go; nothing is told while the lock is held, so that a slow reader of the output
// keeps no other installer waiting. An interrupted command's entry is read as it stands, never
// recovered. False when another installer keeps the lock past `patience`. A file that cannot be read
// raises RuntimeError.
bool ReadFolder(FileSystem& fs, const std::string& gameFolder, std::chrono::milliseconds patience,
                const PlacedRecords& placed, FolderSnapshot& snapshot,
                const std::function<void(FolderSnapshot&)>& alsoLocked = {});

// The paths the findings name, below the game folder.
std::string LedgerFile();
std::string TableFile();
std::string EntryFile(const std::string& name);
std::string BackupFile(const Digest& digest);

// Whether the ledger's record holds exactly the lines the journal's entry recorded: an uninstall then
// gives the folder back by the entry.
bool EntryMatchesRecord(const JournalEntry& entry, const LedgerRecord& record);

// The text of the finding of an entry that a command left unfinished (not installed), with what the
// next install or uninstall in the folder will do with it, as recovery decides: `recorded` when the
// ledger holds the item's record.
std::string InterruptedText(const JournalEntry& entry, bool recorded);

// "1 item", "2 items".
std::string Counted(std::size_t count, const std::string& word);

}  // namespace bnx
