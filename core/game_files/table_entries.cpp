#include "core/game_files/table_entries.hpp"

#include <cstdint>
#include <unordered_map>

#include "core/game_files/object_table.hpp"

namespace bnx {
namespace {

struct Occurrence {
  std::size_t line;
  std::string_view section;
  std::optional<int> id;
  std::uint32_t next;  // the next occurrence of the same line, or kNone
};
constexpr std::uint32_t kNone = UINT32_MAX;

// A recorded line's occurrences in the table, as a chain through one array of them all, so that a
// table of many entries costs no allocation per line.
struct Chain {
  std::uint32_t first = kNone, last = kNone;
  std::uint32_t next = kNone;  // the first not yet taken by an entry
  bool started = false;
};

}  // namespace

std::vector<EntryPlace> PlaceEntries(std::string_view table,
                                     const std::vector<const std::vector<std::string>*>& entries) {
  // Only the lines some entry records are looked up; every other table line passes by one hash.
  std::unordered_map<std::string_view, Chain> chains;
  chains.reserve(entries.size() * 2);
  for (const std::vector<std::string>* entry : entries) {
    if (entry == nullptr) continue;
    for (const std::string& line : *entry) chains.try_emplace(line);
  }
  std::vector<Occurrence> found;
  if (!chains.empty()) {
    const Section sections[] = {SectionOf(0), SectionOf(2)};
    const Section* inside = nullptr;
    std::size_t number = 0;
    for (const std::string_view line : TableLines(table)) {
      ++number;
      for (const Section& section : sections) {
        if (line.starts_with(section.head)) inside = &section;
      }
      if (const auto at = chains.find(line); at != chains.end()) {
        const auto index = static_cast<std::uint32_t>(found.size());
        found.push_back({number, inside ? inside->head : std::string_view(), IdOfLine(line), kNone});
        Chain& chain = at->second;
        (chain.last == kNone ? chain.first : found[chain.last].next) = index;
        chain.last = index;
      }
      if (inside && line == inside->end) inside = nullptr;
    }
  }
  std::vector<EntryPlace> places(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == nullptr) continue;
    EntryPlace& place = places[i];
    for (const std::string& line : *entries[i]) {
      Chain& chain = chains.find(line)->second;
      if (!chain.started) {
        chain.next = chain.first;
        chain.started = true;
      }
      if (chain.next == kNone) {
        place.missing.push_back(line);
        continue;
      }
      const Occurrence& occurrence = found[chain.next];
      chain.next = occurrence.next;
      if (place.line == 0) {
        place.line = occurrence.line;
        place.section = occurrence.section;
      }
      if (!place.id) place.id = occurrence.id;
    }
  }
  return places;
}

}  // namespace bnx
