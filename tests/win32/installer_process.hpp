#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/windows_api.hpp"
#include "ui/layout.hpp"

namespace bnx::testing {

// The program as built, found from this test program's own folder.
std::string BuiltInstaller();

// Waits until `done` holds or `timeout` has passed, keeping this thread's message queue serviced
// between checks. True when it held.
bool PollUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

// The text of another process's window or control, asked for by WM_GETTEXT.
std::string TextOf(HWND window);

// A message box as the player sees it.
struct MessageBoxSeen {
  HWND window = nullptr;
  std::string title, text;
  bool hasIcon = false;
  HWND owner = nullptr;
};

// Install.exe started as a player starts it, from a folder of its own, and looked at from outside:
// its windows are found by their class, its controls by the ids of the layout.
class InstallerProcess {
 public:
  // Copies the built program into `folder` and starts it there.
  explicit InstallerProcess(const std::string& folder);
  ~InstallerProcess();  // ends the program if a test left it running
  InstallerProcess(const InstallerProcess&) = delete;
  InstallerProcess& operator=(const InstallerProcess&) = delete;

  // The visible window of `form`, once it is there; nullptr after the timeout.
  HWND WaitForWindow(const layout::Form& form);
  HWND Control(HWND window, const layout::Form& form, const std::string& name) const;
  // The message box that is open, once there is one.
  MessageBoxSeen WaitForMessageBox();
  // The control that has the keyboard focus in the program, if any.
  HWND Focus() const;
  // Shows whether a visible window of `form` is there now.
  bool Shows(const layout::Form& form) const;
  // The program's visible window of the window class `windowClass`, if one is there now.
  HWND VisibleOfClass(const std::string& windowClass) const { return FindVisible(windowClass); }

  // True once the program has ended, with its exit code.
  bool WaitForExit(DWORD& exitCode, std::chrono::milliseconds timeout = std::chrono::seconds(20));
  bool Running() const;

 private:
  HWND FindVisible(const std::string& windowClass) const;

  PROCESS_INFORMATION process_{};
};

// Whether any control of `window` shows exactly `text`.
bool HasChildWithText(HWND window, const std::string& text);

// Types text into an edit control of another process, one character at a time, as keystrokes do.
void TypeInto(HWND edit, const std::string& keys);
// Clicks a button or a label the way the mouse does.
void ClickButton(HWND button);
void ClickLabel(HWND label);

}  // namespace bnx::testing
