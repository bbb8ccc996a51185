#include "ui/qt/about_window.hpp"

#include "ui/qt/click_label.hpp"

namespace bnx::qt {

AboutWindow::AboutWindow(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  controls_ = BuildForm(layout::AboutWindow(), this);
  setSizeGripEnabled(false);
  setModal(true);
}

ClickLabel* AboutWindow::Email() const { return static_cast<ClickLabel*>(Control(layout::kEmailLink)); }
ClickLabel* AboutWindow::Website() const { return static_cast<ClickLabel*>(Control(layout::kWebsiteLink)); }

void AboutWindow::ShowModal() {
  if (QWidget* owner = parentWidget(); owner != nullptr && owner->isVisible()) {
    // Client area over client area: the frames are the window manager's and unknown before showing.
    QRect area(QPoint(0, 0), size());
    area.moveCenter(owner->geometry().center());
    setGeometry(area);
  }
  exec();
}

}  // namespace bnx::qt
