/*
 * Turns Enter and Return into one click per key press, ignoring auto-repeat, and leaves other keys
 * to QPushButton.
 */
#include "ui/qt/push_button.hpp"

#include <QKeyEvent>

namespace bnx::qt {

void PushButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (!event->isAutoRepeat() && isEnabled()) click();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace bnx::qt
