/*
 * Blocks the caller in a nested event loop, so other events can still be handled before it
 * returns.
 */
#include "ui/qt/message_box.hpp"

#include <QWidget>

namespace bnx::qt {

void ShowMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* owner) {
  QMessageBox box(icon, title, text, QMessageBox::Ok,
                  owner != nullptr && owner->isVisible() ? owner : nullptr);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace bnx::qt
