#pragma once

#include <QString>
#include <string>

#include "core/run/session.hpp"
#include "core/window/command_worker.hpp"
#include "platform/file_system_posix.hpp"
#include "ui/qt/event_dispatch.hpp"
#include "ui/qt/main_window.hpp"
#include "ui/qt/qt_settings_store.hpp"
#include "ui/qt/qt_window_ops.hpp"
#include "ui/qt/qt_window_thread.hpp"

namespace bnx::layout {
struct Command;
}

namespace bnx::qt {

// One run of the installer on Linux: the main window wired to the core's handlers by the command table,
// each event run through the dispatcher, on the machine's file system and the user's settings.
class Installer {
 public:
  Installer();
  // A command still running is waited for, its calls to the window answered.
  ~Installer();
  Installer(const Installer&) = delete;
  Installer& operator=(const Installer&) = delete;

  // The window's Load: the start-up sequence for the package beside `programFolder` (the file system's
  // bytes), then the window is shown. False when the start-up sequence ended the program instead.
  bool Start(const std::string& programFolder);
  bool Start(const QString& programFolder);

  MainWindow& Window() { return window_; }
  Session& CurrentSession() { return session_; }
  Dispatcher& Dispatch() { return dispatch_; }
  // Install or Uninstall is running on its worker.
  bool CommandRunning() const { return worker_.Running(); }

 private:
  void Wire();
  // Connects the signal of the command's control and event to its action.
  void Connect(const layout::Command& command);
  // Runs Install or Uninstall on the worker, the controls disabled and the progress window waiting.
  void StartCommand(const layout::Command& command);
  // The player closed a window while the command runs: asks whether to cancel it, while it still can be.
  void AskCancel();
  // Connects a signal to a handler run through the dispatcher.
  template <typename Sender, typename Signal, typename Handler>
  void On(Sender* sender, Signal signal, Handler handler);

  PosixFileSystem fs_;
  QtSettingsStore settings_;
  Dispatcher dispatch_;
  MainWindow window_;
  QtWindowOps ops_;
  Session session_;
  QtWindowThread thread_;
  CommandWorker worker_{thread_};
  bool asking_ = false;
};

}  // namespace bnx::qt
