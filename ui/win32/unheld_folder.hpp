#pragma once

#include <string>

#include "platform/windows_api.hpp"

namespace bnx::win32 {

// The message that refuses a folder whose name the system's code page cannot hold.
std::wstring UnheldFolderText(const std::wstring& folder);

// Shows UnheldFolderText in a critical-stop box titled "Error", owned by `owner` (none before the main
// window is on the screen), and returns when the player has closed it.
void ShowUnheldFolder(HWND owner, const std::wstring& folder);

}  // namespace bnx::win32
