#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.hpp"
#include "core/text/spliced_text.hpp"

// The shared ledger Data\InstalledItems.txt: two header lines, then per installed item a separator
// line, the item's name and the lines its install put into the game's table, then one empty line.
namespace bnx {

inline constexpr std::string_view kLedgerHeader1 = "This file documents the installed items in the game.";
inline constexpr std::string_view kLedgerHeader2 = "Do not touch or delete this file!";
inline constexpr std::string_view kRecordSeparator = "<-------------->";

std::string LedgerPath(const std::string& gameFolder);

// The ledger text (every line followed by CR LF) split at every separator line: `parts[0]` is the header
// block, `parts[1]` and up are the records. An empty text gives no parts.
std::vector<std::string> SplitParts(std::string_view ledgerText);
// A part's text up to its first CR LF.
std::string FirstLine(std::string_view part);
// The pieces of a part after the first, split at CR LF.
std::vector<std::string> FurtherLines(std::string_view part);

// Index of the first record (1 and up) whose name line equals `name`, or 0 when none does. The header
// block is never a record, and a part without text never matches.
std::size_t FindRecord(const std::vector<std::string>& parts, std::string_view name);

// Whether FindRecord finds a record named `name` in the ledger that the file's `bytes` hold, found in
// the bytes themselves: the installed check runs at every keystroke in the folder box, and a ledger of
// thousands of records is neither rebuilt nor copied part by part for it.
bool HoldsRecord(std::string_view bytes, std::string_view name);
// Whether the ledger of `gameFolder` is a file (hidden or system ones too) whose bytes hold a record
// named `name`, as HoldsRecord finds it.
bool LedgerHoldsRecord(FileSystem& fs, const std::string& gameFolder, std::string_view name);

// A text file's bytes cleaned of their empty lines, as the ledger is stored: the non-empty lines, each
// followed by CR LF, then one CR LF.
std::string CleanedText(std::string_view bytes);

// The ledger's bytes after appending a record and cleaning: `existing` is the file's bytes, or
// nullptr when the ledger is no ordinary file yet (it then starts with the two header lines).
std::string LedgerWithRecord(const std::string* existing, std::string_view name, std::string_view entry);
// The same bytes as ranges of `existing` where it already has the stored form; `existing` must outlive
// the text.
SplicedText AppendRecord(std::optional<std::string_view> existing, std::string_view name,
                         std::string_view entry);

// The record that an install of `name` with `entry` appends reads back as one record of that name,
// holding every line of the entry: the name is one line that is not empty, and no line of the name or
// the entry ends in the separator, which would split the record at that line.
bool RecordReadsBack(std::string_view name, std::string_view entry);

// The ledger text rebuilt from its parts without `parts[index]` (0 drops nothing): the header block,
// then every other part after a line break and a separator line. No parts give an empty header block.
std::string RebuiltWithout(const std::vector<std::string>& parts, std::size_t index);
// What a whole-file write of RebuiltWithout, cleaned as CleanedText cleans it, leaves in the ledger.
std::string LedgerWithoutRecord(const std::vector<std::string>& parts, std::size_t index);

// An uninstall's change to the ledger: the lines the record holds after its name (the empty ones
// left out), and the ledger as LedgerWithoutRecord leaves it, as ranges of the old bytes where they
// already have the stored form.
struct RecordRemoval {
  std::vector<std::string> recorded;
  SplicedText ledger;
};
// The removal of the first record named `name` (as FindRecord finds it) from the ledger whose file
// holds `bytes`, which must outlive the result; none when there is no such record. A ledger in the
// stored form (every line ended by CR LF, a separator only as a line of its own) is walked once, in
// place; any other is rebuilt and split into its parts first.
std::optional<RecordRemoval> RemoveRecord(std::string_view bytes, std::string_view name);

}  // namespace bnx
