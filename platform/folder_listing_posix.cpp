#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/folder_listing.hpp"
#include "platform/owned_handle_posix.hpp"

namespace bnx {
namespace {

// The visible entries of `folder` of the type `wanted` (S_IFDIR or S_IFREG; links are followed) whose
// names `named` accepts, in byte order.
template <class Named>
std::vector<std::string> VisibleEntries(const std::string& folder, mode_t wanted, Named named) {
  std::vector<std::string> names;
  const FolderStream dir(::opendir(folder.c_str()));
  if (!dir.valid()) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.' || !named(name)) continue;
    // The listing's own type spares a status for all but links and file systems that do not give it.
    mode_t type = entry->d_type == DT_DIR ? S_IFDIR : entry->d_type == DT_REG ? S_IFREG : 0;
    if (type == 0) {
      struct stat st;
      if (::stat((folder + "/" + name).c_str(), &st) == 0) type = st.st_mode & S_IFMT;
    }
    if (type == wanted) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::string> SubFolderNames(const std::string& folder) {
  return VisibleEntries(folder, S_IFDIR, [](const std::string&) { return true; });
}

std::vector<std::string> FileNamesEndingWith(const std::string& folder, const std::string& suffix) {
  return VisibleEntries(folder, S_IFREG,
                        [&suffix](const std::string& name) { return name.ends_with(suffix); });
}

std::optional<FolderIdentity> FolderIdentityOf(const std::string& folder) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return FolderIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargestSettingsFile) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(bytes).str();
}

}  // namespace bnx
