// The installer on Windows: the main window on the package folder `Files` beside this program.
#include "platform/windows_api.hpp"
#include "ui/win32/installer.hpp"
// After <windows.h>, which they need.
#include <commctrl.h>
#include <objbase.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // The picture loader and the shell's folder picker need OLE on this, the one thread.
  ::OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);

  bnx::win32::Installer installer(instance);
  return installer.Run(bnx::win32::ProgramFolder());
}
