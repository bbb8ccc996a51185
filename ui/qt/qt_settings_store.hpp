#pragma once

#include <QSettings>
#include <map>
#include <memory>
#include <string>

#include "core/settings_store.hpp"

namespace bnx::qt {

// The per-user settings in an INI file of the user's configuration folder: organisation
// "bnxItemsInstaller", the file named after the application the core asks for, one group per section
// ($XDG_CONFIG_HOME/bnxItemsInstaller/bnxItemsInstaller.ini for the installer's own setting).
class QtSettingsStore final : public SettingsStore {
 public:
  std::string Get(const std::string& app, const std::string& section, const std::string& key,
                  const std::string& fallback) override;
  // Written through at once; a file that cannot be written raises RuntimeError.
  void Set(const std::string& app, const std::string& section, const std::string& key,
           const std::string& value) override;
  void Flush() override;

 private:
  QSettings& For(const std::string& app);

  std::map<std::string, std::unique_ptr<QSettings>> files_;
};

}  // namespace bnx::qt
