#include "ui/qt/qt_window_thread.hpp"

#include <QMetaObject>
#include <QThread>

namespace bnx::qt {

void QtWindowThread::Call(const std::function<void()>& call) {
  // On the window's thread itself a blocking queued call would wait for itself.
  if (QThread::currentThread() == context_.thread()) {
    call();
    return;
  }
  QMetaObject::invokeMethod(
      &context_, [&call] { call(); }, Qt::BlockingQueuedConnection);
}

void QtWindowThread::Post(std::function<void()> call) {
  QMetaObject::invokeMethod(&context_, std::move(call), Qt::QueuedConnection);
}

}  // namespace bnx::qt
