#pragma once

#include <string>

#include "core/run/session.hpp"
#include "core/window/command_worker.hpp"
#include "platform/elevation_win32.hpp"
#include "platform/file_system_win32.hpp"
#include "platform/registry_settings.hpp"
#include "ui/command_table.hpp"
#include "ui/win32/event_dispatch.hpp"
#include "ui/win32/form_window.hpp"
#include "ui/win32/progress_window.hpp"
#include "ui/win32/win32_window_ops.hpp"
#include "ui/win32/win32_window_thread.hpp"

namespace bnx::win32 {

// One run of the installer on Windows: the main window and its About window wired to the core's
// handlers by the command table, each event run through the dispatcher, on the machine's files and the
// user's registry.
class Installer {
 public:
  explicit Installer(HINSTANCE instance);
  Installer(const Installer&) = delete;
  Installer& operator=(const Installer&) = delete;

  // The window's Load (the start-up sequence for the package beside `programFolder`), then the window
  // is shown and its events run until the program ends. Returns only if the message loop is quit.
  int Run(const std::string& programFolder);

 private:
  void Wire();
  // Runs the command of the control's event, if it has one.
  void OnEvent(layout::FormId form, const std::string& control, layout::Event event);
  // Runs Install or Uninstall on the worker, the controls disabled and the progress window waiting.
  void StartCommand(const layout::Command& command);
  // The player closed a window while the command runs: asks whether to cancel it, while it still can be.
  void AskCancel();
  // While a command runs the folder box and the command buttons take no input; afterwards each is as
  // it was.
  void SetCommandRunning(bool running);
  // Shows why a folder in txtPath that the code page cannot hold is refused; true when it was.
  bool RefusedUnheldPath();
  // Shows why a remembered or detected folder that the code page cannot hold was not taken.
  void ReportUnheldFolderAtStart();
  // The program's icon on the main window's frame and task-bar button, and in the About window.
  void SetProgramIcons();

  HINSTANCE instance_;
  Win32FileSystem fs_;
  Win32Elevator elevator_;
  RegistrySettings settings_;
  Dispatcher dispatch_;
  int dpi_;
  FormWindow main_;
  FormWindow about_;
  Win32WindowOps ops_;
  Session session_;
  ProgressWindow progress_;
  Win32WindowThread thread_;
  CommandWorker worker_{thread_};
  std::vector<std::pair<HWND, bool>> enabledBefore_;
  bool asking_ = false;
};

// The folder of this program's own file, without a trailing backslash.
std::string ProgramFolder();
// This program's own file.
std::string ProgramFile();

}  // namespace bnx::win32
