// GetFreeId over many used ids: it must grow with the list, not with the list times the ids tried.
#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>

#include "bench_case.hpp"
#include "core/item_type.hpp"
#include "core/object_table.hpp"
#include "inputs.hpp"

namespace bnx::bench {
namespace {

// The ids 1 to 30,000 in a shuffled order, repeated to the list's length: every id up to the list's
// length (or 30,000) is taken, so the free id is the one after them and every candidate below is tried.
std::vector<int> UsedIds(std::size_t count) {
  std::vector<int> ids(count);
  for (std::size_t i = 0; i < count; ++i) ids[i] = static_cast<int>(i % kUsedIds) + 1;
  std::shuffle(ids.begin(), ids.end(), std::mt19937(12345));
  return ids;
}

}  // namespace

void RegisterFreeIdCases() {
  for (const Scale& scale : Scales()) {
    auto used = std::make_shared<std::vector<int>>();
    Register(
        "free_id/ours/" + scale.label,
        [used, scale](benchmark::State& state) {
          if (used->empty()) *used = UsedIds(Scaled(kUsedIds, scale));
          const int expected = static_cast<int>(std::min(used->size(), kUsedIds)) + 1;
          TimeEach(
              state, [] {},
              [&] {
                const auto id = GetFreeId(*used, kFighter);
                if (!id || *id != expected) throw std::runtime_error("GetFreeId gave another id");
              });
        },
        10, 200);
  }
}

}  // namespace bnx::bench
