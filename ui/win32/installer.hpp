#pragma once

#include <string>

#include "core/run/session.hpp"
#include "platform/elevation_win32.hpp"
#include "platform/file_system_win32.hpp"
#include "platform/registry_settings.hpp"
#include "ui/command_table.hpp"
#include "ui/win32/event_dispatch.hpp"
#include "ui/win32/form_window.hpp"
#include "ui/win32/win32_window_ops.hpp"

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
  // Shows why a folder in txtPath that the code page cannot hold is refused; true when it was.
  bool RefusedUnheldPath();
  // Shows why a remembered or detected folder that the code page cannot hold was not taken.
  void ReportUnheldFolderAtStart();

  Win32FileSystem fs_;
  Win32Elevator elevator_;
  RegistrySettings settings_;
  Dispatcher dispatch_;
  int dpi_;
  FormWindow main_;
  FormWindow about_;
  Win32WindowOps ops_;
  Session session_;
};

// The folder of this program's own file, without a trailing backslash.
std::string ProgramFolder();
// This program's own file.
std::string ProgramFile();

}  // namespace bnx::win32
