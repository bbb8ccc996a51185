// The installer on Windows: the main window on the package folder `Files` beside this program.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/window/command_line.hpp"
#include "platform/windows_api.hpp"
#include "ui/win32/command_line_main.hpp"
#include "ui/win32/installer.hpp"
#include "ui/win32/window_main.hpp"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // With arguments the program is the command line, in the system's code page as the core's texts are,
  // unless they only name the package to open the window on.
  std::string packageFolder;
  if (__argc > 1) {
    const std::vector<std::string> arguments(__argv + 1, __argv + __argc);
    const bnx::ParsedArguments parsed = bnx::ParseArguments(arguments, true);
    if (!parsed.request || parsed.request->kind != bnx::CommandKind::kWindow) {
      return bnx::win32::RunCommandLineMain(arguments);
    }
    packageFolder = *parsed.request->packageFolder;
  }
  return bnx::win32::RunWindowMain(instance,
                                   packageFolder.empty() ? bnx::win32::ProgramFolder() : packageFolder);
}
