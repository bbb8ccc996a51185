#include "ui/win32/folder_browse.hpp"

#include <shlobj.h>

#include "platform/code_page_win32.hpp"
#include "ui/win32/ole_once.hpp"

namespace bnx::win32::MFolderBrowse {

std::wstring BrowseFolder(HWND owner, const std::string& title) {
  // The title's own copy, which stays valid until the picker has returned.
  const std::wstring heading = FromCodePage(title);
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.lpszTitle = heading.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  InitializeOleOnce();
  PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&info);
  if (chosen == nullptr) return {};

  // The path limit of the system, terminating NUL included; a failed conversion leaves it all NUL.
  std::wstring path(MAX_PATH, L'\0');
  ::SHGetPathFromIDListW(chosen, path.data());
  ::CoTaskMemFree(chosen);
  const std::size_t end = path.find(L'\0');
  if (end != std::wstring::npos) path.resize(end);
  return path;
}

}  // namespace bnx::win32::MFolderBrowse
