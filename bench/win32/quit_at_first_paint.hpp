#pragma once

#include "platform/windows_api.hpp"

namespace bnx::bench {

// Ends the program once a top-level window of this thread has been painted for the first time: the
// moment a player first sees it. Both start-up probes end this way, so that they time the same thing and
// not how each takes its windows down (which Wine on a display without a window manager makes slow).
//
// The hook that sees every message's return is set only once a window is activated, just before its
// first paint: under Wine each message of a thread with that hook costs three calls to the server, which
// a real start-up never pays, so a window of many controls was timed at about 2 ms a control more than it
// takes. Until then a hook on window events, called once a window and not once a message, waits.
class QuitAtFirstPaint {
 public:
  QuitAtFirstPaint() { ::SetWindowsHookExW(WH_CBT, &OnWindowEvent, nullptr, ::GetCurrentThreadId()); }
  QuitAtFirstPaint(const QuitAtFirstPaint&) = delete;
  QuitAtFirstPaint& operator=(const QuitAtFirstPaint&) = delete;

 private:
  static LRESULT CALLBACK OnWindowEvent(int code, WPARAM w, LPARAM l) {
    static bool watching = false;
    if (code == HCBT_ACTIVATE && !watching) {
      watching = true;
      ::SetWindowsHookExW(WH_CALLWNDPROCRET, &AfterMessage, nullptr, ::GetCurrentThreadId());
    }
    return ::CallNextHookEx(nullptr, code, w, l);
  }

  static LRESULT CALLBACK AfterMessage(int code, WPARAM w, LPARAM l) {
    const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(l);
    if (code == HC_ACTION && message->message == WM_PAINT &&
        ::GetAncestor(message->hwnd, GA_ROOT) == message->hwnd && ::IsWindowVisible(message->hwnd)) {
      ::ExitProcess(0);  // the paint has been delivered
    }
    return ::CallNextHookEx(nullptr, code, w, l);
  }
};

}  // namespace bnx::bench
