#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bnx {

// How a text file's lines (as the core reads them) differ between two versions: one block of lines
// that replaces another after the first `afterLine` lines, which both keep, and the empty lines that the
// end of the file gained or lost, which a whole-file write adds apart from any change of its own.
struct LineChanges {
  std::size_t afterLine = 0;  // the lines before the block, the same in both; 0: the block is at the top
  std::vector<std::string> removed;
  std::vector<std::string> added;
  long long emptyLinesAtEnd = 0;  // gained (positive) or lost (negative)

  bool None() const { return removed.empty() && added.empty() && emptyLinesAtEnd == 0; }
};

// The changes from `before` to `after`: the lines they share at the start and at the end (up to their
// closing empty lines) are kept, the rest is the block.
LineChanges ChangedLines(std::string_view before, std::string_view after);

}  // namespace bnx
