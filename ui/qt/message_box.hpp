#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace bnx::qt {

// A box with an OK button alone, modal to the whole program. It is owned by `owner` while that window is
// on the screen; before that it is a window of its own. Returns when the player has closed it.
void ShowMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* owner);

}  // namespace bnx::qt
