/*
 * Finds a path of the program's start that the system code page cannot hold, and gives the message
 * and exit code that refuse it. FindUnheldPath returns one path with its role, or none when the
 * start can go on; the role then decides the wording in UnheldPathText and the code in
 * UnheldPathExitCode.
 */
#include "ui/win32/unheld_folder.hpp"

#include "core/run/command_outcome.hpp"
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

std::optional<UnheldPath> FindUnheldPath(const CommandRequest* request, const ProgramStart& start) {
  // The arguments reach the request in their marked form: a field that holds one of them is that one.
  auto unheld = [&](const std::optional<std::string>& field) -> std::optional<std::wstring> {
    if (!field) return std::nullopt;
    for (const ProgramStart::Unheld& argument : start.unheldArguments) {
      if (argument.marked == *field) return argument.wide;
    }
    return std::nullopt;
  };
  using Role = UnheldPath::Role;
  if (request != nullptr) {
    // The order decides which path is reported when several are unheld: with both --game and --log
    // affected, the game folder is named. The entries are pointers, so no field is copied.
    const std::pair<const std::optional<std::string>*, Role> paths[] = {
        {&request->gameFolder, Role::kGameFolder},
        {&request->packageFolder, Role::kPackageFolder},
        {&request->logFile, Role::kFile},
        {&request->resultFile, Role::kFile},
        {&request->virtualStore, Role::kFolder}};
    for (const auto& [field, role] : paths) {
      if (std::optional<std::wstring> wide = unheld(*field)) return UnheldPath{role, std::move(*wide)};
    }
  }
  // From here on, every path given as an argument has passed, and only the program's own folder is
  // left to check.
  if (!start.unheldProgramFolder) return std::nullopt;
  // The program's folder holds the package unless --package names another; the window needs the
  // program's own file too, to run a change with an administrator's rights. --help and --version need
  // neither.
  const bool window = request == nullptr || request->kind == CommandKind::kWindow;
  const bool holdsPackage = request == nullptr || !request->packageFolder;
  // Has to come before the holdsPackage test: --help without --package makes that true and would
  // be refused.
  if (request != nullptr && (request->kind == CommandKind::kHelp || request->kind == CommandKind::kVersion))
    return std::nullopt;
  // Tested before the window, so a window start without --package reports the package folder.
  // kProgramFolder results only when --package names another folder and the window is asked for.
  if (holdsPackage) return UnheldPath{Role::kPackageFolder, *start.unheldProgramFolder};
  if (window) return UnheldPath{Role::kProgramFolder, *start.unheldProgramFolder};
  return std::nullopt;
}

std::wstring UnheldPathText(const UnheldPath& unheld) {
  // kFolder, the virtual store's role, takes the folder wording as well; only the log and result
  // files get the text below.
  if (unheld.role != UnheldPath::Role::kFile) return UnheldFolderText(unheld.path);
  return L"The file '" + unheld.path + L"' has a character in its name that this Windows' code page (" +
         std::to_wstring(AnsiCodePage()) +
         L") cannot hold, so the installer cannot use it: it would reach another file by that name, or "
         L"none. Nothing was changed.\r\nName a file with letters of the code page.";
}

int UnheldPathExitCode(const UnheldPath& unheld) {
  switch (unheld.role) {
    case UnheldPath::Role::kGameFolder:
      return kExitNotApplicable;
    case UnheldPath::Role::kPackageFolder:
    // The program's own folder gives the same code as the package's, whichever of the two uses
    // made it matter.
    case UnheldPath::Role::kProgramFolder:
      return kExitPackageFault;
    case UnheldPath::Role::kFile:
    case UnheldPath::Role::kFolder:
      // Log file, result file and virtual store share the usage code returned below.
      break;
  }
  return kExitUsage;
}

}  // namespace bnx::win32
