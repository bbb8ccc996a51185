#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reference_text.hpp"

// The rules of the game's table Data\Data.txt in their plainest form, over its list of lines: the
// reference the tests hold the core's byte-walking table edits against. Written from the rules alone and
// sharing no code with the core.
namespace bnx::reference {

// The first numbers of the lines of the item type's section, from its first head line (included) to
// the first end line wherever it stands (excluded), in order, duplicates kept. A number above 32767 is
// no id.
std::vector<int> GetUsedIds(const Lines& lines, int itemType);

// The smallest id above the item type's threshold, up to 32767, that is not used; none when all are.
std::optional<int> GetFreeId(const std::vector<int>& used, int itemType);

// A line begins with the item type's head tag.
bool HasHeadLine(const Lines& lines, int itemType);

// The lines with the entry's lines (the entry split at CR LF) inserted after the offset-th line that
// follows the section's first head line, further head lines not counted; before the section's end line
// or at the end of the table when either comes first. None without a head line.
std::optional<Lines> InsertEntry(const Lines& lines, int itemType, const std::string& entry);

// The lines without the recorded ones: the first block where they stand together in their order (empty
// table lines between them allowed, and kept), or else each recorded line as often as it is recorded,
// first occurrences first.
Lines RemoveLines(const Lines& lines, const Lines& recorded);

}  // namespace bnx::reference
