#pragma once

#include <optional>
#include <string>

#include "core/settings_store.hpp"

namespace bnx {

// The per-user settings in the registry, where installers of this kind have always kept them, so that
// they share them: HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<app>\<section>, a REG_SZ
// value named <key>.
class RegistrySettings final : public SettingsStore {
 public:
  // The registry key of an application's section, below HKEY_CURRENT_USER.
  static std::string KeyPath(const std::string& app, const std::string& section);

  // An absent key or value, or one that holds no text, gives `fallback`. A text that the system's code
  // page cannot hold gives the empty text and is kept for UnheldValue.
  std::string Get(const std::string& app, const std::string& section, const std::string& key,
                  const std::string& fallback) override;
  // The last value Get found that the code page cannot hold, in its wide form.
  const std::optional<std::wstring>& UnheldValue() const { return unheld_; }
  // Creates the key when needed. A value that cannot be written is left as it was: remembering the
  // folder is a convenience, and no caller depends on it.
  void Set(const std::string& app, const std::string& section, const std::string& key,
           const std::string& value) override;
  void Flush() override;

 private:
  std::optional<std::wstring> unheld_;
};

}  // namespace bnx
