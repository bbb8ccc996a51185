#include "ui/qt/qt_window_ops.hpp"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/errors.hpp"
#include "ui/layout.hpp"
#include "ui/qt/about_window.hpp"
#include "ui/qt/click_label.hpp"
#include "ui/qt/event_dispatch.hpp"
#include "ui/qt/main_window.hpp"
#include "ui/qt/message_box.hpp"
#include "ui/qt/picture_file.hpp"
#include "ui/qt/pictures.hpp"
#include "ui/qt/text_bytes.hpp"

namespace bnx::qt {

QtWindowOps::QtWindowOps(MainWindow& main, Dispatcher& dispatch)
    : main_(main), dispatch_(dispatch), name_(layout::MainWindow().Find("lblName").text) {}

void QtWindowOps::SetCaption(const std::string& text) { main_.setWindowTitle(FromBytes(text)); }

void QtWindowOps::SetOuterSize(int width, int height) {
  // The frame is the window manager's: keep the layout's difference between outer and client size and
  // size the client area.
  const layout::Form& form = layout::MainWindow();
  main_.setFixedSize(TwipsToPixels(width - (form.outerWidth - form.clientWidth)),
                     TwipsToPixels(height - (form.outerHeight - form.clientHeight)));
}

std::uintptr_t QtWindowOps::Handle() {
  return reinterpret_cast<std::uintptr_t>(static_cast<QWidget*>(&main_));
}

void QtWindowOps::SetTopic(const std::string& text) { main_.Label("lblTopic")->setText(DisplayText(text)); }

void QtWindowOps::SetName(const std::string& text) {
  name_ = text;
  main_.Label("lblName")->setText(DisplayText(text));
}

std::string QtWindowOps::Name() { return name_; }

void QtWindowOps::SetCreator(const std::string& text) {
  main_.Label("lblCreator")->setText(DisplayText(text));
}

void QtWindowOps::SetDescription(const std::string& text) {
  main_.Description()->setPlainText(DisplayText(text));
}

std::string QtWindowOps::Path() { return PathBytes(main_.PathBox()->text()); }

void QtWindowOps::SetPath(const std::string& text) {
  main_.SetPathText(FromBytes(text));
  if (pathChanged_) pathChanged_();
}

void QtWindowOps::SetPicture(const std::string& file) {
  QString error;
  const QImage image = ReadPictureFile(NativePath(file), &error);
  if (image.isNull()) {
    throw RuntimeError("The picture " + file + " cannot be loaded: " + error.toStdString() + ".");
  }
  main_.Picture()->setPixmap(QPixmap::fromImage(image));
}

void QtWindowOps::EnableCommands(bool install, bool uninstall) {
  main_.Button("cmdInstall")->setEnabled(install);
  main_.Button("cmdUninstall")->setEnabled(uninstall);
}

void QtWindowOps::SetCreditCaption(const std::string& text) {
  main_.Link("lblAbout")->setText(DisplayText(text));
}

void QtWindowOps::SetCreditGeometry(int left, int top, int width, int height) {
  main_.Link("lblAbout")->setGeometry(TwipsRect(left, top, width, height));
}

QLabel* QtWindowOps::LinkWidget(LinkLabel label) const {
  switch (label) {
    case LinkLabel::kCredit:
      return main_.Link("lblAbout");
    case LinkLabel::kAbout:
      return main_.Link("lblAbout2");
    case LinkLabel::kEmail:
      return main_.About().Email();
    case LinkLabel::kWebsite:
      return main_.About().Website();
  }
  return nullptr;
}

void QtWindowOps::SetLinkCursor(LinkLabel label) { LinkWidget(label)->setCursor(HandCursor()); }

void QtWindowOps::SetAboutPointer(Pointer pointer) {
  QLabel* about = LinkWidget(LinkLabel::kAbout);
  if (pointer == Pointer::kCustom) {
    about->setCursor(HandCursor());
  } else {
    about->setCursor(Qt::ArrowCursor);
  }
}

void QtWindowOps::ShowAboutModal() {
  main_.About().ShowModal();
  StopIfEnded();
}

void QtWindowOps::DoEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  StopIfEnded();
}

void QtWindowOps::MessageBox(const std::string& text, int style, const std::string& title) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (style & 0x70) {
    case 16:
      icon = QMessageBox::Critical;
      break;
    case 32:
      icon = QMessageBox::Question;
      break;
    case 48:
      icon = QMessageBox::Warning;
      break;
    case 64:
      icon = QMessageBox::Information;
      break;
    default:
      break;
  }
  ShowMessageBox(icon, FromBytes(title), DisplayText(text), &main_);
  StopIfEnded();
}

void QtWindowOps::EndProgram() { throw ProgramEnded{}; }

void QtWindowOps::StopIfEnded() const {
  if (dispatch_.Ended()) throw ProgramEnded{};
}

}  // namespace bnx::qt
