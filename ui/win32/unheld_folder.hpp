#pragma once

#include <optional>
#include <string>

#include "core/window/command_line.hpp"
#include "platform/program_start_win32.hpp"
#include "platform/windows_api.hpp"

namespace bnx::win32 {

// The message that refuses a folder whose name the system's code page cannot hold.
std::wstring UnheldFolderText(const std::wstring& folder);

// Shows UnheldFolderText in a critical-stop box titled "Error", owned by `owner` (none before the main
// window is on the screen), and returns when the player has closed it.
void ShowUnheldFolder(HWND owner, const std::wstring& folder);

// A path the program was given, or its own folder, whose name the code page cannot hold.
struct UnheldPath {
  enum class Role { kGameFolder, kPackageFolder, kProgramFolder, kFile, kFolder } role;
  std::wstring path;
};

// The first such path of the program's start: `request` is what its arguments ask (none for the window on
// the package beside it). Every entry point asks this before it uses any path: --game, --package,
// --log, --result, --virtual-store, and the program's own folder where it is used: as the package's,
// unless --package names another, and by the window, which runs its own file for an administrator's
// rights.
std::optional<UnheldPath> FindUnheldPath(const CommandRequest* request, const ProgramStart& start);
// The message that refuses it, in the words the window uses for a folder.
std::wstring UnheldPathText(const UnheldPath& unheld);
// The exit code of the command line that refuses it: the game folder's, the package's, or the usage's.
int UnheldPathExitCode(const UnheldPath& unheld);

}  // namespace bnx::win32
