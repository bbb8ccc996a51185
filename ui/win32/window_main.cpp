#include "ui/win32/window_main.hpp"

#include "ui/win32/installer.hpp"
// After <windows.h>, which they need.
#include <commctrl.h>
#include <objbase.h>

namespace bnx::win32 {

int RunWindowMain(HINSTANCE instance, const std::string& programFolder) {
  // The picture loader and the shell's folder picker need OLE on this, the one thread.
  ::OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);

  Installer installer(instance);
  return installer.Run(programFolder);
}

}  // namespace bnx::win32
