/*
 * Carries out the core's window requests on the main window's widgets, converting byte texts to Qt
 * strings on the way in and back to bytes on the way out. The name and the last folder text given
 * are also kept as bytes, since decoding can lose their original form. The About window, message
 * boxes and DoEvents finish with StopIfEnded, which throws ProgramEnded once the dispatcher has
 * ended, so the caller does not go on.
 */
#include "ui/qt/qt_window_ops.hpp"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/errors.hpp"
#include "platform/path_resolution_posix.hpp"
#include "ui/layout.hpp"
#include "ui/qt/about_window.hpp"
#include "ui/qt/click_label.hpp"
#include "ui/qt/event_dispatch.hpp"
#include "ui/qt/execute_link.hpp"
#include "ui/qt/folder_browse.hpp"
#include "ui/qt/main_window.hpp"
#include "ui/qt/message_box.hpp"
#include "ui/qt/picture_file.hpp"
#include "ui/qt/pictures.hpp"
#include "ui/qt/progress_window.hpp"
#include "ui/qt/text_bytes.hpp"

namespace bnx::qt {

// Until SetName is called, Name answers with the label's text from the layout.
QtWindowOps::QtWindowOps(MainWindow& main, Dispatcher& dispatch)
    : main_(main), dispatch_(dispatch), name_(layout::Find(layout::kNameLabel).text) {}

void QtWindowOps::SetCaption(const std::string& text) { main_.setWindowTitle(FromBytes(text)); }

void QtWindowOps::SetOuterSize(int width, int height) {
  // The frame is the window manager's: size the client area.
  const layout::Size client = layout::ClientSizeFor(layout::MainWindow(), width, height);
  main_.setFixedSize(TwipsToPixels(client.width), TwipsToPixels(client.height));
}

std::uintptr_t QtWindowOps::Handle() {
  // Casts to QWidget* first, so that the number is the QWidget's own address and can be cast back
  // to QWidget*.
  return reinterpret_cast<std::uintptr_t>(static_cast<QWidget*>(&main_));
}

void QtWindowOps::SetTopic(const std::string& text) {
  main_.TextLabel(layout::kTopicLabel)->SetFullText(DisplayText(text));
}

void QtWindowOps::SetName(const std::string& text) {
  name_ = text;
  main_.TextLabel(layout::kNameLabel)->SetFullText(DisplayText(text));
}

std::string QtWindowOps::Name() { return name_; }

void QtWindowOps::SetCreator(const std::string& text) {
  main_.TextLabel(layout::kCreatorLabel)->SetFullText(DisplayText(text));
}

void QtWindowOps::SetDescription(const std::string& text) {
  main_.Description()->setPlainText(DisplayText(text));
}

std::string QtWindowOps::Path() { return PathBytes(main_.PathBox()->text(), pathGiven_); }

void QtWindowOps::SetPath(const std::string& text) {
  // Stored before the box changes, so that a handler calling Path already compares the box with
  // the new bytes.
  pathGiven_ = text;
  main_.SetPathText(FromBytes(text));
  if (pathChanged_) pathChanged_();
}

void QtWindowOps::SetPicture(const std::string& file) {
  QLabel* box = main_.Picture();
  // The box is in device pixels: a 100 by 80 label at ratio 2 asks for 200 by 160. LoadPicture
  // throws before setPixmap runs, so a failed load leaves the old picture in place.
  main_.Picture()->setPixmap(QPixmap::fromImage(LoadPicture(file, box->size() * box->devicePixelRatio())));
}

void QtWindowOps::EnableCommands(bool install, bool uninstall) {
  main_.Button(layout::kInstallButton)->setEnabled(install);
  main_.Button(layout::kUninstallButton)->setEnabled(uninstall);
}

void QtWindowOps::SetCreditCaption(const std::string& text) {
  main_.Link(layout::kCreditLink)->SetFullText(DisplayText(text));
}

void QtWindowOps::SetCreditGeometry(int left, int top, int width, int height) {
  main_.Link(layout::kCreditLink)->setGeometry(TwipsRect(left, top, width, height));
}

QLabel* QtWindowOps::LinkWidget(LinkLabel label) const {
  // The cast is unchecked, so every control that LinkControl names must be a QLabel.
  return static_cast<QLabel*>(main_.FormControl(layout::LinkControl(label)));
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

std::string QtWindowOps::ChooseFolder() {
  // The picker's title is the prompt above the folder box.
  return MFolderBrowse::BrowseFolder(&main_, layout::Find(layout::kFolderPrompt).text);
}

void QtWindowOps::OpenLink(const std::string& address) { ExecuteLink(address); }

void QtWindowOps::DoEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  StopIfEnded();
}

void QtWindowOps::MessageBox(const std::string& text, int style, const std::string& title) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Bits 4 to 6 of the style choose the icon, whatever the low four bits hold: 52 (0x34) gives 48,
  // Warning, and 36 (0x24) gives 32, Question.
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

// Update drops the report unless Begin has started a command, so one that comes after End changes
// nothing.
void QtWindowOps::ReportProgress(const CommandProgress& progress) { main_.Progress().Update(progress); }

void QtWindowOps::EndProgram() { throw ProgramEnded{}; }

void QtWindowOps::StopIfEnded() const {
  if (dispatch_.Ended()) throw ProgramEnded{};
}

}  // namespace bnx::qt
