#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Where the entries that the ledger records stand in the game's table now, for the commands that show
// what a game folder holds.
namespace bnx {

struct EntryPlace {
  std::size_t line = 0;      // of the entry's first line found, 1 and up; 0 when none is found
  std::string_view section;  // the head of the section it stands in; empty when outside both
  std::optional<int> id;     // the id of the first line found that has one
  // The recorded lines that the table does not hold, as views of the entry's lines, kept in the
  // array PlaceEntries was given, so that a ledger of many entries missing costs no allocation each.
  std::span<const std::string_view> missing;
};

// The place of each entry (its recorded lines, as a ledger record holds them; none for an entry not
// looked for, which gets an empty place, as an entry without lines does) in the table's bytes, in one walk
// over the table's lines (TableLines). Each table line stands for one recorded line of one entry: the entries
// take their lines' first occurrences in their order, so that two items with the same line do not both find
// it.
std::vector<EntryPlace> PlaceEntries(std::string_view table,
                                     const std::vector<std::span<const std::string_view>>& entries,
                                     std::vector<std::string_view>& missing);

}  // namespace bnx
