#pragma once

#include "core/settings_store.hpp"

namespace bnx::cli {

// The user's settings as the command line sees them: read, never written, so that a run from a script
// never changes the folder the window remembers.
class ReadOnlySettings final : public SettingsStore {
 public:
  explicit ReadOnlySettings(SettingsStore& inner) : inner_(inner) {}
  std::string Get(const std::string& app, const std::string& section, const std::string& key,
                  const std::string& fallback) override {
    return inner_.Get(app, section, key, fallback);
  }
  void Set(const std::string&, const std::string&, const std::string&, const std::string&) override {}

 private:
  SettingsStore& inner_;
};

}  // namespace bnx::cli
