#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace bnx::bench {

// Ends the program once a window has been painted for the first time: the moment a player first sees
// it. Both start-up probes end this way, so that they time the same thing.
class QuitAtFirstPaint final : public QObject {
 public:
  QuitAtFirstPaint() { QCoreApplication::instance()->installEventFilter(this); }

  bool eventFilter(QObject* object, QEvent* event) override {
    if (!painted_ && event->type() == QEvent::Paint) {
      if (const auto* widget = qobject_cast<QWidget*>(object); widget != nullptr && widget->isWindow()) {
        painted_ = true;
        // After the paint has been delivered, not inside it.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
      }
    }
    return false;
  }

 private:
  bool painted_ = false;
};

}  // namespace bnx::bench
