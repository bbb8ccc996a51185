#pragma once

#include <string>

#include "platform/windows_api.hpp"

namespace bnx::win32::MFolderBrowse {

// The shell's folder picker, modal to `owner`, offering file-system folders only. The chosen folder's
// full path in its wide form, whatever the code page holds, or the empty text when the player cancelled
// or chose something without a path.
std::wstring BrowseFolder(HWND owner, const std::string& title);

}  // namespace bnx::win32::MFolderBrowse
