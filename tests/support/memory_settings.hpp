/*
 * Keeps settings in a map keyed by application, section and key together, so equal key names in
 * different sections stay apart.
 */
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "core/settings_store.hpp"

namespace bnx::testing {

// A per-user settings store kept in memory, with a count of writes.
class MemorySettings : public SettingsStore {
 public:
  std::map<std::tuple<std::string, std::string, std::string>, std::string> values;
  int writes = 0;

  std::string Get(const std::string& app, const std::string& section, const std::string& key,
                  const std::string& fallback) override {
    // Looked up with find, since operator[] would add an entry on a read. A stored empty text wins
    // over the fallback.
    auto it = values.find({app, section, key});
    return it == values.end() ? fallback : it->second;
  }
  void Set(const std::string& app, const std::string& section, const std::string& key,
           const std::string& value) override {
    values[{app, section, key}] = value;
    ++writes;
  }
};

}  // namespace bnx::testing
