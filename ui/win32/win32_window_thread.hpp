#pragma once

#include "core/window/window_thread.hpp"
#include "platform/windows_api.hpp"

namespace bnx::win32 {

// The thread of the Win32 windows, reached through a message-only window of its own: a call from the
// worker is a sent message, which the window's thread answers in whatever message loop it is in (its
// own, a message box's, a menu's), so it keeps painting meanwhile; a post is a posted message. Made on
// the window's thread; posts still queued when it goes are dropped.
class Win32WindowThread final : public WindowThread {
 public:
  explicit Win32WindowThread(HINSTANCE instance);
  ~Win32WindowThread() override;
  Win32WindowThread(const Win32WindowThread&) = delete;
  Win32WindowThread& operator=(const Win32WindowThread&) = delete;

  void Call(const std::function<void()>& call) override;
  void Post(std::function<void()> call) override;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);

  HWND window_ = nullptr;
  DWORD threadId_ = 0;
};

}  // namespace bnx::win32
