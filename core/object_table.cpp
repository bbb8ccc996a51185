/*
 * Picks an id for a new item, puts its entry into the object table and takes recorded lines out
 * again, all on lists of lines in memory. The ids from GetUsedIds feed GetFreeId, the chosen id
 * goes through MakeEntry into the text, and InsertEntry places that text; RemoveLines is the way
 * back. SectionOf supplies the tags and numbers that keep these steps on the same section. Nothing
 * is changed in place: each result is a new list. When the lines are views, a result points into
 * the bytes of the table and the entry, so both must outlive it.
 */
#include "core/object_table.hpp"

#include <map>

#include "core/text_lines.hpp"

namespace bnx {
namespace {

constexpr std::string_view kPlaceholder = "<id>";

bool BeginsWith(std::string_view line, std::string_view prefix) { return line.starts_with(prefix); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first run of digits as a number, held at kHighestId + 1 once it is larger, so that a run of any
// length neither overflows nor passes for an id.
std::optional<int> FirstNumber(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && !IsDigit(line[at])) ++at;
  // Only digits count, so a minus sign is skipped like other text: "-5" gives 5.
  if (at == line.size()) return std::nullopt;
  int value = 0;
  for (; at < line.size() && IsDigit(line[at]); ++at) {
    value = value * 10 + (line[at] - '0');
    // Holding the value here keeps the next multiplication small: 99999 becomes 32768, and one
    // more digit makes at most 327689 before it is held again.
    if (value > kHighestId) value = kHighestId + 1;
  }
  return value;
}

// The entry's lines as the table will hold them, as views into it: the text split at CR LF. An empty
// entry is still one (empty) line, as writing it followed by CR LF makes it.
std::vector<std::string_view> EntryLines(std::string_view entry) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t at = entry.find(kCrLf, start);
    // A text that ends with CR LF yields a last empty piece, so "a" and CR LF become two lines,
    // "a" and an empty one.
    pieces.push_back(entry.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return pieces;
    start = at + kCrLf.size();
  }
}

// Where the first block of the recorded lines begins and ends (one past), or none.
template <class Line>
std::optional<std::pair<std::size_t, std::size_t>> FindBlock(const std::vector<Line>& lines,
                                                             const std::vector<std::string>& recorded) {
  // The recorded lines must not be empty, since the first one is read at once. With A, B recorded
  // and a table of A, empty, B, C, the match starts at 0, passes over the empty line and ends at
  // 3. After a mismatch the search resumes one line after the failed start, so overlapping
  // beginnings are not missed.
  for (std::size_t start = 0; start < lines.size(); ++start) {
    if (lines[start] != recorded.front()) continue;
    std::size_t at = start + 1;
    std::size_t matched = 1;
    while (matched < recorded.size() && at < lines.size()) {
      // Compared before the test for emptiness, so a recorded empty line can be matched and not
      // merely passed over.
      if (lines[at] == recorded[matched]) {
        ++matched;
      } else if (!lines[at].empty()) {
        break;
      }
      ++at;
    }
    if (matched == recorded.size()) return std::make_pair(start, at);
  }
  return std::nullopt;
}

}  // namespace

// The two numbers are the threshold and the offset. Backgrounds get ids from 1 and stand after the
// eighth counted line; type 1 gets ids from 101 and other types from 1, both after the first
// counted line.
Section SectionOf(int itemType) {
  if (itemType == 2) return {"<background>", "<background_end>", 0, 8};
  return {"<object>", "<object_end>", itemType == 1 ? 100 : 0, 1};
}

std::string TablePath(const std::string& gameFolder) { return gameFolder + "\\Data\\Data.txt"; }

template <class Line>
std::vector<int> GetUsedIds(const std::vector<Line>& lines, int itemType) {
  const Section section = SectionOf(itemType);
  std::vector<int> used;
  bool inside = false;
  for (const auto& line : lines) {
    // An end line cannot be taken for a head line, because its tag has an underscore where the
    // head tag closes. The flag is set before the number is read, so a number on the head line
    // itself counts as used.
    if (BeginsWith(line, section.head)) {
      inside = true;
    } else if (line == section.end) {
      break;
    }
    if (!inside) continue;
    if (auto number = FirstNumber(line); number && *number <= kHighestId) used.push_back(*number);
  }
  return used;
}

std::optional<int> GetFreeId(const std::vector<int>& used, int itemType) {
  // One slot for each id from 0 to 32767. The range test below keeps other values in the caller's
  // list from indexing outside it.
  std::vector<bool> taken(kHighestId + 1, false);
  for (int id : used) {
    if (id >= 0 && id <= kHighestId) taken[static_cast<std::size_t>(id)] = true;
  }
  // Id 0 is never given out, as the search starts one above the threshold. With 1, 2 and 4 used,
  // an object gets 3; a weapon still gets 101, since lower ids do not matter to it.
  for (int id = SectionOf(itemType).threshold + 1; id <= kHighestId; ++id) {
    if (!taken[static_cast<std::size_t>(id)]) return id;
  }
  return std::nullopt;
}

std::string MakeEntry(std::string_view entryTemplate, int id) {
  return ReplaceAll(entryTemplate, kPlaceholder, std::to_string(id));
}

// True exactly when InsertEntry would return a table, as both look for the same prefix. An end
// line before the head line does not stop this search, though it stops GetUsedIds.
template <class Line>
bool HasHeadLine(const std::vector<Line>& lines, int itemType) {
  const Section section = SectionOf(itemType);
  for (const auto& line : lines) {
    if (BeginsWith(line, section.head)) return true;
  }
  return false;
}

template <class Line>
std::optional<std::vector<Line>> InsertEntry(const std::vector<Line>& lines, int itemType,
                                             std::string_view entry) {
  const Section section = SectionOf(itemType);
  std::size_t head = 0;
  while (head < lines.size() && !BeginsWith(lines[head], section.head)) ++head;
  if (head == lines.size()) return std::nullopt;

  // Count the lines after the head line; further head lines are neither counted nor restart the count.
  std::size_t at = head + 1;
  int counted = 0;
  // With the head line at index 0 and no further head lines, a background entry lands at index 9
  // and an object entry at index 2.
  while (at < lines.size() && counted < section.offset) {
    // Stopping on the end line leaves the position before it, so the entry of a short section
    // still falls inside.
    if (lines[at] == section.end) break;
    if (!BeginsWith(lines[at], section.head)) ++counted;
    ++at;
  }

  const std::vector<std::string_view> entryLines = EntryLines(entry);
  std::vector<Line> out;
  out.reserve(lines.size() + entryLines.size());
  out.insert(out.end(), lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(at));
  for (const std::string_view line : entryLines) out.emplace_back(line);
  out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end());
  return out;
}

template <class Line>
std::vector<Line> RemoveLines(const std::vector<Line>& lines, const std::vector<std::string>& recorded) {
  // Without recorded lines there is nothing to look for, and FindBlock needs at least one.
  if (recorded.empty()) return lines;
  std::vector<Line> out;
  out.reserve(lines.size());
  if (auto block = FindBlock(lines, recorded)) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const bool inBlock = i >= block->first && i < block->second;
      if (!inBlock || lines[i].empty()) out.push_back(lines[i]);
    }
    return out;
  }
  // Counts how many copies of each line may still go. With A, A, B recorded and a table of A, C,
  // A, A, B, the first two A and the B are dropped, leaving C, A. The transparent comparison lets
  // a view be looked up without building a string.
  std::map<std::string, int, std::less<>> left;
  for (const auto& line : recorded) ++left[line];
  for (const auto& line : lines) {
    auto it = left.find(line);
    if (it != left.end() && it->second > 0) {
      --it->second;
    } else {
      out.push_back(line);
    }
  }
  return out;
}

template std::vector<int> GetUsedIds(const std::vector<std::string>&, int);
template std::vector<int> GetUsedIds(const std::vector<std::string_view>&, int);
template bool HasHeadLine(const std::vector<std::string>&, int);
template bool HasHeadLine(const std::vector<std::string_view>&, int);
template std::optional<std::vector<std::string>> InsertEntry(const std::vector<std::string>&, int,
                                                             std::string_view);
template std::optional<std::vector<std::string_view>> InsertEntry(const std::vector<std::string_view>&, int,
                                                                  std::string_view);
template std::vector<std::string> RemoveLines(const std::vector<std::string>&,
                                              const std::vector<std::string>&);
template std::vector<std::string_view> RemoveLines(const std::vector<std::string_view>&,
                                                   const std::vector<std::string>&);

}  // namespace bnx
