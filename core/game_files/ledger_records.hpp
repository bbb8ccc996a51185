#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The records of the shared ledger one after another, with the lines they stand on, for the commands
// that show what a game folder holds.
namespace bnx {

// What the records view: the ledger's text as it was read (the lock is let go before the records are
// told), and every record's lines in one array, so that a ledger of many thousand records costs a few
// allocations, not some for each record. It stays where it is made, so that the views stay valid.
struct LedgerLines {
  LedgerLines() = default;
  LedgerLines(const LedgerLines&) = delete;
  LedgerLines& operator=(const LedgerLines&) = delete;

  std::string text;
  std::vector<std::string_view> recorded;
  std::vector<std::size_t> recordedAt;
};

struct LedgerRecord {
  std::string_view name;
  std::size_t line = 0;  // of the name, 1 and up, as the ledger's lines are counted
  // The lines after the name that are not empty, as an uninstall reads them, and the line of each.
  std::span<const std::string_view> recorded;
  std::span<const std::size_t> recordedAt;
};

// Every record of the ledger whose file holds `bytes`, in their order, as the ledger is split into its
// parts (SplitParts): a part without text is no record. Lines end at CR LF or a lone CR, as every
// installer of this kind reads the ledger. `lines.text` holds the ledger's bytes, which may be rebuilt
// in place; the records view `lines`, which must outlive them.
std::vector<LedgerRecord> ReadRecords(LedgerLines& lines);

}  // namespace bnx
