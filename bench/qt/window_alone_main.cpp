// The installer's window as the layout builds it, with its design-time texts, shown without reading a
// package, a setting or a ledger: set beside the start-up case, it tells the window's drawing apart
// from the work of the start-up itself.
#include <QApplication>

#include "quit_at_first_paint.hpp"
#include "ui/qt/main_window.hpp"
#include "ui/qt/pictures.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(bnx::qt::ProgramIcon()));
  bnx::bench::QuitAtFirstPaint quit;
  bnx::qt::MainWindow window;
  window.ShowCentred();
  return QApplication::exec();
}
