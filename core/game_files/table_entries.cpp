#include "core/game_files/table_entries.hpp"

#include <cstdint>
#include <functional>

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
  std::string_view line;
  std::uint32_t first = kNone, last = kNone;
  std::uint32_t next = kNone;  // the first not yet taken by an entry
  bool started = false;
};

// The chains by their line: a small array of slots (a part of the line's hash and the chain's index),
// probed in order from the hash, stays in the cache while every table line is looked up, most finding
// nothing.
class Chains {
 public:
  explicit Chains(std::size_t lines) {
    std::size_t size = 16;
    while (size < lines * 2) size *= 2;
    slots_.assign(size, Slot{0, kNone});
    mask_ = size - 1;
    chains_.reserve(lines);
  }
  void Add(std::string_view line) {
    const std::size_t hash = std::hash<std::string_view>{}(line);
    Slot& slot = Probe(line, hash);
    if (slot.index != kNone) return;
    slot = {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(chains_.size())};
    chains_.push_back(Chain{line});
  }
  Chain* Find(std::string_view line) {
    const Slot& slot = Probe(line, std::hash<std::string_view>{}(line));
    return slot.index == kNone ? nullptr : &chains_[slot.index];
  }
  bool Empty() const { return chains_.empty(); }

 private:
  struct Slot {
    std::uint32_t hash;
    std::uint32_t index;  // in chains_, or kNone for an empty slot
  };
  // The slot of the line, or the empty one where it would go.
  Slot& Probe(std::string_view line, std::size_t hash) {
    const auto high = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
      Slot& slot = slots_[at];
      if (slot.index == kNone || (slot.hash == high && chains_[slot.index].line == line)) return slot;
    }
  }
  std::vector<Slot> slots_;
  std::vector<Chain> chains_;
  std::size_t mask_ = 0;
};

}  // namespace

std::vector<EntryPlace> PlaceEntries(std::string_view table,
                                     const std::vector<const std::vector<std::string>*>& entries) {
  // Only the lines some entry records are looked up; every other table line passes by one hash.
  std::size_t lines = 0;
  for (const std::vector<std::string>* entry : entries) lines += entry == nullptr ? 0 : entry->size();
  Chains chains(lines);
  for (const std::vector<std::string>* entry : entries) {
    if (entry == nullptr) continue;
    for (const std::string& line : *entry) chains.Add(line);
  }
  std::vector<Occurrence> found;
  if (!chains.Empty()) {
    const Section sections[] = {SectionOf(0), SectionOf(2)};
    const Section* inside = nullptr;
    std::size_t number = 0;
    for (const std::string_view line : TableLines(table)) {
      ++number;
      for (const Section& section : sections) {
        if (line.starts_with(section.head)) inside = &section;
      }
      if (Chain* at = chains.Find(line)) {
        const auto index = static_cast<std::uint32_t>(found.size());
        found.push_back({number, inside ? inside->head : std::string_view(), IdOfLine(line), kNone});
        Chain& chain = *at;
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
      Chain& chain = *chains.Find(line);
      if (!chain.started) {
        chain.next = chain.first;
        chain.started = true;
      }
      if (chain.next == kNone) {
        place.missing.emplace_back(line);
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
