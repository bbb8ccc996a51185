#include "ui/win32/unheld_folder.hpp"

#include "core/window_ops.hpp"
#include "platform/code_page_win32.hpp"

namespace bnx::win32 {

std::wstring UnheldFolderText(const std::wstring& folder) {
  return L"The folder '" + folder + L"' has a character in its name that this Windows' code page (" +
         std::to_wstring(AnsiCodePage()) +
         L") cannot hold, so the installer cannot use it: the game and the other installers would reach "
         L"another folder by that name, or none. Nothing was changed.\r\nRename the folder with letters of "
         L"the "
         L"code page, or choose another one.";
}

void ShowUnheldFolder(HWND owner, const std::wstring& folder) {
  ::MessageBoxW(owner, UnheldFolderText(folder).c_str(), FromCodePage(kErrorTitle).c_str(),
                static_cast<UINT>(kMsgCritical));
}

}  // namespace bnx::win32
