#pragma once

#include <string>

namespace bnx {

// The per-user settings store, addressed by application, section and key.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::string Get(const std::string& app, const std::string& section, const std::string& key,
                          const std::string& fallback) = 0;
  virtual void Set(const std::string& app, const std::string& section, const std::string& key,
                   const std::string& value) = 0;
  // Makes what Set wrote durable; called before the program ends.
  virtual void Flush() {}
};

}  // namespace bnx
