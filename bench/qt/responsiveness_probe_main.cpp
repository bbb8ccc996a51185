// How the window answers during an install: the installer's window on a package, the game folder typed
// into its box, Install clicked; a timer that fires every millisecond on the window's thread notes the
// longest time between two of its ticks (the longest the thread went without handling an event) and when
// the progress window first showed. The box at the end is closed as soon as it shows. With --idle, the
// same timer in an event loop that does nothing else for as long, the baseline of the timer's own jitter.
// Prints "<longest gap ms> <progress shown ms, -1 when never> <install ms> <exit code>".
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ui/qt/event_dispatch.hpp"
#include "ui/qt/installer.hpp"
#include "ui/qt/progress_window.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QElapsedTimer clock;
  qint64 last = 0, longest = 0;
  QTimer tick;
  tick.setInterval(1);
  tick.setTimerType(Qt::PreciseTimer);
  const auto note = [&] {
    const qint64 now = clock.elapsed();
    longest = std::max(longest, now - last);
    last = now;
  };

  if (argc == 3 && std::strcmp(argv[1], "--idle") == 0) {
    QObject::connect(&tick, &QTimer::timeout, note);
    QTimer::singleShot(std::atoi(argv[2]), [] { QCoreApplication::exit(0); });
    clock.start();
    tick.start();
    QApplication::exec();
    std::printf("%lld -1 0 0\n", static_cast<long long>(longest));
    return 0;
  }
  if (argc != 3) return 2;

  int code = -1;
  qint64 ended = -1, progressShown = -1;
  bnx::qt::SetExitHook([&](int exitCode) {
    code = exitCode;
    ended = clock.elapsed();
  });
  bnx::qt::Installer installer;
  if (!installer.Start(QString::fromLocal8Bit(argv[1]))) return 3;
  installer.Window().PathBox()->setText(QString::fromLocal8Bit(argv[2]));
  if (!installer.Window().Button("cmdInstall")->isEnabled()) return 4;

  QObject::connect(&tick, &QTimer::timeout, [&] {
    note();
    if (progressShown < 0 && installer.Window().Progress().isVisible()) progressShown = clock.elapsed();
    // The player reads the box and closes it.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(QMessageBox::Ok);
    if (ended >= 0 && !installer.CommandRunning()) QCoreApplication::exit(0);
  });
  clock.start();
  tick.start();
  installer.Window().Button("cmdInstall")->click();
  QApplication::exec();
  std::printf("%lld %lld %lld %d\n", static_cast<long long>(longest), static_cast<long long>(progressShown),
              static_cast<long long>(ended), code);
  return code == 0 ? 0 : 5;
}
