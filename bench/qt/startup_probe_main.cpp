// The installer's program entry (app/main_qt.cpp) on the package beside PROGRAM_FOLDER, ending once its
// window has been painted: the start-up case times it against a minimal Qt program.
//   bnx_startup_probe PROGRAM_FOLDER
#include <QApplication>
#include <cstdio>

#include "quit_at_first_paint.hpp"
#include "ui/qt/installer.hpp"
#include "ui/qt/pictures.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PROGRAM_FOLDER\n", argv[0]);
    return 64;
  }
  QApplication::setWindowIcon(QIcon(bnx::qt::ProgramIcon()));
  QApplication::setQuitOnLastWindowClosed(false);
  bnx::bench::QuitAtFirstPaint quit;

  bnx::qt::Installer installer;
  if (!installer.Start(QString::fromLocal8Bit(argv[1]))) return 2;
  const int code = QApplication::exec();
  // A message box painted first would have ended the probe before the main window was up.
  return code == 0 && installer.Window().isVisible() ? 0 : 3;
}
