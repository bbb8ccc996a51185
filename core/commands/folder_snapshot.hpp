#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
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
// game folder, "\" between folders), its line there (0 where none fits), a state, and the text.
struct FolderFinding {
  std::string file;
  std::size_t line = 0;
  std::string state;
  std::string text;
};

// What --list or --verify found: the lines, one a finding, the summary after them, and how it ended;
// `error` says why when the folder could not be read (another installer at work, say).
struct FolderReport {
  Verdict verdict = Verdict::kDone;
  std::vector<FolderFinding> findings;
  std::string summary;
  std::string error;
};

struct FolderSnapshot {
  std::vector<LedgerRecord> records;  // in the ledger's order
  std::vector<EntryPlace> places;     // of each record's entry in the table
  std::vector<JournalEntry> entries;  // the journal's, as it reads them
  bool hasTable = false;              // Data\Data.txt is a file

  // The index of the first record of `name` (the one an uninstall takes), or none.
  std::optional<std::size_t> RecordOf(const std::string& name) const;
  // The journal's entry of `name`, or null.
  const JournalEntry* EntryOf(const std::string& name) const;

  // By name: the first record, the entry (ReadFolder fills them in).
  std::unordered_map<std::string, std::size_t> recordIndex, entryIndex;
};

// Reads the folder, holding its lock for the read alone (LockForReading: none where there is no lock
// file, so that nothing is written), and calls `alsoLocked` with what it read before letting the lock go.
// An interrupted command's entry is read as it stands, never recovered. None when another installer
// keeps the lock past `patience`. A file that cannot be read raises RuntimeError.
std::optional<FolderSnapshot> ReadFolder(FileSystem& fs, const std::string& gameFolder,
                                         std::chrono::milliseconds patience,
                                         const std::function<void(FolderSnapshot&)>& alsoLocked = {});

// The paths the findings name, below the game folder.
std::string LedgerFile();
std::string TableFile();
std::string EntryFile(const std::string& name);
std::string BackupFile(const Digest& digest);

// Whether the ledger's record holds exactly the lines the journal's entry recorded: an uninstall then
// gives the folder back by the entry.
bool EntryMatchesRecord(const JournalEntry& entry, const LedgerRecord& record);

// The finding of an entry that a command left unfinished (not installed), and what the next install or
// uninstall in the folder will do with it, as recovery decides: `recorded` when the ledger holds the
// item's record.
FolderFinding InterruptedFinding(const JournalEntry& entry, bool recorded);

// "1 item", "2 items".
std::string Counted(std::size_t count, const std::string& word);

}  // namespace bnx
