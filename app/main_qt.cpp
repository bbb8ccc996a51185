// The installer on Linux: the main window on the package folder `Files` beside this program.
#include <QApplication>
#include <string>
#include <vector>

#include "core/window/command_line.hpp"
#include "ui/qt/command_line_main.hpp"
#include "ui/qt/installer.hpp"
#include "ui/qt/pictures.hpp"
#include "ui/qt/program_folder.hpp"

int main(int argc, char** argv) {
  // With arguments the program is the command line, which never opens a display, unless they only
  // name the package to open the window on.
  std::string packageFolder;
  if (argc > 1) {
    const bnx::ParsedArguments parsed =
        bnx::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), false);
    if (!parsed.request || parsed.request->kind != bnx::CommandKind::kWindow) {
      return bnx::qt::RunCommandLineMain(argc, argv);
    }
    packageFolder = *parsed.request->packageFolder;
  }
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(bnx::qt::ProgramIcon()));
  // Closing the window ends the program through its own handler, never by Qt quitting first.
  QApplication::setQuitOnLastWindowClosed(false);

  bnx::qt::Installer installer;
  // The folder of the program's own file, as the file system's bytes, unless --package names another.
  if (!installer.Start(packageFolder.empty() ? bnx::qt::ProgramFolder() : packageFolder)) return 0;
  return QApplication::exec();
}
