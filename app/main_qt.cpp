// The installer on Linux: the main window on the package folder `Files` beside this program.
#include <QApplication>

#include "ui/qt/command_line_main.hpp"
#include "ui/qt/installer.hpp"
#include "ui/qt/pictures.hpp"

int main(int argc, char** argv) {
  // With arguments the program is the command line, which never opens a display.
  if (argc > 1) return bnx::qt::RunCommandLineMain(argc, argv);
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(bnx::qt::ProgramIcon()));
  // Closing the window ends the program through its own handler, never by Qt quitting first.
  QApplication::setQuitOnLastWindowClosed(false);

  bnx::qt::Installer installer;
  // The folder of the program's own file, with links resolved.
  if (!installer.Start(QCoreApplication::applicationDirPath())) return 0;
  return QApplication::exec();
}
