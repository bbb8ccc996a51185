#include "core/game_files/table_entries.hpp"

#include <unordered_map>

#include "core/game_files/object_table.hpp"

namespace bnx {
namespace {

struct Occurrence {
  std::size_t line;
  std::string_view section;
  std::optional<int> id;
};

}  // namespace

std::vector<EntryPlace> PlaceEntries(std::string_view table,
                                     const std::vector<const std::vector<std::string>*>& entries) {
  // Only the lines some entry records are looked up; every other table line passes by one hash.
  std::unordered_map<std::string_view, std::vector<Occurrence>> found;
  for (const std::vector<std::string>* entry : entries) {
    for (const std::string& line : *entry) found.try_emplace(line);
  }
  if (!found.empty()) {
    const Section sections[] = {SectionOf(0), SectionOf(2)};
    const Section* inside = nullptr;
    std::size_t number = 0;
    for (const std::string_view line : TableLines(table)) {
      ++number;
      for (const Section& section : sections) {
        if (line.starts_with(section.head)) inside = &section;
      }
      const auto at = found.find(line);
      if (at != found.end()) {
        at->second.push_back({number, inside ? inside->head : std::string_view(), IdOfLine(line)});
      }
      if (inside && line == inside->end) inside = nullptr;
    }
  }
  std::unordered_map<std::string_view, std::size_t> taken;
  std::vector<EntryPlace> places;
  places.reserve(entries.size());
  for (const std::vector<std::string>* entry : entries) {
    EntryPlace place;
    for (const std::string& line : *entry) {
      const std::vector<Occurrence>& occurrences = found.at(line);
      std::size_t& next = taken[line];
      if (next == occurrences.size()) {
        place.missing.push_back(line);
        continue;
      }
      const Occurrence& occurrence = occurrences[next++];
      if (place.line == 0) {
        place.line = occurrence.line;
        place.section = occurrence.section;
      }
      if (!place.id) place.id = occurrence.id;
    }
    places.push_back(std::move(place));
  }
  return places;
}

}  // namespace bnx
