/*
 * Collects prefixes by the identity of the folder, not by its spelling. AddEachIn builds one path
 * per sub-folder and leaves the judging to Add.
 */
#include <sys/stat.h>

#include "platform/folder_listing.hpp"
#include "platform/wine_prefix_list.hpp"

namespace bnx {
namespace {

bool IsFolder(const std::string& path) {
  struct stat st;
  // stat follows links, so a drive_c that links to a folder counts.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void WinePrefixList::Add(const std::string& folder) {
  std::string prefix = folder;
  if (prefix == "~" || prefix.starts_with("~/")) {
    if (home_.empty()) return;
    prefix = home_ + prefix.substr(1);
  }
  if (!prefix.starts_with('/')) return;
  if (!prefix.ends_with('/')) prefix += '/';
  const auto identity = FolderIdentityOf(prefix);
  // The insertion stands last, so a folder that is no prefix is not remembered as seen.
  if (!identity || !IsFolder(prefix + "drive_c") || !seen_.insert(*identity).second) return;
  prefixes_.push_back(std::move(prefix));
}

void WinePrefixList::AddEachIn(const std::string& folder, const std::string& inside) {
  for (const std::string& name : SubFolderNames(folder)) {
    Add(inside.empty() ? folder + "/" + name : folder + "/" + name + "/" + inside);
  }
}

}  // namespace bnx
