#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The records of the shared ledger one after another, with the lines they stand on, for the commands
// that show what a game folder holds.
namespace bnx {

struct LedgerRecord {
  std::string name;
  std::size_t line = 0;  // of the name, 1 and up, as the ledger's lines are counted
  std::vector<std::string>
      recorded;  // the lines after the name that are not empty, as an uninstall reads them
  std::vector<std::size_t> recordedAt;  // the line of each
};

// Every record of the ledger whose file holds `bytes`, in their order, as the ledger is split into its
// parts (SplitParts): a part without text is no record. Lines end at CR LF or a lone CR, as every
// installer of this kind reads the ledger.
std::vector<LedgerRecord> ReadRecords(std::string_view bytes);

}  // namespace bnx
