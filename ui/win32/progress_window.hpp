#pragma once

#include <functional>
#include <string>

#include "core/window_ops.hpp"
#include "platform/windows_api.hpp"

struct ITaskbarList3;

namespace bnx::win32 {

// How far a running command is, in a small window of its own owned by the main window, so that the main
// window's layout stays as it is, and on the main window's task-bar button. It appears only once the
// command has run for kProgressDelayMs; its close box, its Cancel button and Escape ask for the command
// to be cancelled (onCancel), they never close it.
class ProgressWindow {
 public:
  // Its window is made by Make, or by the first Begin: a start-up need not wait for it.
  ProgressWindow(HINSTANCE instance, HWND owner, int dpi) : instance_(instance), owner_(owner), dpi_(dpi) {}
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  // Makes the window, once.
  void Make();
  // A command of `action` on the item `name` begins: the window waits for its delay, then shows.
  void Begin(int action, const std::string& name);
  void Update(const CommandProgress& progress);
  // The command has ended: the window and the task-bar progress go, and do not come.
  void End();

  HWND Handle() const { return window_; }
  bool Visible() const { return ::IsWindowVisible(window_) != FALSE; }
  const CommandProgress& Last() const { return last_; }
  std::string Title() const;

  std::function<void()> onCancel;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  void Appear();
  void Show(const CommandProgress& progress);
  void ShowOnTaskBar(const CommandProgress& progress);

  HINSTANCE instance_;
  HWND owner_;
  int dpi_;
  HWND window_ = nullptr;
  HWND text_ = nullptr;
  HWND bar_ = nullptr;
  HWND cancel_ = nullptr;
  ITaskbarList3* taskBar_ = nullptr;
  std::string name_;
  CommandProgress last_;
  bool running_ = false;
};

}  // namespace bnx::win32
