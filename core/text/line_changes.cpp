/*
 * Compares two versions of a text line by line and reports one replaced block. Closing empty lines
 * are counted and set aside first, then the shared lines at the top and at the bottom are trimmed,
 * and what remains between them is the block.
 */
#include "core/text/line_changes.hpp"

#include <algorithm>

#include "core/text/text_lines.hpp"

namespace bnx {
namespace {

std::vector<std::string_view> LinesOf(std::string_view bytes) {
  std::vector<std::string_view> lines;
  for (const std::string_view line : LineRange(bytes)) lines.push_back(line);
  return lines;
}

std::size_t ClosingEmptyLines(const std::vector<std::string_view>& lines) {
  std::size_t count = 0;
  while (count < lines.size() && lines[lines.size() - 1 - count].empty()) ++count;
  return count;
}

}  // namespace

LineChanges ChangedLines(std::string_view before, std::string_view after) {
  const std::vector<std::string_view> old = LinesOf(before);
  const std::vector<std::string_view> now = LinesOf(after);
  const std::size_t oldClosing = ClosingEmptyLines(old);
  const std::size_t nowClosing = ClosingEmptyLines(now);
  const std::size_t oldEnd = old.size() - oldClosing;
  const std::size_t nowEnd = now.size() - nowClosing;

  std::size_t head = 0;
  while (head < oldEnd && head < nowEnd && old[head] == now[head]) ++head;
  std::size_t tail = 0;
  // The tail may not reach into the head: from "a", "a" to "a", "a", "a" the head takes two lines,
  // no old line is left for the tail, and one "a" counts as added.
  while (tail < oldEnd - head && tail < nowEnd - head && old[oldEnd - 1 - tail] == now[nowEnd - 1 - tail]) {
    ++tail;
  }

  LineChanges changes;
  changes.afterLine = head;
  changes.removed.assign(old.begin() + static_cast<std::ptrdiff_t>(head),
                         old.begin() + static_cast<std::ptrdiff_t>(oldEnd - tail));
  changes.added.assign(now.begin() + static_cast<std::ptrdiff_t>(head),
                       now.begin() + static_cast<std::ptrdiff_t>(nowEnd - tail));
  // Converted before subtracting, because an unsigned difference would wrap when empty lines were
  // lost.
  changes.emptyLinesAtEnd = static_cast<long long>(nowClosing) - static_cast<long long>(oldClosing);
  return changes;
}

}  // namespace bnx
