#include "ui/win32/folder_browse.hpp"

#include <shlobj.h>

namespace bnx::win32::MFolderBrowse {

std::string BrowseFolder(HWND owner, const std::string& title) {
  // The title's own copy, which stays valid until the picker has returned.
  std::string heading = title;
  BROWSEINFOA info{};
  info.hwndOwner = owner;
  info.lpszTitle = heading.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderA(&info);
  if (chosen == nullptr) return {};

  // The path limit of the system, terminating NUL included; a failed conversion leaves it all NUL.
  std::string path(MAX_PATH, '\0');
  ::SHGetPathFromIDListA(chosen, path.data());
  ::CoTaskMemFree(chosen);
  const std::size_t end = path.find('\0');
  if (end != std::string::npos) path.resize(end);
  return path;
}

}  // namespace bnx::win32::MFolderBrowse
