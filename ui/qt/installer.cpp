/*
 * Joins the window, the core's session and the worker into one running program. The constructor
 * wires the signals, Start runs the start-up sequence and shows the window, and from then on
 * signals drive everything. Ordinary commands run at once through the dispatcher; those marked for
 * the worker go through StartCommand, whose callback gives the outcome to the same dispatcher.
 * Closing the window ends the program when idle, but leads to AskCancel while the worker runs.
 */
#include "ui/qt/installer.hpp"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <stdexcept>
#include <string>

#include "core/run/action.hpp"
#include "core/window/progress_text.hpp"
#include "core/window/startup.hpp"
#include "core/window/window_events.hpp"
#include "platform/default_game_roots.hpp"
#include "ui/command_table.hpp"
#include "ui/qt/click_label.hpp"
#include "ui/qt/progress_window.hpp"
#include "ui/qt/text_bytes.hpp"

namespace bnx::qt {

Installer::Installer()
    : dispatch_(settings_), ops_(window_, dispatch_), session_{ops_, fs_, settings_, DefaultGameRoots(),
                                                               {},   {}} {
  ops_.SetPathChangedHandler([this] { OnPathChanged(session_); });
  Wire();
}

Installer::~Installer() {
  while (worker_.Running()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

template <typename Sender, typename Signal, typename Handler>
void Installer::On(Sender* sender, Signal signal, Handler handler) {
  // With window_ as its context the connection ends when the window is destroyed.
  QObject::connect(sender, signal, &window_, [this, handler] { dispatch_.Run(handler); });
}

void Installer::Wire() {
  for (const layout::Command& command : layout::Commands()) Connect(command);
  On(&window_, &MainWindow::closing, [this] { ops_.EndProgram(); });
  window_.SetCloseGuard([this] {
    if (!worker_.Running()) return true;
    // The window stays open whatever the answer is: a Yes only requests the cancel.
    AskCancel();
    return false;
  });
  QObject::connect(&window_.Progress(), &ProgressWindow::cancelAsked, &window_, [this] { AskCancel(); });
}

void Installer::StartCommand(const layout::Command& command) {
  if (dispatch_.Ended() || worker_.Running()) return;
  // Any worker command whose control is not the Install button counts as Uninstall.
  const int action = command.control.text == layout::kInstallButton.text ? kActionInstall : kActionUninstall;
  window_.SetCommandRunning(true);
  window_.Progress().Begin(action, ops_.Name());
  // Finish comes last because it may show the error box or end the process, so the progress
  // display is over and the controls are restored by then.
  worker_.Start(session_, command.action, [this](const HandlerOutcome& outcome) {
    window_.Progress().End();
    window_.SetCommandRunning(false);
    dispatch_.Finish(outcome);
  });
}

void Installer::AskCancel() {
  const ProgressWindow& progress = window_.Progress();
  // The question runs its own event loop, in which the player can close a window again; asking_
  // keeps a second question from opening.
  if (!worker_.Running() || asking_ || !progress.Last().cancellable) return;
  asking_ = true;
  QWidget* owner = progress.isVisible() ? static_cast<QWidget*>(&window_.Progress()) : &window_;
  const QMessageBox::StandardButton answer = QMessageBox::question(
      owner, window_.Progress().windowTitle(), DisplayText(CancelQuestion(progress.Last().action)),
      QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  asking_ = false;
  if (answer == QMessageBox::Yes) worker_.RequestCancel();
}

void Installer::Connect(const layout::Command& command) {
  const auto run = [this, action = command.action] { action(session_); };
  QWidget* control = window_.FormControl(command.control);
  if (command.event == layout::Event::kChange && control == window_.PathBox()) {
    // The window tells the player's edits of the folder box from the program's own SetPath.
    On(&window_, &MainWindow::pathEdited, run);
  } else if (auto* button = qobject_cast<QPushButton*>(control);
             button && command.event == layout::Event::kClick) {
    if (command.onWorker) {
      // The command is held by reference, so the command table must outlive this connection; run
      // above holds a copy of the action instead.
      QObject::connect(button, &QPushButton::clicked, &window_, [this, &command] { StartCommand(command); });
    } else {
      On(button, &QPushButton::clicked, run);
    }
  } else if (auto* link = qobject_cast<ClickLabel*>(control);
             link && command.event == layout::Event::kClick) {
    On(link, &ClickLabel::clicked, run);
  } else {
    // Thrown during construction, so a table row that fits no control stops the start instead of
    // leaving a dead control.
    throw std::logic_error(std::string("the window reports no such event of ") + command.control.text);
  }
}

bool Installer::Start(const QString& programFolder) { return Start(PathBytes(programFolder)); }

bool Installer::Start(const std::string& programFolder) {
  dispatch_.Run([&] { RunStartup(session_, programFolder); });
  // Reached with true only if a replaced exit hook returned; the default one has already ended the
  // process.
  if (dispatch_.Ended()) return false;
  window_.ShowCentred();
  dispatch_.SetErrorOwner(&window_);
  return true;
}

}  // namespace bnx::qt
