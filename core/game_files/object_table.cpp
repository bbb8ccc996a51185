#include "core/game_files/object_table.hpp"

#include <iterator>
#include <map>
#include <utility>

#include "core/text/text_form.hpp"
#include "core/text/text_lines.hpp"

namespace bnx {
namespace {

constexpr std::string_view kPlaceholder = "<id>";

// The first byte is compared on its own first: on a big table almost every line differs there, and is
// passed over without a call to compare the rest.
bool BeginsWith(std::string_view line, std::string_view prefix) {
  return prefix.empty() || (!line.empty() && line[0] == prefix[0] && line.starts_with(prefix));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first run of digits as a number, held at kHighestId + 1 once it is larger, so that a run of any
// length neither overflows nor passes for an id.
std::optional<int> FirstNumber(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && !IsDigit(line[at])) ++at;
  if (at == line.size()) return std::nullopt;
  int value = 0;
  for (; at < line.size() && IsDigit(line[at]); ++at) {
    value = value * 10 + (line[at] - '0');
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
    pieces.push_back(entry.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return pieces;
    start = at + kCrLf.size();
  }
}

// Where the first block of the recorded lines begins and ends (one past), or none.
std::optional<std::pair<LineRange::iterator, LineRange::iterator>> FindBlock(
    const LineRange& lines, const std::vector<std::string>& recorded) {
  for (auto start = lines.begin(); start != lines.end(); ++start) {
    if (*start != recorded.front()) continue;
    auto at = std::next(start);
    std::size_t matched = 1;
    while (matched < recorded.size() && at != lines.end()) {
      if (*at == recorded[matched]) {
        ++matched;
      } else if (!(*at).empty()) {
        break;
      }
      ++at;
    }
    if (matched == recorded.size()) return std::make_pair(start, at);
  }
  return std::nullopt;
}

// Calls `keep` with each line that TableWithoutLines leaves, in order.
template <class Keep>
void KeepUnrecorded(const LineRange& lines, const std::vector<std::string>& recorded, Keep&& keep) {
  if (recorded.empty()) {
    for (const auto& line : lines) keep(line);
    return;
  }
  if (auto block = FindBlock(lines, recorded)) {
    bool inBlock = false;
    for (auto at = lines.begin(); at != lines.end(); ++at) {
      if (at == block->first) inBlock = true;
      if (at == block->second) inBlock = false;
      if (!inBlock || (*at).empty()) keep(*at);
    }
    return;
  }
  std::map<std::string, int, std::less<>> left;
  for (const auto& line : recorded) ++left[line];
  for (const auto& line : lines) {
    auto it = left.find(line);
    if (it != left.end() && it->second > 0) {
      --it->second;
    } else {
      keep(line);
    }
  }
}

}  // namespace

Section SectionOf(int itemType) {
  if (itemType == 2) return {"<background>", "<background_end>", 0, 8};
  return {"<object>", "<object_end>", itemType == 1 ? 100 : 0, 1};
}

std::string TablePath(const std::string& gameFolder) { return gameFolder + "\\Data\\Data.txt"; }

LineRange TableLines(std::string_view table) {
  return LineRange(table, HasBareLf(table) ? BareLf::kBreaks : BareLf::kInLine);
}

// Calls `use` with each id the section's lines use, in order.
template <class Use>
void ForEachUsedId(const LineRange& lines, int itemType, Use&& use) {
  const Section section = SectionOf(itemType);
  bool inside = false;
  for (const auto& line : lines) {
    if (BeginsWith(line, section.head)) {
      inside = true;
    } else if (line == section.end) {
      break;
    }
    if (!inside) continue;
    if (auto number = FirstNumber(line); number && *number <= kHighestId) use(*number);
  }
}

// Marks of the ids that are taken, one for each possible id.
class TakenIds {
 public:
  void Take(int id) {
    if (id >= 0 && id <= kHighestId) taken_[static_cast<std::size_t>(id)] = true;
  }
  std::optional<int> Lowest(int itemType) const {
    for (int id = SectionOf(itemType).threshold + 1; id <= kHighestId; ++id) {
      if (!taken_[static_cast<std::size_t>(id)]) return id;
    }
    return std::nullopt;
  }

 private:
  std::vector<bool> taken_ = std::vector<bool>(kHighestId + 1, false);
};

std::optional<int> FindFreeId(const LineRange& lines, int itemType) {
  TakenIds taken;
  ForEachUsedId(lines, itemType, [&](int id) { taken.Take(id); });
  return taken.Lowest(itemType);
}

std::optional<int> IdOfLine(std::string_view line) {
  const std::optional<int> number = FirstNumber(line);
  if (number && *number > kHighestId) return std::nullopt;
  return number;
}

std::string MakeEntry(std::string_view entryTemplate, int id) {
  return ReplaceAll(entryTemplate, kPlaceholder, std::to_string(id));
}

bool HasHeadLine(const LineRange& lines, int itemType) {
  const Section section = SectionOf(itemType);
  for (const auto& line : lines) {
    if (BeginsWith(line, section.head)) return true;
  }
  return false;
}

namespace {

// Where the entry goes (see TableWithEntry): the line it goes before, or the end of the lines. None
// when the table has no head line for the item type.
std::optional<LineRange::iterator> InsertionPoint(const LineRange& lines, int itemType) {
  const Section section = SectionOf(itemType);
  auto at = lines.begin();
  while (at != lines.end() && !BeginsWith(*at, section.head)) ++at;
  if (at == lines.end()) return std::nullopt;

  // Count the lines after the head line; further head lines are neither counted nor restart the count.
  ++at;
  int counted = 0;
  while (at != lines.end() && counted < section.offset) {
    if (*at == section.end) break;
    if (!BeginsWith(*at, section.head)) ++counted;
    ++at;
  }
  return at;
}

}  // namespace

std::optional<SplicedText> TableWithEntry(std::string_view table, int itemType, std::string_view entry) {
  const bool lfBreaks = HasBareLf(table);
  const LineRange lines(table, lfBreaks ? BareLf::kBreaks : BareLf::kInLine);
  const auto at = InsertionPoint(lines, itemType);
  if (!at) return std::nullopt;
  SplicedText text(table);
  const auto appendEntry = [&] {
    for (const std::string_view entryLine : EntryLines(entry)) text.AppendLine(entryLine);
  };
  if (lfBreaks) {
    // The game's tools read this table however its lines end: it stays byte for byte as it is around the
    // entry, whose lines end as the line before them ends.
    const std::size_t split = *at == lines.end() ? table.size() : at->Offset();
    std::string_view lineEnd = "\n";
    for (auto line = lines.begin(); line != lines.end() && line.Offset() < split; ++line) {
      if (!line.Break().empty()) lineEnd = line.Break();
    }
    text.AppendOld(table.substr(0, split));
    if (split == table.size() && table.back() != '\n' && table.back() != '\r') text.Append(lineEnd);
    for (const std::string_view entryLine : EntryLines(entry)) {
      text.Append(entryLine);
      text.Append(lineEnd);
    }
    text.AppendOld(table.substr(split));
    return text;
  }
  if (IsRebuiltForm(table)) {
    // Every line stands as the rewrite writes it: the table is its two halves around the entry.
    const std::size_t split = *at == lines.end() ? table.size() : at->Offset();
    text.AppendOld(table.substr(0, split));
    appendEntry();
    text.AppendOld(table.substr(split));
  } else {
    for (auto line = lines.begin();; ++line) {
      if (line == *at) appendEntry();
      if (line == lines.end()) break;
      text.AppendLine(*line);
    }
  }
  text.Append(kCrLf);
  return text;
}

SplicedText TableWithoutLines(std::string_view table, const std::vector<std::string>& recorded) {
  SplicedText text(table);
  if (HasBareLf(table)) {
    // Each kept line as it stands, with the line end that follows it there.
    KeepUnrecorded(LineRange(table, BareLf::kBreaks), recorded, [&](std::string_view line) {
      const std::size_t end = static_cast<std::size_t>(line.data() - table.data()) + line.size();
      std::size_t breakSize = 0;
      if (end < table.size())
        breakSize = table[end] == '\r' && end + 1 < table.size() && table[end + 1] == '\n' ? 2 : 1;
      text.AppendOld(std::string_view(line.data(), line.size() + breakSize));
    });
    return text;
  }
  KeepUnrecorded(LineRange(table), recorded, [&](std::string_view line) { text.AppendLine(line); });
  text.Append(kCrLf);
  return text;
}

}  // namespace bnx
