#include "ui/win32/window_main.hpp"

#include "ui/win32/installer.hpp"
// After <windows.h>, which they need.
#include <commctrl.h>

namespace bnx::win32 {

int RunWindowMain(HINSTANCE instance, const std::string& programFolder) {
  // OLE waits for the first command that needs it (ui/win32/ole_once.hpp).
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);

  Installer installer(instance);
  return installer.Run(programFolder);
}

}  // namespace bnx::win32
