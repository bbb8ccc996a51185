#include "core/game_files/table_entries.hpp"

#include <cstdint>
#include <functional>
#include <vector>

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
  // The index of the line's chain, a new one for a line not seen before.
  std::uint32_t Add(std::string_view line) {
    const std::size_t hash = std::hash<std::string_view>{}(line);
    Slot& slot = Probe(line, hash);
    if (slot.index != kNone) return slot.index;
    slot = {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(chains_.size())};
    chains_.push_back(Chain{line});
    return slot.index;
  }
  Chain& At(std::uint32_t index) { return chains_[index]; }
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
                                     const std::vector<std::span<const std::string_view>>& entries,
                                     std::vector<std::string_view>& missing) {
  // Only the lines some entry records are looked up; every other table line passes by one hash.
  std::size_t lines = 0;
  for (const std::span<const std::string_view> entry : entries) lines += entry.size();
  Chains chains(lines);
  // The chain of each recorded line, in the entries' order, so that each is hashed once.
  std::vector<std::uint32_t> chainOf;
  chainOf.reserve(lines);
  for (const std::span<const std::string_view> entry : entries) {
    for (const std::string_view line : entry) chainOf.push_back(chains.Add(line));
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
  missing.clear();
  missing.reserve(lines);
  // Where each place's missing lines begin in `missing`, which may still grow: the spans are set last.
  std::vector<std::size_t> firstMissing(entries.size());
  std::size_t next = 0;  // in chainOf
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EntryPlace& place = places[i];
    firstMissing[i] = missing.size();
    for (const std::string_view line : entries[i]) {
      Chain& chain = chains.At(chainOf[next++]);
      if (!chain.started) {
        chain.next = chain.first;
        chain.started = true;
      }
      if (chain.next == kNone) {
        missing.push_back(line);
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
  for (std::size_t i = 0; i < places.size(); ++i) {
    const std::size_t end = i + 1 < places.size() ? firstMissing[i + 1] : missing.size();
    places[i].missing =
        std::span<const std::string_view>(missing).subspan(firstMissing[i], end - firstMissing[i]);
  }
  return places;
}

}  // namespace bnx
