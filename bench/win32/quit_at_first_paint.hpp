#pragma once

#include "platform/windows_api.hpp"

namespace bnx::bench {

// Ends the program once a top-level window of this thread has been painted for the first time: the
// moment a player first sees it. Both start-up probes end this way, so that they time the same thing and
// not how each takes its windows down (which Wine on a display without a window manager makes slow).
class QuitAtFirstPaint {
 public:
  QuitAtFirstPaint() {
    hook_ = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &AfterMessage, nullptr, ::GetCurrentThreadId());
  }
  ~QuitAtFirstPaint() { ::UnhookWindowsHookEx(hook_); }
  QuitAtFirstPaint(const QuitAtFirstPaint&) = delete;
  QuitAtFirstPaint& operator=(const QuitAtFirstPaint&) = delete;

 private:
  static LRESULT CALLBACK AfterMessage(int code, WPARAM w, LPARAM l) {
    static bool painted = false;
    const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(l);
    if (code == HC_ACTION && !painted && message->message == WM_PAINT &&
        ::GetAncestor(message->hwnd, GA_ROOT) == message->hwnd && ::IsWindowVisible(message->hwnd)) {
      painted = true;
      ::ExitProcess(0);  // the paint has been delivered
    }
    return ::CallNextHookEx(nullptr, code, w, l);
  }

  HHOOK hook_;
};

}  // namespace bnx::bench
