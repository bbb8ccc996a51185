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

// Where a recorded line stands at a line of the table, as the iterator past the table lines it takes
// up, or none. A table read with lone LFs as line ends can hold an entry line that itself holds an LF:
// an installer that reads LF as an ordinary character put it in, and its record keeps it as one line.
// Such a line stands for the lines it spans there, matched by its bytes, so that an uninstall takes the
// whole of it away. A recorded line with a CR in it is no line of either reading and is compared whole.
class RecordedLineMatch {
 public:
  RecordedLineMatch(std::string_view table, const LineRange& lines, bool lfBreaks)
      : table_(table), end_(lines.end()), lfBreaks_(lfBreaks) {}

  static bool Spans(std::string_view recorded) {
    return recorded.find('\n') != std::string_view::npos && recorded.find('\r') == std::string_view::npos;
  }

  std::optional<LineRange::iterator> At(LineRange::iterator at, std::string_view recorded) const {
    if (!lfBreaks_ || !Spans(recorded)) {
      if (*at != recorded) return std::nullopt;
      return std::next(at);
    }
    const std::size_t start = at.Offset();
    const std::size_t stop = start + recorded.size();
    if (table_.substr(start, recorded.size()) != recorded) return std::nullopt;
    if (stop < table_.size() && table_[stop] != '\r' && table_[stop] != '\n') return std::nullopt;
    // Past every line that begins within the recorded bytes, an empty one right after its last LF too.
    auto next = at;
    while (next != end_ && next.Offset() <= stop) ++next;
    return next;
  }

 private:
  std::string_view table_;
  LineRange::iterator end_;
  bool lfBreaks_;
};

// The lines each recorded line of the first block takes up, in order: where it begins and ends (one
// past). Empty table lines may stand between two of them. None when no such block is there.
using LineSpan = std::pair<LineRange::iterator, LineRange::iterator>;
std::optional<std::vector<LineSpan>> FindBlock(const LineRange& lines,
                                               const std::vector<std::string>& recorded,
                                               const RecordedLineMatch& match) {
  for (auto start = lines.begin(); start != lines.end(); ++start) {
    auto first = match.At(start, recorded.front());
    if (!first) continue;
    std::vector<LineSpan> block{{start, *first}};
    for (auto at = *first; block.size() < recorded.size() && at != lines.end();) {
      if (auto next = match.At(at, recorded[block.size()])) {
        block.emplace_back(at, *next);
        at = *next;
      } else if ((*at).empty()) {
        ++at;
      } else {
        break;
      }
    }
    if (block.size() == recorded.size()) return block;
  }
  return std::nullopt;
}

// Calls `keep` with (the iterator of) each line that TableWithoutLines leaves, in order.
template <class Keep>
void KeepUnrecorded(std::string_view table, BareLf bareLf, const std::vector<std::string>& recorded,
                    Keep&& keep) {
  const LineRange lines(table, bareLf);
  if (recorded.empty()) {
    for (auto at = lines.begin(); at != lines.end(); ++at) keep(at);
    return;
  }
  const RecordedLineMatch match(table, lines, bareLf == BareLf::kBreaks);
  if (auto block = FindBlock(lines, recorded, match)) {
    auto span = block->begin();
    for (auto at = lines.begin(); at != lines.end();) {
      if (span != block->end() && at == span->first) {
        // An empty line stays even where the record names one, as every empty line of the block does.
        if ((*at).empty() && std::next(at) == span->second) keep(at);
        at = span->second;
        ++span;
        continue;
      }
      keep(at);
      ++at;
    }
    return;
  }
  std::map<std::string, int, std::less<>> left;
  for (const auto& line : recorded) ++left[line];
  // The recorded lines that span several lines of this reading are sought first, as the longer match.
  std::vector<std::string_view> spanning;
  if (bareLf == BareLf::kBreaks) {
    for (const auto& [line, count] : left) {
      if (RecordedLineMatch::Spans(line)) spanning.push_back(line);
    }
  }
  for (auto at = lines.begin(); at != lines.end();) {
    std::optional<LineRange::iterator> next;
    for (const std::string_view line : spanning) {
      auto it = left.find(line);
      if (it->second == 0) continue;
      if ((next = match.At(at, line))) {
        --it->second;
        break;
      }
    }
    if (!next) {
      auto it = left.find(*at);
      if (it != left.end() && it->second > 0) {
        --it->second;
        next = std::next(at);
      }
    }
    if (next) {
      at = *next;
    } else {
      keep(at);
      ++at;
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
    KeepUnrecorded(table, BareLf::kBreaks, recorded, [&](LineRange::iterator line) {
      text.AppendOld(std::string_view((*line).data(), (*line).size() + line.Break().size()));
    });
    return text;
  }
  KeepUnrecorded(table, BareLf::kInLine, recorded, [&](LineRange::iterator line) { text.AppendLine(*line); });
  text.Append(kCrLf);
  return text;
}

}  // namespace bnx
