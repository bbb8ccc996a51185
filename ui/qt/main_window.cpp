/*
 * Builds the main window, gives out its controls by layout name and turns Qt's events into the
 * signals pathEdited and closing. BuildForm fills controls_, where the control accessors look, so
 * it must run before any of them. Two members steer later events: settingPath_ mutes pathEdited
 * while the program sets the folder, and closeGuard_ can veto a close.
 */
#include "ui/qt/main_window.hpp"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "ui/qt/about_window.hpp"
#include "ui/qt/click_label.hpp"
#include "ui/qt/pictures.hpp"
#include "ui/qt/progress_window.hpp"

namespace bnx::qt {

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint) {
  controls_ = BuildForm(layout::MainWindow(), this);
  setWindowIcon(QIcon(ProgramIcon()));
  Label(layout::kHandPicture)->setPixmap(QPixmap::fromImage(HandPicture().image));

  // The folder box is named by its prompt, for screen readers and for the prompt's own sake.
  Label(layout::kFolderPrompt)->setBuddy(PathBox());
  Description()->setAccessibleName(QStringLiteral("Description"));
  Picture()->setAccessibleName(QStringLiteral("Picture of the item"));

  connect(PathBox(), &QLineEdit::textChanged, this, [this] {
    if (!settingPath_) emit pathEdited();
  });
  about_ = new AboutWindow(this);
  progress_ = new ProgressWindow(this);
}

// Calls come in pairs, true and then false. The state is read before disabling, so an Uninstall
// button that was already disabled stays so afterwards; a second true in a row would record all
// four controls as disabled.
void MainWindow::SetCommandRunning(bool running) {
  if (running) {
    enabledBefore_.clear();
    for (const layout::ControlName name :
         {layout::kPathBox, layout::kBrowseButton, layout::kInstallButton, layout::kUninstallButton}) {
      QWidget* control = FormControl(name);
      enabledBefore_.emplace_back(control, control->isEnabled());
      control->setEnabled(false);
    }
    return;
  }
  for (const auto& [control, enabled] : enabledBefore_) control->setEnabled(enabled);
  enabledBefore_.clear();
}

MainWindow::~MainWindow() = default;

// An unknown name makes at() throw, but the cast is unchecked: the caller must name a control of
// the right kind. The same holds for the accessors below.
QLabel* MainWindow::Label(const std::string& name) const { return static_cast<QLabel*>(controls_.at(name)); }
ElidingLabel* MainWindow::TextLabel(const std::string& name) const {
  return static_cast<ElidingLabel*>(controls_.at(name));
}
ClickLabel* MainWindow::Link(const std::string& name) const {
  return static_cast<ClickLabel*>(controls_.at(name));
}
QLabel* MainWindow::Picture() const { return Label(layout::kPicture); }
QPlainTextEdit* MainWindow::Description() const {
  return static_cast<QPlainTextEdit*>(Control(layout::kDescriptionBox));
}
QLineEdit* MainWindow::PathBox() const { return static_cast<QLineEdit*>(Control(layout::kPathBox)); }
QPushButton* MainWindow::Button(const std::string& name) const {
  return static_cast<QPushButton*>(controls_.at(name));
}
QWidget* MainWindow::FormControl(layout::ControlName name) const {
  return name.form == layout::FormId::kMain ? Control(name) : about_->Control(name);
}

void MainWindow::SetPathText(const QString& text) {
  // setText emits textChanged before it returns, so the flag needs to cover only this one call.
  settingPath_ = true;
  PathBox()->setText(text);
  settingPath_ = false;
}

void MainWindow::ShowCentred() {
  const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    QRect frame = frameGeometry();
    // The available area leaves out panels and docks, so the window is centred in what they leave
    // free.
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  // Focus set on a hidden window is remembered and takes effect once the window is active.
  PathBox()->setFocus(Qt::OtherFocusReason);
  show();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // While a command runs, closing asks whether to cancel it instead; otherwise the handler ends the program.
  if (closeGuard_ && !closeGuard_()) {
    event->ignore();
    return;
  }
  event->accept();
  // The connected handler runs within this emit, so the process normally ends here rather than
  // returning to Qt.
  emit closing();
}

}  // namespace bnx::qt
