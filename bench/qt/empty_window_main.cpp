// The baseline of the start-up case: a minimal Qt program that shows one empty window, and ends once
// the window has been painted.
#include <QApplication>
#include <QWidget>

#include "quit_at_first_paint.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  bnx::bench::QuitAtFirstPaint quit;
  QWidget window;
  window.show();
  return QApplication::exec();
}
