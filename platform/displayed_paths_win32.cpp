#include "platform/displayed_paths_win32.hpp"

#include "platform/code_page_win32.hpp"
#include "platform/last_error.hpp"
#include "platform/owned_handle_win32.hpp"
#include "platform/windows_api.hpp"

namespace bnx {
namespace {

std::wstring Folded(std::wstring name) {
  if (!name.empty()) ::CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
  return name;
}

// A last component that DisplayedWin32Path shows as written or looks up in a way of its own.
bool Plain(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of(":*?") == std::string::npos;
}

std::map<std::wstring, std::string> NamesIn(const std::string& folder) {
  std::map<std::wstring, std::string> names;
  WIN32_FIND_DATAW found;
  const FindHandle find(::FindFirstFileW((FromCodePage(folder) + L"\\*").c_str(), &found));
  if (!find.valid()) return names;
  do {
    const std::optional<std::string> held = ToCodePage(found.cFileName);
    if (!held) continue;
    const auto [at, added] = names.emplace(Folded(found.cFileName), *held);
    if (!added) at->second.clear();
  } while (::FindNextFileW(find.get(), &found));
  return names;
}

}  // namespace

DisplayedPaths::Folder& DisplayedPaths::FolderAt(const std::string& folder) {
  auto at = folders_.find(folder);
  if (at != folders_.end()) return at->second;
  Folder entry;
  // Spelled through its own folder's listing, so that the folders above are listed once too.
  entry.shown = Of(folder);
  const DWORD attributes = ::GetFileAttributesA(folder.c_str());
  entry.there = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return folders_.emplace(folder, std::move(entry)).first->second;
}

std::string DisplayedPaths::Of(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos || separator == 0 || path[separator - 1] == ':' ||
      path[separator - 1] == '\\' || path[separator - 1] == '/')
    return DisplayedWin32Path(path);
  const std::string name = path.substr(separator + 1);
  if (!Plain(name)) return DisplayedWin32Path(path);
  Folder& folder = FolderAt(path.substr(0, separator));
  // What follows a component that is not there is shown as written.
  if (!folder.there) return folder.shown + "\\" + name;
  if (!folder.names) folder.names = NamesIn(path.substr(0, separator));
  const auto listed = folder.names->find(Folded(FromCodePage(name)));
  if (listed != folder.names->end() && !listed->second.empty()) return folder.shown + "\\" + listed->second;
  // Not there, as written, unless it may be a short name, which the listing holds under the long one.
  if (listed == folder.names->end() && name.find('~') == std::string::npos) return folder.shown + "\\" + name;
  // A short name, or one listed twice in different cases: the system picks the name.
  const std::string shown = DisplayedWin32Path(path);
  const std::size_t last = shown.find_last_of('\\');
  return folder.shown + "\\" + (last == std::string::npos ? shown : shown.substr(last + 1));
}

}  // namespace bnx
