#pragma once

#include <string>

#include "core/settings_store.hpp"

namespace bnx::bench {

// A settings store that forgets what it is given: the benchmarks must not touch the player's own.
class NullSettings final : public SettingsStore {
 public:
  std::string Get(const std::string&, const std::string&, const std::string&,
                  const std::string& fallback) override {
    return fallback;
  }
  void Set(const std::string&, const std::string&, const std::string&, const std::string&) override {}
};

}  // namespace bnx::bench
