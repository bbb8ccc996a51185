/*
 * Works out the launchers' folders from the environment. LauncherHomeFromEnvironment first takes
 * the defaults that At derives from the home folder, then replaces the configuration and data
 * folders where an absolute path is set.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/launcher_home.hpp"

namespace bnx {
namespace {

// The root keeps its slash: "/home/a//" gives "/home/a", and "//" gives "/".
std::string WithoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string HomeFolder() {
  std::string home = Variable("HOME");
  if (!home.empty()) return home;
  // An empty HOME counts as unset. The entry is the C library's own storage, so the folder is
  // copied out.
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
    return user->pw_dir;
  }
  return {};
}

}  // namespace

LauncherHome LauncherHome::At(const std::string& home) {
  LauncherHome at;
  at.home = WithoutTrailingSlashes(home);
  at.configHome = at.home + "/.config";
  at.dataHome = at.home + "/.local/share";
  return at;
}

LauncherHome LauncherHomeFromEnvironment() {
  LauncherHome found = LauncherHome::At(HomeFolder());
  found.winePrefix = WithoutTrailingSlashes(Variable("WINEPREFIX"));
  if (const std::string config = Variable("XDG_CONFIG_HOME"); config.starts_with('/')) {
    found.configHome = WithoutTrailingSlashes(config);
  }
  if (const std::string data = Variable("XDG_DATA_HOME"); data.starts_with('/')) {
    found.dataHome = WithoutTrailingSlashes(data);
  }
  return found;
}

}  // namespace bnx
