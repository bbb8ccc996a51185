// FindFreeId over a section of many used ids: it must grow with the section, not with the section times
// the ids tried.
#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>

#include "bench_case.hpp"
#include "core/game_files/object_table.hpp"
#include "core/package/item_type.hpp"
#include "core/text/text_lines.hpp"
#include "inputs.hpp"

namespace bnx::bench {
namespace {

// The ids 1 to 30,000 in a shuffled order, repeated to the section's length, one line each: every id up
// to the section's length (or 30,000) is taken, so the free id is the one after them and every
// candidate below is tried.
std::string SectionOfUsedIds(std::size_t count) {
  std::vector<int> ids(count);
  for (std::size_t i = 0; i < count; ++i) ids[i] = static_cast<int>(i % kUsedIds) + 1;
  std::shuffle(ids.begin(), ids.end(), std::mt19937(12345));
  std::string table = "<object>\r\n";
  for (int id : ids) table.append(std::to_string(id)).append(kCrLf);
  return table.append("<object_end>\r\n");
}

}  // namespace

void RegisterFreeIdCases() {
  for (const Scale& scale : Scales()) {
    auto table = std::make_shared<std::string>();
    Register(
        "free_id/ours/" + scale.label,
        [table, scale](benchmark::State& state) {
          const std::size_t count = Scaled(kUsedIds, scale);
          if (table->empty()) *table = SectionOfUsedIds(count);
          const int expected = static_cast<int>(std::min(count, kUsedIds)) + 1;
          TimeEach(
              state, [] {},
              [&] {
                const auto id = FindFreeId(LineRange(*table), kFighter);
                if (!id || *id != expected) throw std::runtime_error("FindFreeId gave another id");
              });
        },
        10, 200);
  }
}

}  // namespace bnx::bench
