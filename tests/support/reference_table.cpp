#include "reference_table.hpp"

#include <algorithm>
#include <set>

namespace bnx::reference {
namespace {

constexpr int kLargestId = 32767;

// What the item type's section is called, where its ids begin and where its entries go.
struct SectionRule {
  std::string head;  // a head line begins with it
  std::string end;   // the end line is exactly this
  int idsAbove;
  int entryAfter;  // the entry follows this many lines after the head line
};

SectionRule RuleOf(int itemType) {
  if (itemType == 2) return {"<background>", "<background_end>", 0, 8};
  if (itemType == 1) return {"<object>", "<object_end>", 100, 1};
  return {"<object>", "<object_end>", 0, 1};
}

bool IsHead(const std::string& line, const SectionRule& rule) { return line.rfind(rule.head, 0) == 0; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The line's first run of digits as an id, or none when it has no digit or the number is too large.
std::optional<int> IdOf(const std::string& line) {
  std::size_t start = 0;
  while (start < line.size() && !IsDigit(line[start])) ++start;
  if (start == line.size()) return std::nullopt;
  std::size_t end = start;
  while (end < line.size() && IsDigit(line[end])) ++end;
  std::string digits = line.substr(start, end - start);
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) return 0;
  if (digits.size() > 5 || std::stoi(digits) > kLargestId) return std::nullopt;
  return std::stoi(digits);
}

// The index of the line that ends the first block of `recorded` starting at `start`, or none.
std::optional<std::size_t> BlockFrom(const Lines& lines, const Lines& recorded, std::size_t start) {
  std::size_t at = start;
  std::size_t matched = 0;
  while (matched < recorded.size()) {
    if (at == lines.size()) return std::nullopt;
    if (lines[at] == recorded[matched]) {
      ++matched;
    } else if (matched == 0 || !lines[at].empty()) {
      return std::nullopt;
    }
    ++at;
  }
  return at;
}

}  // namespace

std::vector<int> GetUsedIds(const Lines& lines, int itemType) {
  const SectionRule rule = RuleOf(itemType);
  std::vector<int> used;
  bool inside = false;
  for (const std::string& line : lines) {
    if (IsHead(line, rule)) {
      inside = true;
    } else if (line == rule.end) {
      break;
    }
    if (!inside) continue;
    if (const auto id = IdOf(line)) used.push_back(*id);
  }
  return used;
}

std::optional<int> GetFreeId(const std::vector<int>& used, int itemType) {
  const std::set<int> taken(used.begin(), used.end());
  for (int id = RuleOf(itemType).idsAbove + 1; id <= kLargestId; ++id) {
    if (!taken.count(id)) return id;
  }
  return std::nullopt;
}

bool HasHeadLine(const Lines& lines, int itemType) {
  const SectionRule rule = RuleOf(itemType);
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return IsHead(line, rule); });
}

std::optional<Lines> InsertEntry(const Lines& lines, int itemType, const std::string& entry) {
  const SectionRule rule = RuleOf(itemType);
  std::size_t at = 0;
  while (at < lines.size() && !IsHead(lines[at], rule)) ++at;
  if (at == lines.size()) return std::nullopt;
  ++at;
  for (int counted = 0; counted < rule.entryAfter && at < lines.size(); ++at) {
    if (lines[at] == rule.end) break;
    if (!IsHead(lines[at], rule)) ++counted;
  }
  Lines out(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(at));
  for (const std::string& line : SplitAtCrLf(entry)) out.push_back(line);
  out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end());
  return out;
}

Lines RemoveLines(const Lines& lines, const Lines& recorded) {
  if (recorded.empty()) return lines;
  for (std::size_t start = 0; start < lines.size(); ++start) {
    const auto end = BlockFrom(lines, recorded, start);
    if (!end) continue;
    Lines out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i < start || i >= *end || lines[i].empty()) out.push_back(lines[i]);
    }
    return out;
  }
  Lines left = recorded;
  Lines out;
  for (const std::string& line : lines) {
    const auto it = std::find(left.begin(), left.end(), line);
    if (it == left.end()) {
      out.push_back(line);
    } else {
      left.erase(it);
    }
  }
  return out;
}

}  // namespace bnx::reference
