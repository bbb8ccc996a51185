/*
 * Opens an address through the shell, initialising OLE only when there is something to open and
 * ignoring the shell's answer.
 */
#include "ui/win32/execute_link.hpp"

#include "platform/windows_api.hpp"
#include "ui/win32/ole_once.hpp"
// After <windows.h>, which it needs.
#include <shellapi.h>

namespace bnx::win32 {

void ExecuteLink(const std::string& url) {
  if (url.empty()) return;
  InitializeOleOnce();
  ::ShellExecuteA(nullptr, nullptr, url.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

}  // namespace bnx::win32
