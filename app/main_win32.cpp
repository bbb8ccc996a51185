// The installer on Windows: the main window on the package folder `Files` beside this program.
#include <optional>

#include "core/window/command_line.hpp"
#include "platform/program_start_win32.hpp"
#include "platform/windows_api.hpp"
#include "ui/win32/command_line_main.hpp"
#include "ui/win32/installer.hpp"
#include "ui/win32/unheld_folder.hpp"
#include "ui/win32/window_main.hpp"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // With arguments the program is the command line, in the system's code page as the core's texts are,
  // unless they only name the package to open the window on.
  const bnx::ProgramStart start = bnx::ReadProgramStart();
  std::optional<bnx::CommandRequest> window;
  if (!start.arguments.empty()) {
    const bnx::ParsedArguments parsed = bnx::ParseArguments(start.arguments, true);
    if (!parsed.request || parsed.request->kind != bnx::CommandKind::kWindow) {
      return bnx::win32::RunCommandLineMain(start);
    }
    window = parsed.request;
  }
  // A package folder the code page cannot hold is named as the cause, before the window looks for it.
  if (const auto unheld = bnx::win32::FindUnheldPath(window ? &*window : nullptr, start)) {
    bnx::win32::ShowUnheldFolder(nullptr, unheld->path);
    return bnx::win32::UnheldPathExitCode(*unheld);
  }
  return bnx::win32::RunWindowMain(instance, window ? *window->packageFolder : start.programFolder);
}
